// The confirm and cancel pop-up: who is answered, with what, and which buttons show.
#include "foundation/popup/PopMessageManager.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Halvorn::Core;

namespace {

// Builds a pop-up panel by hand, pushes messages to it and clicks its buttons, checking what the
// caller hears. The set-up puts the manager on a root entity, with the text and both buttons below
// the panel, so the tests can read what shows from the entities' own active state. The callbacks
// write into locals of the test, which are checked as soon as the click returns, without running
// another frame.
struct PopupTest : ::testing::Test {
    PopMessageManager* pop = nullptr;
    Engine::Button* confirm = nullptr;
    Engine::Button* cancel = nullptr;

    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Entity* root = Engine::Entity::Create("PopMessageManager");
        Engine::Entity* bar = Engine::Entity::Create("PopBar", &root->transform());
        pop = root->AddComponent<PopMessageManager>();
        pop->popBar = bar;
        pop->popText = Engine::Entity::Create("Text", &bar->transform())->AddComponent<Engine::Text>();
        confirm = Engine::Entity::Create("Confirm", &bar->transform())->AddComponent<Engine::Button>();
        cancel = Engine::Entity::Create("Cancel", &bar->transform())->AddComponent<Engine::Button>();
        pop->popConfirm = confirm;
        pop->popCancel = cancel;
        // The references are filled in before this frame because the component starts in it, and
        // the first test expects Instance set and the panel hidden by then.
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    void TearDown() override { Engine::Runtime::Reset(); }

    bool shown() const { return pop->popBar->activeSelf(); }
};

}  // namespace

TEST_F(PopupTest, StartsHiddenAsTheInstanceAndOutlivesTheScene) {
    EXPECT_EQ(PopMessageManager::Instance, pop);
    EXPECT_FALSE(shown());
    EXPECT_EQ(pop->entity()->scene(), Engine::SceneManager::PersistentScene());
}

TEST_F(PopupTest, ConfirmAndCancelHideThePanelThenAnswer) {
    for (bool pressConfirm : {true, false}) {
        std::vector<bool> answers;
        // Starts as true, so the check below fails both when the panel is still up during the
        // callback and when the callback never runs.
        bool shownWhenAnswered = true;
        pop->PushPopup("Require Restart Game", [&](bool ok) {
            shownWhenAnswered = shown();
            answers.push_back(ok);
        }, true);
        EXPECT_TRUE(shown());
        EXPECT_EQ(pop->popText->text, "Require Restart Game");
        EXPECT_TRUE(cancel->entity()->activeSelf());
        (pressConfirm ? confirm : cancel)->Click();
        // Comparing the whole list also catches a callback that ran twice or not at all.
        EXPECT_EQ(answers, std::vector<bool>{pressConfirm});
        EXPECT_FALSE(shownWhenAnswered);
        EXPECT_FALSE(shown());
    }
}

TEST_F(PopupTest, WithoutTheCancelFlagOnlyConfirmShows) {
    pop->PushPopup("Saved", nullptr, false);
    EXPECT_TRUE(confirm->entity()->activeSelf());
    EXPECT_FALSE(cancel->entity()->activeSelf());
    confirm->Click();  // no callback: only hides
    EXPECT_FALSE(shown());
    // The cancel button was hidden by the message before, so this shows that each push sets it
    // anew.
    pop->PushPopup("Again", nullptr, true);
    EXPECT_TRUE(cancel->entity()->activeSelf());
}

TEST_F(PopupTest, OnlyTheLatestPopupIsAnsweredAndOnlyOnce) {
    int first = 0, second = 0;
    pop->PushPopup("first", [&](bool) { ++first; }, true);
    // Confirm adds 1 and cancel adds 100, so a total of 1 can only mean a single confirm: two
    // would give 2.
    pop->PushPopup("second", [&](bool ok) { second += ok ? 1 : 100; }, true);
    EXPECT_EQ(pop->popText->text, "second");
    confirm->Click();
    confirm->Click();  // hidden now: a hidden button does not click
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PopupTest, AnAnswerMayAskTheNextQuestion) {
    std::vector<std::string> log;
    pop->PushPopup("Buy?", [&](bool ok) {
        log.push_back(ok ? "yes" : "no");
        // The push happens inside the first callback. If the panel were hidden after calling back
        // instead of before, this second message would vanish at once.
        if (ok) pop->PushPopup("Bought", [&](bool) { log.push_back("done"); }, false);
    }, true);
    confirm->Click();
    EXPECT_TRUE(shown());
    EXPECT_EQ(pop->popText->text, "Bought");
    EXPECT_FALSE(cancel->entity()->activeSelf());
    confirm->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"yes", "done"}));
}

TEST_F(PopupTest, AMissingPanelIsReportedNotCrashedOn) {
    auto* bare = Engine::Entity::Create("Bare")->AddComponent<PopMessageManager>();
    TestSupport::LogCapture log;
    bare->PushPopup("hello", [](bool) { FAIL(); }, true);
    EXPECT_TRUE(log.Contains("hello"));
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 1);
}
