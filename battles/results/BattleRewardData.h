// What one battle or one life pays: coins, gold, vehicle experience and equipment drops, computed from a
// battle result when the reward is made and saved into the player's progress at once.
#pragma once

#include "battles/results/BattleResults.h"
#include "foundation/stores/BattleResult.h"
#include "foundation/stores/InfiniteBattleResult.h"

#include <functional>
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
    // What a won wave defence pays, repairs aside.
    static constexpr int kWaveWinCoins = 50000;
    static constexpr int kWaveWinGold = 10;

    // A uniform whole number in [min, max): the drop draws and the pick of the piece dropped. The game's own
    // random source unless a test puts in one that fixes the draws; back to the game's own on a new run.
    using RandomRange = std::function<int(int min, int max)>;
    static RandomRange randomRange;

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
    // A historical battle: coins for damage and kills held to five repairs, less one repair (from one repair
    // lost to four earned), no gold, no drops.
    explicit BattleRewardData(const HistoricalModeResult& result);
    // One life of a network battle: coins for damage and kills less the network repair, a mod vehicle's held
    // to two such repairs first; a gold piece and a drop draw among all equipment per kill.
    explicit BattleRewardData(const MultiplayerBattleResult& result);
    // A wave defence: a fixed prize, ten gold and one drop draw among all equipment when won, nothing when lost.
    explicit BattleRewardData(const WaveDefenceMissionResult& result);

    // Copies the counts and the vehicle of the result and works out the experience.
    void ApplyCommonResult(const BattleResult& result);
    // Puts the drops, the coins and gold and the experience into the progress store.
    void SaveReward();

    // The pieces of the reward rules, public for the tests.
    static int Experience(int damage, int kills);
    // Coins for damage and kills, without any repair.
    static int EarnedCoins(int damage, int kills);
    // The repair cost of the catalogue entry of that name, offline or in the network game (twice the offline
    // cost); 0, logged, when the catalogue does not know it.
    static int RepairCost(const std::string& vehicleName, bool multiplayer);
    static int OfflineRepairCost(const std::string& vehicleName);
    // The same for the network game (twice the offline cost).
    static int NetworkRepairCost(const std::string& vehicleName);
    // Earned coins held to 0 .. `repairs` times the repair cost, then one repair taken off. A vehicle whose
    // repairs are free has no ceiling: held to 0 .. 0 it would earn nothing however it fought.
    static int CoinsHeldToRepairs(int earned, int repairCost, int repairs);

    // Set by the reward screen once the bonus of this reward has been paid: it is paid once only, even when
    // the reward is shown again after the garage was left with it on screen.
    bool bonusPaid = false;

private:
    // `draws` drop draws; each hit adds the name of a uniformly drawn piece of the pool (nothing when the pool
    // is empty).
    void DrawDrops(int draws, const std::vector<std::string>& pool);

    std::vector<std::string> equipmentRewards_;
};

}  // namespace Halvorn::Core
