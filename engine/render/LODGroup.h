// Levels of detail: each level lists the renderers drawn while the object fills at least a fraction of the
// screen's height; below the last level the object is not drawn at all.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {

class Camera;

struct LOD {
    // Fraction of the screen height (0..1) the object must fill for this level; levels go from near to far.
    float screenRelativeTransitionHeight = 0.0f;
    std::vector<Ref<Renderer>> renderers;

    HALVORN_REFLECT(LOD, screenRelativeTransitionHeight, renderers)
};

class LODGroup : public Component {
public:
    std::vector<LOD> lods;
    // Size of the object in metres (times the entity's largest scale) and its centre in the entity's space.
    float size = 1.0f;
    Vector3 localReferencePoint{0.0f};

    HALVORN_REFLECT(LODGroup, lods, size, localReferencePoint)

    int lodCount() const { return static_cast<int>(lods.size()); }
    // Fixes the level (0 nearest); a negative index goes back to choosing by distance.
    void ForceLOD(int index);
    int forcedLOD() const { return forced_; }

    // The level drawn for this camera: an index into lods, or -1 when the object is too small to draw.
    int SelectLOD(const Camera& camera) const;
    // How much of the camera's view height the object fills.
    float RelativeHeight(const Camera& camera) const;

    void OnEnable() override;
    void OnDisable() override;
    ~LODGroup() override;

    static const std::vector<LODGroup*>& enabledGroups();

private:
    int forced_ = -1;
};

}  // namespace Engine
