// Static events about vehicles: spawned, destroyed, and the local player's vehicle destroyed.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Halvorn::Core {

class BaseInitSystem;

class GameEventManager : public Engine::Component {
public:
    // Raised when a vehicle has been assembled, with its root component.
    static Engine::Event<BaseInitSystem*> onNewVehicleSpawned;
    // Raised when a vehicle is destroyed, with its root component.
    static Engine::Event<BaseInitSystem*> onNewVehicleDestroyed;
    static Engine::Event<> onPlayerVehicleDestroyed;

    // Removes every subscriber of the three events (offline modes, strategy missions and test scenes call it
    // when they start).
    static void ResetActions();
};

}  // namespace Halvorn::Core
