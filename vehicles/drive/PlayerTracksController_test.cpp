// The player's drive input: cruise steps, desktop keys, the touch stick and buttons, and a sample vehicle
// driven, turned and stopped by keyboard events.
#include "vehicles/drive/PlayerTracksController.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/input/GameControl.h"
#include "testing/vehicles/SampleDriveRig.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Halvorn::Core;
namespace Rig = Halvorn::Core::SampleDriveRig;
using Engine::Key;
using Engine::Vector2;

namespace {
// Every frame the tests run advances time by this many seconds. The tests feed calls or key events
// first, run at least one frame, and only then read accelG and steerG. RunSeconds uses the same
// step, so two seconds come to about 100 steps.
constexpr float kStep = 0.02f;

// The runtime, the input system, the physics world and the control setting are global, so set-up
// and tear-down both reset them and no test depends on what ran before it.
struct PlayerDriveTest : ::testing::Test {
    std::shared_ptr<GameControl> control;
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::InputSystem::Reset();
        // This setting is static and one test changes its ControlType; without the reset that
        // choice would carry over into the tests after it.
        uGUI_ControllorSetting::controlSetting = ControlSetting{};
        control = std::make_shared<GameControl>();
        control->Enable();
    }
    void TearDown() override {
        control.reset();
        Engine::InputSystem::Reset();
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
        uGUI_ControllorSetting::controlSetting = ControlSetting{};
    }
    // The light sample tank with the player's drive input on flat ground; the tests read its demands.
    PlayerTracksController* Bare(bool mobile = false) {
        Rig::ResetWorld();
        Rig::MakeFlatGround();
        Rig::Vehicle v = Rig::Build<PlayerTracksController>("t-26", {0.0f, 0.3f, 0.0f});
        auto* p = static_cast<PlayerTracksController*>(v.drive);
        // Build returns a null drive when the bundles cannot be read, and the cast keeps it null.
        // Callers assert on the result before using it.
        if (!p) return nullptr;
        p->gameControl = control;
        p->IsMobile = mobile;
        p->GearState = Engine::Entity::Create("GearState")->AddComponent<Engine::Text>();
        // The three fields above are set after Build has already run Init, and one frame passes
        // with them in place before the test gets the controller.
        Engine::Runtime::Frame(kStep);
        return p;
    }
    // Press and release each get a frame of their own, so several taps of one key in a row count
    // as separate presses and do not merge into one long hold.
    static void Tap(Key k) {
        Engine::Keyboard::current().FeedKeyDown(k);
        Engine::Runtime::Frame(kStep);
        Engine::Keyboard::current().FeedKeyUp(k);
        Engine::Runtime::Frame(kStep);
    }
};
}  // namespace

TEST_F(PlayerDriveTest, CruiseStepsDriveWithoutAKeyAndStopAtThree) {
    PlayerTracksController* p = Bare();
    ASSERT_NE(p, nullptr);
    // One call more than there are steps: the fourth has to leave the state at 3.
    for (int i = 0; i < 4; ++i) p->AddRPM();
    EXPECT_EQ(p->gearState, 3);
    EXPECT_EQ(p->GearState->text, "Gear 3/3");
    Engine::Runtime::Frame(kStep);
    // Three cruise steps of 0.33 each.
    EXPECT_FLOAT_EQ(p->accelG, 0.99f);
    // From 3, six calls reach -3 and the last two must change nothing.
    for (int i = 0; i < 8; ++i) p->DownRPM();
    EXPECT_EQ(p->gearState, -3);
    // The gear keys step the cruise control: R up, F down.
    for (int i = 0; i < 3; ++i) Tap(Key::R);
    EXPECT_EQ(p->gearState, 0);
    Tap(Key::R);
    EXPECT_EQ(p->gearState, 1);
    EXPECT_NEAR(p->accelG, 0.33f, 1e-6);
}

TEST_F(PlayerDriveTest, AThrottleKeyEndsTheCruiseStepAndKeepsTheReadOut) {
    PlayerTracksController* p = Bare();
    ASSERT_NE(p, nullptr);
    p->AddRPM();
    p->AddRPM();
    Engine::Keyboard::current().FeedKeyDown(Key::W);
    Engine::Runtime::Frame(kStep);
    EXPECT_FLOAT_EQ(p->accelG, 1.0f);
    // The key clears the cruise step but does not rewrite the label, which still shows the two
    // steps set before.
    EXPECT_EQ(p->gearState, 0);
    EXPECT_EQ(p->GearState->text, "Gear 2/3");
    Engine::Keyboard::current().FeedKeyUp(Key::W);
    Engine::Keyboard::current().FeedKeyDown(Key::A);
    Engine::Runtime::Frame(kStep);
    // With W released the throttle is 0 and not 0.66, because the cruise step was cleared and does
    // not come back.
    EXPECT_FLOAT_EQ(p->accelG, 0.0f);
    EXPECT_FLOAT_EQ(p->steerG, -1.0f);
}

TEST_F(PlayerDriveTest, TouchStickSnapsToStraightOrOnTheSpot) {
    struct Case {
        Vector2 push;
        bool reversing;
        float accel, steer;
    } cases[] = {
        {{0.5f, 0.95f}, false, 1.0f, 0.0f},   // straight ahead at full throttle
        {{0.9f, 0.3f}, false, 0.0f, 1.0f},    // on the spot at full steer
        {{0.9f, 0.3f}, true, 0.0f, -1.0f},    // reversing steers the other way
        {{0.4f, -0.5f}, false, -0.5f, 0.4f},  // in between as pushed
    };
    PlayerTracksController* p = Bare(true);
    ASSERT_NE(p, nullptr);
    for (const auto& c : cases) {
        // The physics step sets reversing only for a negative gasInput, and the first three cases
        // give none, so the flag is set by hand before each push.
        p->reversing = c.reversing;
        p->OnJoystickMove(nullptr, c.push);
        Engine::Runtime::Frame(kStep);
        EXPECT_FLOAT_EQ(p->accelG, c.accel);
        EXPECT_FLOAT_EQ(p->steerG, c.steer);
    }
    // The last case left -0.5 and 0.4 behind, so the zeros below can only come from the release.
    p->OnJoystickMoveEnd(nullptr);
    Engine::Runtime::Frame(kStep);
    EXPECT_FLOAT_EQ(p->accelG, 0.0f);
    EXPECT_FLOAT_EQ(p->steerG, 0.0f);
}

TEST_F(PlayerDriveTest, TouchButtonsAndCruiseWithTheButtonControlType) {
    PlayerTracksController* p = Bare(true);
    ASSERT_NE(p, nullptr);
    // After the rig's fresh world, which starts the control settings from their defaults.
    uGUI_ControllorSetting::controlSetting.ControlType = MobileControllerType::Key;
    p->Forward();
    p->Right();
    Engine::Runtime::Frame(kStep);
    EXPECT_FLOAT_EQ(p->accelG, 1.0f);
    EXPECT_FLOAT_EQ(p->steerG, 1.0f);
    // Both buttons are let go first, so that the 0.66 below comes from two cruise steps of 0.33
    // alone.
    p->CancelForward();
    p->CancelRight();
    p->AddRPM();
    p->AddRPM();
    Engine::Runtime::Frame(kStep);
    EXPECT_NEAR(p->accelG, 0.66f, 1e-6);
}

TEST_F(PlayerDriveTest, WithUserInputOffNothingChangesTheDemands) {
    PlayerTracksController* p = Bare(true);
    ASSERT_NE(p, nullptr);
    p->enableUserInput = false;
    p->Forward();
    p->Left();
    p->OnJoystickMove(nullptr, {0.0f, 1.0f});
    // The tap also runs two frames, so the button calls and the stick push above get their chance
    // to take effect before the checks.
    Tap(Key::R);
    EXPECT_EQ(p->gearState, 0);
    EXPECT_FLOAT_EQ(p->mobileAccelG, 0.0f);
    EXPECT_FLOAT_EQ(p->mobileSteerG, 0.0f);
}

TEST_F(PlayerDriveTest, KeyboardEventsDriveTurnAndStopASampleVehicle) {
    Rig::ResetWorld();
    Rig::MakeFlatGround();
    control = std::make_shared<GameControl>();
    control->Enable();
    Rig::Vehicle v = Rig::Build<PlayerTracksController>("t-26", {0.0f, 0.3f, 0.0f});
    ASSERT_NE(v.drive, nullptr);
    static_cast<PlayerTracksController*>(v.drive)->gameControl = control;
    Engine::Runtime::RunSeconds(2.0f, kStep);  // settle on the suspension
    // Taken after settling, so the drop onto the suspension does not count as movement.
    const Engine::Vector3 start = v.root->transform().position();
    // Degrees from +Z towards +X: forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90, so a right
    // turn raises the value.
    auto heading = [&] {
        const auto f = v.root->transform().forward();
        return std::atan2(f.x, f.z) * Engine::Math::Rad2Deg;
    };

    auto& keys = Engine::Keyboard::current();
    keys.FeedKeyDown(Key::W);
    Engine::Runtime::RunSeconds(6.0f, kStep);
    // Only travel along +Z, the direction the vehicle was built facing, counts; sideways drift
    // adds nothing.
    const float forward = glm::dot(v.root->transform().position() - start, Engine::Vector3(0, 0, 1));
    EXPECT_GT(forward, 5.0f) << "W drives forward";
    EXPECT_GT(v.drive->currentSpeed, 5.0f);

    keys.FeedKeyUp(Key::W);
    const float before = heading();
    keys.FeedKeyDown(Key::D);
    Engine::Runtime::RunSeconds(4.0f, kStep);
    // DeltaAngle takes the short way round, so going from 179 to -179 degrees reads as +2 and not
    // -358.
    EXPECT_GT(Engine::Math::DeltaAngle(before, heading()), 3.0f) << "D turns right";

    keys.FeedKeyUp(Key::D);
    // With neither throttle nor steer, the idle hold in the drive's Braking puts the full brake
    // torque on the wheels.
    Engine::Runtime::RunSeconds(6.0f, kStep);
    EXPECT_LT(std::fabs(v.drive->currentSpeed), 1.0f) << "no key: the vehicle stops";
}
