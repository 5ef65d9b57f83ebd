// Base of everything that puts geometry on screen (meshes, lines, trails): its materials, shared with other
// renderers or copied for this one alone, its lighting flags and its world-space bounds. Disabling the component
// hides it.
#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Engine {

struct StaticBatch;

class Renderer : public Component {
public:
    enum class Kind { Mesh, Line, Trail, Sprite };

    // Materials shared with every renderer that names them; the first is the main one.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Which baked light map the renderer reads (-1 none) and where its part of the map lies.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    // 0 off, 1 blend probes, 2 blend probes and sky, 3 simple; recorded for the lighting the backend does not bake.
    int reflectionProbeUsage = 1;

    HALVORN_REFLECT(Renderer, sharedMaterials, castShadows, receiveShadows, lightmapIndex, lightmapScaleOffset,
                    reflectionProbeUsage)

    explicit Renderer(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }

    // The first shared material, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first shared material (and forgets this renderer's copy of it).
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);

    // This renderer's own copy of its first material, made from the shared one on first use; changing it leaves
    // every other renderer as it was (greying a destroyed vehicle, scrolling one track's texture). Null without
    // a material.
    Material* material();
    // Copies of every material, made on first use like material().
    std::vector<Material*> materials();
    // What is drawn: the copies where they were made, else the shared materials.
    const std::vector<std::shared_ptr<Material>>& drawnMaterials() const;

    // The world-space box around what the renderer draws.
    virtual Bounds bounds() const = 0;
    // Drawn by some camera in the last frame that was rendered.
    bool isVisible() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;

    // Enabled renderers on active entities, in the order they were enabled.
    static const std::vector<Renderer*>& enabledRenderers();

    // The static batch this renderer belongs to (StaticBatching), as an original or as the combined renderer.
    // Not copied with the entity: a copy draws itself.
    std::shared_ptr<StaticBatch> staticBatch;

private:
    friend class RenderPipeline;
    void MakeInstances();

    Kind kind_;
    std::vector<std::shared_ptr<Material>> instances_;
    int visibleFrame_ = -1;
    // The view being built when a level-of-detail group last left this renderer out (0: never).
    unsigned lodHiddenView_ = 0;
};

// A world-space box from a local one, through a transform matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

}  // namespace Engine
