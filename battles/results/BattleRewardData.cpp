// Reward rules of the battle results.
#include "battles/results/BattleRewardData.h"

#include "battles/state/BattlesStateLayer.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/stores/AchievementManager.h"
#include "vehicles/buffs/BuffData.h"
#include "vehicles/buffs/EquipmentBuffManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Halvorn::Core {

namespace {

// Whole-number products are taken in 64 bits and held to the range of the stored int, so a huge count can
// never wrap into the opposite sign.
int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Nearest integer, halves to the even neighbour, of a single-precision value.
int RoundHalfEven(float v) {
    const float r = std::nearbyint(v);
    // Written as negated comparisons so that a NaN, for which each comparison is false, ends here
    // instead of reaching the cast. The upper limit becomes 2^31 as a float, one more than the
    // largest int, so whatever passes both checks fits.
    if (!(r > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (!(r < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

int GameRandomRange(int min, int max) { return Engine::Random::Range(min, max); }

// Names of the catalogue's equipment, of one rarity or of any.
std::vector<std::string> EquipmentNames(const BuffRarity* only) {
    std::vector<std::string> names;
    // Without a catalogue the list is empty, which DrawDrops treats as a pool with nothing to
    // give.
    if (!EquipmentBuffManager::Instance) return names;
    for (const auto& item : EquipmentBuffManager::Instance->equipmentBuffDataList)
        if (item && (!only || item->buffRarity == *only)) names.push_back(item->buffName);
    return names;
}

// A test's fixed draws end with the run.
const Engine::GameStateRegistrar kRewardRandomState{"BattleRewardData", {kBattlesStateLayer, 0},
                                                    [] { BattleRewardData::randomRange = GameRandomRange; }};

}  // namespace

// May also be emptied: DrawDrops then falls back to GameRandomRange.
BattleRewardData::RandomRange BattleRewardData::randomRange = GameRandomRange;

int BattleRewardData::Experience(int damage, int kills) {
    // The parts are added before rounding: 1000 damage and 2 kills give 66.67 + 250 = 316.67, so
    // 317. Single precision makes very large counts coarse.
    return RoundHalfEven(static_cast<float>(damage) / 15.0f + static_cast<float>(static_cast<std::int64_t>(kills) * 125));
}

int BattleRewardData::EarnedCoins(int damage, int kills) {
    return ClampToInt(static_cast<std::int64_t>(damage) * 10 + static_cast<std::int64_t>(kills) * 150);
}

int BattleRewardData::RepairCost(const std::string& vehicleName, bool multiplayer) {
    // A missing catalogue and an unknown name end the same way, as a null entry and a free repair.
    std::shared_ptr<VehicleInfo> info =
        VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo(vehicleName) : nullptr;
    if (!info) {
        Engine::Debug::LogWarning("BattleRewardData: the vehicle \"" + vehicleName +
                                  "\" is not in the catalogue; its repair is taken as free");
        return 0;
    }
    return info->GetRepairCost(multiplayer);
}

int BattleRewardData::OfflineRepairCost(const std::string& vehicleName) { return RepairCost(vehicleName, false); }

int BattleRewardData::NetworkRepairCost(const std::string& vehicleName) { return RepairCost(vehicleName, true); }

int BattleRewardData::CoinsHeldToRepairs(int earned, int repairCost, int repairs) {
    // The floor applies to the earnings and not to the result, so a battle that earned nothing
    // still ends at minus one repair.
    std::int64_t coins = std::max<std::int64_t>(earned, 0);
    // With a repair of 1900 and five repairs, 10300 earned is cut to 9500 and pays 7600 after the
    // last line; 1150 earned against a repair of 950 stays whole and pays 200.
    if (repairCost > 0) coins = std::min<std::int64_t>(coins, static_cast<std::int64_t>(repairCost) * repairs);
    return ClampToInt(coins - repairCost);
}

void BattleRewardData::DrawDrops(int draws, const std::vector<std::string>& pool) {
    const RandomRange& random = randomRange ? randomRange : RandomRange(GameRandomRange);
    for (int i = 0; i < draws; ++i) {
        // The upper bound is exclusive, hence the + 1. A miss uses one random number and a hit on
        // a filled pool uses two, so the order of these calls decides what a fixed sequence of
        // draws yields.
        if (random(0, kDropDrawMax + 1) > kDropHitMax) continue;
        // A hit with nothing to give gives nothing.
        if (pool.empty()) continue;
        const int pick = random(0, static_cast<int>(pool.size()));
        // The source can be replaced from outside, so its answer is checked before it is used as
        // an index.
        if (pick < 0 || pick >= static_cast<int>(pool.size())) continue;
        equipmentRewards_.push_back(pool[static_cast<std::size_t>(pick)]);
    }
}

void BattleRewardData::ApplyCommonResult(const BattleResult& result) {
    // Must run before SaveReward, which books exp under vehicleName.
    damage = result.damage;
    destroyCount = result.destroyCount;
    blockDamage = result.blockDamage;
    vehicleName = result.vehicleName;
    exp = Experience(damage, destroyCount);
}

BattleRewardData::BattleRewardData(const InfiniteBattleResult& result) {
    ApplyCommonResult(result);
    // EarnedCoins is already held to the int range before the repair comes off, so the largest
    // damage count pays the int maximum less one repair.
    coin = ClampToInt(static_cast<std::int64_t>(EarnedCoins(result.damage, result.destroyCount)) -
                      OfflineRepairCost(result.vehicleName));
    gold = result.destroyCount;
    resultInfo = uGUI_Localsize::GetContent("ModeComplete");

    const BuffRarity common = BuffRarity::Common;
    // Seven kills give three draws, and a negative count gives none.
    DrawDrops(std::min(std::max(result.destroyCount, 0), kInfiniteMaxDraws), EquipmentNames(&common));
    SaveReward();
}

BattleRewardData::BattleRewardData(const HistoricalModeResult& result) {
    ApplyCommonResult(result);
    // Unlike the endless battle, the ceiling depends on the vehicle: a cheaper repair also means a
    // lower limit on what can be earned.
    coin = CoinsHeldToRepairs(EarnedCoins(result.damage, result.destroyCount), OfflineRepairCost(result.vehicleName), 5);
    gold = 0;
    resultInfo = uGUI_Localsize::GetContent("ModeComplete");
    SaveReward();
}

BattleRewardData::BattleRewardData(const MultiplayerBattleResult& result) {
    ApplyCommonResult(result);
    // Looked up here only for isExtraFile; the repair below does its own lookup and logs an
    // unknown name. A null entry counts as no mod vehicle, so it pays the full earnings with no
    // repair taken off.
    std::shared_ptr<VehicleInfo> info =
        VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo(result.vehicleName) : nullptr;
    const int repair = NetworkRepairCost(result.vehicleName);
    const int earned = EarnedCoins(result.damage, result.destroyCount);
    // Only mod vehicles are held to two repairs; the game's own pay what they earned.
    coin = info && info->isExtraFile ? CoinsHeldToRepairs(earned, repair, 2)
                                     : ClampToInt(static_cast<std::int64_t>(earned) - repair);
    gold = result.destroyCount;
    resultInfo = uGUI_Localsize::GetContent("ModeComplete");
    // No cap on the draws here, unlike the endless battle: five kills make five draws.
    DrawDrops(std::max(result.destroyCount, 0), EquipmentNames(nullptr));
    SaveReward();
}

BattleRewardData::BattleRewardData(const WaveDefenceMissionResult& result) {
    ApplyCommonResult(result);
    // Damage and kills do not touch the coins, but the experience from ApplyCommonResult is still
    // earned, even after a loss.
    coin = result.isWin ? kWaveWinCoins : 0;
    gold = result.isWin ? kWaveWinGold : 0;
    resultInfo = uGUI_Localsize::GetContent(result.isWin ? "ModeWin" : "ModeLost");
    if (result.isWin) DrawDrops(1, EquipmentNames(nullptr));
    SaveReward();
}

void BattleRewardData::SaveReward() {
    AchievementManager* store = AchievementManager::Instance;
    // The computed fields and the drops stay readable on the object even when nothing can be
    // stored.
    if (!store) {
        Engine::Debug::LogWarning("BattleRewardData: no progress store; the reward of \"" + vehicleName +
                                  "\" is not saved");
        return;
    }
    for (const std::string& name : equipmentRewards_) store->AddEquipmentStorage(name, false);
    // Adds to what the player holds, so a second call for the same reward would pay it twice. A
    // negative coin lowers the balance.
    store->AddEco(coin, gold);
    store->AddVehicleExp(exp, vehicleName);
}

}  // namespace Halvorn::Core
