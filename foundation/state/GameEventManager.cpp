// Static events about vehicles.
#include "foundation/state/GameEventManager.h"

#include "foundation/state/StateLayers.h"

namespace Halvorn::Core {

// Holds the static vehicle events, which belong to no scene, so subscribers stay until removed.
// ResetActions empties all three, and the registrar hands that same function to the engine's
// registry of game-wide state.
Engine::Event<BaseInitSystem*> GameEventManager::onNewVehicleSpawned;
Engine::Event<BaseInitSystem*> GameEventManager::onNewVehicleDestroyed;
Engine::Event<> GameEventManager::onPlayerVehicleDestroyed;

void GameEventManager::ResetActions() {
    onNewVehicleSpawned.Clear();
    onNewVehicleDestroyed.Clear();
    onPlayerVehicleDestroyed.Clear();
}

namespace {
const Engine::GameStateRegistrar kGameEventManagerState{"GameEventManager", {kFoundationStateLayer, 0},
                                                        &GameEventManager::ResetActions};
}

}  // namespace Halvorn::Core
