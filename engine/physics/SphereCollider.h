// A sphere collider; the entity's largest scale axis scales the radius.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    Vector3 center{0.0f};
    float radius = 0.5f;
    HALVORN_REFLECT(SphereCollider, isTrigger, queryOnly, center, radius)
};

}  // namespace Engine
