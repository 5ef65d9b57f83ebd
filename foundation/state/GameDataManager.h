// Game-wide values shared during a run: version text, offline flag, the offline player's team, enemy tags.
#pragma once

#include "engine/scene/Component.h"
#include "foundation/state/TeamManager.h"

#include <string>

namespace Halvorn::Core {

class GameDataManager : public Engine::Component {
public:
    // Shown on the start screen, written into new progress records and compared by the network game.
    static inline const std::string LocalVersion = "2020.3p2";
    // Every battle mode sets it at its start; nothing clears it.
    static inline bool OfflineMode = true;
    static inline TeamManager::Team OfflinePlayerTeam = TeamManager::Team::red;
    // When true, name tags of enemy vehicles are shown.
    static inline bool showEnemyTag = false;

    static int GetCurrentDifficulty() { return 1; }
    // Back to the values at start (tests).
    static void ResetStatics();
};

}  // namespace Halvorn::Core
