// Base of the shapes that take part in contacts and casts: trigger and query-only flags, material, bounds.
#pragma once

#include "engine/assets/Mesh.h"  // Bounds
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {

class Rigidbody;
struct ColliderProxy;

// A collider on an entity with a Rigidbody, or on any entity below one, moves with that body and adds to its
// shape; without a body above it, it is static geometry that follows its own transform. Edits to the fields
// (and moves of a static collider's transform) take effect at the next physics step.
class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh, Terrain };

    ~Collider() override;

    // Triggers report OnTriggerEnter/Stay/Exit instead of colliding; casts see them only when asked.
    bool isTrigger = false;
    // Seen by every cast and never part of a contact or a trigger overlap (armour boxes); adds no mass.
    bool queryOnly = false;
    // Null: the default surface (friction 0.6, no bounce).
    std::shared_ptr<PhysicMaterial> sharedMaterial;

    Kind kind() const { return kind_; }
    // The body this collider belongs to, or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as it stands now.
    Bounds bounds() const;
    // The point of the collider nearest to p (p itself when inside). Exact for boxes, spheres and capsules;
    // for meshes and terrains the nearest point of their bounds.
    Vector3 ClosestPoint(const Vector3& p) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(Kind k) : kind_(k) {}

private:
    friend struct PhysicsWorldImpl;
    Kind kind_;
    ColliderProxy* proxy_ = nullptr;
    bool registered_ = false;
};

}  // namespace Engine
