// Turret behaviours as content: the base kind, the tank destroyer's hull aim, the turretless tank's adjustable
// suspension and the self-propelled gun's artillery aim. Each turret works on its own copy; what they do comes
// with the turrets.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

class TurretActionData : public Engine::DataAsset {
public:
    // Set by the bot host: a bot drives the hull itself.
    bool isBotControl = false;
    HALVORN_REFLECT(TurretActionData, isBotControl)
};

// Turns the hull toward a target the gun cannot reach, while the driver gives no input.
class TDTurretAction : public TurretActionData {
public:
    HALVORN_REFLECT_DERIVED(TDTurretAction, TurretActionData)
};

// Normal and attacking ("Sniper Mode") suspension of a turretless tank that lays its gun by tilting the hull.
class StrvTurretAction : public TDTurretAction {
public:
    // Speed limits of the two modes, km/h.
    float maxNormalSpeed = 60.0f;
    float maxAttackingSpeed = 5.0f;
    // Suspension distance of every wheel in each mode, metres.
    float normalSuspension = 0.2f;
    float attackingSuspension = 0.5f;
    // Fastest tilt change, metres per second.
    float maxElevateAnglePerSecond = 0.1f;
    HALVORN_REFLECT_DERIVED(StrvTurretAction, TDTurretAction, maxNormalSpeed, maxAttackingSpeed, normalSuspension,
                            attackingSuspension, maxElevateAnglePerSecond)
};

// Aims a self-propelled gun by a predicted impact point.
class SPGTurretAction : public TDTurretAction {
public:
    // Farthest horizontal distance of the aiming camera's point, metres.
    float maxDistance = 450.0f;
    HALVORN_REFLECT_DERIVED(SPGTurretAction, TDTurretAction, maxDistance)
};

}  // namespace Halvorn::Core
