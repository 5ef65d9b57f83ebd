// Collider registration with the world, bounds and nearest points.
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Entity.h"

#include <algorithm>

namespace Engine {

// Enters colliders into the physics world while they are enabled, and answers for their body,
// bounds and nearest point from the proxy they share with that world. registered_ pairs an Add
// with one Remove, whether the collider is disabled or destroyed first. The geometric queries sync
// a registered collider's world before they read the proxy.
Collider::~Collider() {
    if (registered_) PhysicsWorld::Get().impl().Remove(this);
}

void Collider::OnEnable() {
    if (registered_) return;
    registered_ = true;
    PhysicsWorld::Get().impl().Add(this);
}

void Collider::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    PhysicsWorld::Get().impl().Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    BodyProxy* b = PhysicsWorld::Get().impl().OwnerOf(this);
    return b ? b->rb : nullptr;
}

Bounds Collider::bounds() const {
    PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
    if (registered_) w.SyncForQuery();
    Bounds out;
    out.center = transform().position();
    if (!proxy_ || !proxy_->valid) return out;
    btVector3 lo, hi;
    proxy_->shape->getAabb(proxy_->WorldTransform(), lo, hi);
    out.center = FromBt((lo + hi) * 0.5f);
    out.extents = FromBt((hi - lo) * 0.5f);
    return out;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    if (!IsFinite(point)) return point;
    PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
    if (registered_) w.SyncForQuery();
    if (!proxy_ || !proxy_->valid) return point;
    const ShapeGeometry& g = proxy_->geom;
    btTransform t = proxy_->WorldTransform();
    // Works in the shape's own frame, where a box is centred on the origin: with half extents of
    // 1, a local x of 3 clamps to 1, and a point inside comes back unchanged.
    btVector3 local = t.invXform(ToBt(point));
    btVector3 nearest = local;
    switch (g.type) {
        case ShapeGeometry::Box:
            nearest.setValue(std::clamp(local.x(), -g.halfExtents.x(), g.halfExtents.x()),
                             std::clamp(local.y(), -g.halfExtents.y(), g.halfExtents.y()),
                             std::clamp(local.z(), -g.halfExtents.z(), g.halfExtents.z()));
            break;
        case ShapeGeometry::Sphere:
            if (local.length2() > g.radius * g.radius) nearest = local.normalized() * g.radius;
            break;
        case ShapeGeometry::Capsule: {
            // Nearest point on the capsule's core segment, whose surface lies one radius away.
            // With radius 0.5 along Y, local (2, 0, 0) gives seg (0, 0, 0) and nearest (0.5, 0,
            // 0).
            btVector3 seg(0, 0, 0);
            seg[g.axis] = std::clamp(local[g.axis], -g.halfSegment, g.halfSegment);
            btVector3 d = local - seg;
            if (d.length2() > g.radius * g.radius) nearest = seg + d.normalized() * g.radius;
            break;
        }
        default: {
            Bounds b = bounds();
            return glm::clamp(point, b.min(), b.max());
        }
    }
    return FromBt(t * nearest);
}

std::shared_ptr<TerrainData> TerrainCollider::data() const {
    // The collider's own asset wins over that of a Terrain on the same entity.
    if (terrainData) return terrainData;
    if (entity())
        if (auto* t = GetComponent<Terrain>()) return t->terrainData;
    return nullptr;
}

}  // namespace Engine
