// What a ray or sphere cast reports, and whether casts see trigger colliders.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// UseGlobal follows Physics::queriesHitTriggers (off unless the game turns it on).
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    // From the cast's origin along its direction (the sphere's centre travel for sphere casts).
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The body the collider belongs to, or null for static geometry.
    Rigidbody* rigidbody = nullptr;
    // The body's transform when there is a body, else the collider's.
    Transform* transform = nullptr;
};

}  // namespace Engine
