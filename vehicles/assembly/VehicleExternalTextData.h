// A vehicle parameter override from the mod folder's "External Data": a vehicle name, a drive block and a turret
// block, in the JSON form the garage exports. The assembly takes eight drive values and the whole turret block.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"
#include "vehicles/drive/PlayerTankControllerParameter.h"
#include "vehicles/fire/MouseTurretParameter.h"

#include <string>

namespace Halvorn::Core {

class VehicleTextData;

class VehicleExternalTextData : public Engine::DataAsset {
public:
    std::string vehicleName = "Template";
    PlayerTankControllerParameter PTCParameter;
    MouseTurretParameter MTParameter;

    HALVORN_REFLECT(VehicleExternalTextData, vehicleName, PTCParameter, MTParameter)

    // Overlays this override on a vehicle's own copy of its data: brakeTorque, engineTorque, engineTorqueCurve,
    // Mass, maxSpeed, minSpeed, steerTorque and maxAngularVelocity of the drive, and the whole turret block.
    // Every other drive value stays the vehicle's. A file cannot name the game's assets, so an override without
    // a turret action keeps the vehicle's own action rather than losing it.
    void ApplyTo(VehicleTextData& data) const;
};

}  // namespace Halvorn::Core
