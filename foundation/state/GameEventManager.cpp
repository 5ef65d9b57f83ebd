// Static events about vehicles.
#include "foundation/state/GameEventManager.h"

namespace Halvorn::Core {

Engine::Event<BaseInitSystem*> GameEventManager::onNewVehicleSpawned;
Engine::Event<BaseInitSystem*> GameEventManager::onNewVehicleDestroyed;
Engine::Event<> GameEventManager::onPlayerVehicleDestroyed;

void GameEventManager::ResetActions() {
    onNewVehicleSpawned.Clear();
    onNewVehicleDestroyed.Clear();
    onPlayerVehicleDestroyed.Clear();
}

}  // namespace Halvorn::Core
