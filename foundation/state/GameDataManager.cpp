// Game-wide values shared during a run.
#include "foundation/state/GameDataManager.h"

namespace Halvorn::Core {

void GameDataManager::ResetStatics() {
    OfflineMode = true;
    OfflinePlayerTeam = TeamManager::Team::red;
    showEnemyTag = false;
}

}  // namespace Halvorn::Core
