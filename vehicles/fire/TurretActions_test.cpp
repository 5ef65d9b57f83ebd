// The tank destroyer's hull aim and the turretless sample tank's adjustable suspension, on the sample vehicles
// standing on flat ground.
#include "testing/vehicles/LayingTestRig.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Runtime.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/MouseTurretParameter.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

using namespace Halvorn::Core;
using Engine::Vector3;
namespace Math = Engine::Math;
namespace Rig = Halvorn::Core::LayingTest;

namespace {

// Every frame of these tests lasts this long, 50 to the second, which the limit on the tilt per
// frame is worked out from.
constexpr float kStep = 0.02f;

// Input is reset before and after each test, so that a key or device state from one does not reach
// the next.
struct TurretActionsTest : ::testing::Test {
    void SetUp() override {
        Rig::SetUpWorld();
        Engine::InputSystem::Reset();
        Engine::InputSystem::Install();
    }
    void TearDown() override {
        Engine::InputSystem::Reset();
        Rig::TearDownWorld();
    }
    static void Run(float seconds) {
        // Rounded, because a float quotient just under a whole number would otherwise lose a
        // frame: 1.1 s is 55 frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) Engine::Runtime::Frame(kStep);
    }
    // Degrees from +Z, growing toward +X, so a right turn raises the value and a target at +X lies
    // at 90.
    static float Heading(const Rig::Vehicle& v) {
        const Vector3 f = v.model->transform().forward();
        return std::atan2(f.x, f.z) * Math::Rad2Deg;
    }

    // The light tank with a tank destroyer's hull aim and a narrow traverse, on its wheels, touch controls on
    // (no keyboard needed; the touch buttons stand for the driver).
    static Rig::Vehicle Destroyer(bool bot = false) {
        Rig::Options o;
        o.parked = false;
        o.turret = [bot](MouseTurretParameter& p) {
            p.maxTurretAngle = 10.0f;
            // This object is only a template: the turret clones it when it is initialized.
            // isBotControl is a reflected field and so reaches the clone, but later changes to
            // this object would not.
            auto action = std::make_shared<TDTurretAction>();
            action->isBotControl = bot;
            p.actionData = action;
        };
        Rig::Vehicle v = Rig::Spawn("t-26", o);
        EXPECT_TRUE(v);
        if (v) {
            v.drive->IsMobile = true;
            Run(2.0f);  // settled on the suspension
        }
        return v;
    }
    // Returns the turret's own clone, which lives no longer than the turret, or null if the turret
    // carries another kind of action.
    static StrvTurretAction* Strv(const Rig::Vehicle& v) {
        return dynamic_cast<StrvTurretAction*>(v.turret->turretParams.actionData.get());
    }
};

}  // namespace

TEST_F(TurretActionsTest, ATankDestroyerTurnsItsHullTowardATargetBeyondItsTraverse) {
    Rig::Vehicle v = Destroyer();
    ASSERT_TRUE(v);
    const Vector3 at = v.model->transform().position() + Vector3(300.0f, 2.0f, 0.0f);  // 90 degrees right
    v.turret->target = Rig::Marker(at);

    // Too short for the turret to use up its 10 degrees, so the hull aim has not begun.
    Run(0.2f);
    EXPECT_TRUE(v.turret->isTargetWithinRange) << "the turret takes the first 10 degrees itself";
    EXPECT_EQ(v.drive->steerG, 0.0f);
    Run(0.5f);
    ASSERT_FALSE(v.turret->isTargetWithinRange);
    // With the turret near its limit the target is still about 80 degrees to the side, a sine of
    // 0.98, far above the 0.05 where the steering drops to a quarter.
    EXPECT_EQ(v.drive->steerG, 1.0f) << "full turn to the right while far off";

    // Full turn while far off, a quarter turn near the target, none once the gun at its traverse limit is on it.
    bool slowed = false;
    for (int i = 0; i < 1500; ++i) {
        Engine::Runtime::Frame(kStep);
        // The quarter turn lasts only for the last few degrees, so it is remembered when seen
        // instead of being looked for at the end of the 30 s.
        slowed = slowed || v.drive->steerG == 0.25f;
    }
    EXPECT_TRUE(slowed);
    EXPECT_EQ(v.drive->steerG, 0.0f);
    // The target is at 90 degrees and the turret covers 10 of them.
    EXPECT_NEAR(Heading(v), 80.0f, 1.0f) << "the hull came round until the 10 degree traverse reaches";
    const Engine::Transform& gun = v.turret->gunTransform->transform();
    // 0.9999 allows an error of about 0.8 degrees.
    EXPECT_GT(glm::dot(gun.forward(), Math::Normalized(at - gun.position())), 0.9999f) << "the gun is on the target";
}

TEST_F(TurretActionsTest, TheDriversSteeringOrThrottleAlwaysOverridesTheHullAim) {
    struct Case {
        const char* what;
        float steer, accel;
    };
    // The throttle case is the sharper one: the steering must stay 0 although the target is far to
    // the side, so throttle alone has to hold the hull aim off.
    const Case cases[] = {{"steering left", -1.0f, 0.0f}, {"throttle only", 0.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new world by calling the fixture's own functions. The framework calls
        // them as well, so SetUp runs twice in a row at the start and TearDown twice at the end;
        // both have to bear that. If an assertion leaves the loop early, the framework's TearDown
        // still cleans up.
        SetUp();
        Rig::Vehicle v = Destroyer();
        ASSERT_TRUE(v);
        v.turret->target = Rig::Marker(v.model->transform().position() + Vector3(300.0f, 2.0f, 0.0f));
        v.drive->mobileSteerG = c.steer;
        v.drive->mobileAccelG = c.accel;
        Run(1.5f);
        // Without this the checks below would prove little, since the hull aim does nothing anyway
        // while the target is within range.
        ASSERT_FALSE(v.turret->isTargetWithinRange);
        EXPECT_EQ(v.drive->steerG, c.steer);
        EXPECT_EQ(v.drive->accelG, c.accel);
        TearDown();
    }
}

TEST_F(TurretActionsTest, ABotDrivesItsOwnHull) {
    Rig::Vehicle v = Destroyer(/*bot=*/true);
    ASSERT_TRUE(v);
    v.turret->target = Rig::Marker(v.model->transform().position() + Vector3(300.0f, 2.0f, 0.0f));
    Run(1.5f);
    // The same turret and target make a player's hull steer at full turn, so the 0 below comes
    // from the bot flag and not from a target within reach.
    ASSERT_FALSE(v.turret->isTargetWithinRange);
    EXPECT_EQ(v.drive->steerG, 0.0f);
}

TEST_F(TurretActionsTest, TheTurretlessTanksWheelsSplitIntoFrontAndRearAxlesByName) {
    Rig::Vehicle v = Rig::Spawn("strv-103");
    ASSERT_TRUE(v);
    StrvTurretAction* strv = Strv(v);
    ASSERT_NE(strv, nullptr) << "the strv-103 carries its suspension action";
    EXPECT_TRUE(strv->wheelColliders.empty()) << "the split waits a second for the drive";
    // Just past the one second that the set-up routine waits before it splits the wheels.
    Run(1.1f);
    ASSERT_EQ(strv->wheelColliders.size(), v.drive->allWheelColliders.size());
    // Collected as sets, so the order in which the drive lists its wheels does not matter.
    std::set<std::string> front, back;
    for (auto& w : strv->frontWheels) front.insert(w->entity()->name);
    for (auto& w : strv->backWheels) back.insert(w->entity()->name);
    EXPECT_EQ(front, (std::set<std::string>{"L_RW0", "R_RW0"}));
    EXPECT_EQ(back, (std::set<std::string>{"L_RW3", "R_RW3"}));
    // Spawned without options, the vehicle belongs to the local player.
    EXPECT_TRUE(strv->isPlayerControl);
}

TEST_F(TurretActionsTest, TheTiltStaysWithinItsRangeAndNormalModeResetsEveryWheel) {
    Rig::Vehicle v = Rig::Spawn("strv-103");
    ASSERT_TRUE(v);
    StrvTurretAction* strv = Strv(v);
    ASSERT_NE(strv, nullptr);
    Run(1.1f);
    std::vector<std::string> states;
    // The flag tells whether normal mode is on now, so the first switch has to record "attacking".
    strv->OnUserToggleState.Add([&](bool normal) { states.push_back(normal ? "normal" : "attacking"); });

    strv->SwichMode();
    ASSERT_TRUE(strv->isAttackingMode);
    EXPECT_EQ(v.drive->PtcParameter.maxSpeed, strv->maxAttackingSpeed);
    for (auto& w : strv->wheelColliders) EXPECT_EQ(w->suspensionDistance, 0.5f);

    struct Step {
        float delta, expected;
    };
    // The steps build on each other. 0.3 + 0.3 is held at 0.45, and -0.2 then gives 0.25, which
    // shows that the overshoot is not stored: otherwise the 5.0 would first have to be worked off.
    const Step steps[] = {{0.3f, 0.3f}, {0.3f, 0.45f}, {5.0f, 0.45f}, {-0.2f, 0.25f}, {-2.0f, -0.45f}, {-0.1f, -0.45f}};
    for (const Step& s : steps) {
        strv->ElvateWheels(s.delta);
        EXPECT_NEAR(strv->suspensionDis, s.expected, 1e-6f);
        for (auto& w : strv->frontWheels) EXPECT_NEAR(w->suspensionDistance, 0.5f + s.expected, 1e-6f);
        for (auto& w : strv->backWheels) EXPECT_NEAR(w->suspensionDistance, 0.5f - s.expected, 1e-6f);
    }

    strv->SwichMode();
    EXPECT_FALSE(strv->isAttackingMode);
    for (auto& w : strv->wheelColliders) EXPECT_EQ(w->suspensionDistance, 0.2f) << w->entity()->name;
    EXPECT_EQ(v.drive->PtcParameter.maxSpeed, strv->maxNormalSpeed);
    EXPECT_EQ(states, (std::vector<std::string>{"attacking", "normal"}));

    strv->SwichMode();
    // The offset was still -0.45 from the last step, as normal mode does not clear it, so the 0
    // comes from this switch.
    EXPECT_EQ(strv->suspensionDis, 0.0f) << "attacking mode starts level";
}

TEST_F(TurretActionsTest, InSniperModeTheHullTiltsTowardTheTargetNoFasterThanItsRate) {
    Rig::Options o;
    // On its wheels, because the tilt reaches the gun only if the hull follows the suspension.
    o.parked = false;
    Rig::Vehicle v = Rig::Spawn("strv-103", o);
    ASSERT_TRUE(v);
    StrvTurretAction* strv = Strv(v);
    ASSERT_NE(strv, nullptr);
    // Long enough for the set-up to split the wheels; before that the tilt has no wheels to move.
    Run(2.0f);

    const Engine::Transform& gun = v.turret->gunTransform->transform();
    const Vector3 from = gun.position();
    v.turret->target = Rig::Marker(from + Vector3(0.0f, 0.0f, 400.0f));
    // C switches to sniper mode for the player.
    Engine::Keyboard::current().FeedKeyDown(Engine::Key::C);
    // One frame with the key down makes one switch. A second press would go back to normal mode.
    Engine::Runtime::Frame(kStep);
    Engine::Keyboard::current().FeedKeyUp(Engine::Key::C);
    ASSERT_TRUE(strv->isAttackingMode);
    // Time to settle on the level target, so that the rise measured below comes from the new one.
    Run(1.0f);

    const float pitchBefore = gun.forward().y;
    // Dead ahead and 4 degrees up.
    v.turret->target = Rig::Marker(from + Vector3(0.0f, 400.0f * std::tan(4.0f * Math::Deg2Rad), 400.0f));
    float last = strv->suspensionDis;
    for (int i = 0; i < 150; ++i) {
        Engine::Runtime::Frame(kStep);
        // 0.1 m/s over a 0.02 s frame is 0.002 m. Only the upward rate is bounded; a small step
        // back down is allowed.
        EXPECT_LE(strv->suspensionDis - last, 0.1f * kStep + 1e-6f);
        last = strv->suspensionDis;
    }
    // The 150 frames last 3 s and allow 0.3 m at most, so the tilt must run near its full rate for
    // most of them.
    EXPECT_GT(strv->suspensionDis, 0.2f) << "front up";
    EXPECT_LE(strv->suspensionDis, 0.45f);
    EXPECT_GT(gun.forward().y, pitchBefore + 0.02f) << "the gun rose with the hull";

    // A target low ahead brings the front down again.
    v.turret->target = Rig::Marker(from + Vector3(0.0f, -8.0f, 400.0f));
    Run(4.0f);
    // last still holds the offset from the end of the loop. In 4 s the front could come down by
    // 0.4 m, and half of that is required.
    EXPECT_LT(strv->suspensionDis, last - 0.2f);
}
