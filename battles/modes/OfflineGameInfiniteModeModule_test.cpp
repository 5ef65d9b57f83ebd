// The endless battle from the garage's request to the garage again, on small maps of tagged points: the start
// order, refills per loss, the artillery rule, one result per life, the clock's end and the end panel, leaving,
// and bots that never come.
#include "battles/modes/OfflineGameInfiniteModeModule.h"

#include "battles/buildings/ClientBuildingManagerModule.h"
#include "battles/manager/OfflineGameManager.h"
#include "battles/respawn/RespawnPointModule.h"
#include "battles/results/BattleRewardManager.h"
#include "battles/ui/BattleMainUIModule.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/services/AnalyticsService.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/stores/AchievementManager.h"
#include "foundation/stores/CommonDataManager.h"
#include "foundation/touch/MouseLockModule.h"
#include "testing/battles/OfflineBattleServices.h"
#include "tests/support/TestSupport.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/player/PlayerStateParameter.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Halvorn::Core;
using Engine::Entity;
using Engine::Vector3;
using Team = TeamManager::Team;

namespace {

// The points of a row lie 40 apart and the two rows 400 apart, so a position that NearAny matches
// within 0.01 belongs to one point of one side. Three points a side cover the largest team asked
// for on this field, the three blue bots of the first test.
const BattleTest::MapPoints kField{
    {Vector3(0.0f), Vector3(40.0f, 0.0f, 0.0f), Vector3(80.0f, 0.0f, 0.0f)},
    {Vector3(0.0f, 0.0f, 400.0f), Vector3(40.0f, 0.0f, 400.0f), Vector3(80.0f, 0.0f, 400.0f)},
    {}};

// Each test gets its own services and garage manager, while the modes, the event lists, the time
// scale and the UI instance are static and outlive an object. `manager` and `mode` are plain
// pointers into the scene: `mode` is set by Begin and dangles once the garage is back, until the
// next Begin sets it again.
struct InfiniteModeTest : ::testing::Test {
    BattleTest::Services services;
    OfflineGameManager* manager = nullptr;
    OfflineGameInfiniteModeModule* mode = nullptr;

    void SetUp() override {
        // The mode entry has to be filled before a test calls onInfiniteGameRequest, and TearDown
        // empties it again, so each test registers for itself.
        RegisterOfflineModes();
        // A fixed seed makes whatever is drawn from Engine::Random repeat from run to run, so a
        // failure can be reproduced.
        Engine::Random::InitState(25);
        // Listed dearest first: the picker puts the cheapest repair first.
        services.vehicles->vehicleList = {BattleTest::Vehicle("Panzer II", GameYearEnum::WW2Early, 2),
                                          BattleTest::Vehicle("T-26", GameYearEnum::WW2Early, 1),
                                          BattleTest::Vehicle("Hummel", GameYearEnum::WW2Middle, 3, true),
                                          BattleTest::Vehicle("Tiger I", GameYearEnum::WW2Middle, 4)};
        services.AddMap("Field", kField);
        services.AddMap("Artillery Range", kField);
        Start();
    }
    void TearDown() override { OfflineGameManager::modes = {}; }

    void Start() {
        services.Start();
        manager = Entity::Create("OfflineGameManager")->AddComponent<OfflineGameManager>();
        // The mode takes this logic over as its thinkLogic when a battle is requested, so it has
        // to be set before the request.
        manager->infiniteModeBotLogic = std::make_shared<BotLogic>();
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    static OfflineGameProperty Battle(int a, int b, Team player = Team::red, GameYearEnum era = GameYearEnum::WW2Early) {
        OfflineGameProperty p;
        p.mapName = "Field";
        p.TeamANumber = a;
        p.TeamBNumber = b;
        p.playerTeam = player;
        p.gameYearEnum = era;
        return p;
    }
    // Requests the battle and steps until its map is in.
    bool Begin(const OfflineGameProperty& p) {
        manager->onInfiniteGameRequest(p);
        // The request creates the mode before it returns, so the running mode can be read at once,
        // without a frame in between. A request that starts nothing leaves `mode` null and Begin
        // returns false.
        Entity* e = OfflineGameManager::runningMode.get();
        mode = e ? e->GetComponent<OfflineGameInfiniteModeModule>() : nullptr;
        if (!mode) return false;
        // The battle UI's instance is the sign that the map is in. It must therefore be gone
        // before Begin is called a second time, or the loop would end on the old battle's UI. The
        // limit is 600 frames of 1/60 s, which is 10 s.
        for (int i = 0; i < 600 && !BattleMainUIModule::instance; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
        return static_cast<bool>(BattleMainUIModule::instance);
    }
    // Looks for bots unless another role is given, so the player's vehicle needs
    // GameNetWorkOffline. Entities already marked for destruction are left out, so a list taken
    // straight after Kill does not hold the wreck. The pointers are plain ones: a test that steps
    // on and still needs a vehicle keeps an Engine::Ref, as `stuck` does below.
    static std::vector<TankInitSystem*> Vehicles(Team team, InstanceNetType role = InstanceNetType::GameNetworkBotOffline) {
        std::vector<TankInitSystem*> out;
        for (TankInitSystem* v : Entity::FindObjectsOfType<TankInitSystem>())
            if (v->ownerTeam == team && v->_InstanceNetType == role && !v->entity()->isDestroying()) out.push_back(v);
        return out;
    }
    // As a vehicle's state does when it dies.
    static void Kill(BaseInitSystem* v) {
        // The vehicle's own event comes first, then the global one, and the entity goes last, so
        // the handlers still get a living object whose team can be read. The handlers run inside
        // these calls, which is why tests can check scores and counts right after Kill without
        // stepping a frame.
        v->onVehicleDestroyed();
        GameEventManager::onNewVehicleDestroyed(v);
        Engine::Destroy(v->entity());
    }
    static void LoadAsArtillery(TankInitSystem* v) {
        // The data has to be in place before onVehicleLoaded is raised, because the mode counts
        // the bot as artillery in answer to that event and needs the vehicle type by then.
        v->vehicleTextData = std::make_shared<VehicleTextData>();
        v->vehicleTextData->PSParameter.vehicleType = VehicleType::SPG;
        v->onVehicleLoaded();
    }
    static bool NearAny(const Vector3& p, const std::vector<Vector3>& points) {
        return std::any_of(points.begin(), points.end(),
                           [&p](const Vector3& q) { return Engine::Math::Distance(p, q) < 0.01f; });
    }
    static void Run(float s) { BattleTest::Services::Run(s); }
    // Steps until the garage is back and the mode gone (at most 10 s of game time).
    static bool RunUntilGarage() {
        for (int i = 0; i < 600; ++i) {
            // Both conditions are needed: the mode must be gone and no scene may still be loading.
            // They are tested before the frame is stepped, so a garage that is already back costs
            // no time.
            if (!OfflineGameManager::IsModeRunning() && !AssetBundleManager::isLoadingScene) return true;
            Engine::Runtime::Frame(1.0f / 60.0f);
        }
        return false;
    }
    // Back to the garage, with the garage's own manager.
    void Leave() {
        mode->ExitBattle();
        RunUntilGarage();
        // The earlier manager went with the garage scene when the battle began, so the next Begin
        // would otherwise call through a dangling pointer.
        manager = Entity::Create("OfflineGameManager")->AddComponent<OfflineGameManager>();
        manager->infiniteModeBotLogic = std::make_shared<BotLogic>();
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
};

TEST_F(InfiniteModeTest, TheBattleStartsInItsOrderAndFillsBothTeamsWithoutWaiting) {
    int stale = 0;
    // A subscriber from before the battle. The request must drop it, as the HasSubscribers check
    // below shows. That check also means that the mode subscribes later than the request itself.
    GameEventManager::onNewVehicleDestroyed.Add([&stale](BaseInitSystem*) { ++stale; });
    // Both flags are set to the opposite of what the battle needs, so the values expected below
    // can only come from the request.
    GameDataManager::OfflineMode = false;
    GameDataManager::showEnemyTag = true;
    // Blocking Panzer II affects the bots alone: botVehicleList shrinks to T-26 while
    // pickerVehicleList still offers both vehicles to the player.
    services.settings->GetBPVehicleList() = {"Panzer II"};

    // The garage's manager goes with the garage; its logic stays with the mode.
    const std::shared_ptr<BotLogic> garageLogic = manager->infiniteModeBotLogic;
    manager->onInfiniteGameRequest(Battle(2, 3, Team::blue));
    mode = OfflineGameManager::runningMode->GetComponent<OfflineGameInfiniteModeModule>();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->entity()->name, "OfflineGameInfiniteModeModule");
    EXPECT_EQ(mode->thinkLogic, garageLogic);
    EXPECT_TRUE(GameDataManager::OfflineMode);
    EXPECT_FALSE(GameDataManager::showEnemyTag);
    EXPECT_EQ(GameDataManager::OfflinePlayerTeam, Team::blue);
    EXPECT_FALSE(GameEventManager::onNewVehicleDestroyed.HasSubscribers()) << "the vehicle events start empty";
    ASSERT_TRUE(mode->respawnPointModule);
    EXPECT_EQ(mode->respawnPointModule->entity(), mode->entity());
    EXPECT_FALSE(mode->respawnPointModule->isDelaySpawn);
    EXPECT_TRUE(AssetBundleManager::isLoadingScene) << "the map is asked for at once";

    for (int i = 0; i < 600 && !BattleMainUIModule::instance; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
    BattleMainUIModule* ui = BattleMainUIModule::instance.get();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(services.maps->currentMap->mapName, "Field");
    EXPECT_EQ(ui->registeredGameModule, mode);
    EXPECT_EQ(ui->skirmishMode.maxTime, 900.0f);
    EXPECT_NE(Entity::FindObjectOfType<ClientBuildingManagerModule>(), nullptr);
    EXPECT_TRUE(static_cast<bool>(ui->onVehicleSelected));
    ASSERT_EQ(mode->pickerVehicleList.size(), 2u);
    EXPECT_EQ(mode->pickerVehicleList[0]->vehicleName, "T-26") << "cheapest repair first";
    ASSERT_EQ(mode->botVehicleList.size(), 1u) << "the player's blocked vehicles drive no bot";
    EXPECT_EQ(mode->botVehicleList[0]->vehicleName, "T-26");
    // The counts follow requests, not vehicles on the field, so they are already 2 and 3 before a
    // single step is run here. The player is on blue and is not part of the 3.
    EXPECT_EQ(mode->teamACount, 2);
    EXPECT_EQ(mode->teamBCount, 3);

    // Five requests at one a frame need 5/60 s, about 0.08 s, so 0.2 s is enough. It is also
    // shorter than the 0.5 s bot wait, so a start that waited would fail the size checks.
    Run(0.2f);  // one request a frame, none waits
    const auto red = Vehicles(Team::red), blue = Vehicles(Team::blue);
    ASSERT_EQ(red.size(), 2u);
    ASSERT_EQ(blue.size(), 3u);
    for (TankInitSystem* bot : blue) {
        EXPECT_EQ(bot->entity()->name, "Vehicle");
        EXPECT_EQ(bot->VehicleName, "T-26");
        // The round brackets matter: this is eight slots of 999 rounds, whereas braces would make
        // a list of the two numbers 8 and 999.
        EXPECT_EQ(bot->BulletCountList, std::vector<int>(8, 999));
        EXPECT_TRUE(bot->isForceDispersion);
        EXPECT_FALSE(bot->hasGodMod);
        ASSERT_NE(bot->thinkLogic, nullptr);
        EXPECT_NE(bot->thinkLogic, garageLogic) << "every bot thinks with its own copy";
        EXPECT_TRUE(NearAny(bot->transform().position(), kField.teamB));
    }
    for (TankInitSystem* bot : red) EXPECT_TRUE(NearAny(bot->transform().position(), kField.teamA));
    EXPECT_EQ(stale, 0);
}

TEST_F(InfiniteModeTest, EveryLossScoresForTheOtherSideAndIsRefilledAfterItsWait) {
    ASSERT_TRUE(Begin(Battle(2, 2)));
    Run(0.5f);
    // With the flag off, replacements come without the wait, so it is switched on by hand to make
    // the 0.5 s visible without spawning a player vehicle.
    mode->respawnPointModule->isDelaySpawn = true;  // as once the player's first vehicle is in

    Kill(Vehicles(Team::blue).front());
    EXPECT_EQ(mode->teamAScore, 1);
    EXPECT_EQ(mode->teamBScore, 0);
    // The loss takes the count from 2 to 1 and the refill inside the same event brings it back to
    // 2, although the new bot is not on the field yet.
    EXPECT_EQ(mode->teamBCount, 2) << "one new blue bot asked for at once";
    Run(0.2f);
    EXPECT_EQ(Vehicles(Team::blue).size(), 1u) << "a replacement waits 0.5 s at its point";
    // Together with the 0.2 s above this makes 0.8 s since the loss, past the 0.5 s wait.
    Run(0.6f);
    EXPECT_EQ(Vehicles(Team::blue).size(), 2u);

    Kill(Vehicles(Team::red).front());
    EXPECT_EQ(mode->teamBScore, 1);
    EXPECT_EQ(mode->teamACount, 2);
    Run(1.0f);
    EXPECT_EQ(Vehicles(Team::red).size(), 2u);
}

TEST_F(InfiniteModeTest, ThePlayersOwnLossScoresForTheOtherSideAndIsNotRefilledWithABot) {
    struct Case {
        Team side;
        std::vector<Vector3> spawnsAt;
        int scoreA, scoreB;
    };
    const Case cases[] = {
        {Team::red, kField.teamA, 0, 1},
        {Team::blue, kField.teamB, 1, 0},
        {Team::none, kField.teamB, 1, 0},  // a player of no team starts with blue and counts as blue
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Begin(Battle(1, 1, c.side)));
        mode->SpawnPlayerVehicle(services.vehicles->GetVehicleInfo("T-26"), {10, 5});
        Run(0.2f);
        // The search uses the side as requested, so in the last case it looks for ownerTeam none:
        // the vehicle keeps that team although it is placed at a blue point and its loss scores
        // for red.
        auto players = Vehicles(c.side, InstanceNetType::GameNetWorkOffline);
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0]->BulletCountList, (std::vector<int>{10, 5}));
        EXPECT_TRUE(NearAny(players[0]->transform().position(), c.spawnsAt));
        EXPECT_TRUE(MouseLockModule::isHideMode);
        Kill(players[0]);
        EXPECT_EQ(mode->teamAScore, c.scoreA);
        EXPECT_EQ(mode->teamBScore, c.scoreB);
        // One bot a side was asked for and both are still alive. A player's loss handled like a
        // bot's would lower or refill one of these counts.
        EXPECT_EQ(mode->teamACount, 1);
        EXPECT_EQ(mode->teamBCount, 1);
        // The next case needs the old battle's UI gone and a new garage manager, and Leave
        // provides both.
        Leave();
    }
}

TEST_F(InfiniteModeTest, NoTeamANumberMeansNoRedBots) {
    ASSERT_TRUE(Begin(Battle(0, 2)));
    Run(0.5f);
    EXPECT_TRUE(Vehicles(Team::red).empty());
    EXPECT_EQ(Vehicles(Team::blue).size(), 2u);
}

TEST_F(InfiniteModeTest, AnEraOfArtilleryOnlyNeverLoopsAndWaitsForTheLiveArtilleryToFall) {
    ASSERT_TRUE(Begin(Battle(1, 1, Team::red, GameYearEnum::WW2Middle)));
    mode->botVehicleList = {services.vehicles->GetVehicleInfo("Hummel")};
    // The start's bots were drawn before any artillery had loaded: both may be artillery.
    Run(0.3f);
    ASSERT_EQ(Vehicles(Team::red).size(), 1u);
    ASSERT_EQ(Vehicles(Team::blue).size(), 1u);
    Kill(Vehicles(Team::red).front());
    Kill(Vehicles(Team::blue).front());
    // 0.3 s is less than the bot wait and still enough, because no player vehicle has been spawned
    // and isDelaySpawn is still off.
    Run(0.3f);
    ASSERT_EQ(Vehicles(Team::red).size(), 1u);
    // Artillery counts from the moment it has loaded, not from its request. Red's and blue's
    // Hummel could therefore both be drawn, and the ban begins with this call.
    LoadAsArtillery(Vehicles(Team::red).front());
    EXPECT_EQ(mode->teamASPGCount, 1);

    TestSupport::LogCapture log;
    Kill(Vehicles(Team::blue).front());
    EXPECT_TRUE(log.Contains("only artillery while an artillery bot is in the battle"));
    EXPECT_EQ(mode->teamBCount, 0) << "the place is skipped, not filled";
    Run(0.8f);
    EXPECT_TRUE(Vehicles(Team::blue).empty());

    // A loss on one side refills both teams. Red's fall lowers the artillery count to 0, so red
    // goes from 0 to 1 and blue's skipped place is asked for again, also from 0 to 1. Neither new
    // Hummel has loaded, so the first does not bar the second.
    Kill(Vehicles(Team::red).front());
    EXPECT_EQ(mode->teamASPGCount, 0);
    EXPECT_EQ(mode->teamACount, 1);
    EXPECT_EQ(mode->teamBCount, 1) << "the next refill asks again";

    Run(0.8f);
    ASSERT_EQ(Vehicles(Team::blue).size(), 1u);
    mode->botVehicleList.clear();
    TestSupport::LogCapture empty;
    Kill(Vehicles(Team::blue).front());
    EXPECT_TRUE(empty.Contains("no vehicle of WW2Middle"));
}

TEST_F(InfiniteModeTest, EachLifeGivesOneResultAndRewardAndOnlyADeathReportsItsEnd) {
    ASSERT_TRUE(Begin(Battle(1, 1)));
    Engine::AnalyticsService::Clear();
    AchievementManager* store = services.store;
    // The store and the reward queue are compared with their sizes at this point, so entries that
    // were there before do not matter.
    const std::size_t stored = store->GetInfiniteBattleResult().size();
    const std::size_t queued = BattleRewardManager::battleRewardQueue.size();

    mode->SpawnPlayerVehicle(services.vehicles->GetVehicleInfo("T-26"), {10, 5});
    Run(0.1f);
    ASSERT_TRUE(mode->playerVehicle);
    ASSERT_NE(mode->currentLife, nullptr);
    // No shots are fired here. The figures are written straight into the running life, and the
    // completion report must carry them as "500" and "2".
    mode->currentLife->result.damage = 500;
    mode->currentLife->result.destroyCount = 2;
    Run(3.5f);
    Kill(mode->playerVehicle.get());
    Run(0.1f);  // the wreck's entity goes too; the life is counted once
    ASSERT_EQ(store->GetInfiniteBattleResult().size(), stored + 1);
    const InfiniteBattleResult& life = store->GetInfiniteBattleResult().back();
    EXPECT_EQ(life.vehicleName, "T-26");
    // The life lasted about 3.6 s, 0.1 s and then 3.5 s, and it is stored in whole seconds, cut
    // down rather than rounded to 4.
    EXPECT_EQ(life.usedSeconds, 3);
    // Only the length can be checked, because the text depends on the clock at the time of the
    // run.
    EXPECT_EQ(life.startDate.size(), 19u) << life.startDate;
    ASSERT_EQ(BattleRewardManager::battleRewardQueue.size(), queued + 1);
    EXPECT_EQ(BattleRewardManager::battleRewardQueue.back()->coin, 5000 + 300 - 950);

    // A copy, which does not grow with later events. The last check of this test therefore asks
    // the service again.
    auto events = Engine::AnalyticsService::Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Engine::AnalyticsService::Kind::LevelStart);
    EXPECT_EQ(events[0].name, "InfiniteMode");
    EXPECT_EQ(events[1].kind, Engine::AnalyticsService::Kind::LevelComplete);
    EXPECT_EQ(events[1].values, (Engine::AnalyticsService::Values{
                                    {"Vehicle", "T-26"}, {"damage", "500"}, {"destroyedUnit", "2"}, {"usedSeconds", "3"}}));

    // A life that ends because the battle is left is counted too, without the report.
    mode->SpawnPlayerVehicle(services.vehicles->GetVehicleInfo("Panzer II"), {4});
    Run(0.1f);
    mode->ExitBattle();
    ASSERT_TRUE(RunUntilGarage());
    ASSERT_EQ(services.maps->currentMap->mapName, "garage");
    ASSERT_EQ(store->GetInfiniteBattleResult().size(), stored + 2);
    EXPECT_EQ(store->GetInfiniteBattleResult().back().vehicleName, "Panzer II");
    EXPECT_EQ(BattleRewardManager::battleRewardQueue.size(), queued + 2);
    EXPECT_EQ(Engine::AnalyticsService::Events().size(), 3u) << "one more start, no second complete";
}

TEST_F(InfiniteModeTest, TheClocksEndStopsTimeUntilThePlayerChooses) {
    ASSERT_TRUE(Begin(Battle(1, 1)));
    BattleMainUIModule* ui = BattleMainUIModule::instance.get();
    // Set so that the later check shows the end of the clock releasing the mouse, which the player
    // needs to answer the panel.
    MouseLockModule::isHideMode = true;
    Run(2.0f);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // The clock is moved to its limit by hand instead of running 900 s. The 1.1 s that follow give
    // the end counter time to notice.
    ui->skirmishMode.timePassed = ui->skirmishMode.maxTime;
    Run(1.1f);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(MouseLockModule::isHideMode);

    mode->OnMatchEnd(true);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // 960 of 900 s: the clock is over its limit again, which would bring the panel back if the end
    // counter were still watching it.
    ui->skirmishMode.timePassed = ui->skirmishMode.maxTime + 60.0f;
    Run(3.0f);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f) << "after going on the end panel does not come again";
    EXPECT_FALSE(mode->isLeaving());

    // Left through the menu while time stood still: the garage does not stand still.
    Engine::Time::SetTimeScale(0.0f);
    mode->ExitBattle();
    // Checked without a frame in between, so ExitBattle itself has to restore the scale and not
    // leave it to the garage's loading. The time scale is static and would otherwise stay 0 after
    // the mode is gone.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(InfiniteModeTest, LeavingTwiceLeavesOnceAndTheModeIsGoneWithTheGarageBack) {
    ASSERT_TRUE(Begin(Battle(1, 1)));
    // A Ref turns false once its entity is destroyed, which the plain `mode` pointer could not
    // show.
    Engine::Ref<Entity> modeEntity(mode->entity());
    TestSupport::LogCapture log;
    mode->ExitBattle();
    mode->ExitBattle();
    EXPECT_TRUE(log.Contains("already on the way back"));
    // The subscriptions end inside ExitBattle, before the garage has loaded, so a vehicle that
    // falls on the way back no longer scores or asks for a refill.
    EXPECT_FALSE(GameEventManager::onNewVehicleDestroyed.HasSubscribers());
    EXPECT_FALSE(GameEventManager::onPlayerVehicleDestroyed.HasSubscribers());
    ASSERT_TRUE(RunUntilGarage());
    EXPECT_EQ(services.maps->currentMap->mapName, "garage");
    EXPECT_FALSE(BattleMainUIModule::instance);
    EXPECT_FALSE(modeEntity) << "nothing needs the mode once the garage is back";
    EXPECT_FALSE(OfflineGameManager::IsModeRunning());
    EXPECT_EQ(log.Count("Repeated"), 0) << "one scene request only";
    // This world has no bundles, so only their loads may fail.
    for (const auto& e : log.entries())
        if (e.type == Engine::LogType::Error && e.message.find("Fail") == std::string::npos &&
            e.message.find("did not load") == std::string::npos)
            ADD_FAILURE() << e.message;

    // The garage's new manager can start the next battle.
    manager = Entity::Create("OfflineGameManager")->AddComponent<OfflineGameManager>();
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(Begin(Battle(1, 1)));
}

TEST_F(InfiniteModeTest, ABotThatNeverLoadsGivesItsPlaceBackAtTheNextLoss) {
    ASSERT_TRUE(Begin(Battle(1, 1)));
    Run(1.0f);
    ASSERT_EQ(Vehicles(Team::red).size(), 1u);
    Engine::Ref<TankInitSystem> stuck(Vehicles(Team::red).front());
    // The name is copied now because the vehicle will be gone when the list is checked.
    const std::string broken = stuck->VehicleName;
    ASSERT_EQ(mode->botVehicleList.size(), 2u);
    // With the 1 s above, the bot has been placed for about 61 s, just past the 60 s patience.
    // Nothing happens by itself at that moment: the lost bot is dropped by the refill that the
    // next loss starts.
    Run(OfflineGameInfiniteModeModule::kBotLoadPatience);
    // Nothing here has bundles: every bot stays unassembled, as one whose bundle failed.
    TestSupport::LogCapture log;
    Kill(Vehicles(Team::blue).front());
    EXPECT_TRUE(log.Contains("did not load"));
    EXPECT_TRUE(log.Contains(broken + " is left out of this battle's bots"));
    Run(0.1f);
    EXPECT_FALSE(stuck);
    // The dropped bot takes the count from 1 to 0 and the refill brings it back to 1. Its vehicle
    // has left the list by then, so the new bot is drawn from the one that remains.
    EXPECT_EQ(mode->teamACount, 1) << "asked for again at once";
    EXPECT_EQ(mode->teamBCount, 1);
    ASSERT_EQ(mode->botVehicleList.size(), 1u);
    EXPECT_NE(mode->botVehicleList[0]->vehicleName, broken);
}

TEST_F(InfiniteModeTest, ATeamWhosePointsAreBlockedForGoodIsAskedForAgainAtTheNextLoss) {
    BattleTest::MapPoints blocked = kField;
    blocked.teamA = {Vector3(0.0f)};
    // The parked point sits exactly on red's single spawn point, so that point never becomes free,
    // while blue keeps its three.
    blocked.parked = {Vector3(0.0f)};
    services.AddMap("Blocked", blocked);
    OfflineGameProperty p = Battle(1, 1);
    p.mapName = "Blocked";
    ASSERT_TRUE(Begin(p));
    TestSupport::LogCapture log;
    // About 62 s, past the 60 s patience. Unlike a bot that was placed and never loaded, a request
    // without a point gives up on its own, so the count is back at 0 without a loss.
    Run(OfflineGameInfiniteModeModule::kBotSpawnPatience + 2.0f);
    EXPECT_TRUE(log.Contains("found no free spawn point"));
    EXPECT_TRUE(Vehicles(Team::red).empty());
    EXPECT_EQ(mode->teamACount, 0);
    EXPECT_TRUE(mode->respawnPointModule->requestTransformQuery.empty()) << "nothing keeps cycling";
    Kill(Vehicles(Team::blue).front());
    // The blue loss refills red too. The count rises with the request, although red's point is
    // still blocked and no vehicle can appear.
    EXPECT_EQ(mode->teamACount, 1);
}

TEST_F(InfiniteModeTest, AbandonWithoutALiveVehicleDoesNothing) {
    ASSERT_TRUE(Begin(Battle(1, 1)));
    // The first call comes before any player vehicle exists and must return without touching the
    // empty reference.
    mode->AbandonVehicle();
    mode->SpawnPlayerVehicle(services.vehicles->GetVehicleInfo("T-26"), {10});
    Run(0.1f);
    mode->AbandonVehicle();  // not assembled: no state to destroy
    EXPECT_TRUE(mode->playerVehicle);
    EXPECT_FALSE(mode->currentLife->ended);
}

}  // namespace
