// The offline game manager: the one live manager, the mode entry and its refusals, and the endless battle's
// description as the presets store it.
#include "battles/manager/OfflineGameManager.h"

#include "battles/modes/OfflineGameInfiniteModeModule.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Json.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "testing/battles/OfflineBattleServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Engine::Entity;

namespace {

// Checks the manager's launch gate, the claim of the shared instance, and the bounds and JSON form
// of the endless battle's description. The fixture builds a catalogue with one vehicle and one
// map, registers the endless mode and runs a frame so that the manager's Start fills the
// callbacks. Its tests invoke those callbacks as a menu would, then look at the log, at
// runningMode and at the number of live entities with the mode's name. The property tests at the
// end need no fixture.
struct OfflineGameManagerTest : ::testing::Test {
    BattleTest::Services services;
    OfflineGameManager* manager = nullptr;

    void SetUp() override {
        // Needed before each test, because TearDown empties the whole table of starters.
        RegisterOfflineModes();
        services.vehicles->vehicleList = {BattleTest::Vehicle("T-26", GameYearEnum::WW2Early)};
        services.AddMap("Field", {{Engine::Vector3(0.0f)}, {Engine::Vector3(0.0f, 0.0f, 300.0f)}, {}});
        services.Start();
        manager = Entity::Create("OfflineGameManager")->AddComponent<OfflineGameManager>();
        // AddComponent runs Awake but not Start; without this frame the callbacks would still be
        // empty, and calling an empty std::function throws.
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    // The starters are static and outlive the manager: a mode registered by one test would
    // otherwise be available in the next.
    void TearDown() override { OfflineGameManager::modes = {}; }

    static OfflineGameProperty Battle(const std::string& map = "Field") {
        OfflineGameProperty p;
        p.mapName = map;
        return p;
    }
    static int ModeEntities(const std::string& name) {
        int n = 0;
        // Goes through the open scenes because a started mode sits in the persistent scene, not in
        // the manager's. An entity already being destroyed is not counted.
        for (Engine::Scene* scene : Engine::SceneManager::OpenScenes())
            for (Entity* root : scene->GetRootEntities())
                if (root->name == name && !root->isDestroying()) ++n;
        return n;
    }
};

TEST_F(OfflineGameManagerTest, TheFirstLiveManagerIsTheOneUnderBothNames) {
    EXPECT_EQ(OfflineGameManager::_Instance.get(), manager);
    // Compares addresses, not values: two separate references could agree here and drift apart
    // when only one of them is reset.
    EXPECT_EQ(&OfflineGameManager::Instance, &OfflineGameManager::_Instance) << "one value, two spellings";
    TestSupport::LogCapture log;
    auto* second = Entity::Create("Second")->AddComponent<OfflineGameManager>();
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(OfflineGameManager::Instance.get(), manager);
    EXPECT_TRUE(log.Contains("another manager"));
    Engine::DestroyImmediate(manager->entity());
    // The second manager found the place taken in its Awake and does not claim it later, so it is
    // free for the third. The check below comes before the next frame and so shows that the claim
    // is made in Awake.
    auto* third = Entity::Create("Third")->AddComponent<OfflineGameManager>();
    EXPECT_EQ(OfflineGameManager::Instance.get(), third) << "a destroyed manager counts as none";
    EXPECT_NE(second, third);
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(static_cast<bool>(third->onInfiniteGameRequest)) << "the callbacks are filled when it starts";
}

TEST_F(OfflineGameManagerTest, ASecondRequestWhileAModeStartsOrRunsIsRefused) {
    TestSupport::LogCapture log;
    manager->onInfiniteGameRequest(Battle());
    // Comes in the same frame as the first request, so it meets runningMode while the map is still
    // being loaded.
    manager->onInfiniteGameRequest(Battle());
    EXPECT_EQ(ModeEntities("OfflineGameInfiniteModeModule"), 1);
    EXPECT_TRUE(log.Contains("is starting or running"));
    EXPECT_TRUE(OfflineGameManager::IsModeRunning());
    Entity* mode = OfflineGameManager::runningMode.get();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->scene(), Engine::SceneManager::PersistentScene()) << "kept across scene loads";
    // Still refused once the map is in and the battle runs, from a manager of any scene.
    BattleTest::Services::Run(0.5f);
    EXPECT_FALSE(OfflineGameManager::Instance) << "the garage manager went with the garage";
    // This manager becomes the new Instance, yet it is refused as well, since runningMode belongs
    // to the class and not to one manager.
    auto* inBattle = Entity::Create("OfflineGameManager")->AddComponent<OfflineGameManager>();
    Engine::Runtime::Frame(1.0f / 60.0f);
    // A fresh capture, so that the refusal logged earlier in this test cannot satisfy the check.
    TestSupport::LogCapture later;
    inBattle->onInfiniteGameRequest(Battle());
    EXPECT_TRUE(later.Contains("is starting or running"));
    EXPECT_EQ(ModeEntities("OfflineGameInfiniteModeModule"), 1);
}

TEST_F(OfflineGameManagerTest, RequestsThatCannotStartLeaveNoModeAndNoSceneRequest) {
    struct Case {
        const char* why;
        OfflineGameProperty property;
        const char* logged;  // null: nothing is said
    };
    OfflineGameProperty otherMode = Battle();
    // GameModeEnum has the single value 0. Its underlying type is fixed to int, so the cast to 3
    // is well defined and stands for a mode the callback does not handle.
    otherMode.gameModeEnum = static_cast<GameModeEnum>(3);
    const Case cases[] = {
        {"a map the catalogue does not know", Battle("Atlantis"), "\"Atlantis\" is not in the map catalogue"},
        {"an empty map name", Battle(""), "is not in the map catalogue"},
        {"a mode that is not the endless battle", otherMode, nullptr},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        manager->onInfiniteGameRequest(c.property);
        // Shows that the request ended before the mode's LoadMap asked for a scene.
        EXPECT_FALSE(AssetBundleManager::isLoadingScene) << c.why;
        EXPECT_FALSE(OfflineGameManager::IsModeRunning()) << c.why;
        EXPECT_EQ(ModeEntities("OfflineGameInfiniteModeModule"), 0) << c.why;
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << c.why;
        else EXPECT_EQ(log.CountType(Engine::LogType::Warning) + log.CountType(Engine::LogType::Error), 0) << c.why;
    }
    // Would be refused if one of the cases above had left runningMode set.
    manager->onInfiniteGameRequest(Battle());
    EXPECT_TRUE(OfflineGameManager::IsModeRunning()) << "a good request afterwards still starts";
}

TEST_F(OfflineGameManagerTest, ModesOfLaterDaysSayTheyAreNotAvailableUntilTheyRegister) {
    // The army training is a method while the others are callbacks; the lambdas give all four the
    // same form.
    const struct {
        const char* entity;
        std::function<void()> request;
    } requests[] = {
        {"HistoricalModule", [this] { manager->onHistoricalRequest(OfflineHistoricalBattleInfo{}); }},
        {"OfflineGamePlaygroundModule", [this] { manager->onPlaygroundRequest(); }},
        {"RaceModule", [this] { manager->onRaceGameRequest(); }},
        {"OfflineArmyTraningManager", [this] { manager->OnArmyTraningRequest(); }},
    };
    for (const auto& r : requests) {
        TestSupport::LogCapture log;
        r.request();
        EXPECT_TRUE(log.Contains(std::string("the battle mode ") + r.entity + " is not available yet")) << r.entity;
        EXPECT_EQ(ModeEntities(r.entity), 0) << r.entity;
        EXPECT_FALSE(OfflineGameManager::IsModeRunning());
    }

    // Through the same entry a registered mode gets its entity, kept across scene loads.
    std::string seenVehicle;
    // Seen by the starter only if the request copies the hook's answer into playgroundProperty
    // before it launches the mode.
    OfflineGameManager::garageSelectedVehicle = [] { return std::string("T-26"); };
    OfflineGameManager::modes.playground = [&seenVehicle](Entity& e, OfflineGameManager&,
                                                          const OfflineGamePlaygroundProperty& p) {
        seenVehicle = p.playerVehicle;
        // Doubles as a check of the entity's name: under another name the starter reports failure,
        // LaunchMode removes the entity, and the expectations below fail.
        return e.name == "OfflineGamePlaygroundModule";
    };
    manager->onPlaygroundRequest();
    // Static like the starters, but TearDown does not reset it.
    OfflineGameManager::garageSelectedVehicle = nullptr;
    EXPECT_EQ(seenVehicle, "T-26");
    EXPECT_EQ(ModeEntities("OfflineGamePlaygroundModule"), 1);
    EXPECT_TRUE(OfflineGameManager::IsModeRunning());

    // A starter that fails leaves nothing behind.
    Engine::DestroyImmediate(OfflineGameManager::runningMode.get());
    // The playground entity had to go first. While it lives, LaunchMode refuses at the running
    // check and this starter would not be called.
    OfflineGameManager::modes.race = [](Entity&, OfflineGameManager&) { return false; };
    manager->onRaceGameRequest();
    EXPECT_EQ(ModeEntities("RaceModule"), 0);
    EXPECT_FALSE(OfflineGameManager::IsModeRunning());
}

TEST(OfflineGamePropertyTest, TheDescriptionIsStoredWithItsFieldsInOrder) {
    // The exact text is compared because stored presets depend on it: a renamed field, a new order
    // or another default shows up here. Enums are written as their numbers.
    EXPECT_EQ(Engine::Json::ToJson(OfflineGameProperty{}),
              R"({"mapName":"Desert","TeamANumber":1,"TeamBNumber":1,"playerTeam":0,"gameModeEnum":0,"gameYearEnum":1})");
    OfflineGameProperty read;
    ASSERT_TRUE(Engine::Json::FromJson(
        R"({"mapName":"Riverside","TeamANumber":2,"TeamBNumber":3,"playerTeam":1,"gameModeEnum":0,"gameYearEnum":4})", read));
    EXPECT_EQ(read.mapName, "Riverside");
    EXPECT_EQ(read.TeamBNumber, 3);
    EXPECT_EQ(read.playerTeam, TeamManager::Team::blue);
    // The stored 4 has to stay ColdWar; an era inserted before it would change the meaning of
    // existing presets.
    EXPECT_EQ(read.gameYearEnum, GameYearEnum::ColdWar);
}

TEST(OfflineGamePropertyTest, StoredCountsSidesAndErasAreCheckedBeforeABattleUsesThem) {
    struct Case {
        const char* why;
        int teamA, teamB, team, era;
        int wantA, wantB, wantTeam, wantEra;
        bool logged;
    };
    const Case cases[] = {
        {"sizes inside the bounds stay", 3, 15, 1, 2, 3, 15, 1, 2, false},
        {"no bots on one side is a battle too", 0, 1, 0, 1, 0, 1, 0, 1, false},
        {"a negative count becomes none", -4, 2, 0, 1, 0, 2, 0, 1, true},
        {"an edited preset cannot fill the map", 10000, 16, 0, 1, 15, 15, 0, 1, true},
        {"a side that is no team joins red", 1, 1, 9, 1, 1, 1, 0, 1, true},
        {"an era that is none is the default's", 1, 1, 0, 42, 1, 1, 0, 1, true},
    };
    for (const Case& c : cases) {
        OfflineGameProperty p;
        p.TeamANumber = c.teamA;
        p.TeamBNumber = c.teamB;
        // The casts bring in numbers outside the enums, as an edited preset can.
        p.playerTeam = static_cast<TeamManager::Team>(c.team);
        p.gameYearEnum = static_cast<GameYearEnum>(c.era);
        TestSupport::LogCapture log;
        const OfflineGameProperty checked = p.Checked();
        EXPECT_EQ(checked.TeamANumber, c.wantA) << c.why;
        EXPECT_EQ(checked.TeamBNumber, c.wantB) << c.why;
        EXPECT_EQ(static_cast<int>(checked.playerTeam), c.wantTeam) << c.why;
        EXPECT_EQ(static_cast<int>(checked.gameYearEnum), c.wantEra) << c.why;
        // Tests for more than zero because each changed field logs its own warning: the row with
        // 10000 and 16 changes both teams and gives two.
        EXPECT_EQ(log.CountType(Engine::LogType::Warning) > 0, c.logged) << c.why;
    }
}

}  // namespace
