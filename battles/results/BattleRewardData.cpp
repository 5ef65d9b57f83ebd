// Reward rules of the battle results.
#include "battles/results/BattleRewardData.h"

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
    if (!(r > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (!(r < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

}  // namespace

int BattleRewardData::Experience(int damage, int kills) {
    return RoundHalfEven(static_cast<float>(damage) / 15.0f + static_cast<float>(static_cast<std::int64_t>(kills) * 125));
}

int BattleRewardData::EarnedCoins(int damage, int kills) {
    return ClampToInt(static_cast<std::int64_t>(damage) * 10 + static_cast<std::int64_t>(kills) * 150);
}

int BattleRewardData::OfflineRepairCost(const std::string& vehicleName) {
    std::shared_ptr<VehicleInfo> info =
        VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo(vehicleName) : nullptr;
    if (!info) {
        Engine::Debug::LogWarning("BattleRewardData: the vehicle \"" + vehicleName +
                                  "\" is not in the catalogue; its repair is taken as free");
        return 0;
    }
    return info->GetRepairCost(false);
}

void BattleRewardData::ApplyCommonResult(const BattleResult& result) {
    damage = result.damage;
    destroyCount = result.destroyCount;
    blockDamage = result.blockDamage;
    vehicleName = result.vehicleName;
    exp = Experience(damage, destroyCount);
}

BattleRewardData::BattleRewardData(const InfiniteBattleResult& result) {
    ApplyCommonResult(result);
    coin = ClampToInt(static_cast<std::int64_t>(EarnedCoins(result.damage, result.destroyCount)) -
                      OfflineRepairCost(result.vehicleName));
    gold = result.destroyCount;
    resultInfo = uGUI_Localsize::GetContent("ModeComplete");

    std::vector<std::shared_ptr<EquipmentBuffData>> common;
    if (EquipmentBuffManager::Instance)
        for (const auto& item : EquipmentBuffManager::Instance->equipmentBuffDataList)
            if (item && item->buffRarity == BuffRarity::Common) common.push_back(item);
    const int draws = std::min(std::max(result.destroyCount, 0), kInfiniteMaxDraws);
    for (int i = 0; i < draws; ++i) {
        if (Engine::Random::Range(0, kDropDrawMax + 1) > kDropHitMax) continue;
        // A hit with nothing to give gives nothing.
        if (common.empty()) continue;
        const auto& item = common[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(common.size())))];
        equipmentRewards_.push_back(item->buffName);
    }
    SaveReward();
}

void BattleRewardData::SaveReward() {
    AchievementManager* store = AchievementManager::Instance;
    if (!store) {
        Engine::Debug::LogWarning("BattleRewardData: no progress store; the reward of \"" + vehicleName +
                                  "\" is not saved");
        return;
    }
    for (const std::string& name : equipmentRewards_) store->AddEquipmentStorage(name, false);
    store->AddEco(coin, gold);
    store->AddVehicleExp(exp, vehicleName);
}

}  // namespace Halvorn::Core
