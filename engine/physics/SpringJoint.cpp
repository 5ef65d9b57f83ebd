// Spring joints, solved as an implicit spring-damper impulse between the two anchors before each step.
#include "engine/physics/SpringJoint.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"

#include <cmath>

namespace Engine {

// Registers enabled joints with the physics world and, before a step, turns each joint's stretch
// into one impulse along the line between its two anchors. OnEnable and OnDisable add and remove
// the joint, with registered_ preventing a double add or remove, and the destructor removes a
// joint that is still registered because the world keeps raw pointers. StepSprings settles the
// connected anchor on the first step, then works from the current transforms and velocities.
SpringJoint::~SpringJoint() {
    if (registered_) PhysicsWorld::Get().impl().Remove(this);
}

void SpringJoint::OnEnable() {
    if (registered_) return;
    registered_ = true;
    PhysicsWorld::Get().impl().Add(this);
}

void SpringJoint::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    PhysicsWorld::Get().impl().Remove(this);
}

float SpringJoint::currentDistance() const {
    Vector3 a = transform().TransformPoint(anchor);
    Rigidbody* other = connectedBody.get();
    Vector3 b = other ? other->transform().TransformPoint(connectedAnchor) : connectedAnchor;
    return glm::length(a - b);
}

void PhysicsWorldImpl::StepSprings(float dt) {
    for (SpringJoint* j : springs) {
        Rigidbody* self = j->GetComponent<Rigidbody>();
        BodyProxy* a = ProxyOf(self);
        if (!a) continue;
        Rigidbody* other = j->connectedBody.get();
        BodyProxy* b = ProxyOf(other);
        // A single NaN or infinity here would spread through the impulse into both bodies'
        // velocities.
        if (!std::isfinite(j->spring) || !std::isfinite(j->damper) || !std::isfinite(j->minDistance) ||
            !std::isfinite(j->maxDistance) || !IsFinite(j->anchor) || !IsFinite(j->connectedAnchor)) {
            Debug::LogError("SpringJoint on '" + j->entity()->name + "': a setting is not finite; joint off");
            j->SetEnabled(false);
            continue;
        }
        // Runs once per joint; disabling and enabling again keeps the anchor. With a node at y = 4
        // under a hull at y = 5, connectedAnchor becomes (0, -1, 0).
        if (!j->configured_) {
            j->configured_ = true;
            if (j->autoConfigureConnectedAnchor) {
                Vector3 world = j->transform().TransformPoint(j->anchor);
                j->connectedAnchor = other ? other->transform().InverseTransformPoint(world) : world;
            }
        }
        btRigidBody& ba = *a->body;
        btVector3 pa = ToBt(j->transform().TransformPoint(j->anchor));
        btVector3 pb = ToBt(other ? other->transform().TransformPoint(j->connectedAnchor) : j->connectedAnchor);
        btVector3 delta = pa - pb;
        float dist = delta.length();
        float stretch = 0.0f;
        // The upper limit never falls below the lower one: min 2 with max 0 gives a rest length of
        // 2.
        float maxD = std::max(j->maxDistance, j->minDistance);
        if (dist > maxD) stretch = dist - maxD;
        else if (dist < j->minDistance) stretch = dist - j->minDistance;
        // Between the limits the joint is slack, and the damper does nothing either.
        if (stretch == 0.0f) continue;
        // Coinciding anchors have no direction, so up stands in and avoids a division by zero.
        btVector3 u = dist > 1e-6f ? delta / dist : btVector3(0, 1, 0);
        btVector3 ra = pa - ba.getCenterOfMassPosition();
        // A kinematic partner takes no impulse and counts as infinitely heavy, but its velocity
        // still enters vb below.
        btRigidBody* bb = (b && !b->kinematic) ? b->body.get() : nullptr;
        btVector3 rb = bb ? pb - bb->getCenterOfMassPosition() : btVector3(0, 0, 0);
        // Inverse mass felt at offset r along dir: the linear part plus the resistance to turning.
        auto invEff = [](const btRigidBody* body, const btVector3& r, const btVector3& dir) {
            if (!body || body->isStaticOrKinematicObject()) return 0.0f;
            btVector3 rd = r.cross(dir);
            return body->getInvMass() + rd.dot(body->getInvInertiaTensorWorld() * rd);
        };
        float k = invEff(&ba, ra, u) + invEff(bb, rb, u);
        if (k <= 0.0f) continue;
        btVector3 va = ba.getVelocityInLocalPoint(ra);
        btVector3 vb = bb ? bb->getVelocityInLocalPoint(rb)
                          : (b ? b->body->getVelocityInLocalPoint(pb - b->body->getCenterOfMassPosition())
                               : btVector3(0, 0, 0));
        float vrel = (va - vb).dot(u);
        float ks = std::max(0.0f, j->spring), kd = std::max(0.0f, j->damper);
        // Implicit Euler on the stretch: stable however stiff the spring is for the masses involved.
        float m = 1.0f / k;
        // With m = 1, spring 5000, damper 50, stretch 0.01, vrel 0 and dt 0.02 this is -1 / (1 + 1
        // + 2) = -0.25; the divisor keeps a stiff spring from overshooting.
        float impulse = -(ks * stretch * dt + (kd + ks * dt) * vrel * dt) / (1.0f + (kd * dt + ks * dt * dt) / m);
        ba.applyImpulse(u * impulse, ra);
        // Bullet does not wake a sleeping body on applyImpulse, so it is done here.
        ba.activate(true);
        if (bb) {
            bb->applyImpulse(-u * impulse, rb);
            bb->activate(true);
        }
    }
}

}  // namespace Engine
