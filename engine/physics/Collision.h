// A contact between two colliders as the collision hooks see it from one side.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};
    // Points from the other collider toward this side (up for a body resting on the ground).
    Vector3 normal{0.0f};
    // Negative while the two shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, null for static geometry
    Transform* transform = nullptr;  // the other body's transform, or the other collider's without a body
    // Velocity of the other side relative to this side (other minus self), taken before the step resolved the
    // contact: a body landing on the ground sees +y, and its magnitude is the impact speed.
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

}  // namespace Engine
