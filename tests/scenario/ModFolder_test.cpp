// The staged sample mod folder through the real start-up: its content in the catalogues, its add-on called for
// every assembled vehicle, and the mod hub switching it off for the next start.
#include "tests/scenario/GameFixture.h"

#include "apps/game/GameApp.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/camo/CamouflageManager.h"
#include "foundation/camo/VehicleDecalDataManager.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/modhub/ModHubUIManager.h"
#include "foundation/mods/ScriptableModManager.h"
#include "foundation/sights/UserSightDataManager.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "vehicles/assembly/TankInitSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

// Each test gets its own copy of the sample mod in the install folder. RestartGame starts again on
// that same folder, so a switch made in one run can be observed in the next.
struct SampleModTest : TestSupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        // The source comes from the HALVORN_GAME_DIR environment variable, which has to be set.
        // The copy must be recursive because the mod sits in a subfolder of its own, and it must
        // happen before the first StartGame for the mod to be found.
        fs::copy(fs::path(std::getenv("HALVORN_GAME_DIR")) / "mods", install / "mods", fs::copy_options::recursive);
    }
    bool StartGame() {
        OpenFirstScene();
        return ReachStartButtons(15.0f);
    }
    // Quits and starts the game again on the same install and player data.
    bool RestartGame() {
        // The running game goes first, then the statics that would outlive it. Any of them left in
        // place would let the new run see mod folders or data of the old one.
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        GameDataManager::ResetStatics();
        GameEventManager::ResetActions();
        Engine::Preferences::SetFilePath(playerDir() + "/prefs.json");
        // The content is prepared again after the resets and before the first scene opens, so the
        // second start works from the current state of the folders.
        Halvorn::GameApp::PrepareContent(dataDir());
        return StartGame();
    }
    std::shared_ptr<VehicleInfo> SampleVehicle() const {
        // A missing manager and an unknown vehicle both give a null pointer, so callers can test
        // the result alone.
        return VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo("T-34-85 Winter") : nullptr;
    }
    ModHubUIManager* hub() const { return Engine::Entity::FindObjectOfType<ModHubUIManager>(true); }
};

}  // namespace

TEST_F(SampleModTest, TheSampleModLoadsAndItsAddOnIsCalledOncePerAssembledVehicle) {
    // The capture has to be open before the game starts, because the add-on writes its "mounted"
    // line during the start-up.
    TestSupport::LogCapture log;
    ASSERT_TRUE(StartGame());
    // The paths are compared as plain text, not resolved, so the "/../" part and the closing slash
    // have to match exactly.
    const std::string folder = dataDir() + "/../mods/Sample Mod Linux/";
    EXPECT_EQ(AssetBundleManager::modDirs, std::vector<std::string>{folder});

    auto vehicle = SampleVehicle();
    ASSERT_TRUE(vehicle);
    EXPECT_TRUE(vehicle->isExtraFile);
    EXPECT_EQ(vehicle->rank, 3);
    EXPECT_TRUE(MapDataManager::Instance->GetMapData("Snowfield"));
    EXPECT_TRUE(CamouflageManager::Instance->GetCamoByName("Winter Splinter"));
    EXPECT_TRUE(UserSightDataManager::Instance->GetSightData("T-34-85 Winter"));
    // The player's own decals are expected as the last set in the list, and the sample mod
    // supplies the single picture in it.
    const auto& decals = VehicleDecalDataManager::Instance->vehicleDecalDatas.back();
    EXPECT_EQ(decals->name, "User Customize");
    ASSERT_EQ(decals->texList.size(), 1u);
    EXPECT_EQ(decals->texList[0].name, "Halvorn Star.png");

    ASSERT_TRUE(AssetBundleManager::scriptableMods);
    EXPECT_EQ(AssetBundleManager::scriptableMods->dllDirs, std::vector<std::string>{folder + "sample_addon.so"});
    EXPECT_TRUE(log.Contains("Sample add-on mounted"));
    // Each assembled vehicle calls the add-on once, with its own entity's id.
    std::vector<TankInitSystem*> vehicles;
    for (const char* name : {"T-26", "M109", "EBR-75"}) {
        auto* v = Engine::Entity::Create("Vehicle")->AddComponent<TankInitSystem>();
        // The name and the net type are set before the init call, which starts the assembly from
        // them.
        v->VehicleName = name;
        v->_InstanceNetType = InstanceNetType::Garage;
        v->InitTankInitSystem();
        vehicles.push_back(v);
    }
    // Assembly finishes over several frames, so the test waits until the add-on has written three
    // of its lines, one for each vehicle made above.
    ASSERT_TRUE(RunUntil([&] { return log.Count("so far)") == 3; }, 15.0f));
    for (TankInitSystem* v : vehicles) {
        EXPECT_TRUE(v->InstanceMesh) << v->VehicleName;
        // The total of three is not enough on its own: two calls for one vehicle and none for
        // another would also add up to three. Counting by instance id requires exactly one each.
        EXPECT_EQ(log.Count("Sample add-on: vehicle " + std::to_string(v->entity()->GetInstanceID()) + " assembled"), 1)
            << v->VehicleName;
    }
    // The sample mod loads cleanly.
    for (const auto& e : log.entries())
        if (e.type == Engine::LogType::Error || e.type == Engine::LogType::Exception) ADD_FAILURE() << e.message;
}

TEST_F(SampleModTest, SwitchingTheSampleModOffInTheHubRemovesItAtTheNextStart) {
    ASSERT_TRUE(StartGame());
    ModHubUIManager* h = hub();
    ASSERT_TRUE(h);
    ASSERT_EQ(h->rows.size(), 1u);
    EXPECT_EQ(h->rows[0]->Find("Toggle/Label")->GetComponent<Engine::Text>()->text, "Name:Sample Mod Linux");
    auto* toggle = h->rows[0]->Find("Toggle")->GetComponent<Engine::Toggle>();
    ASSERT_TRUE(toggle->isOn());
    toggle->Click();
    EXPECT_TRUE(SampleVehicle()) << "the running game keeps what it loaded";

    // This capture is opened only after the first run has started, so it holds the second start
    // alone. Opened earlier, it would also contain the first run's "mounted" line and the check
    // below would fail.
    TestSupport::LogCapture log;
    ASSERT_TRUE(RestartGame());
    EXPECT_TRUE(AssetBundleManager::modDirs.empty());
    EXPECT_FALSE(SampleVehicle());
    EXPECT_FALSE(log.Contains("Sample add-on mounted"));
    // Still listed, switched off, so it can be switched on again.
    ASSERT_TRUE(hub());
    ASSERT_EQ(hub()->rows.size(), 1u);
    EXPECT_FALSE(hub()->rows[0]->Find("Toggle")->GetComponent<Engine::Toggle>()->isOn());
    // Switching back on and starting a third time shows that the stored choice works in both
    // directions.
    hub()->rows[0]->Find("Toggle")->GetComponent<Engine::Toggle>()->Click();
    ASSERT_TRUE(RestartGame());
    EXPECT_TRUE(SampleVehicle());
}
