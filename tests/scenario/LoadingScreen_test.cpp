// The loading screen over the start screen: it covers the start buttons (a click there reaches the loading
// screen, not a second scene request) and its status line and progress bar stay inside their boxes.
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/startup/StartUp.h"
#include "tests/scenario/GameFixture.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// The helpers work on world corners 0 and 2, which are diagonally opposite, so two points are
// enough to describe an upright rectangle.
struct LoadingScreenTest : TestSupport::GameFixture {
    StartUp* startUp() { return Engine::Entity::FindObjectOfType<StartUp>(true); }
    static Engine::Vector2 Centre(Engine::Entity* e) {
        // With corners at (100, 40) and (300, 100) the centre is (200, 70), which is the point the
        // test presses.
        auto c = Engine::RectTransform::Of(e)->GetWorldCorners();
        return Engine::Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    }
    // True when `inner`'s rectangle lies inside `outer`'s (a pixel of slack for rounding).
    static bool Inside(Engine::Entity* inner, Engine::Entity* outer) {
        auto i = Engine::RectTransform::Of(inner)->GetWorldCorners();
        auto o = Engine::RectTransform::Of(outer)->GetWorldCorners();
        // The slack works outwards on each side: with the outer left edge at 100, an inner edge at
        // 99.5 passes and one at 98 fails.
        return i[0].x >= o[0].x - 1 && i[0].y >= o[0].y - 1 && i[2].x <= o[2].x + 1 && i[2].y <= o[2].y + 1;
    }
};

}  // namespace

TEST_F(LoadingScreenTest, CoversTheStartButtonsAndKeepsItsTextInItsBox) {
    TestSupport::LogCapture log;
    OpenFirstScene();
    ASSERT_TRUE(ReachStartButtons(10.0f));
    Engine::Entity* start = startUp()->StartupBtn->Find("Start");
    Engine::Entity* tutorial = startUp()->StartupBtn->Find("Tutorial");
    ASSERT_TRUE(start && tutorial);
    // The points are taken while the buttons are still uncovered. The same two points are used
    // again once the loading screen is up, so the test aims at exactly what the player could press
    // before.
    const Engine::Vector2 startAt = Centre(start), tutorialAt = Centre(tutorial);

    auto& events = Engine::EventSystem::Current();
    events.PointerDown(0, startAt);
    // No frame runs before the next check, so the release itself must have started the scene
    // request.
    events.PointerUp(0, startAt);
    ASSERT_TRUE(AssetBundleManager::isLoadingScene) << "the start button asked for the garage";
    Engine::Runtime::Frame(1.0f / 60.0f);
    Engine::Entity* screen = AssetBundleManager::SceneLoadEffect.get();
    ASSERT_TRUE(screen && screen->activeInHierarchy());

    // Whatever the pointer finds over the start buttons belongs to the loading screen.
    for (Engine::Vector2 at : {startAt, tutorialAt}) {
        // The first hit is the topmost one. Being a descendant of the loading screen is enough,
        // because the pointer may land on any of its parts.
        auto hits = events.RaycastAll(at);
        ASSERT_FALSE(hits.empty());
        EXPECT_TRUE(hits.front().entity->transform().IsChildOf(&screen->transform()))
            << "topmost: " << hits.front().entity->name;
        // The buttons are really pressed again here, not just looked at. A click that got through
        // would make a second request, which the log check at the end would show.
        events.PointerDown(0, at);
        events.PointerUp(0, at);
    }
    Engine::Entity* state = screen->Find("LoadingState");
    Engine::Entity* progress = screen->Find("Progress");
    ASSERT_TRUE(state && progress);
    auto* text = state->GetComponent<Engine::Text>();
    bool sawCleaningUp = false;
    // The predicate does the measuring as a side effect while it waits, because the status text is
    // there only during the load. It ends the wait when the loading flag drops, and fails after 20
    // seconds.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (text->text == "Cleaning Up") {
                sawCleaningUp = true;
                EXPECT_LE(text->preferredWidth(), Engine::RectTransform::Of(state)->rect().width);
                EXPECT_LE(text->preferredHeight(), Engine::RectTransform::Of(state)->rect().height);
                auto* slider = progress->GetComponent<Engine::Slider>();
                EXPECT_TRUE(Inside(slider->fillRect->entity(), progress)) << "the bar's fill stays in the bar";
            }
            return !AssetBundleManager::isLoadingScene;
        },
        20.0f));
    // Without this flag the size checks could be skipped unnoticed: if the status never read
    // "Cleaning Up" during the wait, none of them would have run.
    EXPECT_TRUE(sawCleaningUp);
    EXPECT_FALSE(log.Contains("Repeated Reqesting Scene Check Code!")) << "the clicks behind it asked for nothing";
}
