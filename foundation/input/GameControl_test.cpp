// The game's input map: every action's ids and bindings as the settings file knows them, the value each scheme's
// default binding gives, the scheme-less lock key, nothing before the map is enabled, and the stored overrides
// put in force at start-up by action id and binding index.
#include "foundation/input/GameControl.h"

#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/stores/CommonDataManager.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace Halvorn::Core;
using Engine::Key;
using Engine::Vector2;

namespace {

using Feed = std::function<void()>;
// Each helper here returns a closure and feeds nothing itself, so a table row can hold an input
// and replay it once per scheme. All of them press or move and none of them releases; whoever runs
// a feed must clear the devices afterwards.
Feed K(Key k) {
    return [k] { Engine::Keyboard::current().FeedKeyDown(k); };
}
Feed MouseButton(Engine::MouseButton b) {
    return [b] { Engine::Mouse::current().FeedButton(b, true); };
}
Feed Delta(Vector2 d) {
    return [d] { Engine::Mouse::current().FeedMotion(d); };
}
// The argument counts notches and goes into the vertical scroll component. Expected values
// multiply by Mouse::kScrollUnitsPerNotch, because an action reads scroll units rather than
// notches.
Feed Wheel(float notches) {
    return [notches] { Engine::Mouse::current().FeedScroll({0, notches}); };
}
Feed Pad(Engine::GamepadButton b) {
    return [b] { Engine::Gamepad::current().FeedButton(b, true); };
}
// This overload sets an analog axis to a given deflection, while the one-argument overload presses
// a button fully. Trigger rows use it to feed half-way values such as 0.5.
Feed Pad(Engine::GamepadAxis a, float v) {
    return [a, v] { Engine::Gamepad::current().FeedAxis(a, v); };
}
Feed Stick(Engine::JoystickAxis a, float v) {
    return [a, v] { Engine::Joystick::current().FeedAxis(a, v); };
}
Feed Trigger() {
    return [] { Engine::Joystick::current().FeedButton(0, true); };
}

// The runtime, the input devices and the control setting are process-wide, so they are put back on
// both sides of a test. A key left down or a stored setting would otherwise leak into the next
// one.
struct GameControlTest : ::testing::Test {
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::InputSystem::Reset();
        uGUI_ControllorSetting::controlSetting = ControlSetting{};
    }
    void TearDown() override {
        Engine::InputSystem::Reset();
        Engine::Runtime::Reset();
        uGUI_ControllorSetting::controlSetting = ControlSetting{};
    }
    // One step of a sixtieth of a second. The tests run at least one between feeding an input and
    // reading an action.
    static void Frame() { Engine::Runtime::Frame(1.0f / 60.0f); }
};

}  // namespace

TEST_F(GameControlTest, ActionIdsAndBindingOrdersAreThoseTheSettingsFileRefersTo) {
    GameControl gc;
    EXPECT_EQ(gc.asset->name(), "GameControl");
    // Rows are matched by position with the order in which iterating a GameControl yields its
    // actions: the 17 of Aviation, then the 14 of Ground. The binding count includes composite
    // heads as well as their parts, so Ground/Move has 10: two composites with four directions
    // each.
    const struct {
        const char* action;
        const char* id;
        std::size_t bindings;
    } table[] = {
        {"Aviation/Throttle", "2b919cdf-d0a6-49a0-aeea-a15d83e59457", 10},
        {"Aviation/CameraMove", "a756392c-659a-4e2c-a70b-72974dcb03c7", 6},
        {"Aviation/Roll", "c1b6b52b-264a-4824-a5b0-0022ba19e360", 9},
        {"Aviation/Pitch", "69d60739-6153-4b5b-88e1-134f2085efbb", 9},
        {"Aviation/Yaw", "e83500ae-91f1-4737-a24e-c4f42c078509", 6},
        {"Aviation/Gear", "6e222a61-beb5-418e-853e-c93ec4c84b3d", 2},
        {"Aviation/GearBrake", "2aa511cc-4152-4a7f-ac76-23b08fdfe253", 2},
        {"Aviation/MainFire", "00fbc389-650c-4d35-bfcd-3b9cecd56b80", 3},
        {"Aviation/BombFire", "afa370dc-a584-4130-a1fd-ba2cd5416061", 2},
        {"Aviation/RocketFire", "0565561f-88d0-45c6-9cc5-8b3f14555601", 2},
        {"Aviation/CameraRestore", "cae99e8b-bf3d-45ef-839c-4f0eebf4e245", 1},
        {"Aviation/Ignition", "f317b4ea-bc67-45cf-8216-b3a837bde11a", 2},
        {"Aviation/Flap", "b3817b3f-ce31-4ad3-88e3-a5b56a15f258", 2},
        {"Aviation/LockDirection", "da8ef090-8dbb-40dd-b785-1632615774e7", 1},
        {"Aviation/Zoom", "005d44fc-0dfe-46d8-bbae-69c498f7237b", 1},
        {"Aviation/Hover", "60213e13-603c-4676-8455-dd2ad6a47b6e", 1},
        {"Aviation/FreeOrbit", "ace2c80b-236e-45f2-a17c-2b9ac7394731", 1},
        {"Ground/Move", "6502ab9c-65df-48a3-8b9b-41243a812ccb", 10},
        {"Ground/MainGunFire", "fc6dcae8-4875-4a14-80e9-4dfcba8c25f5", 2},
        {"Ground/MachineGun", "099c2654-70d1-4baf-be3f-876aa9975d38", 2},
        {"Ground/Gear", "89d31da5-04e4-4e85-9167-74b481f62212", 3},
        {"Ground/ToggleFireCross", "cdc25de9-d75d-4b64-a285-89a42e98a6be", 3},
        {"Ground/CameraMove", "9fec71bc-1d27-4c8b-bff1-24369f321ff9", 6},
        {"Ground/GunElevation", "4f67ff52-c3a7-4e1f-8ef2-df85a385ae8d", 6},
        {"Ground/GunElevationReset", "5730f30a-b554-4ffb-abc1-100b99fbbe92", 2},
        {"Ground/SelectFirstAmmo", "f9d589bf-7ea3-4bb2-ae27-0232d3613ee0", 1},
        {"Ground/SelectSecondAmmo", "e25254a9-78a7-4257-b75b-00b023edda73", 1},
        {"Ground/SelectThirdAmmo", "fbbac67b-abec-4c1d-a82b-af2e81ecff82", 1},
        {"Ground/ReloadMaga", "920a6684-2514-4bb1-8381-2d70436c149a", 2},
        {"Ground/Zoom", "ebad05ef-ecdf-46fd-8d43-414bc72c6232", 4},
        {"Ground/LockTarget", "b3e84bb7-0ec7-404c-b899-07bbe21d99af", 1},
    };
    std::size_t count = 0;
    for (Engine::InputAction* a : gc) {
        // Stops the test before the table is indexed past its end, should the map yield more
        // actions than there are rows. The count check after the loop catches the opposite case, a
        // map that yields fewer.
        ASSERT_LT(count, std::size(table));
        EXPECT_EQ(a->fullName(), table[count].action);
        // Saved overrides name an action by this id, so a changed id would leave a player's stored
        // rebinding without an action to apply to.
        EXPECT_EQ(a->id(), table[count].id) << table[count].action;
        // Overrides also hold a binding index, so adding or removing a binding in the middle would
        // move a saved key to another control. The count catches that only when the total changes.
        EXPECT_EQ(a->bindings().size(), table[count].bindings) << table[count].action;
        ++count;
    }
    EXPECT_EQ(count, 31u);

    EXPECT_EQ(gc.m_Aviation->id(), "fa81975e-17b4-4c99-ab0a-3ad939f69ade");
    EXPECT_EQ(gc.m_Ground->id(), "df93e0df-73bb-4577-bc76-85b05338f322");
    EXPECT_EQ(gc.m_Fleet->id(), "266e83e6-f7f7-4bb3-ba0f-fffbf2970419");
    // Fleet exists with its own id but holds no actions, which is why the 31 above come from the
    // other two maps alone.
    EXPECT_TRUE(gc.m_Fleet->actions().empty());
    // The accessor and the stored member must be the same action object, not two look-ups that
    // happen to be equal in content.
    EXPECT_EQ(gc.Ground().Move(), gc.m_Ground_Move);
    EXPECT_EQ(gc.Aviation().FreeOrbit(), gc.m_Aviation_FreeOrbit);
    EXPECT_EQ(gc.Aviation().Roll()->expectedControlType(), "Button");

    // The composite takes index 0; its parts follow, rebinding starts at 1.
    const auto& move = gc.Ground().Move()->bindings();
    EXPECT_TRUE(move[0].isComposite);
    EXPECT_EQ(move[1].name, "up");
    EXPECT_EQ(move[1].path, "<Keyboard>/w");
    EXPECT_EQ(move[9].path, "<Gamepad>/leftStick/right");
    // Pitch has 9 bindings, so indices 7 and 8 are its last two. Part names are case-sensitive
    // here: this composite uses "Negative" and "Positive", while the Move composite uses
    // lower-case "up".
    const auto& pitch = gc.Aviation().Pitch()->bindings();
    EXPECT_EQ(pitch[7].name, "Negative");
    EXPECT_EQ(pitch[8].name, "Positive");
    EXPECT_EQ(gc.Aviation().MainFire()->GetBindingDisplayString(0), "Left Button");
    EXPECT_EQ(gc.Aviation().BombFire()->GetBindingDisplayString(0), "Space");
    // Index 0 is the composite head, whose display string joins its parts with slashes in binding
    // order: up, down, left, right. For a plain binding, as in the two lines above, index 0 gives
    // the name of the single control.
    EXPECT_EQ(gc.Ground().Move()->GetBindingDisplayString(0), "W/S/A/D");

    // Read before KeyboardScheme() is called in this test, when the index is still -1. The GamePad
    // index is read after GamePadScheme() and is 1 by then, so the order of these lines matters.
    EXPECT_EQ(gc.m_KeyboardSchemeIndex, -1);
    EXPECT_EQ(gc.GamePadScheme().name, "GamePad");
    EXPECT_EQ(gc.m_GamePadSchemeIndex, 1);
    EXPECT_EQ(gc.KeyboardScheme().devices.size(), 2u);
    EXPECT_TRUE(gc.JoystickScheme().devices[0].optional);
}

TEST_F(GameControlTest, EachSchemesDefaultBindingDrivesItsAction) {
    GameControl gc;
    // Without this the map reports nothing, and every row that expects a value other than zero
    // would fail.
    gc.Enable();
    using GB = Engine::GamepadButton;
    using GA = Engine::GamepadAxis;
    using JA = Engine::JoystickAxis;
    const float wheel = Engine::Mouse::kScrollUnitsPerNotch;
    // Every value is read as a Vector2, with one-dimensional and button actions in x and y left at
    // zero. Several rows show a binding's scaling: Aviation/CameraMove turns a motion of (2, 3)
    // into (10, -15), five times with y inverted, and Ground/Zoom doubles the triggers, so 0.5
    // gives 1. For Ground/CameraMove a deflection of 0.525 becomes (0.525 - 0.125) / (0.925 -
    // 0.125) = 0.5 and then 5, while 0.1 lies below the dead zone and gives 0.
    const struct {
        const char* action;
        const char* scheme;  // "" for the scheme-less binding
        Feed feed;
        Vector2 value;
    } rows[] = {
        {"Aviation/Throttle", "Keyboard", K(Key::LeftCtrl), {-1, 0}},
        {"Aviation/Throttle", "Keyboard", K(Key::RightShift), {1, 0}},
        {"Aviation/Throttle", "Keyboard", K(Key::Equals), {-1, 0}},
        {"Aviation/Throttle", "Keyboard", K(Key::Minus), {1, 0}},
        {"Aviation/Throttle", "GamePad", Pad(GA::LeftTrigger, 1.0f), {-1, 0}},
        {"Aviation/Throttle", "GamePad", Pad(GA::RightTrigger, 0.5f), {0.5f, 0}},
        {"Aviation/Throttle", "Keyboard", Wheel(1), {wheel * 0.05f, 0}},
        {"Aviation/CameraMove", "Keyboard", Delta({2, 3}), {10, -15}},
        {"Aviation/CameraMove", "GamePad", Pad(GA::RightStickX, 0.5f), {2.5f, 0}},
        {"Aviation/CameraMove", "GamePad", Pad(GA::RightStickY, 0.6f), {0, -3}},
        {"Aviation/Roll", "Keyboard", K(Key::A), {-1, 0}},
        {"Aviation/Roll", "Keyboard", K(Key::D), {1, 0}},
        {"Aviation/Roll", "GamePad", Pad(GA::LeftStickX, -0.8f), {-0.8f, 0}},
        {"Aviation/Roll", "Joystick", Stick(JA::StickX, 0.6f), {0.6f, 0}},
        {"Aviation/Pitch", "Keyboard", K(Key::S), {-1, 0}},
        {"Aviation/Pitch", "Keyboard", K(Key::W), {1, 0}},
        {"Aviation/Pitch", "GamePad", Pad(GA::LeftStickY, 0.7f), {0.7f, 0}},
        {"Aviation/Pitch", "Joystick", Stick(JA::StickY, -0.5f), {-0.5f, 0}},
        {"Aviation/Yaw", "Keyboard", K(Key::Q), {-1, 0}},
        {"Aviation/Yaw", "Keyboard", K(Key::E), {1, 0}},
        {"Aviation/Yaw", "GamePad", Pad(GB::LeftShoulder), {-1, 0}},
        {"Aviation/Yaw", "GamePad", Pad(GB::RightShoulder), {1, 0}},
        {"Aviation/Gear", "Keyboard", K(Key::G), {1, 0}},
        {"Aviation/Gear", "GamePad", Pad(GB::LeftStickPress), {1, 0}},
        {"Aviation/GearBrake", "Keyboard", K(Key::B), {1, 0}},
        {"Aviation/GearBrake", "GamePad", Pad(GB::DpadDown), {1, 0}},
        {"Aviation/MainFire", "Keyboard", MouseButton(Engine::MouseButton::Left), {1, 0}},
        {"Aviation/MainFire", "GamePad", Pad(GB::South), {1, 0}},
        {"Aviation/MainFire", "Joystick", Trigger(), {1, 0}},
        {"Aviation/BombFire", "Keyboard", K(Key::Space), {1, 0}},
        {"Aviation/BombFire", "GamePad", Pad(GB::East), {1, 0}},
        {"Aviation/RocketFire", "Keyboard", K(Key::R), {1, 0}},
        {"Aviation/RocketFire", "GamePad", Pad(GB::West), {1, 0}},
        {"Aviation/CameraRestore", "Keyboard", MouseButton(Engine::MouseButton::Middle), {1, 0}},
        {"Aviation/Ignition", "GamePad", Pad(GB::RightStickPress), {1, 0}},
        {"Aviation/Ignition", "Keyboard", K(Key::I), {1, 0}},
        {"Aviation/Flap", "Keyboard", K(Key::F), {1, 0}},
        {"Aviation/Flap", "GamePad", Pad(GB::DpadLeft), {1, 0}},
        {"Aviation/LockDirection", "Keyboard", K(Key::C), {1, 0}},
        {"Aviation/Zoom", "Keyboard", K(Key::Z), {1, 0}},
        {"Aviation/Hover", "Keyboard", K(Key::H), {1, 0}},
        {"Aviation/FreeOrbit", "Keyboard", K(Key::P), {1, 0}},
        {"Ground/Move", "Keyboard", K(Key::W), {0, 1}},
        {"Ground/Move", "Keyboard", K(Key::S), {0, -1}},
        {"Ground/Move", "Keyboard", K(Key::A), {-1, 0}},
        {"Ground/Move", "Keyboard", K(Key::D), {1, 0}},
        {"Ground/Move", "GamePad", Pad(GA::LeftStickY, -0.6f), {0, -0.6f}},
        {"Ground/Move", "GamePad", Pad(GA::LeftStickX, 0.3f), {0.3f, 0}},
        {"Ground/MainGunFire", "Keyboard", MouseButton(Engine::MouseButton::Left), {1, 0}},
        {"Ground/MainGunFire", "GamePad", Pad(GB::RightShoulder), {1, 0}},
        {"Ground/MachineGun", "Keyboard", K(Key::Q), {1, 0}},
        {"Ground/MachineGun", "GamePad", Pad(GB::South), {1, 0}},
        {"Ground/Gear", "Keyboard", K(Key::F), {-1, 0}},
        {"Ground/Gear", "Keyboard", K(Key::R), {1, 0}},
        {"Ground/ToggleFireCross", "Keyboard", K(Key::E), {1, 0}},
        {"Ground/ToggleFireCross", "Keyboard", K(Key::LeftShift), {1, 0}},
        {"Ground/ToggleFireCross", "GamePad", Pad(GB::LeftShoulder), {1, 0}},
        {"Ground/CameraMove", "Keyboard", Delta({4, -2}), {4, -2}},
        // Dead zone (0.125 .. 0.925) and then times 10.
        {"Ground/CameraMove", "GamePad", Pad(GA::RightStickX, 0.525f), {5, 0}},
        {"Ground/CameraMove", "GamePad", Pad(GA::RightStickY, 0.1f), {0, 0}},
        {"Ground/GunElevation", "Keyboard", K(Key::U), {-1, 0}},
        {"Ground/GunElevation", "Keyboard", K(Key::Y), {1, 0}},
        {"Ground/GunElevation", "GamePad", Pad(GB::DpadDown), {-1, 0}},
        {"Ground/GunElevation", "GamePad", Pad(GB::DpadUp), {1, 0}},
        {"Ground/GunElevationReset", "Keyboard", K(Key::I), {1, 0}},
        {"Ground/GunElevationReset", "GamePad", Pad(GB::DpadLeft), {1, 0}},
        {"Ground/SelectFirstAmmo", "Keyboard", K(Key::Digit1), {1, 0}},
        {"Ground/SelectSecondAmmo", "Keyboard", K(Key::Digit2), {1, 0}},
        {"Ground/SelectThirdAmmo", "Keyboard", K(Key::Digit3), {1, 0}},
        {"Ground/ReloadMaga", "Keyboard", K(Key::C), {1, 0}},
        {"Ground/ReloadMaga", "GamePad", Pad(GB::West), {1, 0}},
        {"Ground/Zoom", "Keyboard", Wheel(-1), {-wheel, 0}},
        {"Ground/Zoom", "GamePad", Pad(GA::RightTrigger, 0.5f), {1, 0}},
        {"Ground/Zoom", "GamePad", Pad(GA::LeftTrigger, 1.0f), {-2, 0}},
        {"Ground/LockTarget", "", K(Key::X), {1, 0}},
    };
    // Collects action names, so several rows for one action count once. The size check at the end
    // then shows that no action of the map was left without a row.
    std::set<std::string> covered;
    for (const auto& r : rows) {
        Engine::InputAction* a = gc.asset->FindAction(r.action);
        // The action is dereferenced below, so a misspelt name has to end the test here.
        ASSERT_TRUE(a) << r.action;
        covered.insert(r.action);
        // Under its own scheme (or none) the binding gives the value; under another scheme it gives nothing,
        // unless it belongs to no scheme.
        const std::string other = std::string(r.scheme) == "GamePad" ? "Keyboard" : "GamePad";
        // No mask lets all bindings act, the second entry is the row's own scheme, and the third
        // is a scheme the row must not react to. Keyboard and Joystick rows are tried against
        // GamePad, and GamePad rows against Keyboard.
        const std::optional<std::string> masks[] = {std::nullopt, std::optional<std::string>(r.scheme), other};
        for (const auto& mask : masks) {
            // For the scheme-less row the second entry is an empty string, which names no scheme,
            // so that pass is skipped. The row still runs with no mask and under GamePad.
            if (mask && mask->empty()) continue;
            gc.asset->SetBindingMask(mask);
            r.feed();
            Frame();
            // Aviation/Gear on the G key, for example, acts with no mask and under Keyboard but
            // must read zero under GamePad. Ground/LockTarget has an empty scheme and so is
            // expected to act in each pass that runs.
            const bool acts = !mask || *mask == r.scheme || std::string(r.scheme).empty();
            const Vector2 v = a->ReadValue<Vector2>();
            const Vector2 want = acts ? r.value : Vector2(0, 0);
            EXPECT_NEAR(v.x, want.x, 1e-5f) << r.action << " under " << mask.value_or("no mask");
            EXPECT_NEAR(v.y, want.y, 1e-5f) << r.action << " under " << mask.value_or("no mask");
            // Weak inputs are checked by value only. Ground/Move at 0.3 and the stick inside its
            // dead zone stay below 0.5 and are not required to trigger.
            if (acts && glm::length(r.value) >= 0.5f) {
                EXPECT_TRUE(a->triggered()) << r.action;
            }
            // The feeds never release anything, so the devices are cleared here, and the extra
            // frame lets the actions fall back to rest. Without both steps a held key would carry
            // over into the next mask or row.
            Engine::InputSystem::Reset();
            Frame();
        }
    }
    EXPECT_EQ(covered.size(), 31u);
}

TEST_F(GameControlTest, NothingReportsUntilTheMapIsEnabledAndTheLockKeyActsUnderAnyScheme) {
    GameControl gc;
    int fired = 0;
    // Subscribed while the map is still disabled; the subscription has to survive Enable, since
    // the count is expected to rise later.
    gc.Ground().MainGunFire()->started.Add([&](const Engine::InputActionContext&) { ++fired; });
    Engine::Mouse::current().FeedButton(Engine::MouseButton::Left, true);
    // W is never released in this test. The later checks on Move rely on it still being down.
    Engine::Keyboard::current().FeedKeyDown(Key::W);
    Frame();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(gc.Ground().Move()->ReadValue<Vector2>(), Vector2(0, 0));
    for (Engine::InputAction* a : gc) EXPECT_FALSE(a->enabled()) << a->fullName();

    gc.Enable();
    // The button is let go before the first frame after Enable, so the press made while disabled
    // is not counted. The press that follows is the only one, which is why exactly 1 is expected.
    Engine::Mouse::current().FeedButton(Engine::MouseButton::Left, false);
    Frame();
    Engine::Mouse::current().FeedButton(Engine::MouseButton::Left, true);
    Frame();
    EXPECT_EQ(fired, 1);
    // The key went down before Enable, yet the held key is read once the map is on.
    EXPECT_EQ(gc.Ground().Move()->ReadValue<Vector2>(), Vector2(0, 1));

    // X belongs to no scheme and still acts under the GamePad mask. W is still down, but its
    // binding belongs to the Keyboard scheme, so Move drops back to zero.
    gc.asset->SetBindingMask(std::string("GamePad"));
    Engine::Keyboard::current().FeedKeyDown(Key::X);
    Frame();
    EXPECT_TRUE(gc.Ground().LockTarget()->triggered());
    EXPECT_EQ(gc.Ground().Move()->ReadValue<Vector2>(), Vector2(0, 0));

    gc.Disable();
    EXPECT_FALSE(gc.asset->enabled());
    // After Dispose the asset is gone, accessors return null and iteration is empty, so a caller
    // that keeps the GameControl must check an action before using it.
    gc.Dispose();
    EXPECT_FALSE(gc.asset);
    EXPECT_EQ(gc.Ground().Move(), nullptr);
    EXPECT_EQ(gc.begin(), gc.end());
    gc.Enable();  // harmless after Dispose
    Frame();
}

namespace {

// Adds a data folder in a temporary directory that lives as long as the test object. Files written
// there outlast a Runtime::Reset, which is how one test can play two program runs.
struct GameControlStartUpTest : GameControlTest {
    TestSupport::TempDir dir;
    void SetUp() override {
        GameControlTest::SetUp();
        StoreCipherSettings::Reset();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        // The folder is made before the data path points at it.
        std::filesystem::create_directories(dir / "halvorn_Data");
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
    }
    void TearDown() override {
        // The base class goes first, so the scene is taken down while the test's paths and
        // platform are still in force. The temporary directory itself goes last, with the fixture
        // object.
        GameControlTest::TearDown();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }
    // The entity belongs to the runtime, so the returned pointer is good only until the next
    // Runtime::Reset.
    static CommonDataManager* StartStore() {
        auto* store = Engine::Entity::Create("CommonDataManager")->AddComponent<CommonDataManager>();
        Frame();
        return store;
    }
    static void FinishSaves(CommonDataManager* store) {
        // The wait is bounded at 20 frames, so a save that never ends makes the later checks fail
        // instead of hanging the test. One more frame runs after the flag has dropped.
        for (int i = 0; i < 20 && store->isSaving; ++i) Frame();
        Frame();
    }
};

}  // namespace

TEST_F(GameControlStartUpTest, StoredOverridesReachTheSameBindingsAfterARestartWithoutOpeningTheControlScreen) {
    {
        CommonDataManager* store = StartStore();
        ControlSetting setting;
        setting.NormalSensity = 2.5f;
        setting.Monitor = true;
        // Three usable entries are mixed with three bad ones, so a bad entry must not stop those
        // after it. Index 12 is out of range because Ground/Move has bindings 0 to 9. The last id
        // is written in upper case and must still find Aviation/Throttle.
        setting.overrideKeyList = {
            {"6502ab9c-65df-48a3-8b9b-41243a812ccb", 3, "<Keyboard>/j"},         // Ground/Move left
            {"00000000-0000-0000-0000-000000000000", 0, "<Keyboard>/k"},         // no such action
            {"fc6dcae8-4875-4a14-80e9-4dfcba8c25f5", 0, "<Keyboard>/k"},         // Ground/MainGunFire
            {"6502ab9c-65df-48a3-8b9b-41243a812ccb", 12, "<Keyboard>/l"},        // no such binding
            {"2b919cdf-d0a6-49a0-aeea-a15d83e59457", 4, "<Keyboard>/nonsense"},  // no such control
            {"2B919CDF-D0A6-49A0-AEEA-A15D83E59457", 5, "<Keyboard>/pageUp"},    // Aviation/Throttle positive
        };
        store->SetControlSetting(setting);
        FinishSaves(store);
    }
    // A new run: the input map is made before the settings store has read its file.
    Engine::Runtime::Reset();
    // This static is not part of the scene, so it is cleared by hand. Otherwise the sensitivity of
    // 2.5 checked below could be left over from the first run instead of coming from the file.
    uGUI_ControllorSetting::controlSetting = ControlSetting{};
    // Capturing starts after the first run, so the counts below cover the second run only.
    TestSupport::LogCapture log;
    GameControl gc;
    Frame();
    // No store exists yet in this run, so the binding still has its default key.
    EXPECT_EQ(gc.Ground().Move()->bindings()[3].effectivePath(), "<Keyboard>/a");
    StartStore();
    Frame();
    EXPECT_EQ(gc.Ground().Move()->bindings()[3].effectivePath(), "<Keyboard>/j");
    EXPECT_EQ(gc.Ground().MainGunFire()->bindings()[0].effectivePath(), "<Keyboard>/k");
    EXPECT_EQ(gc.Aviation().Throttle()->bindings()[5].effectivePath(), "<Keyboard>/pageUp");
    // The entry for binding 4 names a control that does not exist, so the default path stays in
    // force.
    EXPECT_EQ(gc.Aviation().Throttle()->bindings()[4].effectivePath(), "<Keyboard>/equals");
    // One message for each override applied: Move left, MainGunFire and Throttle positive. Each of
    // the three rejected entries is reported with its own text instead.
    EXPECT_EQ(log.Count("Override Binding "), 3);
    EXPECT_EQ(log.Count("names no input action"), 1);
    EXPECT_EQ(log.Count("no binding 12"), 1);
    EXPECT_EQ(log.Count("\"<Keyboard>/nonsense\""), 1);
    EXPECT_FLOAT_EQ(uGUI_ControllorSetting::controlSetting.NormalSensity, 2.5f);
    EXPECT_TRUE(uGUI_ControllorSetting::controlSetting.Monitor);

    // Once only: later frames change nothing, and the rebound keys drive the actions.
    Frame();
    EXPECT_EQ(log.Count("Override Binding "), 3);
    gc.Enable();
    // J now stands in for A as the left part of Move, so it gives -1 in x. The overrides were
    // applied while the map was disabled and hold after Enable.
    Engine::Keyboard::current().FeedKeyDown(Key::J);
    Frame();
    EXPECT_EQ(gc.Ground().Move()->ReadValue<Vector2>(), Vector2(-1, 0));
}
