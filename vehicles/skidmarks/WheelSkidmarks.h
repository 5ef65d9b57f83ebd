// One skid-mark emitter where a wheel or track meets the ground: lays a mark section each physics step while
// its vehicle moves faster than 1 m/s.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class Rigidbody;
}

namespace Halvorn::Core {

class TankTracksController;

class WheelSkidmarks : public Engine::Component {
public:
    // The vehicle's drive and hull, found at the first frame.
    Engine::Ref<TankTracksController> vehicle;
    Engine::Ref<Engine::Rigidbody> vehicleRigid;
    // Number of the section laid last; -1 while the mark is broken.
    int lastSkidmark = -1;
    // Set by the content; the mark's opacity is sideways / 2 + forward / 2.5.
    float wheelSlipAmountSideways = 1.0f;
    float wheelSlipAmountForward = 1.0f;

    HALVORN_REFLECT(WheelSkidmarks, wheelSlipAmountSideways, wheelSlipAmountForward)

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace Halvorn::Core
