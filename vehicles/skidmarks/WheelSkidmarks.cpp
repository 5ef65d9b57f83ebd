// A wheel's skid-mark emitter: continues its mark while the hull moves, breaks it when the hull slows to 1 m/s.
#include "vehicles/skidmarks/WheelSkidmarks.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "vehicles/drive/TankTracksController.h"
#include "vehicles/skidmarks/Skidmarks.h"

namespace Halvorn::Core {

void WheelSkidmarks::Start() {
    Engine::Transform* root = transform().root();
    vehicle = root ? root->entity()->GetComponentInChildren<TankTracksController>(true) : nullptr;
    if (TankTracksController* drive = vehicle.get()) vehicleRigid = drive->GetComponent<Engine::Rigidbody>();
}

void WheelSkidmarks::FixedUpdate() {
    Skidmarks* marks = Skidmarks::Instance.get();
    Engine::Rigidbody* rigid = vehicleRigid.get();
    if (!marks || !rigid) return;
    if (glm::length(rigid->velocity()) > 1.0f) {
        lastSkidmark = marks->AddSkidMark(transform().position(), transform().up(),
                                          wheelSlipAmountSideways * 0.5f + wheelSlipAmountForward / 2.5f, lastSkidmark);
    } else {
        lastSkidmark = -1;
    }
}

}  // namespace Halvorn::Core
