// Projects a material onto the surfaces inside the projector's box (its entity's local unit cube, scaled by
// the entity). Placing a projector works like the usual decal tools: unbake, move and scale it, change its
// material, bake again. Baking is recorded here; the desktop window will draw baked projectors.
#pragma once

#include "engine/assets/Material.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>

namespace Engine {

class DecalProjector : public Component {
public:
    // The material content gives the projector; shared with every projector copied from the same template.
    std::shared_ptr<Material> sharedMaterial;
    // Set in content for projectors that come already baked.
    bool baked = false;

    HALVORN_REFLECT(DecalProjector, sharedMaterial, baked)

    // This projector's own copy of the material, made from the shared one on first use, so that one decal's
    // texture leaves the others as they were. Null without a material.
    Material* material();
    // What is drawn: the own copy once made (and still of the current shared material), else the shared one.
    const std::shared_ptr<Material>& drawnMaterial() const {
        return instance_ && copiedFrom_ == sharedMaterial ? instance_ : sharedMaterial;
    }

    // Freezes the projection where the projector stands now.
    void Bake() { baked = true; }
    // Frees it again for moving, scaling or a new material.
    void Unbake() { baked = false; }
    bool isBaked() const { return baked; }

private:
    std::shared_ptr<Material> instance_;
    // The shared material the copy was made from; a new shared material makes a new copy.
    std::shared_ptr<Material> copiedFrom_;
};

}  // namespace Engine
