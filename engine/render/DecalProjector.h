// Projects a material onto the surfaces inside the projector's box (its entity's local unit cube, scaled by
// the entity), straight down its local -Y: the texture lies in the box's XZ plane. Placing a projector works like
// the usual decal tools: unbake, move and scale it, change its material, bake again. Baking cuts the surfaces
// the box holds into a decal mesh that travels with the projector, so a decal parented to a vehicle's hull stays
// on the hull while it drives; the render pipeline hands baked projectors to the backend's decal pass.
#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Engine {

class DecalProjector : public Component {
public:
    // The material content gives the projector; shared with every projector copied from the same template.
    std::shared_ptr<Material> sharedMaterial;
    // Set in content for projectors that come already baked; those cut their mesh when first drawn.
    bool baked = false;

    HALVORN_REFLECT(DecalProjector, sharedMaterial, baked)

    // This projector's own copy of the material, made from the shared one on first use, so that one decal's
    // texture leaves the others as they were. Null without a material.
    Material* material();
    // What is drawn: the own copy once made (and still of the current shared material), else the shared one.
    const std::shared_ptr<Material>& drawnMaterial() const {
        return instance_ && copiedFrom_ == sharedMaterial ? instance_ : sharedMaterial;
    }

    // Freezes the projection where the projector stands now: the surfaces of the mesh renderers inside the box
    // that face the projector are cut to the box.
    void Bake();
    // Frees it again for moving, scaling or a new material; nothing is drawn until it is baked again.
    void Unbake();
    bool isBaked() const { return baked; }

    // The baked decal mesh in the projector's own space (texture coordinates from the box), null while unbaked
    // or when the box holds no surface. Cuts it first when content marked the projector baked.
    const Mesh* projectedMesh();

    void OnEnable() override;
    void OnDisable() override;
    ~DecalProjector() override;

    // Enabled projectors on active entities, in the order they were enabled.
    static const std::vector<DecalProjector*>& enabledProjectors();

private:
    void Cut();

    std::shared_ptr<Material> instance_;
    // The shared material the copy was made from; a new shared material makes a new copy.
    std::shared_ptr<Material> copiedFrom_;
    std::shared_ptr<Mesh> mesh_;
    bool cut_ = false;
};

}  // namespace Engine
