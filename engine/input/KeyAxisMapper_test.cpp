// The key-and-axis mapper: key edges, gliding key axes with sensitivity and gravity, mouse axes read directly,
// and names that are not defined.
#include "engine/input/KeyAxisMapper.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Binds a small set of keys and axes, feeds the devices and steps whole frames through Runtime, so
// the mapper is tested together with the frame loop that updates it. SetUp has to keep its order:
// Init forgets all definitions, and an axis is refused until both of its keys exist. The asserts
// stop a test early if a binding fails, since later readings would then be 0 for the wrong reason.
struct KeyAxisMapperTest : ::testing::Test {
    Keyboard& kb = Keyboard::current();
    Mouse& mouse = Mouse::current();
    void SetUp() override {
        Runtime::Reset();
        InputSystem::Reset();
        KeyAxisMapper::Init();
        ASSERT_TRUE(KeyAxisMapper::SetKey("Left", "A"));
        ASSERT_TRUE(KeyAxisMapper::SetKey("Right", "D"));
        ASSERT_TRUE(KeyAxisMapper::SetKey("Fire", "Mouse0"));
        ASSERT_TRUE(KeyAxisMapper::SetKey("CameraLeft", "Mouse Left"));
        ASSERT_TRUE(KeyAxisMapper::SetKey("CameraRight", "Mouse Right"));
        ASSERT_TRUE(KeyAxisMapper::SetKey("WheelUp", "Mouse Wheel Up"));
        ASSERT_TRUE(KeyAxisMapper::SetKey("WheelDown", "Mouse Wheel Down"));
        // At 0.1 s per frame, sensitivity 2 rises by 0.2 a frame and gravity 4 falls by 0.4.
        ASSERT_TRUE(KeyAxisMapper::SetAxis("Steer", "Left", "Right", 2.0f, 4.0f));
        ASSERT_TRUE(KeyAxisMapper::SetAxis("Camera", "CameraLeft", "CameraRight", 10.5f, 6.5f));
        ASSERT_TRUE(KeyAxisMapper::SetAxis("Zoom", "WheelUp", "WheelDown"));
    }
    void TearDown() override { InputSystem::Reset(); }
    // Frames of 0.1 s, so the glide steps are easy to follow.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Frame(0.1f);
    }
};
}  // namespace

TEST_F(KeyAxisMapperTest, KeyAxesGlideAtTheirSensitivityAndFallBackAtTheirGravity) {
    kb.FeedKeyDown(Key::D);
    // The repeated 1.0 checks that the axis stops at its limit while the key stays down.
    const float rising[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (float expected : rising) {
        Frames(1);
        EXPECT_NEAR(KeyAxisMapper::GetAxis("Steer"), expected, 1e-5f);
    }
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxisRaw("Steer"), 1.0f);
    kb.FeedKeyUp(Key::D);
    Frames(1);
    EXPECT_NEAR(KeyAxisMapper::GetAxis("Steer"), 0.6f, 1e-5f);
    // The raw reading drops at once, while the glided one is still at 0.6.
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxisRaw("Steer"), 0.0f);
    Frames(1);
    EXPECT_NEAR(KeyAxisMapper::GetAxis("Steer"), 0.2f, 1e-5f);
    Frames(1);
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxis("Steer"), 0.0f);

    // Reversing jumps to zero first.
    kb.FeedKeyDown(Key::D);
    // Three frames bring the axis to 0.6. Without the jump to zero, the reversed step would give
    // 0.4 instead of -0.2.
    Frames(3);
    kb.FeedKeyUp(Key::D);
    kb.FeedKeyDown(Key::A);
    Frames(1);
    EXPECT_NEAR(KeyAxisMapper::GetAxis("Steer"), -0.2f, 1e-5f);
    kb.FeedKeyDown(Key::D);  // both held: no push either way
    Frames(1);
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxisRaw("Steer"), 0.0f);
}

TEST_F(KeyAxisMapperTest, MouseAxesReadTheMovementDirectlyAndKeysKnowTheirEdges) {
    mouse.FeedMotion({-20, 5});
    Frames(1);
    // 20 pixels to the left make 2 units on the negative key, times 10.5 gives -21; the result is
    // not limited to -1..1.
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxis("Camera"), -20 * 0.1f * 10.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxis("Camera"), 0.0f);  // no glide for the mouse
    mouse.FeedScroll({0, 2});
    Frames(1);
    // Two notches on the negative key at the default sensitivity of 3 give -6.
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxis("Zoom"), -2 * KeyAxisMapper::kDefaultSensitivity);  // up is negative here
    EXPECT_TRUE(KeyAxisMapper::GetKey("WheelUp"));
    // Wheel movement has edges like a key: the frame before had none, so this one counts as a
    // press.
    EXPECT_TRUE(KeyAxisMapper::GetKeyDown("WheelUp"));

    mouse.FeedButton(MouseButton::Left, true);
    Frames(1);
    EXPECT_TRUE(KeyAxisMapper::GetKeyDown("Fire"));
    EXPECT_TRUE(KeyAxisMapper::GetKey("Fire"));
    Frames(1);
    EXPECT_FALSE(KeyAxisMapper::GetKeyDown("Fire"));
    mouse.FeedButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_TRUE(KeyAxisMapper::GetKeyUp("Fire"));
    EXPECT_FALSE(KeyAxisMapper::GetKey("Fire"));
    EXPECT_EQ(KeyAxisMapper::GetKeyInput("Fire"), "Mouse0");
}

TEST_F(KeyAxisMapperTest, UnknownNamesAreRefusedOrReadAsRestWithOneWarning) {
    TestSupport::LogCapture log;
    // The mapper's name for this key is "Space", so the binding is refused and Jump stays
    // undefined for the lines below.
    EXPECT_FALSE(KeyAxisMapper::SetKey("Jump", "Spacebar"));
    EXPECT_FALSE(KeyAxisMapper::SetAxis("Lift", "Jump", "Right"));
    EXPECT_FALSE(KeyAxisMapper::IsAxisDefined("Lift"));
    EXPECT_FALSE(KeyAxisMapper::GetKey("Jump"));
    // Asked twice on purpose: the count of 1 below shows the second read stays silent.
    EXPECT_FALSE(KeyAxisMapper::GetKey("Jump"));
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxis("Lift"), 0.0f);
    // The refused SetAxis also mentions Jump, but in other words, so it does not add to this
    // count.
    EXPECT_EQ(log.Count("no key named \"Jump\""), 1);
    EXPECT_EQ(log.Count("no axis named \"Lift\""), 1);
    EXPECT_EQ(log.Count("unknown input \"Spacebar\""), 1);
}
