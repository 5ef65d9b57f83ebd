// Applying a parameter override to a vehicle's data.
#include "vehicles/assembly/VehicleExternalTextData.h"

#include "vehicles/assembly/VehicleTextData.h"

namespace Halvorn::Core {

// Merges in two ways: the drive block value by value, so fields not listed here stay the target's,
// and the turret block by one whole assignment.
void VehicleExternalTextData::ApplyTo(VehicleTextData& data) const {
    PlayerTankControllerParameter& ptc = data.PTCParameter;
    ptc.brakeTorque = PTCParameter.brakeTorque;
    ptc.engineTorque = PTCParameter.engineTorque;
    ptc.engineTorqueCurve = PTCParameter.engineTorqueCurve;
    ptc.Mass = PTCParameter.Mass;
    ptc.maxSpeed = PTCParameter.maxSpeed;
    ptc.minSpeed = PTCParameter.minSpeed;
    ptc.steerTorque = PTCParameter.steerTorque;
    ptc.maxAngularVelocity = PTCParameter.maxAngularVelocity;

    // Taken before the assignment below overwrites the pointer; it goes back only when the
    // override brought no action.
    std::shared_ptr<TurretActionData> ownAction = data.MTParameter.actionData;
    data.MTParameter = MTParameter;
    if (!data.MTParameter.actionData) data.MTParameter.actionData = std::move(ownAction);
}

}  // namespace Halvorn::Core
