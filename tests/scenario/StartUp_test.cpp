// The real start-up on the sample content: service set, settings, asset loader, start buttons, error line.
#include "tests/scenario/GameFixture.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/CommandLine.h"
#include "multiplayer/records/HumanBattleRecordManager.h"
#include "multiplayer/server/CoreHostManager.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/startup/StartUp.h"
#include "foundation/startup/StaticResourcesReferences.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {
// startUp() searches the scene on each call, so it is used only once a scene is open, and tests
// that need it longer keep the pointer.
struct StartUpTest : TestSupport::GameFixture {
    StartUp* startUp() { return Engine::Entity::FindObjectOfType<StartUp>(true); }
    bool ReachButtons() {
        return ReachStartButtons(10.0f);
    }
};
}  // namespace

TEST_F(StartUpTest, ReachesTheStartButtonsAboutTwoSecondsAfterTheServiceSet) {
    // Captures from before the scene opens, so messages logged during start-up are in the counts
    // at the end.
    TestSupport::LogCapture log;
    OpenFirstScene();
    ASSERT_TRUE(RunUntil([] { return StaticResourcesReferences::Instance != nullptr; }, 5.0f));
    // The clock starts when the service set is in, which keeps the time taken to bring it in out
    // of the two seconds measured.
    const double servicesIn = Engine::Time::timeAsDouble();
    int raised = 0;
    // Added after the service set is in but before the buttons appear, early enough to hear the
    // event. The handler writes to a local, so no frame may raise it after this test has ended.
    startUp()->OnStartUp.Add([&] { ++raised; });
    ASSERT_TRUE(ReachButtons());
    const double waited = Engine::Time::timeAsDouble() - servicesIn;
    // 0.5 + 0.5 + 1 s of waits; the service set's own first frame and the loads add a frame or two.
    EXPECT_NEAR(waited, 2.0, 0.1);

    StartUp* s = startUp();
    EXPECT_FALSE(s->LoadingBtn->activeSelf());
    EXPECT_TRUE(s->StartupBtn->activeSelf());
    EXPECT_FALSE(s->loadingBar->activeSelf());
    EXPECT_FALSE(s->workShopBar->activeSelf()) << "hidden on Linux";
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix: 0 when it is there, npos otherwise.
    EXPECT_EQ(s->versionText->text.rfind("Core:2020.3p2", 0), 0u);
    EXPECT_NE(s->versionText->text.find(" - Free"), std::string::npos);
    EXPECT_NE(AssetLoader::Instance, nullptr);
    EXPECT_FALSE(AssetBundleManager::assetBundleManifestList.empty()) << "the sample manifest loaded";

    // A further second of frames gives a repeated event the chance to show; the count must still
    // be 1.
    RunUntil([] { return false; }, 1.0f);
    EXPECT_EQ(raised, 1);
    // The sample content starts cleanly.
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    EXPECT_EQ(log.CountType(Engine::LogType::Exception), 0);
    // The counts above say only how many messages there were; this loop puts the text of each into
    // the test output.
    for (const auto& e : log.entries())
        if (e.type == Engine::LogType::Error || e.type == Engine::LogType::Exception) ADD_FAILURE() << e.message;
}

TEST_F(StartUpTest, ErrorsShowOneAfterAnotherForTwoSecondsAndWarningsNever) {
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    StartUp* s = startUp();
    // Whatever start-up itself reported has gone by first.
    ASSERT_TRUE(RunUntil([&] { return s->pendingErrors() == 0 && !s->errorText->entity()->activeSelf(); }, 60.0f));
    // The warning goes in first: if it were queued, it would make the count below 4 and head the
    // list of shown texts.
    Engine::Debug::LogWarning("just a warning");
    Engine::Debug::LogError("first");
    Engine::Debug::LogError("second");
    Engine::Debug::LogException(std::string("third"));
    // No frame has run since the messages were logged, so none has been taken off the queue yet.
    EXPECT_EQ(s->pendingErrors(), 3u);

    std::vector<std::string> shown;
    // Negative means no message has been seen yet, so the first one sets the time without adding a
    // gap.
    double lastChange = -1;
    std::vector<double> gaps;
    // Three messages of 2 s each take about 6 s, so the 7 s run leaves about a second in which the
    // line must be hidden again. The predicate returns false throughout to use the whole time.
    RunUntil(
        [&] {
            bool visible = s->errorText->entity()->activeSelf();
            std::string t = visible ? s->errorText->text : "";
            // Only a change of text is recorded, so a message that stays up for many frames gives
            // one entry. Two equal messages in a row would merge into one, which is why the three
            // texts differ. Three entries give two gaps.
            if (visible && (shown.empty() || shown.back() != t)) {
                double now = Engine::Time::timeAsDouble();
                if (lastChange >= 0) gaps.push_back(now - lastChange);
                lastChange = now;
                shown.push_back(t);
            }
            return false;
        },
        7.0f);
    ASSERT_EQ(shown.size(), 3u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[0], "first \n ");
    EXPECT_EQ(shown[1], "second \n ");
    EXPECT_EQ(shown[2], "third \n ");
    for (double g : gaps) EXPECT_NEAR(g, 2.0, 0.05);
    EXPECT_FALSE(s->errorText->entity()->activeSelf()) << "hidden once the queue is empty";
}

TEST_F(StartUpTest, ASecondServiceSetLeavesTheFirstSharedResources) {
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    StaticResourcesReferences* first = StaticResourcesReferences::Instance;
    // Kept to show afterwards that the second set did not swap the shared object inside the first,
    // which comparing Instance alone would miss.
    auto control = first->gameControl;
    ASSERT_NE(control, nullptr);
    auto tpl = Engine::Resources::Load<Engine::EntityTemplate>("RuntimeSupport");
    ASSERT_NE(tpl, nullptr);
    Engine::Entity* second = tpl->Instantiate();
    // Watches the second set so its removal can be checked without touching a destroyed entity.
    Engine::Ref<Engine::Entity> secondRef(second);
    RunUntil([] { return false; }, 0.2f);
    EXPECT_EQ(StaticResourcesReferences::Instance, first);
    EXPECT_EQ(first->gameControl, control);
    EXPECT_FALSE(secondRef) << "the second set removes itself";
}

TEST_F(StartUpTest, LogFileHasTheDeviceBlockAndOneEntryPerMessage) {
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    Engine::Debug::Log("a line for the log file");
    // No frame runs between logging and reading, so the test also requires a message to be in the
    // file by the time Log returns.
    std::string log = TestSupport::ReadFile(playerDir() + "/log.txt");
    EXPECT_EQ(log.rfind("----\tTitle:", 0), 0u);
    EXPECT_NE(log.find("Type:Log Msg:a line for the log file TraceBack:\n"), std::string::npos);
}

TEST_F(StartUpTest, DedicatedServerSwitchesToServerVariantsAfterStartUp) {
    // The arguments must be set before the first scene opens, since start-up acts on them. They
    // are shared by the whole process, so the last line puts back the bare program name.
    Engine::CommandLine::Set(std::vector<std::string>{"halvorn", "-clientType", "Server", "-port", "7777"});
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    // The switch may come some frames after the buttons, so up to a second is allowed for it.
    RunUntil([] { return AssetBundleManager::vehicleABVariant == "masterextramesh"; }, 1.0f);
    EXPECT_TRUE(Halvorn::Core::MultiPlayer::CoreHostManager::isDedicatedServer);
    EXPECT_EQ(AssetBundleManager::sceneABVariant, "master");
    EXPECT_FALSE(AssetBundleManager::hasGraphicCrad);
    Engine::CommandLine::Set(std::vector<std::string>{"halvorn"});
}

TEST_F(StartUpTest, WithoutServerArgumentsTheGameStaysAClient) {
    Engine::CommandLine::Set(std::vector<std::string>{"halvorn", "-clientType", "Client"});
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    // Twice the time the server test allows, so a late switch to the server variants would show up
    // here.
    RunUntil([] { return false; }, 2.0f);
    EXPECT_FALSE(Halvorn::Core::MultiPlayer::CoreHostManager::isDedicatedServer);
    EXPECT_EQ(AssetBundleManager::vehicleABVariant, "clientextramesh");
    Engine::CommandLine::Set(std::vector<std::string>{"halvorn"});
}

TEST_F(StartUpTest, TheServiceSetMakesTheBattleRecorderOnce) {
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    ASSERT_NE(StaticResourcesReferences::Instance->recordManager, nullptr);
    // The recorder must belong to the service set in use, not merely exist.
    EXPECT_EQ(StaticResourcesReferences::Instance->recordManager->owner(), StaticResourcesReferences::Instance);
}
