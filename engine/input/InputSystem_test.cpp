// The per-frame hand-over of the devices: what is fed between two frames is "this frame" in the next one, taps
// between frames are not lost, movement and wheel add up and reset, and a pad that goes away lets go.
#include "engine/input/InputSystem.h"

#include "engine/input/Gamepad.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Feeds each input device directly, steps frames and checks what the device then reports. The
// devices are singletons shared by the whole process, so the fixture resets them before and after
// each test; otherwise a key left down in one test would leak into the next. The tests follow one
// rhythm: feed, call Frame, read. Edges, deltas and phases belong to the frame just begun, so the
// order of feeds and Frame calls is what is being tested.
struct InputDevicesTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        InputSystem::Reset();
    }
    void TearDown() override { InputSystem::Reset(); }
    static void Frame() { Runtime::Frame(1.0f / 60.0f); }
};
}  // namespace

TEST_F(InputDevicesTest, KeysReadAsPressedAndReleasedInTheFrameAfterTheyWereFed) {
    Keyboard& kb = Keyboard::current();
    // The held state changes as soon as the key is fed, while the pressed edge waits for Frame,
    // which is why the two reads below differ.
    kb.FeedKeyDown(Key::W);
    EXPECT_FALSE(kb.wasPressedThisFrame(Key::W));  // not before the next frame begins
    EXPECT_TRUE(kb.isPressed(Key::W));
    Frame();
    EXPECT_TRUE(kb.wasPressedThisFrame(Key::W));
    kb.FeedKeyDown(Key::W);  // auto-repeat
    Frame();
    EXPECT_FALSE(kb.wasPressedThisFrame(Key::W));
    EXPECT_TRUE(kb.isPressed(Key::W));
    kb.FeedKeyUp(Key::W);
    Frame();
    EXPECT_TRUE(kb.wasReleasedThisFrame(Key::W));
    EXPECT_FALSE(kb.isPressed(Key::W));
    Frame();
    EXPECT_FALSE(kb.wasReleasedThisFrame(Key::W));

    // A tap between two frames is both pressed and released in the next one, and still actuates bindings.
    kb.FeedKeyDown(Key::Space);
    // No frame runs between down and up, so the held state alone would miss the tap; isActuated
    // stays true for one frame to cover it.
    kb.FeedKeyUp(Key::Space);
    Frame();
    EXPECT_TRUE(kb.wasPressedThisFrame(Key::Space));
    EXPECT_TRUE(kb.wasReleasedThisFrame(Key::Space));
    EXPECT_FALSE(kb.isPressed(Key::Space));
    EXPECT_TRUE(kb.isActuated(Key::Space));
    Frame();
    EXPECT_FALSE(kb.isActuated(Key::Space));

    kb.FeedKeyDown(Key::LeftAlt);
    // Alt goes down and up without a frame between, yet the release must still show as an edge.
    kb.ReleaseAllKeys();
    Frame();
    EXPECT_FALSE(kb.isPressed(Key::LeftAlt));
    EXPECT_TRUE(kb.wasReleasedThisFrame(Key::LeftAlt));
}

TEST_F(InputDevicesTest, MouseMovementAndWheelAddUpOverAFrameAndStartAgainInTheNext) {
    Mouse& m = Mouse::current();
    // The samples sum per component: 3 + 2 = 5 and -1 + 4 = 3. The wheel sums 1 + 0.5 = 1.5
    // notches, then scales to scroll units.
    m.FeedMotion({3, -1});
    m.FeedMotion({2, 4});
    m.FeedScroll({0, 1});
    m.FeedScroll({0, 0.5f});
    m.FeedPosition({100, 200});
    Frame();
    EXPECT_EQ(m.delta(), Vector2(5, 3));
    EXPECT_EQ(m.scroll(), Vector2(0, 1.5f * Mouse::kScrollUnitsPerNotch));
    EXPECT_EQ(m.position(), Vector2(100, 200));
    Frame();
    EXPECT_EQ(m.delta(), Vector2(0, 0));
    EXPECT_EQ(m.scroll(), Vector2(0, 0));
    // Position is a state, not a movement, so it outlives the frame that clears delta and scroll.
    EXPECT_EQ(m.position(), Vector2(100, 200));

    // One NaN component discards the whole sample, so the valid y of 1 does not arrive either.
    m.FeedMotion({NAN, 1});
    m.FeedButton(MouseButton::Middle, true);
    Frame();
    EXPECT_EQ(m.delta(), Vector2(0, 0));
    EXPECT_TRUE(m.wasPressedThisFrame(MouseButton::Middle));
    EXPECT_TRUE(m.isPressed(MouseButton::Middle));
}

TEST_F(InputDevicesTest, PadAndStickKeepTheirRangesAndLetGoWhenTheyGoAway) {
    Gamepad& pad = Gamepad::current();
    pad.SetConnected(true);
    // Sticks are limited to -1..1 and triggers to 0..1, so 2 reads as 1 and -0.5 reads as 0.
    pad.FeedAxis(GamepadAxis::LeftStickX, 2.0f);
    pad.FeedAxis(GamepadAxis::LeftTrigger, -0.5f);
    pad.FeedButton(GamepadButton::DpadUp, true);
    pad.FeedButton(GamepadButton::DpadLeft, true);
    Frame();
    EXPECT_EQ(pad.leftStick(), Vector2(1, 0));
    EXPECT_EQ(pad.axis(GamepadAxis::LeftTrigger), 0.0f);
    // Left counts as negative x and up as positive y.
    EXPECT_EQ(pad.dpad(), Vector2(-1, 1));
    pad.SetConnected(false);
    Frame();
    EXPECT_EQ(pad.leftStick(), Vector2(0, 0));
    EXPECT_FALSE(pad.isPressed(GamepadButton::DpadUp));
    EXPECT_TRUE(pad.wasReleasedThisFrame(GamepadButton::DpadUp));

    Joystick& stick = Joystick::current();
    stick.SetConnected(true);
    stick.FeedAxis(JoystickAxis::StickY, -3.0f);
    stick.FeedButton(0, true);
    // Valid indexes run from 0 to 11, so 12 is the first one outside.
    stick.FeedButton(Joystick::kButtonCount, true);  // no such button
    Frame();
    EXPECT_EQ(stick.stick(), Vector2(0, -1));
    EXPECT_TRUE(stick.wasPressedThisFrame(0));
    stick.SetConnected(false);
    // Read without a Frame: disconnecting clears the held state at once.
    EXPECT_FALSE(stick.isPressed(0));
}

TEST_F(InputDevicesTest, EachFingerShowsBeganMovedOrStationaryAndEndedOnceInOrder) {
    Touchscreen& ts = Touchscreen::current();
    ts.FeedTouchDown(4, {10, 10});
    ts.FeedTouchDown(7, {50, 50});
    Frame();
    // An assert, because the indexing below needs both entries to exist.
    ASSERT_EQ(ts.touchCount(), 2);
    EXPECT_EQ(ts.touches()[0].touchId, 4);
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::Began);
    ts.FeedTouchMove(4, {15, 12});
    Frame();
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::Moved);
    // From (10, 10) to (15, 12) is (5, 2); finger 7 got no event and so reads Stationary.
    EXPECT_EQ(ts.touches()[0].delta, Vector2(5, 2));
    EXPECT_EQ(ts.touches()[1].phase, TouchPhase::Stationary);
    ts.FeedTouchUp(4, {15, 12});
    ts.FeedTouchCancel(7);
    Frame();
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(ts.touches()[1].phase, TouchPhase::Canceled);
    // A finished touch stays listed for one frame, so its last phase can be read, and is then
    // dropped.
    Frame();
    EXPECT_EQ(ts.touchCount(), 0);

    // Down and up between two frames: Began, then Ended.
    ts.FeedTouchDown(1, {5, 5});
    ts.FeedTouchUp(1, {5, 5});
    Frame();
    ASSERT_EQ(ts.touchCount(), 1);
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::Began);
    // The lift was fed before the previous frame but is held back to this one, so no phase is
    // skipped.
    Frame();
    EXPECT_EQ(ts.touches()[0].phase, TouchPhase::Ended);
    ts.FeedTouchMove(1, {9, 9});  // already lifted: ignored
    Frame();
    EXPECT_EQ(ts.touchCount(), 0);
}
