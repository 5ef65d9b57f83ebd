// Game-wide values shared during a run.
#include "foundation/state/GameDataManager.h"

#include "foundation/state/StateLayers.h"

namespace Halvorn::Core {

// Puts the mutable statics back to their header defaults, and registers that reset with the engine
// at the foundation layer; the constant LocalVersion needs no reset.
void GameDataManager::ResetStatics() {
    OfflineMode = true;
    OfflinePlayerTeam = TeamManager::Team::red;
    showEnemyTag = false;
}

namespace {
const Engine::GameStateRegistrar kGameDataManagerState{"GameDataManager", {kFoundationStateLayer, 0},
                                                       &GameDataManager::ResetStatics};
}

}  // namespace Halvorn::Core
