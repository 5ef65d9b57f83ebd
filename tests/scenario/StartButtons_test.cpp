// From the start screen to the garage and tutorial maps, and the stores carried from one run to the next.
#include "tests/scenario/GameFixture.h"

#include "battles/tutorial/TutorialSceneManager.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/startup/StartUp.h"
#include "foundation/stores/AchievementManager.h"
#include "foundation/stores/CommonDataManager.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {
// The two helpers below carry the tests: Restart for a second run on the same files, and
// RunWatchingTheLoadingScreen for what is on screen during a map change.
struct StartButtonsTest : TestSupport::GameFixture {
    StartUp* startUp() { return Engine::Entity::FindObjectOfType<StartUp>(true); }
    bool ReachButtons() { return ReachStartButtons(10.0f); }
    // Starts the game again on the same install folder, as a second run would.
    void Restart() {
        // Nothing here touches the install folder, so the files the first run saved are what the
        // second one finds.
        Engine::Runtime::Reset();
        OpenFirstScene();
    }
    // Game time during which the loading screen was up while `pred` became true.
    bool RunWatchingTheLoadingScreen(const std::function<bool()>& pred, int& framesShown, bool& shownAfterDone) {
        framesShown = 0;
        // The count is taken before pred is asked, so a frame on which pred turns true still
        // counts if the loading screen was up.
        bool done = RunUntil(
            [&] {
                // The effect is looked up afresh on each poll, as it may be missing or go away
                // during the change of map.
                Engine::Entity* effect = AssetBundleManager::SceneLoadEffect.get();
                if (effect && effect->activeSelf()) ++framesShown;
                return pred();
            },
            15.0f);
        // One more frame runs after the wait, so a loading screen that goes down just after pred
        // holds is not reported as left standing.
        Engine::Runtime::Frame(1.0f / 60.0f);
        Engine::Entity* effect = AssetBundleManager::SceneLoadEffect.get();
        shownAfterDone = effect && effect->activeSelf();
        return done;
    }
};
}  // namespace

TEST_F(StartButtonsTest, StartButtonBringsTheGarageMapBehindTheLoadingScreen) {
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    // The loading screen must exist and be hidden before the press, or the frames counted later
    // could belong to start-up instead of the map change.
    ASSERT_NE(AssetBundleManager::SceneLoadEffect.get(), nullptr);
    EXPECT_FALSE(AssetBundleManager::SceneLoadEffect->activeSelf());
    // A Ref turns false once its object is destroyed, which is how the test sees the start screen
    // go; a plain pointer would dangle.
    Engine::Ref<StartUp> start(startUp());
    start->StartUpAction();
    int framesShown = 0;
    // Starts at the failing value, so the check below passes only on what the helper wrote.
    bool shownAfter = true;
    ASSERT_TRUE(RunWatchingTheLoadingScreen(
        [&] { return !AssetBundleManager::isLoadingScene && !start; }, framesShown, shownAfter));
    EXPECT_GT(framesShown, 0);
    EXPECT_FALSE(shownAfter);
    EXPECT_EQ(MapDataManager::Instance->currentMap->mapName, "garage");
    EXPECT_FALSE(start) << "the start screen goes once the garage is in";
    EXPECT_NE(CommonDataManager::Instance, nullptr) << "services survive the map change";
}

TEST_F(StartButtonsTest, TutorialButtonInitialisesTheTutorialAndRemembersIt) {
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    Engine::Ref<StartUp> start(startUp());
    start->StartUpTutorial();
    ASSERT_TRUE(RunUntil([&] { return !start && !AssetBundleManager::isLoadingScene; }, 15.0f));
    auto* tutorial = Engine::Entity::FindObjectOfType<TutorialSceneManager>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->initialized);
    EXPECT_EQ(MapDataManager::Instance->currentMap->mapName, "Tutorial");
    EXPECT_TRUE(CommonDataManager::Instance->GetEnterTutorial());
}

TEST_F(StartButtonsTest, SettingsAndProgressOfOneRunAreReadByTheNext) {
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    CommonDataManager::Instance->SetNickName("Kestrel");
    AchievementManager::Instance->AddEco(1234, 56);
    // The balance is read back rather than compared with 1234 and 56, so the test does not depend
    // on what the store held before.
    auto eco = AchievementManager::Instance->GetEco();
    // The predicate never holds, so this spends the full 3 s of game time and its false result is
    // expected.
    RunUntil([] { return false; }, 3.0f);  // saves run one at a time over the next frames
    // A save that was never written fails here, before the restart, and not later as a puzzling
    // wrong value.
    ASSERT_TRUE(std::filesystem::exists(install / "saves/common.json"));
    ASSERT_TRUE(std::filesystem::exists(install / "saves/achievements.json"));

    Restart();
    ASSERT_TRUE(ReachButtons());
    EXPECT_EQ(CommonDataManager::Instance->GetNickName(), "Kestrel");
    EXPECT_EQ(AchievementManager::Instance->GetEco(), eco);
}

TEST_F(StartButtonsTest, ACorruptStoreNeverStopsTheGameAndIsKeptAside) {
    // Both files must be in place before the first scene opens, because the stores are read during
    // start-up.
    TestSupport::WriteFile(install / "saves/common.json", "this is not base64 at all");
    TestSupport::WriteFile(install / "saves/achievements.json", "");
    OpenFirstScene();
    ASSERT_TRUE(ReachButtons());
    EXPECT_EQ(CommonDataManager::Instance->GetNickName(), "Nameless");
    // The copy set aside must hold the damaged text unchanged, so nothing the player had is lost.
    EXPECT_EQ(TestSupport::ReadFile(install / "saves/common.json.bad"), "this is not base64 at all");
    RunUntil([] { return false; }, 6.0f);  // the progress store's first-run gift saves after 4 s
    EXPECT_TRUE(std::filesystem::exists(install / "saves/achievements.json.bad"));
}
