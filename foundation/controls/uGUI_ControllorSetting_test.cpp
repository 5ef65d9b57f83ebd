// The control settings screen on the real settings store and input map: showing the stored settings without
// saving them, saving each change, opening twice, interactive rebinding (a composite walks its parts), and the
// two resets.
#include "foundation/controls/uGUI_ControllorSetting.h"

#include "engine/EngineTypes.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/controls/DragCustom.h"
#include "foundation/input/GameControl.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/stores/CommonDataManager.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Engine::Entity;
using Engine::Key;

namespace {

// Runs the screen against a real store and input map, with widgets built by hand in place of the
// game's content. SetUp leaves the screen inactive, so each test can prepare stored settings first
// and then call Open, which triggers OnEnable. Input is fed as key presses and button clicks, with
// frames run in between, and results are read from the widgets, the input map, the static live
// settings and the store. Static state outlives a test, so it is reset both before and after each
// one.
struct ControlScreenTest : ::testing::Test {
    TestSupport::TempDir dir;
    CommonDataManager* store = nullptr;
    std::shared_ptr<GameControl> control;
    Entity* screenEntity = nullptr;
    uGUI_ControllorSetting* screen = nullptr;
    Engine::InputField* normal = nullptr;
    Engine::InputField* zoom = nullptr;
    Engine::Dropdown* type = nullptr;
    Engine::Toggle* monitor = nullptr;
    Engine::Toggle* assist = nullptr;
    Engine::Toggle* gravity = nullptr;
    Engine::Button* resetUI = nullptr;
    Engine::Button* resetBinding = nullptr;
    Entity* list = nullptr;
    Entity* overlay = nullptr;
    Engine::Text* overlayText = nullptr;

    void SetUp() override {
        Engine::RegisterEngineTypes();  // the rows are copies of the template's widgets
        Engine::Runtime::Reset();
        Engine::InputSystem::Reset();
        StoreCipherSettings::Reset();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        std::filesystem::create_directories(dir / "halvorn_Data");
        // Points the data path into the temporary directory, so that files written under it stay
        // out of any real installation.
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
        uGUI_ControllorSetting::controlSetting = ControlSetting{};
        DragCustom::OnPlayerModifyPos.Clear();

        store = Entity::Create("CommonDataManager")->AddComponent<CommonDataManager>();
        Entity::Create("RuntimeSupport")->AddComponent<StaticResourcesReferences>();
        // One frame lets the new components start up; the shared input map is looked up only after
        // it.
        Frame();
        ASSERT_TRUE(StaticResourcesReferences::Instance);
        control = StaticResourcesReferences::Instance->gameControl;
        ASSERT_TRUE(control);

        screenEntity = Entity::Create("ControlSettings");
        // Adding the component to an active entity could enable the screen before its widgets are
        // assigned. Inactive, it waits for Open.
        screenEntity->SetActive(false);
        screen = screenEntity->AddComponent<uGUI_ControllorSetting>();
        // Without a parent argument the child hangs directly under the screen entity.
        auto child = [&](const char* name, Entity* parent = nullptr) {
            return Entity::Create(name, &(parent ? parent : screenEntity)->transform());
        };
        auto& ui = screen->settingUI;
        ui.NormalCameraSpeed = normal = child("NormalCameraSpeed")->AddComponent<Engine::InputField>();
        ui.FireCrossCameraSpeed = zoom = child("FireCrossCameraSpeed")->AddComponent<Engine::InputField>();
        ui.ControlType = type = child("ControlType")->AddComponent<Engine::Dropdown>();
        // Index 0 is JoyStick and 1 is Key, matching the enum values that the screen casts to and
        // from.
        type->AddOptions({"JoyStick", "Key"});
        ui.Monitor = monitor = child("Monitor")->AddComponent<Engine::Toggle>();
        ui.FlightAssist = assist = child("FlightAssist")->AddComponent<Engine::Toggle>();
        ui.GravityControl = gravity = child("GravityControl")->AddComponent<Engine::Toggle>();
        ui.resetUIBtn = resetUI = child("ResetUI")->AddComponent<Engine::Button>();
        ui.resetBinding = resetBinding = child("ResetBinding")->AddComponent<Engine::Button>();
        list = child("List");
        Entity* tpl = child("KeyTemplate", list);
        // The nesting gives the path "Action/Button" that BuildList looks up in each row, with
        // "Key" below the button for the shown binding.
        Entity* button = child("Button", child("Action", tpl));
        button->AddComponent<Engine::Button>();
        child("Key", button)->AddComponent<Engine::Text>();
        child("Event", tpl)->AddComponent<Engine::Text>();
        ui.KeyTemplate = tpl;
        overlay = child("RebindOverlay");
        overlay->SetActive(false);
        ui.RebindOverlay = overlay;
        ui.RebindText = overlayText = child("Text", overlay)->AddComponent<Engine::Text>();
    }
    void TearDown() override {
        // The fixture's own share of the input map is given up before the runtime is torn down.
        control.reset();
        Engine::Runtime::Reset();
        Engine::InputSystem::Reset();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
        uGUI_ControllorSetting::controlSetting = ControlSetting{};
        // Listeners added by a test may refer to its local variables, so none may remain for the
        // next test.
        DragCustom::OnPlayerModifyPos.Clear();
    }

    static void Frame() { Engine::Runtime::Frame(1.0f / 60.0f); }
    // Waits at most 20 frames for a running save, then runs one more. It doesn't report a save
    // that is still going on, so tests check isSaving where it matters.
    void FinishSaves() {
        for (int i = 0; i < 20 && store->isSaving; ++i) Frame();
        Frame();
    }
    // Press and release each get a frame of their own; fed together, they might not be seen as a
    // press.
    static void Tap(Key k) {
        Engine::Keyboard::current().FeedKeyDown(k);
        Frame();
        Engine::Keyboard::current().FeedKeyUp(k);
        Frame();
    }
    void Open() { screenEntity->SetActive(true); }
    void Close() { screenEntity->SetActive(false); }

    // The row whose "Event" text reads e.g. "Ground-Move".
    Entity* Row(const std::string& title) const {
        for (const auto& r : screen->rows()) {
            Entity* ev = r ? r->Find("Event") : nullptr;
            auto* text = ev ? ev->GetComponent<Engine::Text>() : nullptr;
            if (text && text->text == title) return r.get();
        }
        // Records the failure without stopping the test, and the null return lets the caller
        // notice it.
        ADD_FAILURE() << "no row " << title;
        return nullptr;
    }
    // The shown binding buttons of a row, in binding order.
    static std::vector<Entity*> Buttons(Entity* row) {
        // BuildList leaves the row's own button template hidden beside its copies, so inactive
        // children are skipped to get just the real buttons.
        std::vector<Entity*> out;
        Engine::Transform& action = row->Find("Action")->transform();
        for (int i = 0; i < action.childCount(); ++i)
            if (action.GetChild(i)->entity()->activeSelf()) out.push_back(action.GetChild(i)->entity());
        return out;
    }
    static std::string KeyText(Entity* button) { return button->Find("Key")->GetComponent<Engine::Text>()->text; }
    static void Click(Entity* button) { button->GetComponent<Engine::Button>()->Click(); }
};

}  // namespace

TEST_F(ControlScreenTest, OpeningShowsTheStoredSettingsWithoutSavingThem) {
    ControlSetting stored;
    stored.NormalSensity = 2.5f;
    stored.InZoomSensity = 0.75f;
    stored.ControlType = MobileControllerType::Key;
    stored.Monitor = true;
    stored.FlightAssist = false;
    stored.GravityControl = true;
    store->SetControlSetting(stored);
    // The save made by the test itself must end first; otherwise isSaving after Open would say
    // nothing about the screen.
    FinishSaves();

    Open();
    EXPECT_EQ(uGUI_ControllorSetting::instance, screen);
    EXPECT_FALSE(store->isSaving);  // showing the values started no save
    // 2.5 and 0.75 are exact as floats and print without rounding digits.
    EXPECT_EQ(normal->text(), "2.5");
    EXPECT_EQ(zoom->text(), "0.75");
    // Key is shown as dropdown index 1.
    EXPECT_EQ(type->value(), 1);
    EXPECT_TRUE(monitor->isOn());
    EXPECT_FALSE(assist->isOn());
    EXPECT_TRUE(gravity->isOn());
    EXPECT_FLOAT_EQ(uGUI_ControllorSetting::controlSetting.NormalSensity, 2.5f);
    // One more frame would reveal a save that starts late rather than during the opening.
    Frame();
    EXPECT_FALSE(store->isSaving);
}

TEST_F(ControlScreenTest, EachWidgetSavesItsSettingAndATextThatIsNoNumberChangesNothing) {
    Open();
    // Unlike the silent setters in Read, SetText raises onValueChanged, so it stands for typing by
    // the player.
    normal->SetText("3");
    EXPECT_TRUE(store->isSaving);
    EXPECT_FLOAT_EQ(store->GetControlSetting().NormalSensity, 3.0f);
    // The blanks around the number are trimmed, and the rest reads as 0.25.
    zoom->SetText(" 0.25 ");
    EXPECT_FLOAT_EQ(store->GetControlSetting().InZoomSensity, 0.25f);
    type->SetValue(1);
    EXPECT_EQ(store->GetControlSetting().ControlType, MobileControllerType::Key);
    monitor->SetIsOn(true);
    assist->SetIsOn(false);
    gravity->SetIsOn(true);
    const ControlSetting& s = store->GetControlSetting();
    EXPECT_TRUE(s.Monitor);
    EXPECT_FALSE(s.FlightAssist);
    EXPECT_TRUE(s.GravityControl);
    // Ends the saves caused by the valid changes, so that isSaving at the end can speak for the
    // bad texts alone.
    FinishSaves();

    TestSupport::LogCapture log;
    // The texts cover the separate ways to be refused: nothing left after trimming, no number at
    // all, characters left over, and two values that parse but aren't finite. Five warnings prove
    // that the handler ran for each one, so the unchanged value isn't just a missed event.
    for (const char* bad : {"", "abc", "1.5x", "nan", "inf"}) normal->SetText(bad);
    EXPECT_FLOAT_EQ(uGUI_ControllorSetting::controlSetting.NormalSensity, 3.0f);
    EXPECT_FLOAT_EQ(store->GetControlSetting().NormalSensity, 3.0f);
    EXPECT_EQ(log.Count("is not a number"), 5);
    EXPECT_FALSE(store->isSaving);
}

TEST_F(ControlScreenTest, OpeningAgainMakesNoSecondRowsOrListeners) {
    Open();
    const std::size_t rows = screen->rows().size();
    EXPECT_EQ(rows, 31u);
    const int children = list->transform().childCount();
    // Counts as BuildList does: one button, and so one refresh handler, for each binding that
    // isn't part of a composite.
    std::size_t buttons = 0;
    for (Engine::InputAction* a : *control)
        for (const auto& b : a->bindings()) buttons += b.isPartOfComposite ? 0 : 1;
    EXPECT_EQ(screen->UpdateBindingDisplay.Count(), buttons);
    EXPECT_EQ(monitor->onValueChanged.Count(), 1u);

    Entity* move = Row("Ground-Move");
    ASSERT_TRUE(move);
    ASSERT_EQ(Buttons(move).size(), 2u);
    // A composite's button shows the keys of its parts joined by slashes, in binding order.
    EXPECT_EQ(KeyText(Buttons(move)[0]), "W/S/A/D");
    EXPECT_EQ(KeyText(Buttons(move)[1]), "Left Stick Up/Left Stick Down/Left Stick Left/Left Stick Right");
    EXPECT_TRUE(Row("Aviation-Throttle"));
    EXPECT_FALSE(screen->settingUI.KeyTemplate->activeSelf());

    // The second opening runs OnEnable again with the same input map and intact rows. Equal counts
    // show that neither the list nor the listeners were added twice.
    Close();
    Open();
    Frame();
    EXPECT_EQ(screen->rows().size(), rows);
    // Counts the entities really under the list, template included, which would expose leftover
    // rows that rows() no longer knows.
    EXPECT_EQ(list->transform().childCount(), children);
    EXPECT_EQ(screen->UpdateBindingDisplay.Count(), buttons);
    EXPECT_EQ(monitor->onValueChanged.Count(), 1u);
    EXPECT_EQ(normal->onValueChanged.Count(), 1u);
    EXPECT_EQ(resetBinding->onClick.Count(), 1u);
}

TEST_F(ControlScreenTest, RebindingMoveWalksItsFourKeyboardPartsAndStoresFourOverrides) {
    Open();
    Entity* moveKeys = Buttons(Row("Ground-Move"))[0];
    Click(moveKeys);
    EXPECT_TRUE(overlay->activeSelf());
    // Binding 0 is the composite itself, so the walk begins with its first part, "up", at index 1.
    EXPECT_EQ(overlayText->text, "Binding 'up'. Waiting for Button input...");
    const Key keys[] = {Key::I, Key::J, Key::K, Key::L};
    const char* prompts[] = {"Binding 'down'. Waiting for Button input...", "Binding 'left'. Waiting for Button input...",
                             "Binding 'right'. Waiting for Button input..."};
    // Each tap completes one part, and the prompt then names the next. After the fourth there is
    // no further part, so only the first three taps have a prompt to compare.
    for (int i = 0; i < 4; ++i) {
        Tap(keys[i]);
        if (i < 3) {
            EXPECT_EQ(overlayText->text, prompts[i]);
        }
    }
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(screen->m_RebindOperation);
    EXPECT_EQ(KeyText(moveKeys), "I/J/K/L");
    FinishSaves();

    const auto& stored = store->GetControlSetting().overrideKeyList;
    ASSERT_EQ(stored.size(), 4u);
    const char* paths[] = {"<Keyboard>/i", "<Keyboard>/j", "<Keyboard>/k", "<Keyboard>/l"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stored[i].actionId, "6502ab9c-65df-48a3-8b9b-41243a812ccb");
        // The entries follow the walk: entry 0 holds binding 1 and entry 3 holds binding 4.
        EXPECT_EQ(stored[i].bindId, i + 1);
        EXPECT_EQ(stored[i].overridePath, paths[i]);
    }

    // The same part again keeps one entry with the newer path; Escape gives up the rest of the walk.
    Click(moveKeys);
    // Rebinds only "up". Escape then cancels at "down", so entry 0 changes to M while entry 1
    // keeps J, and the list still has four entries.
    Tap(Key::M);
    EXPECT_EQ(overlayText->text, "Binding 'down'. Waiting for Button input...");
    Tap(Key::Escape);
    EXPECT_FALSE(overlay->activeSelf());
    ASSERT_EQ(uGUI_ControllorSetting::controlSetting.overrideKeyList.size(), 4u);
    EXPECT_EQ(uGUI_ControllorSetting::controlSetting.overrideKeyList[0].overridePath, "<Keyboard>/m");
    EXPECT_EQ(uGUI_ControllorSetting::controlSetting.overrideKeyList[1].overridePath, "<Keyboard>/j");
    EXPECT_EQ(KeyText(moveKeys), "M/J/K/L");

    // A plain binding is rebound alone.
    Entity* fire = Buttons(Row("Ground-MainGunFire"))[0];
    Click(fire);
    // A binding outside a composite has no part name to announce, and this action states no
    // expected control type.
    EXPECT_EQ(overlayText->text, "Waiting for input...");
    Tap(Key::N);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(KeyText(fire), "N");
    // Four entries from Move plus this one make five, with the new one at the end.
    ASSERT_EQ(uGUI_ControllorSetting::controlSetting.overrideKeyList.size(), 5u);
    EXPECT_EQ(uGUI_ControllorSetting::controlSetting.overrideKeyList[4].bindId, 0);
    EXPECT_EQ(control->Ground().MainGunFire()->bindings()[0].effectivePath(), "<Keyboard>/n");

    // Roll expects buttons: the prompt says so.
    Click(Buttons(Row("Aviation-Roll"))[0]);
    EXPECT_EQ(overlayText->text, "Binding 'negative'. Waiting for Button input...");
    // Starting another rebinding cancels the running one.
    Click(fire);
    // Cancelling Roll hides the overlay, and starting the new rebinding shows it again with its
    // own prompt.
    EXPECT_EQ(overlayText->text, "Waiting for input...");
    // The key must go to the fire action alone; Roll's part at index 1 keeps its earlier path.
    Tap(Key::B);
    EXPECT_EQ(control->Aviation().Roll()->bindings()[1].effectivePath(), "<Keyboard>/a");
    EXPECT_EQ(control->Ground().MainGunFire()->bindings()[0].effectivePath(), "<Keyboard>/b");
}

TEST_F(ControlScreenTest, ClosingTheScreenGivesUpAWaitingRebinding) {
    Open();
    Click(Buttons(Row("Ground-MachineGun"))[0]);
    ASSERT_TRUE(screen->m_RebindOperation);
    Close();
    EXPECT_FALSE(screen->m_RebindOperation);
    EXPECT_FALSE(overlay->activeSelf());
    // Pressed after closing, this key would be taken as the new binding if the operation were
    // still waiting.
    Tap(Key::K);
    EXPECT_EQ(control->Ground().MachineGun()->bindings()[0].effectivePath(), "<Keyboard>/q");
    EXPECT_TRUE(uGUI_ControllorSetting::controlSetting.overrideKeyList.empty());
}

TEST_F(ControlScreenTest, ResettingTheBindingsRemovesEveryOverrideAndEmptiesTheStoredList) {
    ControlSetting stored;
    // Each entry is an action id, a binding index and a path. The first changes just one part of
    // Move, so its button reads I/S/A/D after opening.
    stored.overrideKeyList = {{"6502ab9c-65df-48a3-8b9b-41243a812ccb", 1, "<Keyboard>/i"},
                              {"fc6dcae8-4875-4a14-80e9-4dfcba8c25f5", 0, "<Keyboard>/k"},
                              {"2b919cdf-d0a6-49a0-aeea-a15d83e59457", 2, "<Keyboard>/pageDown"}};
    store->SetControlSetting(stored);
    FinishSaves();
    Open();
    EXPECT_EQ(KeyText(Buttons(Row("Ground-Move"))[0]), "I/S/A/D");
    EXPECT_EQ(control->Aviation().Throttle()->bindings()[2].effectivePath(), "<Keyboard>/pageDown");

    resetBinding->Click();
    EXPECT_EQ(KeyText(Buttons(Row("Ground-Move"))[0]), "W/S/A/D");
    EXPECT_EQ(KeyText(Buttons(Row("Ground-MainGunFire"))[0]), "Left Button");
    // Goes through the whole input map instead of the three stored entries, so an override left on
    // any action would be found.
    for (Engine::InputAction* a : *control)
        for (const auto& b : a->bindings()) EXPECT_TRUE(b.overridePath.empty()) << a->fullName();
    EXPECT_TRUE(uGUI_ControllorSetting::controlSetting.overrideKeyList.empty());
    // The live list is empty at once; the store is checked after its save has run to the end.
    FinishSaves();
    EXPECT_TRUE(store->GetControlSetting().overrideKeyList.empty());
}

TEST_F(ControlScreenTest, ResettingTheLayoutClearsItAndTellsTheControls) {
    UICustom entry;
    entry.buttonName = "Fire01";
    entry.pos = {10, 20};
    store->SetUICustom(entry);
    int told = 0;
    // Counts the event, so the test catches both a missing notice and a repeated one.
    DragCustom::OnPlayerModifyPos.Add([&] { ++told; });
    Open();
    resetUI->Click();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(store->commonData.uiCustomList.empty());
}
