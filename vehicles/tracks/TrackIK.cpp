// The one-axis aiming joint: an anchor and a turning point made beside the part; each frame the turning point
// looks at the target within the plane across the anchor's right axis.
#include "vehicles/tracks/TrackIK.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

namespace Halvorn::Core {

using Engine::Vector3;

void TrackIK::Start() {
    Engine::Transform& self = transform();
    Engine::Transform* parent = self.parent();
    const Engine::Quaternion frame = standardUCS ? standardUCS->transform().rotation() : self.rotation();
    if (!standardUCS)
        Engine::Debug::LogWarning("TrackIK on \"" + entity()->name +
                                  "\": no standardUCS; the joint takes this part's own turn as its frame");
    Engine::Entity* anchor = Engine::Entity::Create("ArchorPoint", parent);
    anchor->transform().SetPositionAndRotation(self.position(), frame);
    Engine::Entity* direct = Engine::Entity::Create("DirectPoint", parent);
    direct->transform().SetPositionAndRotation(self.position(), frame);
    self.SetParent(&direct->transform(), true);
    archorPoint = anchor;
    directPoint = direct;
}

void TrackIK::Update() {
    if (!directPoint || !archorPoint) return;
    if (!target) {
        if (!warned_)
            Engine::Debug::LogWarning("TrackIK on \"" + entity()->name + "\": no target; the joint holds still");
        warned_ = true;
        return;
    }
    const Engine::Transform& frame = standardUCS ? standardUCS->transform() : archorPoint->transform();
    Engine::Transform& turn = directPoint->transform();
    const Vector3 axis = archorPoint->transform().right();
    Vector3 v = target->transform().position() - turn.position() + height * frame.up();
    v = Engine::Math::ProjectOnPlane(v, axis);
    // A target on the joint's axis gives no direction to turn to.
    if (Engine::Math::SqrMagnitude(v) < 1e-12f) return;
    const Vector3 up = glm::cross(v, axis) * static_cast<float>(isFlip);
    turn.SetRotation(Engine::Math::LookRotation(v, up));
}

}  // namespace Halvorn::Core
