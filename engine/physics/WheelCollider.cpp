// Wheels: suspension rays, spring and damper, tyre friction solved with the body's velocity, and wheel spin.
#include "engine/physics/WheelCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::abs(slip);
    float es = std::max(extremumSlip, 1e-4f);
    float value;
    if (s <= es) {
        value = extremumValue * s / es;
    } else if (s < asymptoteSlip && asymptoteSlip > es) {
        float k = (s - es) / (asymptoteSlip - es);
        value = extremumValue + (asymptoteValue - extremumValue) * k;
    } else {
        value = asymptoteSlip > es ? asymptoteValue : extremumValue;
    }
    return std::max(0.0f, value) * std::max(0.0f, stiffness);
}

WheelCollider::~WheelCollider() {
    if (registered_) PhysicsWorld::Get().impl().Remove(this);
}

void WheelCollider::OnEnable() {
    if (registered_) return;
    registered_ = true;
    PhysicsWorld::Get().impl().Add(this);
}

void WheelCollider::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    grounded_ = false;
    PhysicsWorld::Get().impl().Remove(this);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->entity()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Rigidbody* rb = attachedRigidbody();
    Vector3 up = rb ? rb->transform().up() : transform().up();
    Vector3 mount = transform().TransformPoint(center);
    float travel = std::max(0.0f, suspensionDistance);
    position = mount - up * (travel - (grounded_ ? compression_ : 0.0f));
    rotation = transform().rotation() * Math::AngleAxis(steerAngle, Math::Up) * Math::AngleAxis(spinAngle_, Math::Right);
}

// ---- the solver ----------------------------------------------------------------------------------------

// A body's velocities as the wheels change them during a step, with what an impulse at a point does to it.
struct WheelBody {
    btRigidBody* body;
    btVector3 v, w;
    float invMass;
    btMatrix3x3 invI;
    btVector3 lin, ang;

    btVector3 PointVel(const btVector3& r) const { return v + w.cross(r); }
    float InvEffective(const btVector3& r, const btVector3& u) const {
        btVector3 ru = r.cross(u);
        return invMass * (u * lin).dot(u) + ru.dot(invI * (ru * ang));
    }
    void Apply(const btVector3& r, const btVector3& impulse) {
        v += impulse * lin * invMass;
        w += invI * (r.cross(impulse) * ang);
    }
};

// One direction at one contact, with what an impulse along it does to the body worked out once.
struct WheelRow {
    btVector3 u, ru;     // direction and r x u
    btVector3 dv, dw;    // velocity change per unit impulse
    float invK = 0.0f;   // inverse effective mass
    void Set(const WheelBody& b, const btVector3& r, const btVector3& dir) {
        u = dir;
        ru = r.cross(dir);
        dv = dir * b.lin * b.invMass;
        dw = b.invI * (ru * b.ang);
        invK = dv.dot(dir) + ru.dot(dw);
    }
    float Speed(const WheelBody& b, const btVector3& ground) const { return u.dot(b.v - ground) + ru.dot(b.w); }
    void Apply(WheelBody& b, float impulse) const {
        b.v += dv * impulse;
        b.w += dw * impulse;
    }
};

// One wheel's contact during a step.
struct WheelContact {
    WheelCollider* w = nullptr;
    btVector3 point, rel;  // application point, and its offset from the centre of mass
    btVector3 up, fwd, side;
    btVector3 groundVel{0, 0, 0};
    btRigidBody* ground = nullptr;  // a dynamic body under the wheel
    float spring = 0;               // suspension force, N
    float compression = 0, overTravel = 0;
    float kUp = 0, kFwd = 0, kSide = 0;  // inverse effective masses
    WheelRow up_, fwd_, side_;
    float lamBump = 0, lamFwd = 0, lamSide = 0;
    float fwdPeak = 0, fwdKinetic = 0, drive = 0, brake = 0, damping = 0;  // per newton of load, or N
    float sidePeak = 0, sideBound = 0, sideSlope = 0;
    float vLong0 = 0, vLat0 = 0;  // ground-relative speeds before the solve
    float spinTarget = 0;         // surface speed of the spinning tyre, m/s
    bool slidingFwd = false, braked = false, hold = false;
    float load = 0;
    // The solve's bounds for the load (SetFrictionBounds).
    bool bumpLive = false, sideLive = false;
    float fwdLo = 0, fwdHi = 0, fwdTarget = 0;
    float sideBoundN = 0, sideCfm = 0, sideDen = 0;
};

// Lists reused from body to body and step to step, so a step allocates nothing once they have grown.
struct WheelScratch {
    // What a body's suspension rays may hit, with what every ray of that body shares about it: its world
    // transform and box, the rays' direction in its frame, and whether the last wheel layer asked may touch it.
    struct Candidate {
        ColliderProxy* p = nullptr;
        btTransform T;
        btVector3 localDir, lo, hi;
        int layer = -1;
        bool accepts = false;
    };
    std::vector<btVector3> mounts;
    std::vector<Candidate> candidates;
    // The contacts of the body in hand are the first `used`; the rest wait to be reused as they are.
    std::vector<WheelContact> contacts;
    std::size_t used = 0;
    std::span<WheelContact> InUse() { return {contacts.data(), used}; }
    // A contact to fill in: the casts set what they find, and what the solve adds up to starts at zero.
    WheelContact& Next() {
        if (used == contacts.size()) contacts.emplace_back();
        WheelContact& c = contacts[used++];
        c.groundVel.setZero();
        c.ground = nullptr;
        c.lamBump = c.lamFwd = c.lamSide = 0.0f;
        return c;
    }
};

namespace {

constexpr int kIterations = 8;
// m/s: a pass of the friction solve that moves no contact by more than this has settled; further passes would
// change the body's speed by less than the drive figures show.
constexpr float kSettled = 1e-3f;
constexpr float kBumpBias = 0.2f;
constexpr float kHoldSpeed = 0.5f;  // m/s: below this a braked wheel grips like static friction

bool Finite(const WheelCollider& w) {
    return std::isfinite(w.mass) && std::isfinite(w.radius) && std::isfinite(w.suspensionDistance) &&
           std::isfinite(w.motorTorque) && std::isfinite(w.brakeTorque) && std::isfinite(w.steerAngle) &&
           std::isfinite(w.wheelDampingRate) && std::isfinite(w.forceAppPointDistance) && IsFinite(w.center) &&
           std::isfinite(w.suspensionSpring.spring) && std::isfinite(w.suspensionSpring.damper) &&
           std::isfinite(w.suspensionSpring.targetPosition);
}

}  // namespace

struct WheelSolver {
    static float& Omega(WheelCollider& w) { return w.omega_; }
    static void SetGround(WheelCollider& w, bool grounded, float compression) {
        w.grounded_ = grounded;
        w.compression_ = compression;
    }
    static WheelHit& Hit(WheelCollider& w) { return w.hit_; }
    static bool& Sliding(WheelCollider& w) { return w.sliding_; }
    static float& Spin(WheelCollider& w) { return w.spinAngle_; }
    static bool Valid(WheelCollider& w) {
        if (Finite(w) && w.radius > 0.0f) return true;
        if (!w.warned_)
            Debug::LogError("WheelCollider on '" + w.entity()->name +
                            "': a setting is not finite or the radius is not above 0; the wheel does nothing");
        w.warned_ = true;
        return false;
    }
    static bool Changed(WheelCollider& w) {
        bool changed = w.motorTorque != w.lastMotor_ || w.brakeTorque != w.lastBrake_ ||
                       w.steerAngle != w.lastSteer_ || w.suspensionDistance != w.lastTravel_;
        w.lastTravel_ = w.suspensionDistance;
        w.lastMotor_ = w.motorTorque;
        w.lastBrake_ = w.brakeTorque;
        w.lastSteer_ = w.steerAngle;
        return changed;
    }
};

void PhysicsWorldImpl::StepWheels(float dt) {
    if (!wheelScratch) wheelScratch = std::make_shared<WheelScratch>();
    WheelScratch& scratch = *wheelScratch;
    for (BodyProxy* bp : writeOrder) {
        if (bp->wheels.empty()) continue;
        if (!WakeForWheelInput(*bp)) continue;
        StepBodyWheels(*bp, dt, scratch);
    }
    AdvanceWheelSpinAngles(dt);
}

bool PhysicsWorldImpl::WakeForWheelInput(BodyProxy& bp) {
    btRigidBody& rb = *bp.body;
    bool wake = false;
    for (WheelCollider* w : bp.wheels)
        if (WheelSolver::Changed(*w) || std::abs(w->motorTorque) > 0.0f) wake = true;
    if (wake && !bp.kinematic) rb.activate(true);
    if (!bp.kinematic && !rb.isActive()) {
        for (WheelCollider* w : bp.wheels) WheelSolver::Omega(*w) = 0.0f;  // asleep: at rest on the ground
        return false;
    }
    return true;
}

// One body's wheels for one step. The body's own velocity only changes at the end: the spring, the forces of
// the step and the tyres are solved on a copy, and the change is handed over in one go.
void PhysicsWorldImpl::StepBodyWheels(BodyProxy& bp, float dt, WheelScratch& scratch) {
    btRigidBody& rb = *bp.body;
    const Transform& bodyT = bp.rb->transform();
    btVector3 up = ToBt(bodyT.up());
    btVector3 com = rb.getCenterOfMassPosition();
    WheelBody B{&rb, rb.getLinearVelocity(), rb.getAngularVelocity(), rb.getInvMass(), rb.getInvInertiaTensorWorld(),
                rb.getLinearFactor(), rb.getAngularFactor()};

    CastWheelContacts(bp, up, com, scratch);
    if (bp.kinematic) return;
    const std::span<WheelContact> contacts = scratch.InUse();

    btVector3 v0 = B.v, w0 = B.w;
    ApplySuspensionForces(contacts, B, dt);
    btVector3 springV = B.v - v0, springW = B.w - w0;
    AddForcesOfTheStep(bp, B, dt);
    btVector3 vStart = B.v, wStart = B.w;
    SetUpDriveAndBrake(contacts, B);
    SolveFrictionImpulses(contacts, B, dt);

    // Hand the change to the body; the step adds gravity and the forces itself.
    rb.setLinearVelocity(v0 + springV + (B.v - vStart));
    rb.setAngularVelocity(w0 + springW + (B.w - wStart));
    WriteBackGroundedWheels(contacts, B, dt);
    SpinAirborneWheels(bp, dt);
}

// Ray casts and contact: one suspension ray per wheel from its mount down the body's up axis, the nearest
// accepted hit giving the compression, the tyre's forward and side directions on the ground and the ground's
// own velocity. A wheel that hits nothing (or is set up wrong) is in the air.
void PhysicsWorldImpl::CastWheelContacts(BodyProxy& bp, const btVector3& up, const btVector3& com,
                                         WheelScratch& scratch) {
    std::vector<btVector3>& mounts = scratch.mounts;
    std::vector<WheelScratch::Candidate>& candidates = scratch.candidates;
    scratch.used = 0;
    QueryFilter filter;
    filter.contactRules = true;
    filter.ignoreBody = &bp;
    // One broadphase look-up for all of this body's suspension rays.
    btVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    mounts.clear();
    for (WheelCollider* w : bp.wheels) {
        btVector3 m = ToBt(w->transform().TransformPoint(w->center));
        btVector3 end = m - up * (std::max(0.0f, w->suspensionDistance) + std::abs(w->radius));
        mounts.push_back(m);
        if (!IsFinite(FromBt(m)) || !IsFinite(FromBt(end))) continue;
        lo.setMin(m);
        lo.setMin(end);
        hi.setMax(m);
        hi.setMax(end);
    }
    candidates.clear();
    if (lo.x() <= hi.x())
        ForEachInBox(lo, hi, [&](ColliderProxy& p) {
            if (p.body == &bp || !p.valid || p.queryOnly || p.trigger) return;
            WheelScratch::Candidate& c = candidates.emplace_back();
            c.p = &p;
            c.T = p.WorldTransform();
            c.localDir = c.T.getBasis().transpose() * -up;
            p.shape->getAabb(c.T, c.lo, c.hi);
        });
    for (std::size_t wi = 0; wi < bp.wheels.size(); ++wi) {
        WheelCollider* w = bp.wheels[wi];
        if (!WheelSolver::Valid(*w)) {
            WheelSolver::SetGround(*w, false, 0);
            continue;
        }
        filter.selfLayer = w->entity()->layer;
        float travel = std::max(0.0f, w->suspensionDistance);
        const btVector3& from = mounts[wi];
        btVector3 rayLo = from, rayHi = from, end = from - up * (travel + w->radius);
        rayLo.setMin(end);
        rayHi.setMax(end);
        RaycastHit h;
        bool any = false;
        for (WheelScratch::Candidate& c : candidates) {
            if (rayHi.x() < c.lo.x() || rayLo.x() > c.hi.x() || rayHi.y() < c.lo.y() || rayLo.y() > c.hi.y() ||
                rayHi.z() < c.lo.z() || rayLo.z() > c.hi.z())
                continue;  // this ray passes beside it
            if (c.layer != filter.selfLayer) {
                c.layer = filter.selfLayer;
                c.accepts = Accepts(*c.p, filter);
            }
            RaycastHit one;
            if (c.accepts &&
                RayCollider(*c.p, c.T, c.localDir, from, -up, any ? h.distance : travel + w->radius, one)) {
                h = one;
                any = true;
            }
        }
        if (!any) {
            WheelSolver::SetGround(*w, false, 0);
            continue;
        }
        WheelContact& c = scratch.Next();
        c.w = w;
        float ext = h.distance - w->radius;
        float comp = travel - ext;
        c.compression = std::clamp(comp, 0.0f, travel);
        c.overTravel = std::max(0.0f, comp - travel);
        btVector3 n = ToBt(h.normal);
        c.up = up;
        // Unsteered (every tracked wheel): the turn by nought is the wheel's own rotation.
        Quaternion steer = w->steerAngle == 0.0f ? w->transform().rotation()
                                                 : w->transform().rotation() * Math::AngleAxis(w->steerAngle, Math::Up);
        btVector3 f = ToBt(Math::Rotate(steer, Math::Forward));
        f -= n * f.dot(n);
        if (f.length2() < 1e-8f) f = up.cross(n).cross(n) * -1.0f;  // facing straight into the ground
        c.fwd = f.normalized();
        c.side = n.cross(c.fwd).normalized();
        c.point = ToBt(h.point) + up * w->forceAppPointDistance;
        c.rel = c.point - com;
        if (h.rigidbody) {
            if (BodyProxy* g = ProxyOf(h.rigidbody)) {
                btRigidBody* gb = g->body.get();
                c.groundVel = gb->getVelocityInLocalPoint(ToBt(h.point) - gb->getCenterOfMassPosition());
                if (!g->kinematic) c.ground = gb;
            }
        }
        WheelHit& wh = WheelSolver::Hit(*w);
        wh.point = h.point;
        wh.normal = h.normal;
        wh.forwardDir = FromBt(c.fwd);
        wh.sidewaysDir = FromBt(c.side);
        wh.collider = h.collider;
        WheelSolver::SetGround(*w, true, c.compression);
    }
}

// Suspension forces: each contact's inverse effective masses along its three directions, then the spring
// force, applied to the body copy as this step's impulse.
void PhysicsWorldImpl::ApplySuspensionForces(std::span<WheelContact> contacts, WheelBody& B, float dt) {
    const float share = contacts.empty() ? 1.0f : static_cast<float>(contacts.size());
    for (WheelContact& c : contacts) {
        WheelCollider& w = *c.w;
        c.kUp = B.InvEffective(c.rel, c.up);
        c.kFwd = B.InvEffective(c.rel, c.fwd);
        c.kSide = B.InvEffective(c.rel, c.side);
        btVector3 vRel = B.PointVel(c.rel) - c.groundVel;
        float travel = std::max(0.0f, w.suspensionDistance);
        // Suspension: spring past the rest point, damper on the compression speed (implicit in the damper so
        // stiff dampers on light shares stay stable).
        float compSpeed = -vRel.dot(c.up);
        float massShare = c.kUp > 0 ? 1.0f / (c.kUp * share) : 1e9f;
        const JointSpring& js = w.suspensionSpring;
        float rest = std::clamp(js.targetPosition, 0.0f, 1.0f) * travel;
        float damper = std::max(0.0f, js.damper);
        float force = std::max(0.0f, js.spring) * (c.compression - rest) +
                      damper * compSpeed / (1.0f + damper * dt / massShare);
        c.spring = std::max(0.0f, force);
    }
    for (WheelContact& c : contacts) B.Apply(c.rel, c.up * (c.spring * dt));
}

// Gravity and the forces already applied for this step, so the tyres can hold against them.
void PhysicsWorldImpl::AddForcesOfTheStep(BodyProxy& bp, WheelBody& B, float dt) {
    btRigidBody& rb = *bp.body;
    if (bp.gravity) B.v += ToBt(Physics::gravity()) * B.lin * dt;
    B.v += rb.getTotalForce() * B.lin * (B.invMass * dt);
    B.w += B.invI * (rb.getTotalTorque() * B.ang) * dt;
}

// Drive and brake torques: the ground-relative speeds before the solve, whether the tyre already slides, and
// the bounds the motor, the brake, the wheel's damping and the friction curves give each contact.
void PhysicsWorldImpl::SetUpDriveAndBrake(std::span<WheelContact> contacts, const WheelBody& B) {
    for (WheelContact& c : contacts) {
        WheelCollider& w = *c.w;
        btVector3 vRel = B.PointVel(c.rel) - c.groundVel;
        c.vLong0 = vRel.dot(c.fwd);
        c.vLat0 = vRel.dot(c.side);
        float omega = WheelSolver::Omega(w);
        float slip = omega * w.radius - c.vLong0;
        c.slidingFwd = WheelSolver::Sliding(w) && std::abs(slip) > w.forwardFriction.extremumSlip;
        c.braked = w.brakeTorque > 0.0f;
        const WheelFrictionCurve& fc = w.forwardFriction;
        const WheelFrictionCurve& sc = w.sidewaysFriction;
        c.fwdPeak = fc.Evaluate(fc.extremumSlip);
        c.fwdKinetic = fc.Evaluate(slip);
        c.drive = w.motorTorque / w.radius;
        c.brake = std::max(0.0f, w.brakeTorque) / w.radius;
        c.damping = -std::max(0.0f, w.wheelDampingRate) * (c.vLong0 / w.radius) / w.radius;
        c.sidePeak = sc.Evaluate(sc.extremumSlip);
        c.sideBound = std::abs(c.vLat0) <= sc.extremumSlip ? c.sidePeak : sc.Evaluate(c.vLat0);
        c.sideSlope = c.sidePeak / std::max(sc.extremumSlip, 1e-4f);
        c.hold = c.braked && std::sqrt(c.vLong0 * c.vLong0 + c.vLat0 * c.vLat0) < kHoldSpeed;
    }
}

namespace {

// What a contact's bounds are for its load: the forward impulse's bounds and target, the sideways bound and
// softness. They change within a solve only while the bump stop pushes (the load grows with it).
void SetFrictionBounds(WheelContact& c, float dt) {
    c.load = c.spring + c.lamBump / dt;
    const float N = c.load;
    if (c.slidingFwd) {
        float kinetic = c.fwdKinetic * N * dt;
        c.fwdTarget = c.spinTarget;
        c.fwdLo = -kinetic;
        c.fwdHi = kinetic;
    } else {
        float peak = c.fwdPeak * N * dt;
        c.fwdLo = std::clamp((c.drive - c.brake + c.damping) * dt, -peak, peak);
        c.fwdHi = std::clamp((c.drive + c.brake + c.damping) * dt, -peak, peak);
        c.fwdTarget = 0.0f;
    }
    // Sideways: soft in the curve's first segment, hard for a braked wheel at rest.
    c.sideLive = c.kSide > 0.0f && N > 0.0f;
    c.sideBoundN = c.sideBound * N * dt;
    float slope = c.sideSlope * N;
    c.sideCfm = (c.hold || slope <= 0.0f) ? 0.0f : 1.0f / (slope * dt);
    c.sideDen = c.kSide + c.sideCfm;
}

}  // namespace

// Friction impulse iterations: the bump stop, the forward and the sideways impulse of every contact, passes
// over all of them until a pass changes no contact's speed by more than kSettled (or kIterations passes).
// The bounds are worked out once per contact, and again in a pass only where the bump stop changed the load.
void PhysicsWorldImpl::SolveFrictionImpulses(std::span<WheelContact> contacts, WheelBody& B, float dt) {
    for (WheelContact& c : contacts) {
        c.bumpLive = c.overTravel > 0.0f && c.kUp > 0.0f;
        if (c.bumpLive) c.up_.Set(B, c.rel, c.up);
        c.fwd_.Set(B, c.rel, c.fwd);
        c.side_.Set(B, c.rel, c.side);
        c.spinTarget = WheelSolver::Omega(*c.w) * c.w->radius;
        SetFrictionBounds(c, dt);
    }
    const float bumpTarget = kBumpBias / dt;
    for (int it = 0; it < kIterations; ++it) {
        float change = 0.0f;  // the largest speed change at a contact in this pass, m/s
        for (WheelContact& c : contacts) {
            // Hard stop past full compression.
            if (c.bumpLive) {
                float vn = c.up_.Speed(B, c.groundVel);
                float target = c.overTravel * bumpTarget;
                float d = (target - vn) / c.kUp;
                float nl = std::max(0.0f, c.lamBump + d);
                c.up_.Apply(B, nl - c.lamBump);
                change = std::max(change, std::abs(nl - c.lamBump) * c.kUp);
                c.lamBump = nl;
                SetFrictionBounds(c, dt);
            }
            // Forward.
            if (c.kFwd > 0.0f) {
                float vl = c.fwd_.Speed(B, c.groundVel);
                float d = (c.fwdTarget - vl) / c.kFwd;
                float nl = std::clamp(c.lamFwd + d, c.fwdLo, c.fwdHi);
                c.fwd_.Apply(B, nl - c.lamFwd);
                change = std::max(change, std::abs(nl - c.lamFwd) * c.kFwd);
                c.lamFwd = nl;
            }
            // Sideways.
            if (c.sideLive) {
                float vs = c.side_.Speed(B, c.groundVel);
                float d = -(vs + c.sideCfm * c.lamSide) / c.sideDen;
                float nl = std::clamp(c.lamSide + d, -c.sideBoundN, c.sideBoundN);
                c.side_.Apply(B, nl - c.lamSide);
                change = std::max(change, std::abs(nl - c.lamSide) * c.kSide);
                c.lamSide = nl;
            }
        }
        if (change < kSettled) break;
    }
}

// Write-back of the wheels on the ground: the reaction on a dynamic body under a wheel, the wheel's spin from
// what the tyre passed on, and its ground hit.
void PhysicsWorldImpl::WriteBackGroundedWheels(std::span<WheelContact> contacts, const WheelBody& B, float dt) {
    for (WheelContact& c : contacts) {
        WheelCollider& w = *c.w;
        float F = c.lamFwd / dt;
        if (c.ground) {
            btVector3 impulse = c.up * (c.spring * dt + c.lamBump) + c.fwd * c.lamFwd + c.side * c.lamSide;
            c.ground->applyImpulse(-impulse, c.point - c.ground->getCenterOfMassPosition());
            c.ground->activate(true);
        }
        // Spin.
        float inertia = 0.5f * std::max(w.mass, 1e-3f) * w.radius * w.radius;
        float vAfter = (B.PointVel(c.rel) - c.groundVel).dot(c.fwd);
        float& omega = WheelSolver::Omega(w);
        const WheelFrictionCurve& fc = w.forwardFriction;
        float peak = fc.Evaluate(fc.extremumSlip) * c.load;
        float drive = w.motorTorque;
        float brake = std::max(0.0f, w.brakeTorque);
        float demand = drive / w.radius;
        bool held = false;
        if (!c.slidingFwd) {
            bool atBound = std::abs(std::abs(F) - peak) < 1e-3f * std::max(peak, 1.0f) && std::abs(demand) > peak;
            bool brakeHolds = brake > 0.0f && std::abs(c.lamFwd / dt - demand) < brake / w.radius * 0.999f;
            if (atBound && !brakeHolds) {
                // Asking for more than the tyre gives: the surplus turns the wheel away from the ground speed.
                float surplus = drive - F * w.radius;
                float next = vAfter / w.radius + surplus * dt / inertia;
                if (brake > 0.0f) {
                    float stop = brake * dt / inertia;
                    next = next > 0 ? std::max(0.0f, next - stop) : std::min(0.0f, next + stop);
                }
                omega = next;
                WheelSolver::Sliding(w) = true;
            } else {
                held = brakeHolds && std::abs(vAfter) < kHoldSpeed * 0.1f;
                float slope = fc.Evaluate(fc.extremumSlip) / std::max(fc.extremumSlip, 1e-4f) * c.load;
                float slip = (!held && slope > 0.0f) ? std::clamp(F / slope, -fc.extremumSlip, fc.extremumSlip) : 0.0f;
                omega = held ? 0.0f : (vAfter + slip) / w.radius;
                WheelSolver::Sliding(w) = false;
            }
        } else {
            float damp = std::max(0.0f, w.wheelDampingRate) * dt / inertia;
            float next = (omega + (drive - F * w.radius) * dt / inertia) / (1.0f + damp);
            float stop = brake * dt / inertia;
            next = next > 0 ? std::max(0.0f, next - stop) : std::min(0.0f, next + stop);
            float rolling = vAfter / w.radius;
            if ((omega - rolling) * (next - rolling) <= 0.0f) {
                next = rolling;  // caught up with the ground: gripping again
                WheelSolver::Sliding(w) = false;
            }
            omega = next;
        }
        WheelHit& wh = WheelSolver::Hit(w);
        wh.force = c.load;
        wh.forwardSlip = held ? 0.0f : omega * w.radius - vAfter;
        wh.sidewaysSlip = c.vLat0;
    }
}

// Wheels in the air spin freely.
void PhysicsWorldImpl::SpinAirborneWheels(BodyProxy& bp, float dt) {
    for (WheelCollider* w : bp.wheels) {
        if (w->isGrounded() || !WheelSolver::Valid(*w)) continue;
        float inertia = 0.5f * std::max(w->mass, 1e-3f) * w->radius * w->radius;
        float& omega = WheelSolver::Omega(*w);
        float damp = std::max(0.0f, w->wheelDampingRate) * dt / inertia;
        float next = (omega + w->motorTorque * dt / inertia) / (1.0f + damp);
        float stop = std::max(0.0f, w->brakeTorque) * dt / inertia;
        omega = next > 0 ? std::max(0.0f, next - stop) : std::min(0.0f, next + stop);
        WheelSolver::Sliding(*w) = false;
    }
}

// The angle every wheel shows, sleeping bodies' wheels included.
void PhysicsWorldImpl::AdvanceWheelSpinAngles(float dt) {
    for (WheelCollider* w : wheels) {
        float& angle = WheelSolver::Spin(*w);
        float next = angle + WheelSolver::Omega(*w) * dt * Math::Rad2Deg;
        // Within two turns one subtraction is exact and gives what fmod gives, at a fraction of its cost.
        if (next >= 360.0f && next < 720.0f) next -= 360.0f;
        else if (next <= -360.0f && next > -720.0f) next += 360.0f;
        else if (std::abs(next) >= 360.0f) next = std::fmod(next, 360.0f);
        angle = next;
    }
}

}  // namespace Engine
