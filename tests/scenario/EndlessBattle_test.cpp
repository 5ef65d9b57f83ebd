// An endless battle on the staged game, the way a player gets there: the start screen's start button, the
// garage's battle button, the battle map with both teams of patrol bots firing at each other, the player's
// vehicle joined through the picker, a bot destroyed by the player and its place filled again, the player's
// vehicle abandoned, the life's result and reward, the count-down back to the picker, the clock's end panel, and
// the menu's way back to the garage, with no error in the log; and two lives through the picker whose rewards the
// garage's reward screen shows in order, their coins, experience and equipment still in the store after a restart.
#include "tests/scenario/GameFixture.h"

#include "battles/manager/OfflineBattleEntry.h"
#include "battles/manager/OfflineGameManager.h"
#include "battles/modes/OfflineGameInfiniteModeModule.h"
#include "battles/respawn/RespawnPointModule.h"
#include "battles/results/BattleRewardManager.h"
#include "battles/ui/BattleMainUIModule.h"
#include "battles/ui/BattleMainUIReferenceModule.h"
#include "engine/input/Keyboard.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/startup/StartUp.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/stores/AchievementManager.h"
#include "apps/game/EngineHooks.h"
#include "apps/game/GameApp.h"
#include "battles/results/BattleRewardData.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "battles/ui/ScreenText.h"
#include "garage/rewards/BattleRewardScreen.h"
#include "garage/rewards/BattleRewardUILayout.h"
#include "vehicles/buffs/EquipmentBuffManager.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Halvorn::Core;
using Team = TeamManager::Team;

namespace {

constexpr int kBotsPerTeam = 3;

struct EndlessBattleTest : TestSupport::GameFixture {
    static OfflineGameInfiniteModeModule* Mode() {
        Engine::Entity* e = OfflineGameManager::runningMode.get();
        return e ? e->GetComponent<OfflineGameInfiniteModeModule>() : nullptr;
    }
    // Escape opens the battle menu (when it is not open already).
    static void OpenMenu(BattleMainUIReferenceModule& refs) {
        if (refs.Menu->activeSelf()) return;
        Engine::Keyboard::current().FeedKeyDown(Engine::Key::Escape);
        Engine::Runtime::Frame(1.0f / 60.0f);
        Engine::Keyboard::current().FeedKeyUp(Engine::Key::Escape);
        Engine::Runtime::Frame(1.0f / 60.0f);
        ASSERT_TRUE(refs.Menu->activeSelf());
    }
    // Assembled bots of a team that are still alive.
    static std::vector<TankInitSystem*> Bots(Team team) {
        std::vector<TankInitSystem*> out;
        for (TankInitSystem* v : Engine::Entity::FindObjectsOfType<TankInitSystem>())
            if (v->ownerTeam == team && v->_InstanceNetType == InstanceNetType::GameNetworkBotOffline &&
                !v->isDestroyed && dynamic_cast<BotModule*>(v->vehicleComponents.basePlayerState.get()))
                out.push_back(v);
        return out;
    }
};

TEST_F(EndlessBattleTest, FromTheGarageIntoAnEndlessBattleAndBack) {
    TestSupport::LogCapture log;
    OpenFirstScene();
    ASSERT_TRUE(ReachStartButtons(10.0f));
    Engine::Ref<StartUp> start(Engine::Entity::FindObjectOfType<StartUp>(true));
    start->StartUpAction();
    ASSERT_TRUE(RunUntil([] { return OfflineGameManager::Instance && !AssetBundleManager::isLoadingScene; }, 15.0f));
    EXPECT_NE(OfflineGameManager::Instance->infiniteModeBotLogic, nullptr) << "the garage names the bots' logic";

    // The garage's battle button.
    auto* entry = Engine::Entity::FindObjectOfType<OfflineBattleEntry>();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->startButton);
    EXPECT_EQ(entry->gameProperty.mapName, "Desert");
    EXPECT_EQ(entry->gameProperty.TeamANumber, kBotsPerTeam);
    EXPECT_EQ(entry->gameProperty.TeamBNumber, kBotsPerTeam);
    entry->startButton->onClick.Invoke();
    OfflineGameInfiniteModeModule* mode = Mode();
    ASSERT_NE(mode, nullptr);

    // Every shot a bot fires, by side (the battle's start has just cleared the vehicle events).
    int shotsRed = 0, shotsBlue = 0;
    GameEventManager::onNewVehicleSpawned.Add([&shotsRed, &shotsBlue](BaseInitSystem* v) {
        auto* tank = dynamic_cast<TankInitSystem*>(v);
        if (!tank || tank->_InstanceNetType != InstanceNetType::GameNetworkBotOffline) return;
        if (TankFire* gun = tank->vehicleComponents.mainTankFire())
            gun->OnFired.Add([&shotsRed, &shotsBlue, team = tank->ownerTeam] {
                ++(team == Team::red ? shotsRed : shotsBlue);
            });
    });
    ASSERT_TRUE(RunUntil([] { return BattleMainUIModule::instance && !AssetBundleManager::isLoadingScene; }, 30.0f));
    EXPECT_EQ(MapDataManager::Instance->currentMap->mapName, "Desert");
    ASSERT_TRUE(RunUntil([] {
        return Bots(Team::red).size() == kBotsPerTeam && Bots(Team::blue).size() == kBotsPerTeam;
    }, 60.0f)) << "both teams' bots assembled";

    // While the player picks, the bots patrol toward each other and fight: both sides fire.
    EXPECT_TRUE(RunUntil([&shotsRed, &shotsBlue] { return shotsRed > 0 && shotsBlue > 0; }, 180.0f))
        << "red fired " << shotsRed << ", blue fired " << shotsBlue;

    // The player's vehicle from the picker: the era's cheapest vehicle is picked first; join with its load.
    BattleMainUIModule* ui = BattleMainUIModule::instance.get();
    ASSERT_TRUE(ui->uiReference);
    BattleMainUIReferenceModule& refs = *ui->uiReference;
    EXPECT_TRUE(refs.SelectVehiclePanel->activeSelf()) << "the picker is open at the start";
    ASSERT_FALSE(mode->pickerVehicleList.empty());
    EXPECT_EQ(mode->pickerVehicleList.front()->vehicleName, "T-26");
    ASSERT_TRUE(RunUntil([&refs] { return refs.JoinBattleButton->entity()->activeSelf(); }, 20.0f));
    refs.JoinBattleButton->Click();
    EXPECT_FALSE(refs.SelectVehiclePanel->activeSelf()) << "joining closes the picker";
    ASSERT_TRUE(RunUntil([mode] {
        auto* v = dynamic_cast<TankInitSystem*>(mode->playerVehicle.get());
        return v && v->vehicleComponents.playerState && v->vehicleComponents.mainTankFire();
    }, 30.0f));
    auto* player = dynamic_cast<TankInitSystem*>(mode->playerVehicle.get());
    EXPECT_TRUE(mode->respawnPointModule->isDelaySpawn) << "later bots wait at their point";


    // The player destroys the blue bot; its place is filled again.
    ASSERT_TRUE(RunUntil([] { return !Bots(Team::blue).empty(); }, 10.0f));
    TankInitSystem* blue = Bots(Team::blue).front();
    Engine::Ref<TankInitSystem> fallen(blue);
    BasePlayerState* bot = blue->vehicleComponents.basePlayerState.get();
    bot->ApplyHitBoxDamage(bot->HP + 1, 0.0f, player->vehicleComponents.mainTankFire(), nullptr);
    const int scoreA = mode->teamAScore;
    EXPECT_GE(scoreA, 1);
    EXPECT_EQ(mode->currentLife->result.destroyCount, 1);
    ASSERT_TRUE(RunUntil([&fallen] {
        auto fresh = Bots(Team::blue);
        return fresh.size() == kBotsPerTeam && !fallen;
    }, 30.0f)) << "the fallen blue bot is replaced";

    // The player abandons the vehicle through the menu's button, spawn protection or not.
    OpenMenu(refs);
    const std::size_t stored = AchievementManager::Instance->GetInfiniteBattleResult().size();
    const std::size_t queued = BattleRewardManager::battleRewardQueue.size();
    ASSERT_TRUE(ui->skirmishMode.skirmishUI.AbandonVehicle);
    ui->skirmishMode.skirmishUI.AbandonVehicle->Click();
    EXPECT_TRUE(player->vehicleComponents.playerState->isDestroyed);
    ASSERT_EQ(AchievementManager::Instance->GetInfiniteBattleResult().size(), stored + 1);
    EXPECT_EQ(AchievementManager::Instance->GetInfiniteBattleResult().back().vehicleName, "T-26");
    EXPECT_EQ(AchievementManager::Instance->GetInfiniteBattleResult().back().destroyCount, 1);
    ASSERT_EQ(BattleRewardManager::battleRewardQueue.size(), queued + 1);
    EXPECT_EQ(BattleRewardManager::battleRewardQueue.back()->gold, 1);
    EXPECT_GE(mode->teamBScore, 1) << "the player's loss scores for the other side";

    // The count-down brings the picker back.
    ASSERT_TRUE(RunUntil([&refs] { return refs.SelectVehiclePanel->activeSelf(); }, 8.0f));

    // The clock runs out: the end panel stops time until the player goes on.
    SkirmishMode& clock = ui->skirmishMode;
    EXPECT_LT(clock.timeLeft(), 900.0f) << "the clock runs";
    clock.timePassed = clock.maxTime;
    for (int i = 0; i < 120 && Engine::Time::timeScale() != 0.0f; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(clock.skirmishUI.MatchEndContent->activeSelf());
    clock.skirmishUI.ContinueButton->Click();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(clock.skirmishUI.MatchEndContent->activeSelf());

    // Leaving through the battle screen's menu brings the garage back.
    OpenMenu(refs);
    refs.ExitGame->Click();
    ASSERT_TRUE(RunUntil([] { return !OfflineGameManager::IsModeRunning() && !AssetBundleManager::isLoadingScene &&
                                      OfflineGameManager::Instance; }, 20.0f));
    EXPECT_EQ(MapDataManager::Instance->currentMap->mapName, "garage");
    EXPECT_FALSE(BattleMainUIModule::instance);
    for (const auto& e : log.entries())
        if (e.type == Engine::LogType::Error || e.type == Engine::LogType::Exception ||
            e.type == Engine::LogType::Assert)
            ADD_FAILURE() << "logged: " << e.message;
}

// The player's way from the garage into the battle and back, as the game makes it.
struct EndlessRewardsTest : EndlessBattleTest {
    void StartGame() {
        OpenFirstScene();
        ASSERT_TRUE(ReachStartButtons(10.0f));
        Engine::Entity::FindObjectOfType<StartUp>(true)->StartUpAction();
        ASSERT_TRUE(RunUntil([] { return OfflineGameManager::Instance && !AssetBundleManager::isLoadingScene; }, 15.0f));
    }
    // The game started again on the same install, as a new run of the program would.
    void Restart() {
        Engine::Runtime::Reset();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        Engine::Paths::SetDataPath(dataDir());
        Engine::Paths::SetPersistentDataPath(playerDir());
        Engine::Preferences::SetFilePath(playerDir() + "/prefs.json");
        Halvorn::GameApp::PrepareContent(dataDir());
        Halvorn::InstallEngineHooks(false);
        StartGame();
    }
    // Joins with the picker's current vehicle and waits until it is assembled.
    void Join(OfflineGameInfiniteModeModule* mode, BattleMainUIReferenceModule& refs) {
        ASSERT_TRUE(RunUntil([&refs] { return refs.SelectVehiclePanel->activeSelf(); }, 10.0f)) << "the picker is open";
        ASSERT_TRUE(RunUntil([&refs] { return refs.JoinBattleButton->entity()->activeSelf(); }, 20.0f));
        const Engine::Ref<BaseInitSystem> before = mode->playerVehicle;
        refs.JoinBattleButton->Click();
        ASSERT_TRUE(RunUntil([mode, before] {
            auto* v = dynamic_cast<TankInitSystem*>(mode->playerVehicle.get());
            return v && v != before.get() && v->vehicleComponents.playerState && v->vehicleComponents.mainTankFire();
        }, 30.0f));
    }
    void Abandon(BattleMainUIModule* ui) {
        OpenMenu(*ui->uiReference);
        ui->skirmishMode.skirmishUI.AbandonVehicle->Click();
    }
    static std::string Shown(const Engine::Ref<Engine::Text>& text) { return text ? text->text : "<none>"; }
};

TEST_F(EndlessRewardsTest, TwoLivesThroughThePickerAndTheirRewardsInTheGarageKeptAfterARestart) {
    TestSupport::LogCapture log;
    StartGame();
    const auto ecoBefore = AchievementManager::Instance->GetEco();
    const int expBefore = AchievementManager::Instance->GetVehicleExp("T-26");
    Engine::Entity::FindObjectOfType<OfflineBattleEntry>()->startButton->onClick.Invoke();
    OfflineGameInfiniteModeModule* mode = Mode();
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(RunUntil([] { return BattleMainUIModule::instance && !AssetBundleManager::isLoadingScene; }, 30.0f));
    ASSERT_TRUE(RunUntil([] { return !Bots(Team::blue).empty(); }, 60.0f));
    BattleMainUIModule* ui = BattleMainUIModule::instance.get();
    BattleMainUIReferenceModule& refs = *ui->uiReference;
    // Every drop draw hits and gives the first common piece, so the equipment won is known.
    BattleRewardData::randomRange = [](int min, int) { return min; };

    // First life: the player destroys a blue bot, then abandons the vehicle.
    Join(mode, refs);
    auto* player = dynamic_cast<TankInitSystem*>(mode->playerVehicle.get());
    ASSERT_TRUE(RunUntil([] { return !Bots(Team::blue).empty(); }, 10.0f));
    BasePlayerState* bot = Bots(Team::blue).front()->vehicleComponents.basePlayerState.get();
    bot->ApplyHitBoxDamage(bot->HP + 1, 0.0f, player->vehicleComponents.mainTankFire(), nullptr);
    Abandon(ui);
    ASSERT_EQ(BattleRewardManager::battleRewardQueue.size(), 1u);

    // Second life, through the picker again after the count-down: abandoned at once.
    Join(mode, refs);
    Abandon(ui);
    ASSERT_EQ(BattleRewardManager::battleRewardQueue.size(), 2u);
    const auto first = BattleRewardManager::battleRewardQueue[0];
    const auto second = BattleRewardManager::battleRewardQueue[1];
    EXPECT_EQ(first->destroyCount, 1);
    EXPECT_EQ(second->destroyCount, 0);
    ASSERT_EQ(first->equipmentRewards().size(), 1u) << "one kill, one draw, a hit";
    EXPECT_TRUE(second->equipmentRewards().empty());
    const std::string piece = first->equipmentRewards().front();

    // Leaving: the garage's reward screen shows the two rewards in the order of the lives.
    OpenMenu(refs);
    refs.ExitGame->Click();
    ASSERT_TRUE(RunUntil([] { return !OfflineGameManager::IsModeRunning() && !AssetBundleManager::isLoadingScene &&
                                      Engine::Entity::FindObjectOfType<BattleRewardScreen>(); }, 20.0f));
    BattleRewardScreen* screen = Engine::Entity::FindObjectOfType<BattleRewardScreen>();
    ASSERT_TRUE(RunUntil([screen] { return screen->current() != nullptr; }, 2.0f));
    BattleRewardUILayout& panel = *screen->layout;
    EXPECT_TRUE(panel.RewardBar->activeInHierarchy());
    EXPECT_EQ(screen->current(), first);
    EXPECT_EQ(Shown(panel.vehicleName), "T-26");
    EXPECT_EQ(Shown(panel.DestroyCount), "1");
    EXPECT_EQ(Shown(panel.Gold), "$1.00");
    EXPECT_EQ(Shown(panel.BattleResult), "Battle complete");
    ASSERT_EQ(screen->ToDeleteList.size(), 1u);
    EXPECT_TRUE(panel.EquipmentBar->activeInHierarchy());
    panel.OKBtn->Click();
    EXPECT_EQ(screen->current(), second);
    EXPECT_EQ(Shown(panel.DestroyCount), "0");
    EXPECT_EQ(second->coin, -BattleRewardData::OfflineRepairCost("T-26")) << "a life with nothing done costs its repair";
    EXPECT_EQ(Shown(panel.Coin), CurrencyText(second->coin));
    EXPECT_FALSE(panel.EquipmentBar->activeInHierarchy());
    panel.OKBtn->Click();
    EXPECT_FALSE(panel.RewardBar->activeInHierarchy());
    EXPECT_TRUE(BattleRewardManager::battleRewardQueue.empty());

    // What the two lives paid is in the progress store, and still there after a restart.
    const std::pair<int, int> eco{ecoBefore.first + first->coin + second->coin,
                                  ecoBefore.second + first->gold + second->gold};
    const int exp = expBefore + first->exp + second->exp;
    EXPECT_EQ(AchievementManager::Instance->GetEco(), eco);
    auto ownedNames = [] {
        std::vector<std::string> names;
        for (const EquipmentStorageData& item : AchievementManager::Instance->GetEquipmentStorageDataList())
            names.push_back(item.equipmentName + "@" + item.mountedVehicleName);
        return names;
    };
    const std::vector<std::string> ownedBeforeRestart = ownedNames();
    ASSERT_FALSE(ownedBeforeRestart.empty());
    EXPECT_EQ(ownedBeforeRestart.back(), piece + "@undefined") << "the piece won is a spare";
    ASSERT_TRUE(RunUntil([] { return !AchievementManager::Instance->isSaving; }, 5.0f));
    Restart();
    AchievementManager* store = AchievementManager::Instance;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetEco(), eco);
    EXPECT_EQ(store->GetVehicleExp("T-26"), exp);
    EXPECT_EQ(ownedNames(), ownedBeforeRestart);
    EXPECT_EQ(store->GetInfiniteBattleResult().size(), 2u);
    EXPECT_TRUE(BattleRewardManager::battleRewardQueue.empty()) << "the queue is the run's own";
    for (const auto& e : log.entries())
        if (e.type == Engine::LogType::Error || e.type == Engine::LogType::Exception ||
            e.type == Engine::LogType::Assert)
            ADD_FAILURE() << "logged: " << e.message;
}

}  // namespace
