// Turret and gun laying on the light sample tank (180 degree traverse at 24 deg/s, gun +22/-5 at 12 deg/s):
// speeds, the traverse limit from the rest pose, the elevation limits, the lobbed-fire lift and the player's
// elevation input.
#include "testing/vehicles/LayingTestRig.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/scene/Runtime.h"
#include "foundation/input/GameControl.h"
#include "vehicles/fire/GunElevationController.h"
#include "vehicles/fire/MouseTurretParameter.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Halvorn::Core;
using Engine::Vector3;
namespace Math = Engine::Math;
namespace Rig = Halvorn::Core::LayingTest;

namespace {

// Drives the laying controller on a spawned vehicle by running whole engine frames of fixed
// length, then reads the angles back from the transforms. The fixture builds a world before a test
// and removes it afterwards. A test spawns the tank, places a marker as the target, runs a number
// of frames and compares traverse and elevation with speed times time. Expected angles and
// tolerances depend on this step, because a turret can overshoot a limit by one step's travel. The
// elevation-key test adds an input layer on top of the same world.
constexpr float kStep = 0.02f;

// Counts the laying steps that reach the turret's behaviour.
class CountingAction : public TurretActionData {
public:
    // Points at a counter owned by the test, so the count can be read without reaching the
    // turret's copy.
    int* updates = nullptr;
    // The turret runs a clone, not the object the test made. Passing the pointer on makes the
    // clone count into the same integer; a fresh counter would leave the test reading zero.
    std::shared_ptr<TurretActionData> Clone() const override {
        auto copy = std::make_shared<CountingAction>();
        copy->updates = updates;
        return copy;
    }
    void OnUpdated() override { ++*updates; }
};

struct TurretLayingTest : ::testing::Test {
    void SetUp() override { Rig::SetUpWorld(); }
    void TearDown() override { Rig::TearDownWorld(); }

    // The callback edits the parameters of this vehicle only. It has to take effect before
    // Initialized, which applies the yaw offset and copies the behaviour.
    static Rig::Vehicle Tank(std::function<void(MouseTurretParameter&)> turret = {}) {
        Rig::Options o;
        o.turret = std::move(turret);
        Rig::Vehicle v = Rig::Spawn("t-26", o);
        // A fatal assertion needs a void function, so this one only records the failure and each
        // test repeats the check with ASSERT_TRUE before using the vehicle.
        EXPECT_TRUE(v) << "the t-26 sample could not be built";
        return v;
    }
    // Degrees the turret stands from its rest pose.
    static float Traverse(const Rig::Vehicle& v) {
        // The angle is unsigned and at most 180 degrees, so left and right read the same, and a
        // turret turning past 180 would show a falling value.
        return Math::Angle(v.turret->InitialTrans->transform().rotation(), v.turret->turretTransform->transform().rotation());
    }
    // The gun's elevation above the turret's plane, degrees (negative: depressed).
    static float Elevation(const Rig::Vehicle& v) {
        const Engine::Transform& gun = v.turret->gunTransform->transform();
        // A level gun stands 90 degrees from the turret's up axis and gives 0; raised by 10 it
        // stands at 80 and gives 10.
        return 90.0f - Math::Angle(gun.forward(), v.turret->turretTransform->transform().up());
    }
    static void SetElevation(Rig::Vehicle& v, float degrees) {
        // A positive turn about x lowers the muzzle, hence the minus sign that keeps this in step
        // with Elevation.
        v.turret->gunTransform->transform().SetLocalRotation(Math::Euler(-degrees, 0.0f, 0.0f));
    }
    static void Run(float seconds) {
        // Rounding matters: 0.2 / 0.02 can land just below 10 in floating point, and plain
        // truncation would then lose a frame that the behaviour count relies on.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) Engine::Runtime::Frame(kStep);
    }
};

}  // namespace

TEST_F(TurretLayingTest, TurretAndGunTurnAtTheirRatedSpeedsAndSettleOnTheTarget) {
    Rig::Vehicle v = Tank();
    ASSERT_TRUE(v);
    const Vector3 gunPos = v.turret->gunTransform->transform().position();
    // 90 degrees to the right, 10 degrees up.
    v.turret->target = Rig::Marker(gunPos + Vector3(200.0f, 200.0f * std::tan(10.0f * Math::Deg2Rad), 0.0f));

    Run(1.0f);
    EXPECT_NEAR(Traverse(v), 24.0f, 0.6f) << "24 deg/s";
    EXPECT_NEAR(Elevation(v), 10.0f, 0.6f) << "12 deg/s reaches 10 degrees within the second";
    EXPECT_TRUE(v.turret->isTargetWithinRange);

    // The full 90 degrees take 3.75 s at 24 deg/s, so five seconds in total leave time to settle.
    Run(4.0f);
    EXPECT_NEAR(Traverse(v), 90.0f, 0.3f);
    EXPECT_NEAR(Elevation(v), 10.0f, 0.3f);
    const Vector3 aim = v.turret->gunTransform->transform().forward();
    // A dot product of 0.9999 allows about 0.8 degrees. The gun's position was taken before the
    // traverse, and at 200 m its small shift fits inside that.
    EXPECT_GT(glm::dot(aim, Math::Normalized(v.turret->targetPos - gunPos)), 0.9999f);
}

TEST_F(TurretLayingTest, ATargetBehindANinetyDegreeTurretIsFollowedUntilTheLimitWhileTheGunKeepsLaying) {
    Rig::Vehicle v = Tank([](MouseTurretParameter& p) { p.maxTurretAngle = 90.0f; });
    ASSERT_TRUE(v);
    const Vector3 gunPos = v.turret->gunTransform->transform().position();
    // Behind and a little to the right, so the turret has one way round; 8 degrees up.
    v.turret->target = Rig::Marker(gunPos + Vector3(3.0f, 300.0f * std::tan(8.0f * Math::Deg2Rad), -300.0f));

    float last = 0.0f;
    bool passed = false;
    // Ten seconds of frames could cover 240 degrees, far more than the 90 needed, so the turret
    // has time to cross the limit and then be seen standing still.
    for (int i = 0; i < 500; ++i) {
        Engine::Runtime::Frame(kStep);
        const float now = Traverse(v);
        if (!passed) {
            EXPECT_GE(now, last - 1e-3f) << "the turret follows toward the target";
            passed = now > 90.0f;
        }
        last = now;
    }
    ASSERT_TRUE(passed);
    EXPECT_GT(last, 90.0f);
    // One step is 24 x 0.02 = 0.48 degrees: the limit is noticed only after the turret has crossed
    // it.
    EXPECT_LE(last, 90.0f + 24.0f * kStep + 0.01f) << "it stops within one step past the limit";
    EXPECT_FALSE(v.turret->isTargetWithinRange);
    EXPECT_NEAR(Elevation(v), 8.0f, 0.3f) << "the gun keeps laying";
}

TEST_F(TurretLayingTest, ATurretPastItsLimitTurnsBackTowardATargetInsideIt) {
    Rig::Vehicle v = Tank([](MouseTurretParameter& p) { p.maxTurretAngle = 90.0f; });
    ASSERT_TRUE(v);
    // Turning the turret directly leaves the rest pose where it was, so the turret starts 30
    // degrees past its limit.
    v.turret->turretTransform->transform().SetLocalEulerAngles({0.0f, 120.0f, 0.0f});
    const Vector3 gunPos = v.turret->gunTransform->transform().position();
    v.turret->target = Rig::Marker(gunPos + Vector3(0.0f, 0.0f, 300.0f));
    Engine::Runtime::Frame(kStep);
    // One frame brings it back only to about 119.5 degrees, still outside, so the flag must be
    // false although the target itself is within reach.
    EXPECT_FALSE(v.turret->isTargetWithinRange);
    // The way back takes 120 / 24 = 5 s.
    Run(6.0f);
    EXPECT_LT(Traverse(v), 0.5f);
    EXPECT_TRUE(v.turret->isTargetWithinRange);
}

TEST_F(TurretLayingTest, TheGunTurnsWhenItsCurrentOrWantedElevationLiesWithinTheLimits) {
    // Half a second at 12 deg/s is 6 degrees; a gun that crosses a limit stops within one step past it.
    const float pastLimit = 12.0f * kStep + 0.05f;
    struct Case {
        const char* what;
        float start, wanted;
        float lo, hi;  // where the gun ends up
    };
    // Traced through: -10 plus 6 gives -4, and 30 minus 6 gives 24. From 0 downward the gun would
    // reach -6 but stops between -5 and -5.29. When both the current and the wanted elevation lie
    // beyond the same limit, the gun does not move at all.
    const Case cases[] = {
        {"below the depression limit, wanted inside", -10.0f, 5.0f, -4.3f, -3.7f},
        {"above the elevation limit, wanted inside", 30.0f, 0.0f, 23.7f, 24.3f},
        {"inside, wanted below the depression limit", 0.0f, -20.0f, -5.0f - pastLimit, -5.0f},
        {"inside, wanted above the elevation limit", 20.0f, 40.0f, 22.0f, 22.0f + pastLimit},
        {"below the limit, wanted further below", -10.0f, -20.0f, -10.01f, -9.99f},
        {"above the limit, wanted further above", 30.0f, 40.0f, 29.99f, 30.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new world. The fixture has already run SetUp before the first pass and
        // runs TearDown after the last, so both must tolerate being called twice in a row.
        SetUp();
        Rig::Vehicle v = Tank();
        ASSERT_TRUE(v);
        SetElevation(v, c.start);
        const Vector3 gunPos = v.turret->gunTransform->transform().position();
        // Aiming along the turret's own heading removes any need to traverse, so only elevation is
        // tested. The height follows from the tangent: 5 degrees at 100 m is about 8.7 m.
        const Vector3 ahead = v.turret->turretTransform->transform().forward();
        v.turret->target = Rig::Marker(gunPos + ahead * 100.0f + Math::Up * (100.0f * std::tan(c.wanted * Math::Deg2Rad)));
        Run(0.5f);
        EXPECT_GE(Elevation(v), c.lo);
        EXPECT_LE(Elevation(v), c.hi);
        TearDown();
    }
}

TEST_F(TurretLayingTest, LobbedFireRaisesTheAimPointByTheRangeTimesTheSineOfTheAngle) {
    // At 150 m the lift is 0 for 0 degrees, about 26 m for 10 and about 106 m for 45.
    for (float angle : {0.0f, 10.0f, 45.0f}) {
        SCOPED_TRACE(angle);
        SetUp();
        Rig::Vehicle v = Tank();
        ASSERT_TRUE(v);
        const Vector3 gunPos = v.turret->gunTransform->transform().position();
        const Vector3 at = gunPos + Vector3(0.0f, 0.0f, 150.0f);
        v.turret->target = Rig::Marker(at);
        v.turret->fireAngle = angle;
        Engine::Runtime::Frame(kStep);
        // The range runs from the gun to the target itself, not to the raised aim point.
        const float range = Math::Distance(at, v.turret->gunTransform->transform().position());
        EXPECT_NEAR(v.turret->targetPos.x, at.x, 1e-4f);
        EXPECT_NEAR(v.turret->targetPos.z, at.z, 1e-4f);
        EXPECT_NEAR(v.turret->targetPos.y, at.y + range * std::sin(angle * Math::Deg2Rad), 1e-3f);
        if (angle == 0.0f) {
            // Exact equality holds because the sine of zero is exactly zero, so nothing is added
            // to the height.
            EXPECT_EQ(v.turret->targetPos, at) << "no lift: straight at the target";
        }
        TearDown();
    }
}

TEST_F(TurretLayingTest, NothingIsLaidWhileLockedOrWithoutATargetNotEvenTheBehaviour) {
    int updates = 0;
    auto action = std::make_shared<CountingAction>();
    action->updates = &updates;
    Rig::Vehicle v = Tank([&](MouseTurretParameter& p) { p.actionData = action; });
    ASSERT_TRUE(v);
    ASSERT_NE(v.turret->turretParams.actionData, action) << "the turret works on its own copy";

    Run(0.2f);
    EXPECT_EQ(updates, 0) << "no target";

    const Vector3 gunPos = v.turret->gunTransform->transform().position();
    v.turret->target = Rig::Marker(gunPos + Vector3(100.0f, 20.0f, 0.0f));
    v.turret->isLocked = true;
    const Engine::Quaternion before = v.turret->turretTransform->transform().localRotation();
    Run(0.2f);
    EXPECT_EQ(updates, 0);
    // Compared exactly: a locked turret must keep its rotation untouched, not merely close.
    EXPECT_EQ(v.turret->turretTransform->transform().localRotation(), before);

    v.turret->isLocked = false;
    Run(0.2f);
    // Ten frames of 0.02 s, one behaviour update in each; the earlier locked and targetless frames
    // added none.
    EXPECT_EQ(updates, 10);
    // Ten steps allow 4.8 degrees of traverse.
    EXPECT_GT(Traverse(v), 4.0f);
}

TEST_F(TurretLayingTest, TheYawOffsetIsPartOfTheRestPose) {
    Rig::Vehicle v = Tank([](MouseTurretParameter& p) { p.offset = 30.0f; });
    ASSERT_TRUE(v);
    ASSERT_TRUE(v.turret->InitialTrans);
    EXPECT_EQ(v.turret->InitialTrans->name, "InitialTrans");
    // With a common parent, a turning hull carries the rest pose along, and the traverse stays
    // relative to the hull.
    EXPECT_EQ(v.turret->InitialTrans->transform().parent(), v.turret->turretTransform->transform().parent());
    EXPECT_NEAR(v.turret->turretTransform->transform().localEulerAngles().y, 30.0f, 1e-3f);
    // The turret stands 30 degrees from its parent yet reads zero traverse, so the limits are
    // measured from the offset pose.
    EXPECT_LT(Traverse(v), 0.05f);
    EXPECT_EQ(v.turret->InitialTrans->transform().localPosition(), v.turret->turretTransform->transform().localPosition());
}

TEST_F(TurretLayingTest, ATargetStraightAboveTheTurretLeavesItsYawAlone) {
    Rig::Vehicle v = Tank();
    ASSERT_TRUE(v);
    v.turret->turretTransform->transform().SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
    // Straight up, the direction has no horizontal part and gives no yaw to turn to.
    v.turret->target = Rig::Marker(v.turret->turretTransform->transform().position() + Vector3(0.0f, 50.0f, 0.0f));
    Run(0.5f);
    EXPECT_NEAR(v.turret->turretTransform->transform().localEulerAngles().y, 40.0f, 1e-3f);
    // Normalizing a zero-length direction would yield NaN, which would then stay in the rotation.
    EXPECT_FALSE(std::isnan(v.turret->gunTransform->transform().localRotation().w));
}

namespace {
struct GunElevationTest : TurretLayingTest {
    std::shared_ptr<GameControl> control;
    void SetUp() override {
        TurretLayingTest::SetUp();
        // Input state is shared between tests, so it is cleared before the control is created and
        // enabled; teardown goes in reverse and removes the world last.
        Engine::InputSystem::Reset();
        control = std::make_shared<GameControl>();
        control->Enable();
    }
    void TearDown() override {
        control.reset();
        Engine::InputSystem::Reset();
        TurretLayingTest::TearDown();
    }
};
}  // namespace

TEST_F(GunElevationTest, KeysDialTheElevationWithinZeroToFortyFiveAndHandItToTheMainTurret) {
    Rig::Vehicle v = Tank();
    ASSERT_TRUE(v);
    auto* elevation = v.root->AddComponent<GunElevationController>();
    elevation->gameControl = control;
    elevation->turretController = v.turret;

    Engine::Keyboard::current().FeedKeyDown(Engine::Key::Y);
    Run(2.0f);
    Engine::Keyboard::current().FeedKeyUp(Engine::Key::Y);
    // Further frames let the key release be processed and the final angle reach the turret.
    Run(0.1f);
    EXPECT_NEAR(elevation->fireAngle, 2.0f * 0.1f, 0.01f) << "0.1 degree per second of the key";
    EXPECT_EQ(v.turret->fireAngle, elevation->fireAngle);
    EXPECT_EQ(elevation->m_fireAngle, elevation->fireAngle);

    Engine::Keyboard::current().FeedKeyDown(Engine::Key::U);
    // Four seconds of lowering are worth 0.4 degrees against the 0.2 dialled in, so the result
    // would be negative without the lower bound.
    Run(4.0f);
    Engine::Keyboard::current().FeedKeyUp(Engine::Key::U);
    Run(0.1f);
    EXPECT_EQ(elevation->fireAngle, 0.0f) << "never below the line of sight";

    // The angle is 0 before this call, so the 45 that follows comes from the upper bound alone.
    elevation->ElevationChange(100.0f);
    Run(0.1f);
    EXPECT_EQ(elevation->fireAngle, 45.0f);
    EXPECT_EQ(v.turret->fireAngle, 45.0f);

    Engine::Keyboard::current().FeedKeyDown(Engine::Key::I);
    Run(0.1f);
    Engine::Keyboard::current().FeedKeyUp(Engine::Key::I);
    Run(0.1f);
    EXPECT_EQ(elevation->fireAngle, 0.0f) << "the reset key";
    EXPECT_EQ(v.turret->fireAngle, 0.0f);

    // 12.5 lies inside the range and is exact in binary, so it must arrive unchanged.
    elevation->ElevationChange(12.5f);
    Run(0.1f);
    EXPECT_EQ(v.turret->fireAngle, 12.5f);
    elevation->ElevationReset();
    Run(0.1f);
    EXPECT_EQ(v.turret->fireAngle, 0.0f);
}
