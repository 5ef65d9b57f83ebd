// A box collider: size along the entity's axes, centred at `center` in the entity's space.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    HALVORN_REFLECT(BoxCollider, isTrigger, queryOnly, center, size)
};

}  // namespace Engine
