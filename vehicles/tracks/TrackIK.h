// A content component of the running gear: a one-axis aiming joint for suspension parts that follow a target
// (a swing arm reaching for its road wheel).
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class Entity;
}

namespace Halvorn::Core {

class TrackIK : public Engine::Component {
public:
    // What the joint aims at.
    Engine::Ref<Engine::Entity> target;
    // The joint's reference frame: its rotation at the first frame, its up for the aim offset.
    Engine::Ref<Engine::Entity> standardUCS;
    // -1 turns the joint's up over.
    int isFlip = 1;
    // Offset of the aim point along the reference frame's up.
    float height = 0.0f;
    // Made at the first frame beside this entity: the anchor lends its right axis (the only axis the joint
    // turns about); the direct point is turned and carries this entity.
    Engine::Ref<Engine::Entity> archorPoint;
    Engine::Ref<Engine::Entity> directPoint;

    HALVORN_REFLECT(TrackIK, target, standardUCS, isFlip, height)

    void Start() override;
    void Update() override;

private:
    bool warned_ = false;
};

}  // namespace Halvorn::Core
