// A physic material as content: one surface (friction, bounciness and how they combine) that any number of
// colliders share. Colliders take its `material`; changing that record changes every collider that holds it.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/physics/PhysicMaterial.h"

#include <memory>

namespace Engine {

class PhysicMaterialAsset : public Asset {
public:
    // Never null; what Collider::sharedMaterial takes.
    std::shared_ptr<PhysicMaterial> material = std::make_shared<PhysicMaterial>();

    std::string TypeName() const override { return "PhysicMaterial"; }
};

}  // namespace Engine
