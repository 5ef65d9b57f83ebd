// Sprung track nodes: a light body on a spring joint to the hull, pulled back once it drifts past 15 mm.
#include "vehicles/tracks/TrackSpring.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "vehicles/drive/TankTracksController.h"

namespace Halvorn::Core {

void TrackSpring::Init(TankTracksController* drive) {
    Inited = true;
    if (GetComponent<Engine::Rigidbody>()) return;
    Engine::Rigidbody* hull = drive ? drive->GetComponent<Engine::Rigidbody>() : nullptr;
    if (!hull) {
        // A spring to nothing would pin the node to one place in the world while the vehicle drives off.
        Engine::Debug::LogWarning("TrackSpring on \"" + entity()->name +
                                  "\": the drive has no hull body to hang from; the node stays fixed to its track");
        return;
    }
    auto* body = entity()->AddComponent<Engine::Rigidbody>();
    body->useGravity = true;
    body->drag = kDrag;
    body->angularDrag = 0.0f;
    body->constraints = Engine::kFreezeRotation;
    auto* joint = entity()->AddComponent<Engine::SpringJoint>();
    joint->connectedBody = hull;
    joint->spring = kSpring;
    joint->maxDistance = kMaxDistance;
}

}  // namespace Halvorn::Core
