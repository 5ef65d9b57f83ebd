// The endless battle's reward of one life: coins, gold, experience and drops from the result, saved into the
// progress store at once, and the garage's reward queue.
#include "battles/results/BattleRewardData.h"

#include "battles/results/BattleRewardManager.h"
#include "engine/core/GameState.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/stores/AchievementManager.h"
#include "testing/battles/OfflineBattleServices.h"
#include "tests/support/TestSupport.h"
#include "vehicles/buffs/EquipmentBuffManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace Halvorn::Core;

namespace {

struct BattleRewardTest : ::testing::Test {
    BattleTest::Services services;
    void SetUp() override {
        auto freeRepair = BattleTest::Vehicle("Tankette", GameYearEnum::WW2Early, 3);
        freeRepair->extraRepairCost = -1;
        services.vehicles->vehicleList = {BattleTest::Vehicle("T-26", GameYearEnum::WW2Early, 1),
                                          BattleTest::Vehicle("Tiger I", GameYearEnum::WW2Middle, 4), freeRepair};
        services.equipment->equipmentBuffDataList = {BattleTest::Item("Tool Box", BuffRarity::Common),
                                                     BattleTest::Item("Gun Laying Drive", BuffRarity::Rare),
                                                     BattleTest::Item("Spall Liner", BuffRarity::Common)};
        services.Start();
    }
    static InfiniteBattleResult Life(const std::string& vehicle, int damage, int kills, int blocked = 0) {
        InfiniteBattleResult r;
        r.vehicleName = vehicle;
        r.damage = damage;
        r.destroyCount = kills;
        r.blockDamage = blocked;
        r.startDate = "2026-12-30 10:00:00";
        r.usedSeconds = 120;
        return r;
    }
};

TEST_F(BattleRewardTest, ALifePaysForDamageAndKillsLessTheRepair) {
    struct Case {
        const char* why;
        const char* vehicle;
        int damage, kills;
        int coin, gold, exp;
    };
    const Case cases[] = {
        {"nothing done: the repair of a rank-1 vehicle is all there is", "T-26", 0, 0, -950, 0, 0},
        {"damage and kills, rank 1", "T-26", 1000, 2, 10000 + 300 - 950, 2, 317},
        {"a rank-4 vehicle costs four times the repair", "Tiger I", 150, 0, 1500 - 3800, 0, 10},
        {"seven kills: gold for each of them", "T-26", 0, 7, 1050 - 950, 7, 875},
        {"free repairs cost nothing", "Tankette", 10, 0, 100, 0, 1},
        {"a vehicle the catalogue lost is priced without a repair", "Gone Tank", 30, 1, 450, 1, 127},
        {"a huge damage count does not wrap into a loss", "T-26", std::numeric_limits<int>::max(), 0,
         std::numeric_limits<int>::max() - 950, 0, 143165584},  // experience in single precision
    };
    for (const Case& c : cases) {
        BattleRewardData reward(Life(c.vehicle, c.damage, c.kills, 40));
        EXPECT_EQ(reward.coin, c.coin) << c.why;
        EXPECT_EQ(reward.gold, c.gold) << c.why;
        EXPECT_EQ(reward.exp, c.exp) << c.why;
        EXPECT_EQ(reward.vehicleName, c.vehicle) << c.why;
        EXPECT_EQ(reward.damage, c.damage) << c.why;
        EXPECT_EQ(reward.destroyCount, c.kills) << c.why;
        EXPECT_EQ(reward.blockDamage, 40) << c.why;
        EXPECT_EQ(reward.resultInfo, "ModeComplete") << "the key stands in until a language is loaded";
    }
}

TEST_F(BattleRewardTest, TheRewardIsSavedIntoTheProgressStoreWhenItIsMade) {
    AchievementManager* store = services.store;
    const auto before = store->GetEco();
    const int expBefore = store->GetVehicleExp("T-26");
    BattleRewardData reward(Life("T-26", 900, 3));
    EXPECT_EQ(store->GetEco(), std::make_pair(before.first + reward.coin, before.second + 3));
    EXPECT_EQ(store->GetVehicleExp("T-26"), expBefore + reward.exp);

    BattleRewardData loss(Life("T-26", 0, 0));
    EXPECT_EQ(store->GetEco().first, before.first + reward.coin - 950) << "a life that cost more lowers the coins";
}

TEST_F(BattleRewardTest, DropsComeFromTheCommonEquipmentAtMostThreeTimesAndGoIntoTheStoreAsSpares) {
    // Without the store the same draws are made; find seeds whose draws hit.
    AchievementManager* store = AchievementManager::Instance;
    AchievementManager::Instance = nullptr;
    TestSupport::LogCapture quiet;
    int hitSeed = -1;
    std::size_t mostDrops = 0;
    for (int seed = 0; seed < 400; ++seed) {
        Engine::Random::InitState(seed);
        BattleRewardData reward(Life("T-26", 0, 30));
        mostDrops = std::max(mostDrops, reward.equipmentRewards().size());
        for (const std::string& name : reward.equipmentRewards())
            EXPECT_TRUE(name == "Tool Box" || name == "Spall Liner") << name << " is not common";
        if (hitSeed < 0 && !reward.equipmentRewards().empty()) hitSeed = seed;
        Engine::Random::InitState(seed);
        BattleRewardData none(Life("T-26", 0, -2));
        EXPECT_TRUE(none.equipmentRewards().empty()) << "no kills, no draws";
    }
    EXPECT_LE(mostDrops, 3u) << "thirty kills still give three draws";
    ASSERT_GE(hitSeed, 0);
    AchievementManager::Instance = store;

    const std::size_t owned = store->GetEquipmentStorageDataList().size();
    Engine::Random::InitState(hitSeed);
    BattleRewardData reward(Life("T-26", 0, 30));
    ASSERT_FALSE(reward.equipmentRewards().empty());
    const auto& list = store->GetEquipmentStorageDataList();
    ASSERT_EQ(list.size(), owned + reward.equipmentRewards().size());
    EXPECT_EQ(list.back().equipmentName, reward.equipmentRewards().back());
    EXPECT_EQ(list.back().mountedVehicleName, "undefined");
}

TEST_F(BattleRewardTest, AHitWithoutCommonEquipmentAndALifeWithoutAStoreGiveNoFault) {
    services.equipment->equipmentBuffDataList = {BattleTest::Item("Gun Laying Drive", BuffRarity::Rare)};
    for (int seed = 0; seed < 100; ++seed) {
        Engine::Random::InitState(seed);
        BattleRewardData reward(Life("T-26", 0, 3));
        EXPECT_TRUE(reward.equipmentRewards().empty());
    }
    AchievementManager* store = AchievementManager::Instance;
    AchievementManager::Instance = nullptr;
    TestSupport::LogCapture log;
    BattleRewardData reward(Life("T-26", 100, 1));
    EXPECT_EQ(reward.coin, 1000 + 150 - 950) << "the reward is still made";
    EXPECT_TRUE(log.Contains("no progress store"));
    AchievementManager::Instance = store;
}

TEST_F(BattleRewardTest, TheQueueKeepsRewardsInOrderForTheRunAndIsEmptyOnANewOne) {
    BattleRewardManager::battleRewardQueue.push_back(std::make_shared<BattleRewardData>(Life("T-26", 10, 0)));
    BattleRewardManager::battleRewardQueue.push_back(std::make_shared<BattleRewardData>(Life("Tiger I", 20, 0)));
    ASSERT_EQ(BattleRewardManager::battleRewardQueue.size(), 2u);
    EXPECT_EQ(BattleRewardManager::battleRewardQueue.front()->vehicleName, "T-26");
    const auto names = Engine::GameState::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "BattleRewardManager"), 1);
    Engine::Runtime::Reset();
    EXPECT_TRUE(BattleRewardManager::battleRewardQueue.empty());
}

}  // namespace
