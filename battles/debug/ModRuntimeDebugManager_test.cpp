// The vehicle test scene's manager on a copy of the staged game: the service set comes from the add-on bundle,
// the player's vehicle is spawned where the manager stands, and every test bot is on the blue team at its point.
#include "battles/debug/ModRuntimeDebugManager.h"

#include "battles/BattlesTypes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/FoundationTypes.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/touch/MouseLockModule.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/identity/Identity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh fixture, and with it its own temporary copy of the game folders, so
// changes to files in one test do not reach the next.
struct ModRuntimeDebugManagerTest : ::testing::Test {
    TestSupport::TempDir install;
    std::string dataDir() const { return (install / "halvorn_Data").string(); }

    // These values are process-wide and would outlive a test. A leftover
    // uGUI_Localization::Loaded, for example, would make ChooseLanguage return early, and a
    // leftover PoolManager::Instance would skip the pool's initialization.
    static void ResetStatics() {
        AssetBundleManager::ResetStatics();
        GameDataManager::ResetStatics();
        uGUI_Localization::ResetStatics();
        uGUI_QualitySetting::ResetStatics();
        PoolManager::ResetStatics();
        Identity::ResetStatics();
        PlayerGameData::Reset();
        GameEventManager::ResetActions();
        MouseLockModule::isHideMode = false;
    }
    void SetUp() override {
        const char* game = std::getenv("HALVORN_GAME_DIR");
        // getenv returns null for an unset variable. The fatal assertion leaves SetUp before a
        // path is built from it, and the test body is then skipped.
        ASSERT_NE(game, nullptr) << "HALVORN_GAME_DIR is set by ctest";
        // The three folders stay siblings in the copy because AddOnPath climbs one level from the
        // data folder to reach extra.
        for (const char* part : {"halvorn_Data", "packages", "extra"})
            fs::copy(fs::path(game) / part, install / part, fs::copy_options::recursive);
        Engine::Runtime::Reset();
        ResetStatics();
        Engine::RegisterEngineTypes();
        RegisterFoundationTypes();
        RegisterVehiclesTypes();
        RegisterBattlesTypes();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        // AddOnPath is built from this data path, so it has to point into the copy before a
        // manager starts. The player folder also lies inside the copy, which keeps preferences out
        // of the real user's files.
        Engine::Paths::SetDataPath(dataDir());
        Engine::Paths::SetPersistentDataPath((install / "player").string());
        Engine::Preferences::SetFilePath((install / "player/prefs.json").string());
        Engine::Resources::SetDataPath(dataDir());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        ResetStatics();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }

    // Steps the engine until pred holds or the frames run out. The default 1200 frames of 1/60 s
    // make 20 seconds of game time. A condition that is true at the start costs no frame.
    static bool RunUntil(const std::function<bool()>& pred, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !pred(); ++i) {
            Engine::Runtime::Frame(1.0f / 60.0f);
            // Loading is asynchronous and needs real time as well as frames; 1200 pauses of 300
            // microseconds give it at least 0.36 seconds.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        // Asking again lets a condition met by the very last frame count. pred therefore runs once
        // more after the loop and must have no side effects.
        return pred();
    }
    // Callers can still add testBots to the returned manager before they run frames, because
    // vehicles are spawned only from the loader's initialized event.
    static ModRuntimeDebugManager* MakeManager(const Engine::Vector3& at) {
        Engine::Entity* e = Engine::Entity::Create("ModRuntimeDebugManager");
        e->transform().SetPosition(at);
        auto* m = e->AddComponent<ModRuntimeDebugManager>();
        m->vehicleToTest = "T-26";
        return m;
    }
    // Joins the error messages so that a failed count shows what was logged; warnings are left
    // out.
    static std::string Errors(const TestSupport::LogCapture& log) {
        std::string out;
        for (const auto& e : log.entries())
            if (e.type == Engine::LogType::Error) out += e.message + "\n";
        return out;
    }
    // Searches the scene rather than the manager's own references, so a vehicle the manager did
    // not record is counted too.
    static std::vector<TankInitSystem*> Vehicles() { return Engine::Entity::FindObjectsOfType<TankInitSystem>(); }
};

}  // namespace

TEST_F(ModRuntimeDebugManagerTest, TheAddOnBundleIsStagedBesideTheDataFolderAndHoldsTheServiceSet) {
    // AddOnPath contains a ".." step, so both sides are normalized: halvorn_Data/../extra becomes
    // extra before the comparison.
    EXPECT_EQ(fs::path(ModRuntimeDebugManager::AddOnPath()).lexically_normal(),
              (install / "extra/runtimesupport.addon").lexically_normal());
    // Capturing starts before the bundle is loaded, so errors from loading and instantiating both
    // reach the final count.
    TestSupport::LogCapture log;
    auto bundle = Engine::AssetBundle::LoadFromFile(ModRuntimeDebugManager::AddOnPath());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "runtimesupport.addon");
    auto set = bundle->LoadAsset<Engine::EntityTemplate>("RuntimeSupport");
    ASSERT_TRUE(set);
    Engine::Entity* services = set->Instantiate();
    ASSERT_TRUE(services);
    // LoadServices looks the loader up by this same name and spawns nothing when it is missing.
    EXPECT_TRUE(services->Find("AssetLoader"));
    auto* shared = services->GetComponent<StaticResourcesReferences>();
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->VehicleInfoTemplate) << "the names of the resources resolve inside the bundle";
    EXPECT_TRUE(shared->UserSightData);
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0) << Errors(log);
}

TEST_F(ModRuntimeDebugManagerTest, WithNoTestBotsOnlyThePlayersVehicleIsSpawned) {
    TestSupport::LogCapture log;
    // Both flags start opposite to what is expected below, so the checks prove that spawning
    // changed them.
    GameDataManager::showEnemyTag = true;
    GameDataManager::OfflineMode = false;
    ModRuntimeDebugManager* manager = MakeManager(Engine::Vector3(0.0f, 0.5f, -40.0f));
    // playerVehicle is set inside SpawnVehicles, which also hides the cursor and adds the bots in
    // the same call. Since the condition is tested between frames, all of that is done when the
    // wait ends.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(manager->playerVehicle); })) << "the loader came up";
    EXPECT_TRUE(manager->services);
    EXPECT_TRUE(StaticResourcesReferences::Instance);
    EXPECT_TRUE(GameDataManager::OfflineMode);
    EXPECT_FALSE(GameDataManager::showEnemyTag);
    EXPECT_TRUE(MouseLockModule::isHideMode);
    ASSERT_EQ(Vehicles().size(), 1u);
    TankInitSystem* player = manager->playerVehicle.get();
    EXPECT_EQ(player->VehicleName, "T-26");
    EXPECT_EQ(player->_InstanceNetType, InstanceNetType::GameNetWorkOffline);
    // Written as plain numbers, so a change to kAmmoSlots or kTestAmmo shows up here.
    EXPECT_EQ(player->BulletCountList, std::vector<int>(5, 999));
    EXPECT_EQ(player->transform().position(), Engine::Vector3(0.0f, 0.5f, -40.0f));
    EXPECT_TRUE(manager->botVehicles.empty());

    // The assembly completes: the player's vehicle gets its parts, cleanly.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(player->vehicleComponents.identity); }));
    // Compares addresses: the global player identity must be the very object that belongs to this
    // vehicle, not an equal one.
    EXPECT_EQ(PlayerGameData::playerIdentity.get(), player->vehicleComponents.identity.get());
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0) << Errors(log);
}

TEST_F(ModRuntimeDebugManagerTest, EveryTestBotIsOnTheBlueTeamWhateverItsStartPoint) {
    // The tags name either team or none, while SpawnVehicles sets blue without reading them. The
    // three yaws differ, so a rotation that is ignored or taken from another point is noticed.
    struct Point {
        const char* tag;
        Engine::Vector3 at;
        float yaw;
    } points[] = {
        {"TeamAStartPoint", {-25.0f, 0.5f, 40.0f}, 180.0f},
        {"TeamBStartPoint", {0.0f, 0.5f, 50.0f}, 90.0f},
        {"Untagged", {25.0f, 0.5f, 40.0f}, 0.0f},
    };
    const char* vehicles[] = {"EBR-75", "Strv-103", "M109"};
    // One logic object is handed to all three bots, which makes shared use detectable. isMoveable
    // is set here so the copies can be checked for carrying it over.
    auto logic = std::make_shared<BotLogic>();
    logic->isMoveable = false;
    ModRuntimeDebugManager* manager = MakeManager(Engine::Vector3(0.0f, 0.5f, -40.0f));
    for (int i = 0; i < 3; ++i) {
        Engine::Entity* p = Engine::Entity::Create("Point");
        p->tag = points[i].tag;
        p->transform().SetPosition(points[i].at);
        p->transform().SetEulerAngles(Engine::Vector3(0.0f, points[i].yaw, 0.0f));
        manager->testBots.push_back({vehicles[i], logic, p});
    }
    // The player's vehicle is spawned ahead of the bots in the same call, so three bots imply that
    // it exists as well.
    ASSERT_TRUE(RunUntil([&] { return manager->botVehicles.size() == 3; }));
    EXPECT_EQ(Vehicles().size(), 4u) << "the player's vehicle and three bots";
    for (int i = 0; i < 3; ++i) {
        // Bots are appended in the order of testBots, so index i means the same bot in both lists
        // and in points.
        TankInitSystem* bot = manager->botVehicles[i].get();
        ASSERT_TRUE(bot);
        EXPECT_EQ(bot->VehicleName, vehicles[i]);
        EXPECT_EQ(bot->ownerTeam, TeamManager::Team::blue) << points[i].tag;
        EXPECT_EQ(bot->_InstanceNetType, InstanceNetType::GameNetworkBotOffline);
        EXPECT_EQ(bot->BulletCountList, std::vector<int>(5, 999));
        // Position and heading are compared with a small tolerance, since the rotation passes
        // through Euler angles and floating-point rounding.
        EXPECT_LT(Engine::Math::Distance(bot->transform().position(), points[i].at), 1e-4f);
        EXPECT_LT(Engine::Math::Angle(bot->transform().forward(),
                                      manager->testBots[i].startPoint->transform().forward()), 0.01f);
        // Fatal on null, because the pointer is dereferenced two checks further down.
        ASSERT_TRUE(bot->thinkLogic);
        EXPECT_NE(bot->thinkLogic, logic) << "each bot has its own copy of the logic";
        EXPECT_FALSE(bot->thinkLogic->isMoveable);
    }
    // Differing from the template does not rule out two bots sharing one copy, so the first two
    // are also compared with each other.
    EXPECT_NE(manager->botVehicles[0]->thinkLogic, manager->botVehicles[1]->thinkLogic);

    // Assembled, every bot is listed on the blue side.
    ASSERT_TRUE(RunUntil([&] { return Identity::GlobalTeamBList.size() == 3; }));
    // SpawnVehicles assigns a team to bots only, so the player's vehicle still has none after
    // assembly.
    EXPECT_EQ(manager->playerVehicle->ownerTeam, TeamManager::Team::none);
}
