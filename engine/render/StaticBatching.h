// Combines the meshes under a map's static hierarchy into one mesh per material and layer, so the backend draws
// a few large meshes instead of many small ones. A batch stands in for its originals only while every one of
// them stays as it was combined (alive, shown, unmoved, same mesh and material); once one changes (a building
// knocked down, a piece switched off) the batch falls apart for good and each original draws itself again.
#pragma once

#include <memory>

namespace Engine {

class Entity;
class Renderer;
struct StaticBatch;

class StaticBatching {
public:
    // Combines the mesh renderers of root and its children that draw one material; groups of one are left as
    // they are. Returns the number of batches made. The batches are children of root named
    // "Combined Mesh (root: <root>)".
    static int Combine(Entity& root);

    // For the pipeline: whether this frame the renderer's drawing is left out because a batch does it (an
    // original of an intact batch) or because its batch fell apart (the combined renderer).
    static bool LeftOut(const Renderer& r);

private:
    StaticBatching() = delete;
};

}  // namespace Engine
