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

// Checks what each kind of battle result pays and that the payment reaches the progress store as
// soon as the reward object is built. The fixture fills a small catalogue of vehicles and
// equipment before starting the services, and the tests build results by hand and construct
// rewards from them. Chance is handled in two ways: the earlier tests seed the engine's random
// source and search for seeds that hit, while the later ones put a scripted source into the static
// randomRange. Since constructing a reward already saves it, the balances must be read beforehand
// and compared as differences.
struct BattleRewardTest : ::testing::Test {
    BattleTest::Services services;
    void SetUp() override {
        auto freeRepair = BattleTest::Vehicle("Tankette", GameYearEnum::WW2Early, 3);
        // Brings the repair cost of this vehicle to zero, which the cases below rely on.
        freeRepair->extraRepairCost = -1;
        services.vehicles->vehicleList = {BattleTest::Vehicle("T-26", GameYearEnum::WW2Early, 1),
                                          BattleTest::Vehicle("Tiger I", GameYearEnum::WW2Middle, 4), freeRepair};
        services.equipment->equipmentBuffDataList = {BattleTest::Item("Tool Box", BuffRarity::Common),
                                                     BattleTest::Item("Gun Laying Drive", BuffRarity::Rare),
                                                     BattleTest::Item("Spall Liner", BuffRarity::Common)};
        services.Start();
    }
    // The date and the duration only complete the result; the reward reads neither of them.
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
        // A blocked damage of 40 in every case shows that it is copied but changes neither coins
        // nor experience.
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
    // Taken before the reward exists, because its constructor already changes the store.
    const auto before = store->GetEco();
    const int expBefore = store->GetVehicleExp("T-26");
    BattleRewardData reward(Life("T-26", 900, 3));
    EXPECT_EQ(store->GetEco(), std::make_pair(before.first + reward.coin, before.second + 3));
    EXPECT_EQ(store->GetVehicleExp("T-26"), expBefore + reward.exp);

    BattleRewardData loss(Life("T-26", 0, 0));
    // The first reward paid 9000 + 450 - 950 = 8500 coins; the second, with nothing done, takes
    // 950 of them back.
    EXPECT_EQ(store->GetEco().first, before.first + reward.coin - 950) << "a life that cost more lowers the coins";
}

TEST_F(BattleRewardTest, DropsComeFromTheCommonEquipmentAtMostThreeTimesAndGoIntoTheStoreAsSpares) {
    // Without the store the same draws are made; find seeds whose draws hit.
    AchievementManager* store = AchievementManager::Instance;
    // With no store the hundreds of trial rewards leave the player's progress untouched, and each
    // logs a warning that the capture takes in.
    AchievementManager::Instance = nullptr;
    TestSupport::LogCapture quiet;
    int hitSeed = -1;
    std::size_t mostDrops = 0;
    for (int seed = 0; seed < 400; ++seed) {
        Engine::Random::InitState(seed);
        // Thirty kills would make thirty draws without the cap, so a reward with more than three
        // drops would betray a missing limit.
        BattleRewardData reward(Life("T-26", 0, 30));
        mostDrops = std::max(mostDrops, reward.equipmentRewards().size());
        for (const std::string& name : reward.equipmentRewards())
            EXPECT_TRUE(name == "Tool Box" || name == "Spall Liner") << name << " is not common";
        if (hitSeed < 0 && !reward.equipmentRewards().empty()) hitSeed = seed;
        // Seeded again so that the life without kills meets the same random numbers; an empty
        // result then comes from making no draws and not from other luck.
        Engine::Random::InitState(seed);
        BattleRewardData none(Life("T-26", 0, -2));
        EXPECT_TRUE(none.equipmentRewards().empty()) << "no kills, no draws";
    }
    EXPECT_LE(mostDrops, 3u) << "thirty kills still give three draws";
    ASSERT_GE(hitSeed, 0);
    AchievementManager::Instance = store;

    const std::size_t owned = store->GetEquipmentStorageDataList().size();
    // The same seed repeats the draws found above, this time with the store in place, so at least
    // one drop is certain to be saved.
    Engine::Random::InitState(hitSeed);
    BattleRewardData reward(Life("T-26", 0, 30));
    ASSERT_FALSE(reward.equipmentRewards().empty());
    const auto& list = store->GetEquipmentStorageDataList();
    ASSERT_EQ(list.size(), owned + reward.equipmentRewards().size());
    EXPECT_EQ(list.back().equipmentName, reward.equipmentRewards().back());
    // A dropped piece arrives as a spare, mounted on no vehicle.
    EXPECT_EQ(list.back().mountedVehicleName, "undefined");
}

TEST_F(BattleRewardTest, AHitWithoutCommonEquipmentAndALifeWithoutAStoreGiveNoFault) {
    // Leaves only a rare piece, so the endless battle's common pool is empty. Over 100 seeds of
    // three draws each, a hit must simply yield nothing.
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
    // The amount is worked out before the store is looked for, so its absence costs only the
    // saving.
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
    // Exactly one registration under this name; the reset below works through it to empty the
    // queue.
    EXPECT_EQ(std::count(names.begin(), names.end(), "BattleRewardManager"), 1);
    Engine::Runtime::Reset();
    EXPECT_TRUE(BattleRewardManager::battleRewardQueue.empty());
}

}  // namespace

namespace {

// Draws handed out in order, each call noted; past the script every draw misses (the top of its range).
struct ScriptedDraws {
    std::vector<int> script;
    // The range of each request, which tells a drop draw from a pick: the former asks for 0 to
    // 101, the latter for 0 to the size of the pool.
    std::vector<std::pair<int, int>> calls;
    std::size_t next = 0;
    BattleRewardData::RandomRange Source() {
        // Holds a pointer to this object, so the object must stay alive and in place for as long
        // as rewards are made with the source.
        return [this](int min, int max) {
            calls.emplace_back(min, max);
            // For a drop draw this is 100, a miss, so an empty script means that no draw hits.
            return next < script.size() ? script[next++] : max - 1;
        };
    }
    // Drop draws made: the calls over 0..100.
    int DropDraws() const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), std::pair{0, BattleRewardData::kDropDrawMax + 1}));
    }
};

enum class Kind { Infinite, Historical, Multiplayer, WaveWon, WaveLost };

struct RewardCase {
    const char* why;
    Kind kind;
    const char* vehicle;
    int damage, kills;
    // Raw answers in the order they are asked for, picks included, so there can be more numbers
    // here than drop draws.
    std::vector<int> draws;
    int coin, gold, exp;
    // Expected number of drop draws, without the picks that follow a hit.
    int dropDraws;
    std::vector<std::string> drops;
    const char* resultInfo;
};

struct RewardKindsTest : BattleRewardTest {
    // The base fixture assigns the whole vehicle list, so it has to run first or it would discard
    // the vehicles added here.
    void SetUp() override {
        BattleRewardTest::SetUp();
        auto mod = BattleTest::Vehicle("Mod Tank", GameYearEnum::WW2Late, 2);  // 1900 offline, 3800 network
        mod->isExtraFile = true;
        auto freeMod = BattleTest::Vehicle("Free Mod", GameYearEnum::WW2Late, 2);
        freeMod->isExtraFile = true;
        // A mod vehicle with a free repair: it falls under the two-repair rule, yet a ceiling of
        // two times zero must not wipe out its earnings.
        freeMod->extraRepairCost = -1;
        auto medium = BattleTest::Vehicle("Panzer IV", GameYearEnum::WW2Middle, 2);  // 1900 offline
        services.vehicles->vehicleList.push_back(mod);
        services.vehicles->vehicleList.push_back(freeMod);
        services.vehicles->vehicleList.push_back(medium);
    }
    // Drops the source that points at a test's local script; DrawDrops uses the game's own source
    // while this is empty.
    void TearDown() override { BattleRewardData::randomRange = nullptr; }
    // Picks the constructor by the kind of result. The reward is saved before this returns, so the
    // random source and the balances to compare with must be ready by then.
    static std::shared_ptr<BattleRewardData> Make(const RewardCase& c) {
        switch (c.kind) {
        case Kind::Infinite: return std::make_shared<BattleRewardData>(Life(c.vehicle, c.damage, c.kills));
        case Kind::Historical: {
            HistoricalModeResult r;
            r.vehicleName = c.vehicle, r.damage = c.damage, r.destroyCount = c.kills;
            return std::make_shared<BattleRewardData>(r);
        }
        case Kind::Multiplayer: {
            MultiplayerBattleResult r;
            r.vehicleName = c.vehicle, r.damage = c.damage, r.destroyCount = c.kills;
            return std::make_shared<BattleRewardData>(r);
        }
        case Kind::WaveWon:
        case Kind::WaveLost: {
            WaveDefenceMissionResult r;
            r.vehicleName = c.vehicle, r.damage = c.damage, r.destroyCount = c.kills;
            // Both wave kinds share one result type and differ only in this flag.
            r.isWin = c.kind == Kind::WaveWon;
            return std::make_shared<BattleRewardData>(r);
        }
        }
        return nullptr;
    }
};

// Draw scripts: a drop draw hits at 0..2 and misses at 3..100; a hit is followed by the pick of the piece.
// Equipment of the fixture as the catalogue holds it: Tool Box, Spall Liner (common), Gun Laying Drive (rare).
TEST_F(RewardKindsTest, EachKindPaysAsItsRulesSay) {
    // Scripts read from left to right. In {50, 2, 1, 100} the 50 misses, the 2 hits and picks
    // index 1, Spall Liner, and the 100 misses: three draws from four numbers. In {0, 2, 9, 9, 9,
    // 2, 0} the first draw hits and picks index 2, Gun Laying Drive, three draws miss, and the
    // fifth hits and picks index 0, Tool Box.
    const RewardCase cases[] = {
        // Historical battle.
        {"historical: earnings held to five repairs, less one", Kind::Historical, "Panzer IV", 1000, 2, {},
         9500 - 1900, 0, 317, 0, {}, "ModeComplete"},
        {"historical: nothing done costs one repair", Kind::Historical, "Panzer IV", 0, 0, {}, -1900, 0, 0, 0, {},
         "ModeComplete"},
        {"historical: under the ceiling the earnings stand", Kind::Historical, "T-26", 100, 1, {}, 1150 - 950, 0, 132,
         0, {}, "ModeComplete"},
        {"historical: a free-repair vehicle keeps all it earned", Kind::Historical, "Tankette", 1000, 2, {}, 10300, 0,
         317, 0, {}, "ModeComplete"},
        {"historical: an unknown vehicle is priced as free", Kind::Historical, "Gone Tank", 10, 0, {}, 100, 0, 1, 0, {},
         "ModeComplete"},
        {"historical: an empty vehicle name is priced as free", Kind::Historical, "", 0, 0, {}, 0, 0, 0, 0, {},
         "ModeComplete"},
        // Endless battle: three draws at most, among the common equipment.
        {"endless: seven kills, three draws, the second hits the second common piece", Kind::Infinite, "T-26", 0, 7,
         {50, 2, 1, 100}, 1050 - 950, 7, 875, 3, {"Spall Liner"}, "ModeComplete"},
        {"endless: every draw hits", Kind::Infinite, "T-26", 0, 3, {0, 0, 1, 1, 2, 1}, 450 - 950, 3, 375, 3,
         {"Tool Box", "Spall Liner", "Spall Liner"}, "ModeComplete"},
        {"endless: a draw of 3 misses", Kind::Infinite, "T-26", 0, 1, {3}, 150 - 950, 1, 125, 1, {}, "ModeComplete"},
        {"endless: no kills, no draws", Kind::Infinite, "T-26", 0, 0, {0, 0}, -950, 0, 0, 0, {}, "ModeComplete"},
        {"endless: an empty vehicle name", Kind::Infinite, "", 15, 0, {}, 150, 0, 1, 0, {}, "ModeComplete"},
        // Network game: one draw per kill among all equipment, mod vehicles held to two network repairs.
        {"network: a mod vehicle is held to two repairs", Kind::Multiplayer, "Mod Tank", 5000, 1, {}, 7600 - 3800, 1,
         458, 1, {}, "ModeComplete"},
        {"network: the game's own vehicle is not held", Kind::Multiplayer, "Panzer IV", 5000, 1, {}, 50150 - 3800, 1,
         458, 1, {}, "ModeComplete"},
        {"network: a mod vehicle that earned nothing pays its repair", Kind::Multiplayer, "Mod Tank", 0, 0, {}, -3800,
         0, 0, 0, {}, "ModeComplete"},
        {"network: a free-repair mod vehicle keeps all it earned", Kind::Multiplayer, "Free Mod", 5000, 1, {}, 50150,
         1, 458, 1, {}, "ModeComplete"},
        {"network: five kills, five draws, a rare piece can drop", Kind::Multiplayer, "T-26", 0, 5, {0, 2, 9, 9, 9, 2, 0},
         750 - 1900, 5, 625, 5, {"Gun Laying Drive", "Tool Box"}, "ModeComplete"},
        {"network: an unknown vehicle", Kind::Multiplayer, "Gone Tank", 20, 0, {}, 200, 0, 1, 0, {}, "ModeComplete"},
        // Wave defence: no repair either way.
        {"wave won: the prize and one draw", Kind::WaveWon, "Tiger I", 300, 2, {1, 1}, 50000, 10, 270, 1,
         {"Spall Liner"}, "ModeWin"},
        {"wave won: a missed draw", Kind::WaveWon, "Tiger I", 0, 0, {}, 50000, 10, 0, 1, {}, "ModeWin"},
        {"wave lost: nothing paid but experience", Kind::WaveLost, "Tiger I", 450, 1, {0, 0}, 0, 0, 155, 0, {},
         "ModeLost"},
        {"wave lost with an unknown vehicle", Kind::WaveLost, "Gone Tank", 0, 0, {}, 0, 0, 0, 0, {}, "ModeLost"},
    };
    TestSupport::LogCapture quiet;
    for (const RewardCase& c : cases) {
        ScriptedDraws draws{c.draws, {}, 0};
        // Set before Make, since the draws happen inside the constructor. Each case gets its own
        // script and a fresh record of calls.
        BattleRewardData::randomRange = draws.Source();
        // The store is shared by all cases and keeps growing, so each case is measured against its
        // own starting values.
        const auto before = services.store->GetEco();
        const int expBefore = services.store->GetVehicleExp(c.vehicle);
        const std::size_t owned = services.store->GetEquipmentStorageDataList().size();
        const auto reward = Make(c);
        EXPECT_EQ(reward->coin, c.coin) << c.why;
        EXPECT_EQ(reward->gold, c.gold) << c.why;
        EXPECT_EQ(reward->exp, c.exp) << c.why;
        EXPECT_EQ(draws.DropDraws(), c.dropDraws) << c.why;
        EXPECT_EQ(reward->equipmentRewards(), c.drops) << c.why;
        EXPECT_EQ(reward->resultInfo, c.resultInfo) << c.why;
        EXPECT_EQ(reward->vehicleName, c.vehicle) << c.why;
        // Saved at once.
        EXPECT_EQ(services.store->GetEco(), std::make_pair(before.first + c.coin, before.second + c.gold)) << c.why;
        EXPECT_EQ(services.store->GetVehicleExp(c.vehicle), expBefore + c.exp) << c.why;
        EXPECT_EQ(services.store->GetEquipmentStorageDataList().size(), owned + c.drops.size()) << c.why;
    }
}

TEST_F(RewardKindsTest, AHitWithNothingToDropAndAPickOutsideTheListGiveNothing) {
    services.equipment->equipmentBuffDataList.clear();
    // The first 0 is a hit. The second would be the pick and must stay unused, which the single
    // recorded call confirms.
    ScriptedDraws draws{{0, 0}, {}, 0};
    BattleRewardData::randomRange = draws.Source();
    WaveDefenceMissionResult won;
    won.vehicleName = "T-26";
    won.isWin = true;
    EXPECT_TRUE(BattleRewardData(won).equipmentRewards().empty());
    EXPECT_EQ(draws.calls.size(), 1u) << "no pick is drawn from an empty list";

    services.equipment->equipmentBuffDataList = {BattleTest::Item("Tool Box", BuffRarity::Common)};
    // The 0 hits and the 7 is no valid index into a list of one piece, so the drop is skipped.
    ScriptedDraws wild{{0, 7}, {}, 0};  // a source that answers outside the range it was asked for
    BattleRewardData::randomRange = wild.Source();
    EXPECT_TRUE(BattleRewardData(won).equipmentRewards().empty());
}

TEST_F(RewardKindsTest, TheGameSourceIsBackOnANewRun) {
    ScriptedDraws draws{{0, 0, 0}, {}, 0};
    BattleRewardData::randomRange = draws.Source();
    // A new run runs the registered reset of randomRange, which has to replace the script
    // installed just above.
    Engine::Runtime::Reset();
    Engine::Random::InitState(1);
    const int first = Engine::Random::Range(0, 1000);
    Engine::Random::InitState(1);
    // Calling an empty function object would throw, so this stops the test first.
    ASSERT_TRUE(BattleRewardData::randomRange);
    // Equal seeds give equal numbers only if both calls go to the engine's source; the script
    // would have answered 0 and noted the call.
    EXPECT_EQ(BattleRewardData::randomRange(0, 1000), first);
    EXPECT_TRUE(draws.calls.empty());
}

}  // namespace
