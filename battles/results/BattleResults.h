// The results of the battle modes that are not kept in the progress store: what the player's vehicle did in a
// historical battle, in one life of a network battle, and in a wave defence.
#pragma once

#include "foundation/stores/BattleResult.h"

#include <string>

namespace Halvorn::Core {

// One historical battle, made when the player leaves it.
struct HistoricalModeResult : BattleResult {};

// One life of the player's vehicle in a network battle.
struct MultiplayerBattleResult : BattleResult {
    // Local date and time of the life's start, as text.
    std::string startDate;
    // Whole seconds the life lasted.
    int usedSeconds = 0;
};

// One wave defence, made at its win or loss.
struct WaveDefenceMissionResult : BattleResult {
    bool isWin = false;
};

}  // namespace Halvorn::Core
