// The daily check-in record kept inside the progress store; the daily-reward screen reads and replaces it.
#pragma once

#include "engine/serial/Reflect.h"

#include <vector>

namespace Halvorn::Core {

struct RewardStorage {
    // Check-in day counts whose reward has been given.
    std::vector<int> achievedDailyReward;
    // Time of the last check-in, milliseconds since 1970-01-01 00:00 UTC; 0 before the first.
    double lastTimestamp = 0.0;
    // Days with a check-in; it only grows.
    int lastingDays = 0;
    HALVORN_REFLECT(RewardStorage, achievedDailyReward, lastTimestamp, lastingDays)
};

}  // namespace Halvorn::Core
