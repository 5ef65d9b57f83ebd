// `halvorn --scene NAME` and the vehicle test scene it opens: the named built-in scene instead of the first,
// a clear refusal of an unknown name, and the test scene bringing up its services, vehicles and name tags.
#include "apps/game/GameApp.h"
#include "battles/debug/ModRuntimeDebugManager.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "tests/scenario/GameFixture.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/identity/Identity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using Halvorn::GameApp;
using namespace Halvorn::Core;

namespace {

// Identity and the player data keep state in statics. The vehicle scene test expects exactly three
// entries in the team list, so whatever an earlier test left there would upset the count.
struct SceneFlagTest : TestSupport::GameFixture {
    void TearDown() override {
        GameFixture::TearDown();
        Identity::ResetStatics();
        PlayerGameData::Reset();
    }
    static std::string ActiveScene() {
        // With no scene active this gives an empty string, so a comparison fails with a readable
        // message instead of following a null pointer.
        Engine::Scene* s = Engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
};

}  // namespace

TEST(GameAppSceneFlag, ParsesTheSceneName) {
    // The scene flag sits between two other options, so the parser has to take its value without
    // disturbing what stands on either side.
    const char* ok[] = {"halvorn", "--headless", "--scene", "VehicleTestScene", "--frames", "5"};
    auto o = GameApp::ParseOptions(6, ok);
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_EQ(o.scene, "VehicleTestScene");
    // The same array is used with a count of 2, so the parser sees only the program name and
    // "--headless". The scene then stays an empty optional, which OpenStartScene takes as the
    // first scene.
    EXPECT_FALSE(GameApp::ParseOptions(2, ok).scene) << "no flag: the first scene";

    struct Case {
        std::vector<const char*> argv;
        const char* error;
    } cases[] = {
        {{"halvorn", "--scene"}, "--scene needs a value"},
        {{"halvorn", "--scene", ""}, "--scene needs a scene name"},
    };
    // A flag at the very end and a flag followed by an empty string are different mistakes with
    // different messages. Only a part of the message is compared, so wording around it may change.
    for (auto& c : cases) {
        auto bad = GameApp::ParseOptions(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_NE(bad.error.find(c.error), std::string::npos) << bad.error;
    }
    EXPECT_NE(std::string(GameApp::Usage()).find("--scene NAME"), std::string::npos);
}

TEST_F(SceneFlagTest, TheNamedSceneOpensInsteadOfTheFirst) {
    struct Case {
        std::optional<std::string> flag;
        const char* opened;
    } cases[] = {{std::nullopt, "Start"}, {"VehicleTestScene", "VehicleTestScene"}, {"Garage", "Garage"}};
    // The scenes are opened one after another without a reset in between, so each request also has
    // to replace the scene opened before it. The active scene is read after one frame.
    for (const Case& c : cases) {
        ASSERT_TRUE(GameApp::OpenStartScene(c.flag));
        Engine::Runtime::Frame(1.0f / 60.0f);
        EXPECT_EQ(ActiveScene(), c.opened);
    }
}

TEST_F(SceneFlagTest, AnUnknownSceneNameFailsAndListsTheKnownOnes) {
    TestSupport::LogCapture log;
    EXPECT_FALSE(GameApp::OpenStartScene(std::string("VehicleTestScen")));
    // Exactly one error is allowed, so the refusal and the list of known scenes have to arrive
    // without further errors following them.
    ASSERT_EQ(log.CountType(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("there is no built-in scene 'VehicleTestScen'"));
    EXPECT_TRUE(log.Contains("the built-in scenes are: Start, Garage, Tutorial, Harbour_Cooked, VehicleTestScene"));

    // The program itself stops with a non-zero code before running any frame.
    const char* argv[] = {"halvorn", "--headless", "--scene", "VehicleTestScen", "--frames", "5"};
    // Main takes a plain char** like the program's entry point, hence the cast. The entries are
    // string literals, so Main may read them but must not write to them.
    EXPECT_EQ(GameApp::Main(6, const_cast<char**>(argv)), 1);
}

TEST_F(SceneFlagTest, TheVehicleTestSceneSpawnsThePlayerAndThreeBlueBotsWithTags) {
    // The extra folder has to be in the install before the scene opens, since the scene's services
    // and vehicles are checked further down.
    std::filesystem::copy(std::filesystem::path(std::getenv("HALVORN_GAME_DIR")) / "extra", install / "extra",
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(GameApp::OpenStartScene(std::string("VehicleTestScene")));
    // The lambda is called on the spot: it runs one frame first, so that the scene has come up,
    // and then looks for the manager.
    auto* manager = [&]() -> ModRuntimeDebugManager* {
        Engine::Runtime::Frame(1.0f / 60.0f);
        return Engine::Entity::FindObjectOfType<ModRuntimeDebugManager>();
    }();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->vehicleToTest, "T-26");
    ASSERT_EQ(manager->testBots.size(), 3u);
    for (const auto& bot : manager->testBots) {
        EXPECT_TRUE(bot.startPoint) << bot.botVehicle;
        EXPECT_TRUE(bot.botLogic) << bot.botVehicle;
    }

    // The count is checked before the loop, because an empty or half-filled list would otherwise
    // pass. A bot that is still null, or that has no identity yet, keeps the wait going.
    auto assembled = [&] {
        if (!manager->playerVehicle || manager->botVehicles.size() != 3) return false;
        if (!manager->playerVehicle->vehicleComponents.identity) return false;
        for (const auto& b : manager->botVehicles)
            if (!b || !b->vehicleComponents.identity) return false;
        return true;
    };
    ASSERT_TRUE(RunUntil(assembled, 20.0f));
    EXPECT_TRUE(StaticResourcesReferences::Instance) << "the add-on's service set is up";
    EXPECT_EQ(manager->playerVehicle->VehicleName, "T-26");
    EXPECT_EQ(Identity::GlobalTeamBList.size(), 3u) << "every bot is blue";

    // The bots' tags go onto the battle canvas.
    Engine::Entity* canvas = Engine::Entity::FindWithTag("GameStartGUI");
    ASSERT_TRUE(canvas);
    // Having an identity does not yet mean having a tag, so there is a second wait for every bot
    // to be initialized before the tag objects are read.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& b : manager->botVehicles)
                if (!b->vehicleComponents.identity->initialized) return false;
            return true;
        },
        3.0f));
    for (const auto& b : manager->botVehicles) {
        Identity* id = b->vehicleComponents.identity.get();
        ASSERT_TRUE(id->tagObject);
        // The addresses are compared, so the tag must hang directly under the canvas and not
        // merely somewhere below it.
        EXPECT_EQ(id->tagObject->transform().parent(), &canvas->transform());
        ASSERT_TRUE(id->identityGUI.VehicleName);
        EXPECT_FALSE(id->identityGUI.VehicleName->text.empty());
    }
}
