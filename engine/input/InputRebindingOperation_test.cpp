// Interactive rebinding: only a fresh press binds, Escape gives up, composite parts take buttons only, and the
// callbacks may dispose the operation or start the next one.
#include "engine/input/InputRebindingOperation.h"

#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

const char* const kAsset = R"json({"name": "T", "maps": [{"name": "M", "id": "m", "actions": [
  {"name": "Fire", "id": "f", "bindings": [{"path": "<Mouse>/leftButton"}]},
  {"name": "Zoom", "id": "z", "bindings": [{"path": "<Mouse>/scroll/y"}]},
  {"name": "Roll", "id": "r", "expectedControlType": "Button", "bindings": [{"path": "<Keyboard>/a"}]},
  {"name": "Move", "id": "v", "bindings": [{"composite": "2DVector", "parts": [
    {"part": "up", "path": "<Keyboard>/w"}, {"part": "down", "path": "<Keyboard>/s"}]}]}
]}]})json";

struct RebindTest : ::testing::Test {
    std::unique_ptr<InputActionAsset> asset;
    Keyboard& kb = Keyboard::current();
    Mouse& mouse = Mouse::current();
    Gamepad& pad = Gamepad::current();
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
    InputAction* A(const char* n) { return asset->FindAction(n); }
    static void Frame() { Runtime::Frame(1.0f / 60.0f); }
    void Tap(Key k) {
        kb.FeedKeyDown(k);
        Frame();
        kb.FeedKeyUp(k);
        Frame();
    }
};

}  // namespace

TEST_F(RebindTest, AFreshPressBindsAndAControlHeldAtTheStartMustBeLetGoFirst) {
    kb.FeedKeyDown(Key::K);
    Frame();
    auto op = A("Fire")->PerformInteractiveRebinding(0);
    ASSERT_TRUE(op);
    EXPECT_EQ(op->expectedControlType(), "");
    int completed = 0;
    op->OnComplete([&](InputRebindingOperation&) { ++completed; });
    op->Start();
    mouse.FeedMotion({300, 40});  // moving the mouse never binds
    Frame();
    Frame();
    EXPECT_EQ(completed, 0);  // K is still the press from before
    kb.FeedKeyUp(Key::K);
    Frame();
    EXPECT_EQ(completed, 0);
    kb.FeedKeyDown(Key::K);
    Frame();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(op->completed());
    EXPECT_EQ(op->selectedControlPath(), "<Keyboard>/k");
    EXPECT_EQ(A("Fire")->bindings()[0].overridePath, "<Keyboard>/k");
    Tap(Key::J);  // done: nothing more happens
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(A("Fire")->bindings()[0].overridePath, "<Keyboard>/k");
}

TEST_F(RebindTest, EscapeGivesUpAndCancelCallsTheCancelCallbackOnce) {
    auto op = A("Fire")->PerformInteractiveRebinding(0);
    int canceled = 0, completed = 0;
    op->OnCancel([&](InputRebindingOperation&) { ++canceled; }).OnComplete([&](InputRebindingOperation&) { ++completed; });
    op->Start();
    Tap(Key::Escape);
    EXPECT_EQ(canceled, 1);
    EXPECT_TRUE(op->canceled());
    EXPECT_TRUE(A("Fire")->bindings()[0].overridePath.empty());

    auto second = A("Fire")->PerformInteractiveRebinding(0);
    second->OnCancel([&](InputRebindingOperation&) { ++canceled; });
    second->Cancel();  // not started: nothing to cancel
    EXPECT_EQ(canceled, 1);
    second->Start();
    second->Cancel();
    second->Cancel();
    EXPECT_EQ(canceled, 2);
    EXPECT_EQ(completed, 0);
}

TEST_F(RebindTest, PartsAndButtonActionsTakeButtonsWhileOtherBindingsAlsoTakeASingleAxis) {
    // A composite part: the stick pushed right is its "right" direction, never its x axis; the wheel is not a button.
    auto part = A("Move")->PerformInteractiveRebinding(1);
    EXPECT_EQ(part->expectedControlType(), "Button");
    part->Start();
    mouse.FeedScroll({0, 1});
    Frame();
    EXPECT_FALSE(part->completed());
    pad.FeedAxis(GamepadAxis::LeftStickX, 0.9f);
    Frame();
    ASSERT_TRUE(part->completed());
    EXPECT_EQ(part->selectedControlPath(), "<Gamepad>/leftStick/right");
    pad.FeedAxis(GamepadAxis::LeftStickX, 0.0f);

    EXPECT_EQ(A("Roll")->PerformInteractiveRebinding(0)->expectedControlType(), "Button");

    // A plain binding takes the wheel's axis.
    auto zoom = A("Zoom")->PerformInteractiveRebinding(0);
    zoom->Start();
    Frame();
    mouse.FeedScroll({0, -1});
    Frame();
    ASSERT_TRUE(zoom->completed());
    EXPECT_EQ(zoom->selectedControlPath(), "<Mouse>/scroll/y");

    EXPECT_FALSE(A("Move")->PerformInteractiveRebinding(0));  // the composite itself
    EXPECT_FALSE(A("Move")->PerformInteractiveRebinding(3));
}

TEST_F(RebindTest, CallbacksMayDisposeTheOperationAndStartTheNext) {
    std::unique_ptr<InputRebindingOperation> running;
    std::vector<std::string> bound;
    std::function<void(int)> rebind = [&](int index) {
        running = A("Move")->PerformInteractiveRebinding(index);
        running->OnComplete([&, index](InputRebindingOperation& op) {
            bound.push_back(op.selectedControlPath());
            running.reset();  // disposed inside its own callback
            if (index < 2) rebind(index + 1);
        });
        running->Start();
    };
    rebind(1);
    kb.FeedKeyDown(Key::I);
    Frame();
    // I is still held when the second part starts: it must be let go and pressed again to count.
    Frame();
    EXPECT_EQ(bound.size(), 1u);
    kb.FeedKeyUp(Key::I);
    Frame();
    Tap(Key::K);
    EXPECT_EQ(bound, (std::vector<std::string>{"<Keyboard>/i", "<Keyboard>/k"}));
    EXPECT_FALSE(running);

    // An operation destroyed while running, and one whose asset goes away, end quietly.
    running = A("Fire")->PerformInteractiveRebinding(0);
    running->Start();
    running.reset();
    Tap(Key::L);
    auto orphan = A("Fire")->PerformInteractiveRebinding(0);
    int canceled = 0;
    orphan->OnCancel([&](InputRebindingOperation& op) {
        ++canceled;
        EXPECT_EQ(op.action(), nullptr);
    });
    orphan->Start();
    asset.reset();
    Frame();
    EXPECT_EQ(canceled, 1);
}
