// A simulated body: mass, velocities, forces, constraints; the colliders on its entity and below form its shape.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {

struct BodyProxy;

// Force and Acceleration act over the coming step; Impulse and VelocityChange change the velocity at once.
// Acceleration and VelocityChange ignore the mass (and, for torques, the inertia).
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Freezes are about world axes.
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

// The body's pose is the entity's: after each step a dynamic body writes its pose back to its transform, and a
// transform moved by game code (or a kinematic body's transform) is read before the next step. A body below a
// moving parent moves by physics only. Adding a Rigidbody to a child of a body splits that subtree off into a
// body of its own, which starts with the parent body's velocity at that point. The inertia comes from the
// solid colliders (their mass shares by volume), about the centre of mass.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    // Linear and angular drag: each step the velocity is scaled by 1 - step * drag.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved by its transform (or MovePosition) only; pushes dynamic bodies but is not pushed.
    bool isKinematic = false;
    int constraints = kConstraintsNone;  // RigidbodyConstraints bits

    HALVORN_REFLECT(Rigidbody, mass, drag, angularDrag, useGravity, isKinematic, constraints)

    // Centre of mass in the entity's local space. Computed from the colliders until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second, world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to 0 at `radius` (radius 0: no fall-off), applied at
    // the body's bounds point nearest to the blast. upwardsModifier moves the blast's centre that far down,
    // which lifts what it throws.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Dynamic bodies are moved there at the next step; kinematic bodies move there through the step,
    // pushing what is in the way.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldImpl;
    BodyProxy* proxy_ = nullptr;
    bool registered_ = false;
    bool comSet_ = false;
    Vector3 com_{0.0f};
};

}  // namespace Engine
