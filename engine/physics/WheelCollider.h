// A vehicle wheel on a suspension ray: spring and damper, tyre friction curves, motor and brake torques, spin.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {

class Collider;
class Rigidbody;
struct WheelProxy;

struct JointSpring {
    float spring = 35000.0f;      // N per metre of compression past the rest point
    float damper = 4500.0f;       // N per metre per second of compression speed
    float targetPosition = 0.5f;  // rest point along the travel: 0 fully extended, 1 fully compressed
    HALVORN_REFLECT(JointSpring, spring, damper, targetPosition)
};

// Tyre force per newton of load as a function of slip (metres per second): a straight line from (0, 0) to
// (extremumSlip, extremumValue), another to (asymptoteSlip, asymptoteValue), then flat; times stiffness.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    HALVORN_REFLECT(WheelFrictionCurve, extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness)

    // Force per newton of load at this slip (either sign), stiffness included.
    float Evaluate(float slip) const;
};

struct WheelHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    Vector3 forwardDir{0.0f};
    Vector3 sidewaysDir{0.0f};
    float force = 0.0f;         // suspension load, N
    float forwardSlip = 0.0f;   // m/s, surface speed of the tyre minus the ground speed along forwardDir
    float sidewaysSlip = 0.0f;  // m/s, ground speed along sidewaysDir (right)
    Collider* collider = nullptr;
};

// The model, run once per physics step before the bodies move, for every enabled wheel under a dynamic body:
//
// - Suspension. A ray of length suspensionDistance + radius runs from the mount point (`center` in the wheel
//   entity's space) down the body's -up. It ignores the body's own colliders, triggers, query-only colliders
//   and layers the collision matrix keeps apart from the wheel's entity. The wheel centre sits at the hit minus
//   radius, within the travel; fully extended it hangs suspensionDistance below the mount. Compression c runs
//   from 0 (fully extended) to suspensionDistance. Load = spring * (c - targetPosition * suspensionDistance)
//   + damper * dc/dt, never negative, applied along the body's up. A wheel pushed past full compression meets
//   a hard stop that carries whatever load the spring cannot.
// - Tyre. forwardDir is the wheel's forward turned by steerAngle about its up, laid on the ground; sidewaysDir
//   points to its right on the ground. Forward slip = omega * radius - ground speed along forwardDir; sideways
//   slip = ground speed along sidewaysDir. Each direction's force is its curve at its slip times the load,
//   opposing the slip, and never more than what stops the slip within the step. While the wheel grips, the
//   forward force is what the motor and brake ask for (motor / radius, the brake holding up to
//   brakeTorque / radius), capped at the curve's extremum; a demand beyond that makes the wheel spin or lock.
//   A braked wheel at (almost) rest grips like static friction in both directions: a braked vehicle holds on
//   a slope without creeping. Forces act at forceAppPointDistance above the contact along the body's up.
// - Spin. Inertia 0.5 * mass * radius^2. A gripping wheel rolls with the ground; a spinning or locked wheel
//   integrates motorTorque - brakeTorque (against the spin) - wheelDampingRate * omega - tyre force * radius.
//   In the air it integrates the same without the tyre.
// The reported forwardSlip of a gripping wheel is the slip the curve needs for the force it transmits.
class WheelCollider : public Component {
public:
    ~WheelCollider() override;

    float mass = 20.0f;
    float radius = 0.5f;
    float wheelDampingRate = 0.25f;    // N*m per rad/s of spin
    float suspensionDistance = 0.3f;   // may change at run time
    float forceAppPointDistance = 0.0f;
    Vector3 center{0.0f};
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0.0f;  // N*m, positive drives forward
    float brakeTorque = 0.0f;  // N*m, never negative
    float steerAngle = 0.0f;   // degrees about the wheel's up, positive turns toward +X

    HALVORN_REFLECT(WheelCollider, mass, radius, wheelDampingRate, suspensionDistance, forceAppPointDistance, center,
                    suspensionSpring, forwardFriction, sidewaysFriction)

    // Revolutions per minute, positive rolling forward.
    float rpm() const { return omega_ * 9.549296586f; }
    bool isGrounded() const { return grounded_; }
    // False (and hit left alone) when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel is drawn: centre on the suspension, turned by the steer angle and the accumulated spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // Current compression, 0 .. suspensionDistance.
    float compression() const { return compression_; }
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldImpl;
    friend struct WheelSolver;
    bool registered_ = false;
    bool grounded_ = false;
    bool sliding_ = false;  // spinning or locked against the ground
    bool warned_ = false;   // bad settings reported once
    float lastMotor_ = 0.0f, lastBrake_ = 0.0f, lastSteer_ = 0.0f, lastTravel_ = 0.0f;
    float omega_ = 0.0f;    // rad/s
    float spinAngle_ = 0.0f;
    float compression_ = 0.0f;
    WheelHit hit_;
};

}  // namespace Engine
