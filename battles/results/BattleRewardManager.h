// The rewards waiting for the garage's reward screen, oldest first; the modes queue each reward once it is made.
// Kept for the whole run.
#pragma once

#include "battles/results/BattleRewardData.h"

#include <deque>
#include <memory>

namespace Halvorn::Core {

class BattleRewardManager {
public:
    static std::deque<std::shared_ptr<BattleRewardData>> battleRewardQueue;
    // Back to an empty queue (a new run).
    static void ResetStatics();
};

}  // namespace Halvorn::Core
