// What one battle or one life pays: coins, gold, vehicle experience and equipment drops, computed from a
// battle result when the reward is made and saved into the player's progress at once.
#pragma once

#include "foundation/stores/BattleResult.h"
#include "foundation/stores/InfiniteBattleResult.h"

#include <string>
#include <vector>

namespace Halvorn::Core {

class BattleRewardData {
public:
    // A drop draw hits when a whole number from 0 to 100 is at most this: 3 chances in 101.
    static constexpr int kDropDrawMax = 100;
    static constexpr int kDropHitMax = 2;
    // Most drop draws one endless-battle life gives.
    static constexpr int kInfiniteMaxDraws = 3;

    int coin = 0;
    int gold = 0;
    int exp = 0;
    int destroyCount = 0;
    int damage = 0;
    int blockDamage = 0;
    std::string vehicleName;
    // The localized result line.
    std::string resultInfo;
    const std::vector<std::string>& equipmentRewards() const { return equipmentRewards_; }

    // One life of the endless battle: coins for damage and kills less the vehicle's repair (a life may cost
    // more than it earned), a gold piece per kill, and up to three drop draws among the common equipment.
    explicit BattleRewardData(const InfiniteBattleResult& result);

    // Copies the counts and the vehicle of the result and works out the experience.
    void ApplyCommonResult(const BattleResult& result);
    // Puts the drops, the coins and gold and the experience into the progress store.
    void SaveReward();

    // The pieces of the reward rules, public for the tests.
    static int Experience(int damage, int kills);
    // Coins for damage and kills, without any repair.
    static int EarnedCoins(int damage, int kills);
    // The offline repair cost of the catalogue entry of that name; 0, logged, when the catalogue does not know it.
    static int OfflineRepairCost(const std::string& vehicleName);

private:
    std::vector<std::string> equipmentRewards_;
};

}  // namespace Halvorn::Core
