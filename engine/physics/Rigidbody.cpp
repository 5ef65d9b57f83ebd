// Rigidbody state and forces, read from and written to its Bullet body.
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/Entity.h"

namespace Engine {

namespace {

// Gatekeeper for vectors headed into Bullet, where one NaN would spread through later steps.
// Callers test the proxy first, so a body outside the world is ignored without a log entry. `what`
// is the subject of the logged sentence.
bool Check(const Rigidbody& rb, const Vector3& v, const char* what) {
    if (IsFinite(v)) return true;
    Debug::LogError("Rigidbody on '" + rb.entity()->name + "': " + what + " is not finite; ignored");
    return false;
}

// Inertia (world axes) times a vector: the torque that gives this angular acceleration.
btVector3 InertiaTimes(const btRigidBody& b, const btVector3& v) {
    // Bullet keeps the inverse inertia as a diagonal in body axes, so the vector is turned into
    // those axes, divided by it, and turned back. An inverse of 0.5 means inertia 2: an
    // acceleration of 3 needs a torque of 6.
    btMatrix3x3 r = b.getWorldTransform().getBasis();
    btVector3 inv = b.getInvInertiaDiagLocal();
    btVector3 local = r.transpose() * v;
    // An inverse of 0 marks an axis that cannot be turned; it gets no torque instead of a division
    // by zero.
    btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                     inv.z() > 0 ? local.z() / inv.z() : 0);
    return r * scaled;
}

// Mass and inertia as the colliders give them now (they are otherwise brought up to date at the next step).
BodyProxy* Ready(BodyProxy* b) {
    // Null passes straight through, so callers can test the proxy and refresh it in a single
    // condition.
    if (!b) return nullptr;
    PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
    w.SyncStructure();
    w.ApplySettings(*b, false);
    // Read after the two calls above, so a flag raised by either of them is handled in the same
    // pass.
    if (b->massDirty) w.RebuildMass(*b);
    return b;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // Covers destruction while still enabled; after OnDisable the flag is already false and
    // nothing is removed twice.
    if (registered_) PhysicsWorld::Get().impl().Remove(this);
}

void Rigidbody::OnEnable() {
    if (registered_) return;
    registered_ = true;
    PhysicsWorld::Get().impl().Add(this);
}

void Rigidbody::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    PhysicsWorld::Get().impl().Remove(this);
}

Vector3 Rigidbody::centerOfMass() const {
    // A centre set by hand is returned as given. Without a proxy there are no colliders to compute
    // from, so com_ is returned as it stands.
    if (comSet_ || !Ready(proxy_)) return com_;
    Vector3 s = transform().lossyScale();
    Vector3 c = proxy_->comOffset;
    // comOffset already includes the entity's scale, so dividing by it gives local space: an
    // offset of 3 at scale 2 is 1.5. An axis scaled to 0 gives 0.
    return Vector3(s.x != 0 ? c.x / s.x : 0, s.y != 0 ? c.y / s.y : 0, s.z != 0 ? c.z / s.z : 0);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Check(*this, local, "the centre of mass")) return;
    // Stored even without a proxy, so a centre can be set while the body is disabled.
    com_ = local;
    comSet_ = true;
    if (proxy_) {
        PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
        w.SyncStructure();
        // Rebuilt at once, without looking at massDirty, so the next force or query already uses
        // the new centre.
        w.RebuildMass(*proxy_);
    }
}

void Rigidbody::ResetCenterOfMass() {
    comSet_ = false;
    if (proxy_) {
        PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
        w.SyncStructure();
        w.RebuildMass(*proxy_);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!Ready(proxy_)) return transform().TransformPoint(com_);
    // Only rotated, not scaled, because the scale is already in comOffset; com_ above is local and
    // needs the full transform.
    return transform().position() + Math::Rotate(transform().rotation(), proxy_->comOffset);
}

Vector3 Rigidbody::velocity() const { return proxy_ ? FromBt(proxy_->body->getLinearVelocity()) : Vector3(0.0f); }

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!proxy_ || !Check(*this, v, "the velocity")) return;
    // The factor works per axis, and a 0 drops that component: (3, 4, 5) with factor (1, 0, 1)
    // becomes (3, 0, 5).
    proxy_->body->setLinearVelocity(ToBt(v) * proxy_->body->getLinearFactor());
    // Bullet doesn't move a sleeping body, so the new velocity would have no effect until
    // something else woke it.
    if (!proxy_->kinematic) proxy_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!proxy_ || !Check(*this, w, "the angular velocity")) return;
    proxy_->body->setAngularVelocity(ToBt(w) * proxy_->body->getAngularFactor());
    if (!proxy_->kinematic) proxy_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
    if (!Ready(proxy_) || !IsFinite(p)) return Vector3(0.0f);
    const btRigidBody& b = *proxy_->body;
    // Linear velocity plus spin cross the arm from the centre of mass, hence Ready above. A spin
    // of (0, 2, 0) with an arm of (3, 0, 0) adds (0, 0, -6).
    return FromBt(b.getVelocityInLocalPoint(ToBt(p) - b.getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (!proxy_ || proxy_->kinematic || !Check(*this, f, "a force")) return;
    btRigidBody& b = *proxy_->body;
    b.activate(true);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(ToBt(f)); break;
        // Bullet divides by the mass, so multiplying first cancels it: acceleration 3 on mass 4 is
        // applied as force 12.
        case ForceMode::Acceleration: b.applyCentralForce(ToBt(f * proxy_->mass)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(ToBt(f)); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(ToBt(f * proxy_->mass)); break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
    // Only the rotation is applied, so the entity's scale doesn't change the strength.
    AddForce(Math::Rotate(transform().rotation(), f), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
    if (!Ready(proxy_) || proxy_->kinematic || !Check(*this, f, "a force") || !Check(*this, p, "a force's point"))
        return;
    btRigidBody& b = *proxy_->body;
    b.activate(true);
    // The arm runs from the centre of mass, which must be current or the force would add the wrong
    // spin.
    btVector3 rel = ToBt(p) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b.applyForce(ToBt(f), rel); break;
        case ForceMode::Acceleration: b.applyForce(ToBt(f * proxy_->mass), rel); break;
        case ForceMode::Impulse: b.applyImpulse(ToBt(f), rel); break;
        case ForceMode::VelocityChange: b.applyImpulse(ToBt(f * proxy_->mass), rel); break;
    }
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (!Ready(proxy_) || proxy_->kinematic || !Check(*this, t, "a torque")) return;
    btRigidBody& b = *proxy_->body;
    b.activate(true);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(ToBt(t)); break;
        // Same idea as the mass in AddForce, with the inertia in its place, which is why this
        // method needs Ready.
        case ForceMode::Acceleration: b.applyTorque(InertiaTimes(b, ToBt(t))); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(ToBt(t)); break;
        case ForceMode::VelocityChange: b.applyTorqueImpulse(InertiaTimes(b, ToBt(t))); break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
    AddTorque(Math::Rotate(transform().rotation(), t), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!proxy_ || proxy_->kinematic || !std::isfinite(force) || !std::isfinite(radius) ||
        !std::isfinite(upwardsModifier) || !Check(*this, position, "an explosion's centre"))
        return;
    btVector3 lo, hi;
    proxy_->body->getAabb(lo, hi);
    Vector3 centre = position - Vector3(0, upwardsModifier, 0);
    // The bounds point nearest to the blast; a blast inside the bounds gives its own position, so
    // the distance is 0 and the force is at full strength.
    Vector3 point = glm::clamp(position, FromBt(lo), FromBt(hi));
    Vector3 d = point - centre;
    // Fall-off is measured from the real position, direction from the lowered centre, so the
    // upward modifier doesn't weaken the push. With radius 10 and distance 4 the scale is 0.6.
    float dist = glm::length(point - position);
    if (radius > 0.0f && dist > radius) return;
    float scale = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    float len = glm::length(d);
    // Point and centre can coincide, leaving no direction to normalise; the push then goes
    // straight up.
    Vector3 dir = len > 1e-6f ? d / len : Vector3(0, 1, 0);
    AddForceAtPosition(dir * (force * scale), point, mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!proxy_ || !Check(*this, p, "MovePosition's target")) return;
    // Only recorded here for the coming step, so a second call before it replaces the first.
    proxy_->hasMovePos = true;
    proxy_->movePos = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!proxy_ || !IsFinite(q)) {
        if (proxy_) Debug::LogError("Rigidbody on '" + entity()->name + "': MoveRotation's target is not finite");
        return;
    }
    proxy_->hasMoveRot = true;
    // Brought to unit length, as a quaternion has to be to stand for a pure rotation.
    proxy_->moveRot = glm::normalize(q);
}

void Rigidbody::Sleep() {
    if (!proxy_ || proxy_->kinematic) return;
    // Cleared first, so a later wake-up doesn't resume the old motion.
    proxy_->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy_->body->setAngularVelocity(btVector3(0, 0, 0));
    proxy_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (proxy_ && !proxy_->kinematic) proxy_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return proxy_ && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace Engine
