// A capsule collider along one of the entity's axes; height includes both caps.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z
    HALVORN_REFLECT(CapsuleCollider, isTrigger, queryOnly, center, radius, height, direction)
};

}  // namespace Engine
