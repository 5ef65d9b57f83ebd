// The settings screens reached from the start screen with the pointer, as a player goes through them: the
// settings window, the control settings with every input action listed, the button layout editor and the small
// service screen, each with its way back, and their texts in every language table.
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/controls/DragCustom.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/controls/uGUI_ScalerManager.h"
#include "foundation/input/GameControl.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/service/FreeConvertHelper.h"
#include "foundation/service/uGUI_PanelSwitch.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/startup/StartUp.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/stores/CommonDataManager.h"
#include "tests/scenario/GameFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace Halvorn::Core;

namespace {

// The midpoint of two opposite corners is where a player would naturally press, and it stays right
// for a widget of any size.
Engine::Vector2 Centre(Engine::Entity* e) {
    auto c = Engine::RectTransform::Of(e)->GetWorldCorners();
    return Engine::Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
}

// Click behaves like a finger on the screen and also reports a widget that is hidden or covered.
// Screen looks its panel up inside the settings window, so that window must have been made first.
struct SettingsScreensTest : TestSupport::GameFixture {
    void TearDown() override {
        // The control settings are static and the test changes one of them, so they go back to
        // their defaults before the base fixture is taken down.
        uGUI_ControllorSetting::controlSetting = {};
        GameFixture::TearDown();
    }
    // A press and a release on the widget, one frame apart, where the player sees it.
    void Click(Engine::Entity* e) {
        // A failed ASSERT here leaves only this helper, not the test that called it. The test goes
        // on and its own next checks show what the missing click led to.
        ASSERT_TRUE(e);
        ASSERT_TRUE(e->activeInHierarchy()) << e->name << " is not on screen";
        const Engine::Vector2 at = Centre(e);
        auto hits = Engine::EventSystem::Current().RaycastAll(at);
        ASSERT_FALSE(hits.empty()) << e->name;
        // A part of the widget, such as its label, may lie on top of it, so any descendant counts
        // as a hit. This is an EXPECT, so the press still follows and a covered widget shows its
        // effect as well.
        EXPECT_TRUE(hits.front().entity->transform().IsChildOf(&e->transform()))
            << e->name << " is covered by " << hits.front().entity->name;
        Engine::EventSystem::Current().PointerDown(0, at);
        Engine::Runtime::Frame(1.0f / 60.0f);
        Engine::EventSystem::Current().PointerUp(0, at);
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    Engine::Entity* Window() { return uGUI_QualitySetting::Settings.get(); }
    Engine::Entity* Screen(const char* name) { return Window()->Find(std::string("Canvas/") + name); }
};

}  // namespace

TEST_F(SettingsScreensTest, EveryScreenIsReachedFromTheStartScreenAndLeadsBack) {
    TestSupport::LogCapture log;
    OpenFirstScene();
    StartUp* s = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The predicate stores what it finds in s, so the object is at hand for the rest of
            // the test once the wait succeeds.
            s = Engine::Entity::FindObjectOfType<StartUp>(true);
            return s && s->startButtonsShown();
        },
        10.0f));
    EXPECT_EQ(uGUI_ControllorSetting::instance, nullptr) << "made when the player opens it";

    Click(s->StartupBtn->Find("Settings"));
    ASSERT_TRUE(Window());
    Engine::Entity* settings = Screen("Panel");
    ASSERT_TRUE(settings && settings->activeSelf()) << "the settings window opened";

    // Control settings: the screen runs, lists every input action and saves what the player changes.
    Click(settings->Find("Controls"));
    Engine::Entity* controls = Screen("ControlsPanel");
    ASSERT_TRUE(controls->activeSelf());
    EXPECT_FALSE(settings->activeSelf());
    uGUI_ControllorSetting* screen = uGUI_ControllorSetting::instance;
    ASSERT_TRUE(screen) << "the control settings screen is made";
    int actions = 0;
    // Null entries are left out, since the comparison adds 1 for a real action and 0 for a missing
    // one. The number of rows must match this count.
    for (auto* a : *StaticResourcesReferences::Instance->gameControl) actions += a != nullptr;
    EXPECT_EQ(static_cast<int>(screen->rows().size()), actions);
    // The fixed number catches a loss on both sides at once: if actions vanished from the set and
    // from the list together, the comparison above would still hold.
    EXPECT_EQ(actions, 31);
    Engine::Entity* firstRow = screen->rows().front().get();
    EXPECT_EQ(firstRow->Find("Event")->GetComponent<Engine::Text>()->text, "Aviation-Throttle");
    ASSERT_TRUE(CommonDataManager::Instance);
    // The value is copied before the click, so the test does not depend on whether flight assist
    // starts on or off, only on its being flipped.
    const bool assist = CommonDataManager::Instance->GetControlSetting().FlightAssist;
    Click(screen->settingUI.FlightAssist->entity()->Find("Label"));
    EXPECT_NE(CommonDataManager::Instance->GetControlSetting().FlightAssist, assist) << "saved at once";
    // The setting lives in two places, the stored data and the screen's static copy, and one click
    // has to change both.
    EXPECT_NE(uGUI_ControllorSetting::controlSetting.FlightAssist, assist);

    // Button layout, from the control settings.
    Click(controls->Find("ButtonLayout"));
    Engine::Entity* layout = Screen("LayoutPanel");
    ASSERT_TRUE(layout->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    auto* editor = layout->GetComponent<uGUI_ScalerManager>();
    ASSERT_TRUE(editor);
    ASSERT_GE(editor->dragCustoms.size(), 4u);
    Engine::Entity* fire = editor->editRect->entity()->Find("Fire");
    // The click selects the control. The size slider then acts on the selected control, so this
    // has to come before the slider is moved.
    Click(fire);
    ASSERT_TRUE(editor->activeDragCustom);
    EXPECT_EQ(editor->editText->text, "Fire");
    editor->scaleSlider->SetValue(1.5f);
    // The lookup goes by the control's name and gives null if nothing was stored. No save button
    // is pressed and no frame runs, so moving the slider must store the size itself.
    auto* stored = CommonDataManager::Instance->GetUICustom("Fire");
    ASSERT_TRUE(stored) << "the new size is stored under the control's name";
    EXPECT_NEAR(stored->scale, 1.5f, 1e-3f);

    // Back: layout -> controls -> settings; then the service screen and back; then the window closes.
    Click(layout->Find("Back"));
    EXPECT_TRUE(controls->activeSelf());
    Click(controls->Find("Back"));
    EXPECT_TRUE(settings->activeSelf());
    Click(settings->Find("About"));
    Engine::Entity* service = Screen("ServicePanel");
    ASSERT_TRUE(service->activeSelf());
    EXPECT_TRUE(service->GetComponent<FreeConvertHelper>());
    EXPECT_FALSE(service->Find("ReplayKit")->activeSelf()) << "the recording panel stays hidden";
    Click(service->Find("Back"));
    EXPECT_TRUE(settings->activeSelf());
    Click(settings->Find("Back"));
    EXPECT_FALSE(settings->activeSelf()) << "the window closes";
    // The pointer to the settings panel is the one taken at first, so reopening must show the same
    // panel again and not make a new one.
    Click(s->StartupBtn->Find("Settings"));
    EXPECT_TRUE(settings->activeSelf()) << "and opens again";

    // Every panel of the window has a switch that leaves it.
    Engine::Transform& canvas = Window()->Find("Canvas")->transform();
    // Only direct children of the canvas are panels. A switch counts if the panel it hides is the
    // very panel that contains it; one that hides something else would not let the player leave.
    for (int i = 0; i < canvas.childCount(); ++i) {
        Engine::Transform* t = canvas.GetChild(i);
        bool leaves = false;
        for (auto* sw : t->entity()->GetComponentsInChildren<uGUI_PanelSwitch>(true))
            leaves = leaves || sw->hide.get() == t->entity();
        EXPECT_TRUE(leaves) << t->entity()->name << " has no way back";
    }
    for (const auto& e : log.entries())
        if (e.type == Engine::LogType::Error || e.type == Engine::LogType::Exception) ADD_FAILURE() << e.message;
}

TEST_F(SettingsScreensTest, EveryTextOfTheWindowHasItsKeyInEveryLanguage) {
    uGUI_QualitySetting::Open();
    ASSERT_TRUE(Window());
    std::set<std::string> keys;
    // Several texts may share a key. The set keeps each key once, so a missing one is reported
    // once for each language and not once for each text.
    for (auto* l : Window()->GetComponentsInChildren<uGUI_Localsize>(true)) keys.insert(l->Key);
    // With no keys gathered the loops below would pass without checking anything, so a fair number
    // of different keys is required first.
    ASSERT_GT(keys.size(), 30u);
    for (const char* lang : {"EN", "CN", "RU", "UA"}) {
        std::istringstream table(
            TestSupport::ReadFile(install / (std::string("halvorn_Data/Resources/Localization/Lang_") + lang + ".txt")));
        std::set<std::string> has;
        // The key is what stands before the first "=": a line "Back=A=B" gives "Back". Lines
        // without the sign are skipped, and a key with nothing after the sign still counts as
        // present.
        for (std::string line; std::getline(table, line);)
            if (auto eq = line.find('='); eq != std::string::npos) has.insert(line.substr(0, eq));
        // This is an EXPECT, so one run lists every missing key of every language instead of
        // stopping at the first.
        for (const std::string& k : keys) EXPECT_TRUE(has.count(k)) << lang << " lacks " << k;
    }
}
