// Fire hooks of a gun as content: the base kind, and the twin gun that fires a second gun of the vehicle
// shortly after the hooked one. Each gun works on its own copy; what the hooks do comes with the guns.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

class TankFireActionData : public Engine::DataAsset {
public:
    HALVORN_REFLECT(TankFireActionData)
};

class TwinFireActionData : public TankFireActionData {
public:
    // Seconds between the hooked gun's shot and the second gun's.
    float twinFireDelay = 0.25f;
    // Index of the second gun in the vehicle's gun list (0 is the main gun, then the extra guns in model order).
    int twinTurretID = 0;

    HALVORN_REFLECT_DERIVED(TwinFireActionData, TankFireActionData, twinFireDelay, twinTurretID)
};

}  // namespace Halvorn::Core
