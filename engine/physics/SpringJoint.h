// A spring between two anchor points: it pulls them back when they drift apart beyond maxDistance (or pushes
// when closer than minDistance).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {

class Rigidbody;

// Sits on an entity with a Rigidbody. With no connected body the other end is fixed in the world. Unless set,
// the anchors are taken at the first step from where the two bodies are then, so the joint holds the current
// relative placement. The spring is solved implicitly, so stiff springs on light bodies stay stable.
class SpringJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    bool autoConfigureConnectedAnchor = true;
    Vector3 anchor{0.0f};           // in this entity's local space
    Vector3 connectedAnchor{0.0f};  // in the connected body's local space, or world space without one

    HALVORN_REFLECT(SpringJoint, spring, damper, minDistance, maxDistance, autoConfigureConnectedAnchor, anchor,
                    connectedAnchor)

    // Current distance between the two anchor points.
    float currentDistance() const;

    void OnEnable() override;
    void OnDisable() override;
    ~SpringJoint() override;

private:
    friend struct PhysicsWorldImpl;
    bool registered_ = false;
    bool configured_ = false;
};

}  // namespace Engine
