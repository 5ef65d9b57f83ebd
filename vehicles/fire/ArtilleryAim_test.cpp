// Artillery aiming on the self-propelled sample gun: the aim object for the range and its limit, the obstacle
// warning, real shells landing where the aim says, the overhead camera, and what the player's set-up does
// while the battle display is missing.
#include "testing/vehicles/LayingTestRig.h"
#include "testing/vehicles/ShellTestScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/serial/ReflectCopy.h"
#include "tests/support/TestSupport.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/SPGCamera.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/terrain/TerrainManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace Halvorn::Core;
using Engine::Vector3;
namespace Math = Engine::Math;
namespace Rig = Halvorn::Core::LayingTest;

namespace {

// Checks how an artillery gun turns a ground point into a gun elevation, and how the overhead view
// follows that gun. A test writes SPGCalibratedPoint on the gun and steps frames; the turret
// action lifts its dumpObject over that point, and the turret, whose target is that object, lays
// the barrel on it. Results are read only after enough frames for the step in question: one for
// the aim object, several seconds for the barrel. The overhead camera is reached through static
// SPGCamera events, so its tests can raise those events themselves without a gun.
constexpr float kStep = 0.02f;

// Tests that loop over cases call SetUp and TearDown by hand for each case, inside the pair gtest
// already runs. Both therefore run twice in a row and have to tolerate it. The camera pointer
// belongs to the current world and is replaced by each SetUp.
struct ArtilleryAimTest : ::testing::Test {
    Engine::Camera* camera = nullptr;
    void SetUp() override { camera = Rig::SetUpWorld(); }
    void TearDown() override { Rig::TearDownWorld(); }

    // The EXPECT here records a failed build but does not stop the test, so callers still assert
    // on the returned vehicle before using its pointers. The default role gives a player's gun;
    // tests of bots pass a bot role.
    static Rig::Vehicle Gun(InstanceNetType role = InstanceNetType::GameNetWorkOffline) {
        Rig::Options o;
        o.role = role;
        Rig::Vehicle v = Rig::Spawn("m109", o);
        EXPECT_TRUE(v) << "the m109 sample could not be built";
        return v;
    }
    // Gives null when the turret carries some other kind of action, so callers check the result
    // before reading it.
    static SPGTurretAction* Action(const Rig::Vehicle& v) {
        return dynamic_cast<SPGTurretAction*>(v.turret->turretParams.actionData.get());
    }
    // Rounds to the nearest frame count, since a float quotient just under a whole number would
    // otherwise lose a frame: 0.1 s gives 5 frames, 3 s gives 150.
    static void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) Engine::Runtime::Frame(kStep);
    }
};

}  // namespace

TEST_F(ArtilleryAimTest, TheSampleGunAimsAtItsOwnAimObject) {
    Rig::Vehicle v = Gun();
    ASSERT_TRUE(v);
    SPGTurretAction* action = Action(v);
    ASSERT_NE(action, nullptr) << "the m109 carries an artillery action";
    EXPECT_EQ(action->maxDistance, 450.0f);
    ASSERT_TRUE(action->dumpObject);
    EXPECT_EQ(action->dumpObject->name, "SPGDumpObject");
    // The turret tracks the aim object itself, not the calibrated point, which is why raising the
    // object is enough to elevate the gun.
    EXPECT_EQ(v.turret->target.get(), action->dumpObject.get());
    EXPECT_EQ(action->m_TankFire.get(), v.gun);
    EXPECT_TRUE(action->isPlayer);
}

// Beyond reach the sine in the formula passes 1 and its arcsine is NaN, which would spread from
// the aim object into the gun's rotation. The NaN checks guard both places.
TEST_F(ArtilleryAimTest, TheAimObjectIsRaisedForTheRangeAndHeldAtFortyFiveDegreesBeyondReach) {
    // A slow shell so the reach (2 V^2 / g = 2040.8 m) lies on the map.
    const float V = 100.0f, g = 9.8f;
    struct Case {
        float range;
        bool out;
    };
    // 2030 m and 2060 m sit on either side of the 2040.8 m reach, so a small change in the limit
    // shows up here. These ranges also pass the action's maxDistance of 450 m without raising
    // isOutOfRange, which follows the shell's reach alone.
    const Case cases[] = {{300.0f, false}, {1500.0f, false}, {2030.0f, false}, {2060.0f, true}, {8000.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        SetUp();
        Rig::Vehicle v = Gun();
        ASSERT_TRUE(v);
        SPGTurretAction* action = Action(v);
        ASSERT_NE(action, nullptr);
        v.gun->projectile.Velocity = V;
        v.gun->projectile.Gravity = g;
        const Vector3 point(0.0f, 0.0f, c.range);
        v.gun->SPGCalibratedPoint = point;
        Engine::Runtime::Frame(kStep);

        // The formula works on the straight distance from the muzzle, which differs a little from
        // the case's range.
        const float d = Math::Distance(v.gun->FFPoint->transform().position(), point);
        const Vector3 at = action->dumpObject->transform().position();
        EXPECT_FALSE(std::isnan(at.y));
        EXPECT_EQ(action->isOutOfRange, c.out);
        // At d = 1500 m the sine is 1500 * 9.8 * 0.5 / 10000 = 0.735 and the tangent about 1.084,
        // a lift of about 1626 m. Out of reach the lift equals d, a slope of 45 degrees, and the
        // arcsine is not evaluated.
        const float lift = c.out ? d : std::tan(std::asin(d * g * 0.5f / (V * V))) * d;
        EXPECT_NEAR(at.y, lift, lift * 1e-4f);
        // The aim object moves only vertically, so the bearing to the target is kept exactly.
        EXPECT_EQ(at.x, point.x);
        EXPECT_EQ(at.z, point.z);
        // A second of laying lets a bad target position reach the gun's rotation before that is
        // checked.
        Run(1.0f);
        EXPECT_FALSE(std::isnan(v.turret->gunTransform->transform().localRotation().w));
        TearDown();
    }
}

TEST_F(ArtilleryAimTest, AnObstacleOnThePredictedPathIsReported) {
    Rig::Vehicle v = Gun();
    ASSERT_TRUE(v);
    SPGTurretAction* action = Action(v);
    ASSERT_NE(action, nullptr);
    v.gun->SPGCalibratedPoint = {0.0f, 0.0f, 600.0f};
    // The path is checked clear first, so the later report can only come from the wall.
    Run(3.0f);
    EXPECT_FALSE(action->hasObstacles);
    EXPECT_FALSE(action->isOutOfRange);

    // The wall stands halfway to the 600 m point. For a player's gun the next frame refreshes
    // hasObstacles without being asked.
    Rig::Wall({0.0f, 15.0f, 300.0f}, {30.0f, 30.0f, 2.0f});
    Engine::Runtime::Frame(kStep);
    EXPECT_TRUE(action->hasObstacles);
}

// A bot's gun looks along its path only when asked, and then along the path of its latest laying.
TEST_F(ArtilleryAimTest, ABotsGunFindsAnObstacleOnItsPathWhenItsBotAsks) {
    Rig::Vehicle v = Gun(InstanceNetType::GameNetworkBotOffline);
    ASSERT_TRUE(v);
    SPGTurretAction* action = Action(v);
    ASSERT_NE(action, nullptr);
    ASSERT_FALSE(action->isPlayer);
    v.gun->SPGCalibratedPoint = {0.0f, 0.0f, 600.0f};
    Run(3.0f);
    EXPECT_FALSE(action->ObstaclesOnPath());

    Rig::Wall({0.0f, 15.0f, 300.0f}, {30.0f, 30.0f, 2.0f});
    Engine::Runtime::Frame(kStep);
    EXPECT_TRUE(action->ObstaclesOnPath());
    EXPECT_TRUE(action->ObstaclesOnPath()) << "asked twice in a frame, the answer holds";
    // Laid the other way, the wall is behind the gun.
    v.gun->SPGCalibratedPoint = {0.0f, 0.0f, -600.0f};
    // The answer follows the gun's latest laying, so the turret needs time to swing half a turn
    // before the path is free of the wall.
    Run(8.0f);
    EXPECT_FALSE(action->ObstaclesOnPath());
}

namespace {
// Where real shells fired from the laid gun come down.
struct ShellLandingTest : ArtilleryAimTest {
    std::optional<Vector3> impact;
    void SetUp() override {
        ArtilleryAimTest::SetUp();
        Engine::Entity* ground = Engine::Entity::FindByName("Terrain");
        ASSERT_NE(ground, nullptr);
        ground->AddComponent<TerrainManager>();
        Bullet::OnHitTerrain.Add([this](TerrainManager*, Vector3 point, float) { impact = point; });
    }
};
}  // namespace

// The aim raises the bore line over the aim point by d tan(alpha), with sin(alpha) = d g / (2 V^2) and d the
// straight distance from the muzzle: the drop of a level flight of t = d / V, near enough. The shell's drop,
// however, turns with the launch pitch (it acts across the bore, not straight down), and the flight to the
// ground then comes to d / cos^2(alpha): the shell lands long by d tan^2(alpha), the accuracy the formula
// itself implies (about 0.2 m at 1 km for the sample's 560 m/s shell, 87 m at 1.2 km for a 150 m/s one).
// The test holds the impact to that overshoot within 1 m, which covers the gun's final laying step and the
// muzzle's height over the ground that the closed form leaves out, and sideways to 0.5 m.
TEST_F(ShellLandingTest, ARealShellLandsWhereTheAimSaysWithinTheOvershootOfItsFlatFireFormula) {
    struct Case {
        float velocity;  // 0: the sample's own shell (560 m/s)
        float range;
    };
    const Case cases[] = {{0.0f, 400.0f}, {0.0f, 1000.0f}, {0.0f, 1800.0f}, {150.0f, 500.0f}, {150.0f, 1200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "velocity " << c.velocity << " range " << c.range);
        SetUp();
        Rig::Vehicle v = Gun();
        ASSERT_TRUE(v);
        ASSERT_FALSE(v.gun->tankFireParams.bulletData.empty());
        auto kind = std::make_shared<ExplosionBullet>();
        // The fields are copied into a separate bullet, so the case's velocity does not alter the
        // vehicle's own data. The cast relies on the sample's first bullet being an
        // ExplosionBullet.
        Engine::CopyReflectedFields(static_cast<const ExplosionBullet&>(*v.gun->tankFireParams.bulletData.front()), *kind);
        if (c.velocity > 0.0f) kind->velocity = c.velocity;
        v.gun->projectile.Velocity = kind->velocity;
        v.gun->projectile.Gravity = kind->gravityDamper;

        const Vector3 point(0.0f, 0.0f, c.range);
        v.gun->SPGCalibratedPoint = point;
        Run(8.0f);  // laid: 6 deg/s is ample for these elevations
        const Engine::Transform& muzzle = v.gun->FFPoint->transform();
        const float d = Math::Distance(muzzle.position(), point);
        const float alpha = std::asin(d * kind->gravityDamper * 0.5f / (kind->velocity * kind->velocity));

        // impact outlives a case, so a hit from the previous one would end the wait below at once.
        impact.reset();
        ShellTest::Fire(v.gun, *kind, muzzle.position(), muzzle.forward(), /*useGravity=*/true);
        // Stops at the first hit, or after 1500 frames, 30 s of flight.
        for (int i = 0; i < 1500 && !impact; ++i) Engine::Runtime::Frame(kStep);
        ASSERT_TRUE(impact.has_value()) << "the shell came down on the ground";

        const float along = impact->z - point.z;
        const float overshoot = d * std::tan(alpha) * std::tan(alpha);
        EXPECT_NEAR(impact->x, point.x, 0.5f);
        EXPECT_NEAR(along, overshoot, 1.0f);
        if (c.velocity > 0.0f) {
            // Even the shorter slow case clears this: with gravity near 9.8, 150 m/s and 500 m
            // give a sine of about 0.109 and an overshoot of about 6 m.
            EXPECT_GT(along, 5.0f) << "the slow shell lands measurably long, as the formula implies";
        }
        TearDown();
    }
}

// The bot stays in the world while the player's gun runs, so a count of exactly one also shows
// that the bot is still silent.
TEST_F(ArtilleryAimTest, OnlyThePlayersOwnGunPlacesTheOverheadView) {
    int heard = 0;
    Vector3 where(0.0f);
    float farthest = 0.0f;
    const auto listen = [&] {
        SPGCamera::OnUpdatePlayerPos.Add([&](Vector3 p, float d) {
            ++heard;
            where = p;
            farthest = d;
        });
    };
    Rig::Vehicle bot = Gun(InstanceNetType::GameNetworkBotOffline);
    ASSERT_TRUE(bot);
    ASSERT_FALSE(Action(bot)->isPlayer);
    listen();
    bot.gun->SPGCalibratedPoint = {0.0f, 0.0f, 500.0f};
    Run(0.5f);
    EXPECT_EQ(heard, 0);
    ASSERT_TRUE(Action(bot)->dumpObject) << "the bot still aims";

    Rig::Options o;
    o.position = {20.0f, 0.3f, 0.0f};
    Rig::Vehicle player = Rig::Spawn("m109", o);
    ASSERT_TRUE(player);
    EXPECT_EQ(SPGCamera::OnUpdatePlayerPos.Count(), 0u) << "the player's set-up starts the overhead view afresh";
    // Spawning the player's gun dropped the first listener, so it has to be added again to hear
    // anything.
    listen();
    Engine::Runtime::Frame(kStep);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(where, player.gun->FFPoint->transform().position());
    EXPECT_EQ(farthest, 450.0f);
}

TEST_F(ArtilleryAimTest, WithoutTheBattleDisplayThePlayersSetUpWaitsQuietlyAndAimingStillWorks) {
    auto* listener = camera->entity()->AddComponent<Engine::AudioListener>();
    // Capture starts before the gun is built, so errors logged during its set-up count too.
    TestSupport::LogCapture log;
    Rig::Vehicle v = Gun();
    ASSERT_TRUE(v);
    SPGTurretAction* action = Action(v);
    v.gun->SPGCalibratedPoint = {0.0f, 0.0f, 800.0f};
    Run(5.0f);
    EXPECT_FALSE(action->isPlayerUILoaded);
    EXPECT_FALSE(action->m_SPGCamera);
    EXPECT_FALSE(action->SPGIndicate) << "no marker bundle in the test scene";
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    EXPECT_EQ(log.CountType(Engine::LogType::Exception), 0);
    EXPECT_GT(v.turret->gunTransform->transform().forward().y, 0.0f) << "the gun is laid for the range";

    ASSERT_TRUE(action->spgListener);
    EXPECT_EQ(action->spgListener->entity(), v.drive->entity());
    EXPECT_FALSE(action->spgListener->enabled());
    EXPECT_EQ(action->commonListener.get(), listener);
    // Each toggle swaps which of the two listeners is enabled, so exactly one of them is on in
    // either view.
    action->ToggleView();
    EXPECT_TRUE(action->isSPGView);
    EXPECT_TRUE(action->spgListener->enabled());
    EXPECT_FALSE(listener->enabled());
    action->ToggleView();
    EXPECT_FALSE(action->spgListener->enabled());
    EXPECT_TRUE(listener->enabled());

    // The aim point follows the vehicle camera all the same.
    Engine::Entity* eye = Engine::Entity::Create("VehicleCamera");
    auto* view = eye->AddComponent<PlayerCamera>();
    // With the component disabled, the pose set below stays as given.
    view->SetEnabled(false);
    v.gun->vehicleCamera = view;
    eye->transform().SetPositionAndRotation({0.0f, 30.0f, 0.0f}, Math::Euler(5.0f, 0.0f, 0.0f));
    Run(0.1f);
    // A view 30 m up and pitched 5 degrees down meets the ground 30 / tan(5°), about 343 m, ahead.
    // That replaces the 800 m point set by hand earlier.
    EXPECT_NEAR(v.gun->SPGCalibratedPoint.z, 30.0f / std::tan(5.0f * Math::Deg2Rad), 0.5f);
    EXPECT_NEAR(v.gun->SPGCalibratedPoint.y, 0.0f, 0.01f);

    std::vector<bool> god;
    SPGCamera::CameraToggleGodView.Add([&](bool on) { god.push_back(on); });
    action->ToggleGodView();
    action->ToggleGodView();
    // The event carries the new state, on first and then off.
    EXPECT_EQ(god, (std::vector<bool>{true, false}));
}

namespace {
// Drives the overhead camera without a gun: the tests raise OnUpdatePlayerPos themselves, passing
// the gun position and range limit a player's gun would send.
struct SPGCameraTest : ArtilleryAimTest {
    SPGCamera* Overhead(const Vector3& at, float yaw) {
        Engine::Entity* e = Engine::Entity::Create("Overhead");
        e->transform().SetPositionAndRotation(at, Math::Euler(0.0f, yaw, 0.0f));
        auto* cam = e->AddComponent<SPGCamera>();
        Engine::Runtime::Frame(kStep);  // its first frame: start point taken, inputs heard from now on
        return cam;
    }
    // Drops the height, so distances are measured over the ground.
    static Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
};
}  // namespace

TEST_F(SPGCameraTest, WithoutInputTheViewStaysFiftyMetresAheadWithinFifteenToMaxDistanceOfTheGun) {
    struct Case {
        const char* what;
        Vector3 camera;
        float yaw;
        Vector3 gun;
        float maxDistance;
        Vector3 point;  // expected view point on the ground
    };
    // The view point starts 50 m ahead of the camera and is then held to the allowed band around
    // the gun. From z = -45 it would fall at z = 5, only 5 m from the gun, and is pushed out to
    // 15; with a limit of 30 the point at 50 is pulled in to 30.
    const Case cases[] = {
        {"from the gun", {0, 5, 0}, 0.0f, {0, 2, 0}, 450.0f, {0, 0, 50}},
        {"turned right", {10, 5, 10}, 90.0f, {10, 2, 10}, 450.0f, {60, 0, 10}},
        {"too close to the gun", {0, 5, -45}, 0.0f, {0, 2, 0}, 450.0f, {0, 0, 15}},
        {"beyond the limit", {0, 5, 0}, 0.0f, {0, 2, 0}, 30.0f, {0, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SPGCamera* cam = Overhead(c.camera, c.yaw);
        // The camera trails nextPos, so 300 frames, 6 s, are given for it to catch up.
        for (int i = 0; i < 300; ++i) {
            SPGCamera::OnUpdatePlayerPos(c.gun, c.maxDistance);
            Engine::Runtime::Frame(kStep);
        }
        EXPECT_NEAR(Math::Distance(Flat(cam->nextPos), c.point), 0.0f, 1e-3f);
        EXPECT_NEAR(cam->nextPos.y, 25.0f, 1e-3f) << "the starting height over the ground";
        const float fromGun = Math::Magnitude(Flat(cam->nextPos - c.gun));
        EXPECT_GE(fromGun, SPGCamera::minDistance - 1e-3f);
        EXPECT_LE(fromGun, c.maxDistance + 1e-3f);
        EXPECT_NEAR(Math::Distance(cam->transform().position(), cam->nextPos), 0.0f, 0.01f) << "it has caught up";
        EXPECT_NEAR(cam->x, 37.5f, 1e-3f) << "1.5 x height";
        TearDown();
    }
}

TEST_F(SPGCameraTest, TheGodViewLooksStraightDownAndLeavingItKeepsTheHigherLimit) {
    SPGCamera* cam = Overhead({0, 5, 0}, 0.0f);
    SPGCamera::OnUpdatePlayerPos({0, 2, 0}, 450.0f);
    Engine::Runtime::Frame(kStep);
    EXPECT_EQ(cam->maxHeight, 30.0f) << "the starting limit";
    // A scroll far past the limit shows that height stops at maxHeight.
    SPGCamera::CameraScrollDeltaChanged(100.0f);
    Engine::Runtime::Frame(kStep);
    EXPECT_EQ(cam->height, 30.0f);

    SPGCamera::CameraToggleGodView(true);
    Engine::Runtime::Frame(kStep);
    EXPECT_EQ(cam->height, 90.0f);
    // The usual 1.5 x height would give 135 degrees here; the pitch is 90 instead.
    EXPECT_EQ(cam->x, 90.0f) << "straight down";

    SPGCamera::CameraToggleGodView(false);
    Engine::Runtime::Frame(kStep);
    EXPECT_EQ(cam->maxHeight, 45.0f);
    EXPECT_EQ(cam->maxCameraAngle, 45.0f);
    EXPECT_EQ(cam->height, 45.0f);
    // At height 45 the 1.5 factor would give 67.5 degrees, so here maxCameraAngle decides the
    // pitch.
    EXPECT_EQ(cam->x, 45.0f);
}

TEST_F(SPGCameraTest, MovementShiftsTheViewOnlyWhileTheCameraIsOnAndAGoneCameraHearsNothing) {
    SPGCamera* cam = Overhead({0, 5, 0}, 0.0f);
    SPGCamera::OnUpdatePlayerPos({0, 2, 0}, 450.0f);
    Engine::Runtime::Frame(kStep);
    SPGCamera::CameraMovement({1.0f, 2.0f});
    // The handler acts at once, with no frame in between: input 1 becomes 1 * 0.02 * 20 = 0.4 m
    // sideways, and the input's y goes to world z as 0.8.
    EXPECT_NEAR(cam->moveIncreament.x, kStep * 20.0f, 1e-4f);
    EXPECT_NEAR(cam->moveIncreament.z, 2.0f * kStep * 20.0f, 1e-4f);
    cam->SetEnabled(false);
    const Vector3 held = cam->moveIncreament;
    SPGCamera::CameraMovement({1.0f, 2.0f});
    EXPECT_EQ(cam->moveIncreament, held);

    // Destruction is immediate, so the handlers must already be gone when the events below are
    // raised. From here on cam points to a destroyed component.
    Engine::DestroyImmediate(cam->entity());
    SPGCamera::CameraMovement({1.0f, 2.0f});
    SPGCamera::CameraToggleGodView(true);
    SPGCamera::OnUpdatePlayerPos({0, 0, 0}, 1.0f);
    EXPECT_EQ(SPGCamera::CameraMovement.Count(), 0u);
}

// The sideways part of the drag is dropped and the sign of the vertical part kept, with one report
// for each drag event.
TEST_F(SPGCameraTest, TheTouchBarSliderReportsEachDragsVerticalMovement) {
    auto* slider = Engine::Entity::Create("Slider")->AddComponent<SPGSlider>();
    std::vector<float> got;
    slider->ElevationChanged.Add([&](float d) { got.push_back(d); });
    Engine::PointerEventData e;
    e.delta = {3.0f, -7.0f};
    slider->OnDrag(e);
    EXPECT_EQ(got, std::vector<float>{-7.0f});
}
