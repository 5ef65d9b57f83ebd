// One life of the player's vehicle in the endless battle, as the progress store keeps it for the records screen.
#pragma once

#include "engine/serial/Reflect.h"
#include "foundation/stores/BattleResult.h"

#include <string>

namespace Halvorn::Core {

struct InfiniteBattleResult : BattleResult {
    // Local date and time of the life's start, as text.
    std::string startDate;
    // Whole seconds the life lasted.
    int usedSeconds = 0;
    HALVORN_REFLECT_DERIVED(InfiniteBattleResult, BattleResult, startDate, usedSeconds)
};

}  // namespace Halvorn::Core
