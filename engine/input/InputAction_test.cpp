// Actions driven by fed devices: the phases of a press, composite and processed values, the scheme mask, enabling
// and disabling, handlers that tear things down, and binding overrides with their display strings.
#include "engine/input/InputAction.h"

#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

const char* const kAsset = R"json({
"name": "Test",
"controlSchemes": [{"name": "Keyboard", "devices": [{"device": "Keyboard"}, {"device": "Mouse"}]},
                   {"name": "GamePad", "devices": [{"device": "Gamepad"}]}],
"maps": [{"name": "M", "id": "0a0a0a0a-0000-0000-0000-000000000000", "actions": [
  {"name": "Fire", "id": "11111111-1111-1111-1111-111111111111", "bindings": [
    {"path": "<Keyboard>/space", "groups": "Keyboard"},
    {"path": "<Gamepad>/buttonSouth", "groups": "GamePad"},
    {"path": "<Keyboard>/x"}]},
  {"name": "Move", "id": "22222222-2222-2222-2222-222222222222", "bindings": [
    {"composite": "2DVector", "name": "WASD", "groups": "Keyboard", "parts": [
      {"part": "up", "path": "<Keyboard>/w"}, {"part": "down", "path": "<Keyboard>/s"},
      {"part": "left", "path": "<Keyboard>/a"}, {"part": "right", "path": "<Keyboard>/d"}]},
    {"composite": "2DVector", "name": "Stick", "groups": "GamePad", "parts": [
      {"part": "up", "path": "<Gamepad>/leftStick/up"}, {"part": "down", "path": "<Gamepad>/leftStick/down"},
      {"part": "left", "path": "<Gamepad>/leftStick/left"}, {"part": "right", "path": "<Gamepad>/leftStick/right"}]}]},
  {"name": "Turn", "id": "33333333-3333-3333-3333-333333333333", "bindings": [
    {"composite": "1DAxis", "name": "QE", "groups": "Keyboard", "parts": [
      {"part": "Negative", "path": "<Keyboard>/q"}, {"part": "Positive", "path": "<Keyboard>/e"}]}]},
  {"name": "Look", "id": "44444444-4444-4444-4444-444444444444",
   "processors": "InvertVector2(invertX=false),ScaleVector2(x=5,y=5)", "bindings": [{"path": "<Mouse>/delta"}]},
  {"name": "Throttle", "id": "55555555-5555-5555-5555-555555555555", "bindings": [
    {"path": "<Gamepad>/rightTrigger"},
    {"path": "<Mouse>/scroll/y", "processors": "Scale(factor=0.05)"}]}
]}]})json";

struct InputActionTest : ::testing::Test {
    std::unique_ptr<InputActionAsset> asset;
    Keyboard& kb = Keyboard::current();
    Gamepad& pad = Gamepad::current();
    Mouse& mouse = Mouse::current();

    void SetUp() override {
        Runtime::Reset();
        InputSystem::Reset();
        std::string error;
        asset = InputActionAsset::FromJson(kAsset, error);
        ASSERT_TRUE(asset) << error;
    }
    void TearDown() override {
        asset.reset();
        InputSystem::Reset();
    }
    InputAction* A(const char* name) const { return asset->FindAction(name); }
    static void Frame() { Runtime::Frame(1.0f / 60.0f); }

    // Records the events of an action as "started", "performed", "canceled".
    void Record(InputAction* a) {
        auto log = std::make_shared<std::vector<std::string>>();
        logs_.push_back(log);
        a->started.Add([log](const InputActionContext&) { log->push_back("started"); });
        a->performed.Add([log](const InputActionContext&) { log->push_back("performed"); });
        a->canceled.Add([log](const InputActionContext&) { log->push_back("canceled"); });
    }
    const std::vector<std::string>& Events(std::size_t i = 0) const { return *logs_[i]; }

private:
    std::vector<std::shared_ptr<std::vector<std::string>>> logs_;
};

}  // namespace

TEST_F(InputActionTest, AKeyPressStartsAndPerformsInOneFrameAndItsReleaseCancels) {
    InputAction* fire = A("Fire");
    Record(fire);
    asset->Enable();
    EXPECT_EQ(fire->phase(), InputActionPhase::Waiting);

    kb.FeedKeyDown(Key::Space);
    Frame();
    EXPECT_EQ(Events(), (std::vector<std::string>{"started", "performed"}));
    EXPECT_TRUE(fire->triggered());
    EXPECT_EQ(fire->phase(), InputActionPhase::Performed);
    EXPECT_FLOAT_EQ(fire->ReadValue<float>(), 1.0f);
    ASSERT_TRUE(fire->activeControl());
    EXPECT_EQ(fire->activeControl()->path, "<Keyboard>/space");

    Frame();  // still held: nothing new, and no longer "triggered this frame"
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_FALSE(fire->triggered());

    kb.FeedKeyUp(Key::Space);
    Frame();
    EXPECT_EQ(Events(), (std::vector<std::string>{"started", "performed", "canceled"}));
    EXPECT_EQ(fire->phase(), InputActionPhase::Waiting);
    EXPECT_FLOAT_EQ(fire->ReadValue<float>(), 0.0f);

    // A tap between two frames still fires, then cancels in the frame after.
    kb.FeedKeyDown(Key::Space);
    kb.FeedKeyUp(Key::Space);
    Frame();
    EXPECT_TRUE(fire->triggered());
    Frame();
    EXPECT_EQ(Events().back(), "canceled");
}

TEST_F(InputActionTest, AnAnalogControlStartsOffRestAndIsPerformedPastThePressPoint) {
    InputAction* throttle = A("Throttle");
    Record(throttle);
    asset->Enable();
    const struct {
        float trigger;
        InputActionPhase phase;
        std::vector<std::string> events;
    } steps[] = {
        {0.3f, InputActionPhase::Started, {"started"}},
        {0.6f, InputActionPhase::Performed, {"started", "performed"}},
        {0.45f, InputActionPhase::Performed, {"started", "performed"}},  // above the release point
        {0.3f, InputActionPhase::Started, {"started", "performed"}},     // below it: back to started, no event
        {0.7f, InputActionPhase::Performed, {"started", "performed", "performed"}},
        {0.0f, InputActionPhase::Waiting, {"started", "performed", "performed", "canceled"}},
    };
    for (const auto& s : steps) {
        pad.FeedAxis(GamepadAxis::RightTrigger, s.trigger);
        Frame();
        EXPECT_EQ(throttle->phase(), s.phase) << "trigger " << s.trigger;
        EXPECT_EQ(Events(), s.events) << "trigger " << s.trigger;
        EXPECT_FLOAT_EQ(throttle->ReadValue<float>(), s.trigger);
    }
}

TEST_F(InputActionTest, CompositesAndProcessorsShapeTheValue) {
    asset->Enable();
    const struct {
        std::vector<Key> keys;
        Vector2 stick;
        Vector2 move;
        float turn;
    } cases[] = {
        {{Key::W}, {0, 0}, {0, 1}, 0},
        {{Key::S, Key::A}, {0, 0}, {-0.70710678f, -0.70710678f}, 0},  // diagonal keys give a unit vector
        {{Key::W, Key::S}, {0, 0}, {0, 0}, 0},
        {{Key::D, Key::Q}, {0, 0}, {1, 0}, -1},
        {{Key::Q, Key::E}, {0, 0}, {0, 0}, 0},
        {{Key::E}, {0, 0}, {0, 0}, 1},
        {{}, {0.3f, -0.4f}, {0.3f, -0.4f}, 0},  // analog stick inside the circle passes as it is
        {{Key::W}, {0.2f, 0.1f}, {0, 1}, 0},    // the strongest binding drives the action
    };
    for (const auto& c : cases) {
        for (Key k : c.keys) kb.FeedKeyDown(k);
        pad.FeedAxis(GamepadAxis::LeftStickX, c.stick.x);
        pad.FeedAxis(GamepadAxis::LeftStickY, c.stick.y);
        Frame();
        const Vector2 move = A("Move")->ReadValue<Vector2>();
        EXPECT_NEAR(move.x, c.move.x, 1e-5f);
        EXPECT_NEAR(move.y, c.move.y, 1e-5f);
        EXPECT_FLOAT_EQ(A("Turn")->ReadValue<float>(), c.turn);
        kb.ReleaseAllKeys();
        pad.FeedAxis(GamepadAxis::LeftStickX, 0);
        pad.FeedAxis(GamepadAxis::LeftStickY, 0);
        Frame();
    }

    // Action processors: y inverted, then both scaled by 5. Binding processors: the wheel scaled by 0.05.
    mouse.FeedMotion({2, 3});
    mouse.FeedScroll({0, 1});
    Frame();
    EXPECT_EQ(A("Look")->ReadValue<Vector2>(), Vector2(10, -15));
    EXPECT_FLOAT_EQ(A("Throttle")->ReadValue<float>(), Mouse::kScrollUnitsPerNotch * 0.05f);
    EXPECT_FLOAT_EQ(A("Look")->ReadValue<float>(), glm::length(Vector2(10, -15)));
    EXPECT_EQ(A("Turn")->ReadValue<Vector2>(), Vector2(0, 0));
}

TEST_F(InputActionTest, UnderASchemeMaskOnlyThatSchemesBindingsAndSchemelessOnesAct) {
    InputAction* fire = A("Fire");
    asset->Enable();
    const struct {
        std::optional<std::string> mask;
        Key key;
        bool south;
        bool acts;
    } cases[] = {
        {std::nullopt, Key::Space, false, true}, {std::nullopt, Key::Count, true, true},
        {"GamePad", Key::Space, false, false},   {"GamePad", Key::Count, true, true},
        {"GamePad", Key::X, false, true},        {"Keyboard", Key::Count, true, false},
        {"keyboard", Key::Space, false, true},   {"Keyboard", Key::X, false, true},
    };
    for (const auto& c : cases) {
        asset->SetBindingMask(c.mask);
        if (c.key != Key::Count) kb.FeedKeyDown(c.key);
        pad.FeedButton(GamepadButton::South, c.south);
        Frame();
        EXPECT_EQ(fire->triggered(), c.acts) << c.mask.value_or("(none)") << " " << static_cast<int>(c.key);
        kb.ReleaseAllKeys();
        pad.FeedButton(GamepadButton::South, false);
        Frame();
    }
}

TEST_F(InputActionTest, DisabledActionsReportNothingAndAControlHeldAtEnableMustComeToRestFirst) {
    InputAction* fire = A("Fire");
    Record(fire);
    kb.FeedKeyDown(Key::Space);
    Frame();
    EXPECT_FALSE(fire->enabled());
    EXPECT_EQ(fire->phase(), InputActionPhase::Disabled);
    EXPECT_FALSE(fire->triggered());
    EXPECT_FLOAT_EQ(fire->ReadValue<float>(), 0.0f);
    EXPECT_TRUE(Events().empty());

    // Enabled with the key held: the value reads at once, but the press that came before does not fire.
    asset->Enable();
    EXPECT_FLOAT_EQ(fire->ReadValue<float>(), 1.0f);
    Frame();
    EXPECT_TRUE(Events().empty());
    kb.FeedKeyUp(Key::Space);
    Frame();
    kb.FeedKeyDown(Key::Space);
    Frame();
    EXPECT_EQ(Events(), (std::vector<std::string>{"started", "performed"}));

    // Disabling in progress cancels.
    asset->Disable();
    EXPECT_EQ(Events().back(), "canceled");
    EXPECT_EQ(fire->phase(), InputActionPhase::Disabled);
    EXPECT_FALSE(asset->enabled());
    kb.FeedKeyUp(Key::Space);
    Frame();
    EXPECT_EQ(Events().size(), 3u);
}

TEST_F(InputActionTest, AHandlerMayDisableTheActionOrDestroyTheWholeAsset) {
    asset->Enable();
    A("Fire")->started.Add([](const InputActionContext& c) { c.action->Disable(); });
    int performed = 0;
    A("Fire")->performed.Add([&](const InputActionContext&) { ++performed; });
    kb.FeedKeyDown(Key::Space);
    Frame();
    EXPECT_EQ(performed, 0);
    EXPECT_FALSE(A("Fire")->enabled());

    // The vehicle whose handler runs is destroyed and takes the input map with it.
    A("Move")->started.Add([this](const InputActionContext&) { asset.reset(); });
    kb.FeedKeyDown(Key::W);
    kb.FeedKeyDown(Key::Q);  // Turn comes after Move in the same step
    Frame();
    EXPECT_FALSE(asset);
    Frame();
}

TEST_F(InputActionTest, OverridesRetargetOneBindingAndBadOnesAreRefusedWithALogLine) {
    InputAction* move = A("Move");
    asset->Enable();
    EXPECT_EQ(move->GetBindingDisplayString(0), "W/S/A/D");
    EXPECT_EQ(move->GetBindingDisplayString(6), "Left Stick Up");
    EXPECT_EQ(A("Look")->GetBindingDisplayString(0), "Delta");

    ASSERT_TRUE(move->ApplyBindingOverride(1, "<keyboard>/UPARROW"));
    EXPECT_EQ(move->bindings()[1].overridePath, "<Keyboard>/upArrow");  // stored in its canonical spelling
    EXPECT_EQ(move->bindings()[1].effectivePath(), "<Keyboard>/upArrow");
    EXPECT_EQ(move->GetBindingDisplayString(0), "Up Arrow/S/A/D");
    kb.FeedKeyDown(Key::W);
    Frame();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 0));
    kb.FeedKeyDown(Key::UpArrow);
    Frame();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 1));

    TestSupport::LogCapture log;
    EXPECT_FALSE(move->ApplyBindingOverride(0, "<Keyboard>/k"));   // the composite itself
    EXPECT_FALSE(move->ApplyBindingOverride(10, "<Keyboard>/k"));  // no such binding
    EXPECT_FALSE(move->ApplyBindingOverride(-1, "<Keyboard>/k"));
    EXPECT_FALSE(move->ApplyBindingOverride(2, "<Keyboard>/nonsense"));
    EXPECT_FALSE(move->ApplyBindingOverride(2, ""));
    EXPECT_EQ(log.Count("Input action \"M/Move\""), 5);
    EXPECT_EQ(move->bindings()[2].effectivePath(), "<Keyboard>/s");

    move->RemoveAllBindingOverrides();
    EXPECT_TRUE(move->bindings()[1].overridePath.empty());
    Frame();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 1));  // W counts again, the arrow no longer does
    kb.FeedKeyUp(Key::W);
    Frame();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 0));
}
