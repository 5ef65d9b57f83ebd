// The player's aim lock on the enemy nearest the view direction and the gun's impact prediction, on the
// light sample tank among sample enemies on flat ground.
#include "testing/vehicles/LayingTestRig.h"

#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/fire/ProjectileManager.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Halvorn::Core;
using Engine::Vector3;
namespace Math = Engine::Math;
namespace Rig = Halvorn::Core::LayingTest;

namespace {

// SetUp hands the same aim object to the turret as its live target and to the gun as the one to
// return to, so a test can tell a released or refused lock by comparing the turret's target with
// aim. The camera is placed by hand because the lock measures its angles from the view, not from
// the gun.
struct TargetLockTest : ::testing::Test {
    Engine::Camera* camera = nullptr;
    Rig::Vehicle player;
    Engine::Entity* aim = nullptr;  // the camera's aim object the turret follows before a lock
    // Filled by the handler that SetUp adds, one entry for each raised event in order, so a
    // missing, doubled or swapped notification shows up in a comparison.
    std::vector<bool> lockEvents;

    void SetUp() override {
        camera = Rig::SetUpWorld();
        player = Rig::Spawn("t-26");
        // A fatal failure in SetUp makes the test framework skip the test body, so nothing goes on
        // to use the turret and gun of a vehicle that did not spawn.
        ASSERT_TRUE(player);
        aim = Rig::Marker({0.0f, 2.0f, 100.0f}, "CameraTarget");
        player.turret->target = aim;
        player.gun->originalTurretTarget = aim;
        // The view from just behind the turret, looking ahead along +Z.
        camera->transform().SetPositionAndRotation(player.turret->turretTransform->transform().position() +
                                                       Vector3(0.0f, 1.0f, -6.0f),
                                                   Math::Identity());
        player.gun->OnToggleLockTargetState.Add([this](bool on) { lockEvents.push_back(on); });
    }
    void TearDown() override { Rig::TearDownWorld(); }

    // Passing blue makes a friend instead. The spawn is checked with EXPECT because a fatal
    // assertion cannot be used in a function that returns a value; callers therefore assert the
    // returned vehicle before they use it.
    static Rig::Vehicle Enemy(const Vector3& at, TeamManager::Team team = TeamManager::Team::red) {
        Rig::Options o;
        o.position = at;
        o.team = team;
        o.role = InstanceNetType::GameNetworkBotOffline;
        Rig::Vehicle v = Rig::Spawn("t-26", o);
        EXPECT_TRUE(v);
        return v;
    }
    // Without a player state this gives an empty string, so a comparison with an expected note
    // fails instead of dereferencing null.
    std::string Note() const { return player.state ? player.state->LastGameNote() : std::string(); }
};

}  // namespace

// The three candidates separate the rules: the friend has the smallest angle and would win if
// teams were ignored, the wide enemy is five times closer than the narrow one and would win on
// distance.
TEST_F(TargetLockTest, TheEnemyAtTheLeastAngleToTheViewIsLockedWhateverItsDistance) {
    Rig::Vehicle nearWide = Enemy({40.0f, 0.3f, 80.0f});     // about 26 degrees off the view
    Rig::Vehicle farNarrow = Enemy({-8.0f, 0.3f, 400.0f});   // about 1 degree
    Rig::Vehicle friendAhead = Enemy({0.0f, 0.3f, 60.0f}, TeamManager::Team::blue);
    ASSERT_TRUE(nearWide && farNarrow && friendAhead);

    player.gun->LockTarget();
    EXPECT_EQ(player.turret->target.get(), farNarrow.refs->BotPoint.get()) << "its aim point, not its root";
    EXPECT_TRUE(player.gun->isLockTarget);
    EXPECT_EQ(Note(), "UseAutoAim");
    EXPECT_EQ(lockEvents, std::vector<bool>{true});

    // With a lock held the toggle releases it, and the turret goes back to the object kept in
    // originalTurretTarget.
    player.gun->ToggleLockTarget();
    EXPECT_EQ(player.turret->target.get(), aim);
    EXPECT_FALSE(player.gun->isLockTarget);
    EXPECT_EQ(Note(), "UnuseAutoAim");
    EXPECT_EQ(lockEvents, (std::vector<bool>{true, false}));
}

// The hidden enemy is under 1 degree off the view and the open one about 14, so only the blocked
// line of sight can make the open one win. The wall is 8 m wide around x = 2 and covers -2 to 6;
// the line to the hidden enemy crosses it near x = 1.3, while the line to the open one passes some
// 25 m to the left.
TEST_F(TargetLockTest, AnEnemyBehindABuildingOrHillIsSkippedForTheNextBestAngle) {
    Rig::Vehicle hidden = Enemy({2.0f, 0.3f, 150.0f});
    Rig::Vehicle open = Enemy({-30.0f, 0.3f, 120.0f});
    ASSERT_TRUE(hidden && open);
    Rig::Wall({2.0f, 3.0f, 100.0f}, {8.0f, 6.0f, 1.0f});

    player.gun->ToggleLockTarget();
    EXPECT_EQ(player.turret->target.get(), open.refs->BotPoint.get());
}

TEST_F(TargetLockTest, ACandidateWithoutAGroundVehicleAimPointIsNeverLocked) {
    // An aircraft straight ahead: an identity of the other side, but no vehicle reference manager.
    Engine::Entity* aircraft = Rig::Marker({0.0f, 40.0f, 300.0f}, "Aircraft");
    aircraft->AddComponent<Identity>()->Init(TeamManager::Team::red, InstanceNetType::GameNetworkBotOffline,
                                             VehicleInfo::Type::Aviation);
    // The choice is asked for directly, without a lock. The aircraft is the sole candidate here,
    // so the result has to be null and not the aircraft's own entity.
    EXPECT_EQ(player.gun->MinDegreeTarget(), nullptr);

    // The tank stands nearly 40 degrees to the side and the aircraft only about 7 degrees above
    // the view, so an aircraft that merely lost on angle would still be chosen here.
    Rig::Vehicle tank = Enemy({50.0f, 0.3f, 60.0f});
    ASSERT_TRUE(tank);
    EXPECT_EQ(player.gun->MinDegreeTarget(), tank.refs->BotPoint.get()) << "the tank wins though it is further off the view";
}

// Each vehicle is ruled out for a different reason, the near one by its team and the far one by
// the wall between. A failed search must leave the state as it was: the aim is kept and no event
// is raised.
TEST_F(TargetLockTest, WithNoEnemyInTheClearTheNoteSaysSoAndTheAimStays) {
    Rig::Vehicle friendAhead = Enemy({0.0f, 0.3f, 60.0f}, TeamManager::Team::blue);
    Rig::Vehicle hidden = Enemy({0.0f, 0.3f, 200.0f});
    ASSERT_TRUE(friendAhead && hidden);
    Rig::Wall({0.0f, 3.0f, 150.0f}, {20.0f, 6.0f, 1.0f});

    player.gun->ToggleLockTarget();
    EXPECT_EQ(Note(), "FindNoTarget");
    EXPECT_EQ(player.turret->target.get(), aim);
    EXPECT_FALSE(player.gun->isLockTarget);
    EXPECT_TRUE(lockEvents.empty());
}

TEST_F(TargetLockTest, TheLockedTurretLaysOnTheEnemy) {
    Rig::Vehicle enemy = Enemy({60.0f, 0.3f, 60.0f});
    ASSERT_TRUE(enemy);
    player.gun->LockTarget();
    // The turret and gun turn by no more than their rated speed times the frame time, so the 45
    // degrees to this enemy need simulated time: 4 s in steps of 0.02 s is 200 frames.
    Engine::Runtime::RunSeconds(4.0f, 0.02f);
    const Vector3 toEnemy = enemy.refs->BotPoint->transform().position() - player.turret->gunTransform->transform().position();
    // A dot product of 0.9995 allows an error of about 1.8 degrees between the gun and the enemy's
    // aim point.
    EXPECT_GT(glm::dot(player.turret->gunTransform->transform().forward(), Math::Normalized(toEnemy)), 0.9995f);
}

TEST_F(TargetLockTest, CalibrationPredictsTheImpactAlongTheGunsPathOrReportsNoAimAtTheSky) {
    // The test poses the gun by hand and runs no frames, so the turret's own laying never turns it
    // back toward the aim object between the calls.
    Engine::Transform& gun = player.turret->gunTransform->transform();

    // At the sky: nothing within 750 m.
    gun.SetLocalRotation(Math::Euler(-20.0f, 0.0f, 0.0f));
    TankFire::CalibratedData sky = player.gun->GetCalibrateData(false, true);
    EXPECT_FALSE(sky.isCalibrated);
    EXPECT_EQ(sky.distance, 0.0f);
    EXPECT_TRUE(sky.passPoints.empty());
    EXPECT_EQ(sky.finalPos, Vector3(0.0f));

    // At a wall 200 m ahead, gun slightly raised.
    Rig::Wall({0.0f, 10.0f, 200.0f}, {40.0f, 20.0f, 1.0f});
    gun.SetLocalRotation(Math::Euler(-1.0f, 0.0f, 0.0f));
    const Engine::Transform& muzzle = player.gun->FFPoint->transform();
    // The first argument chooses between the gun's real pitch and a level shot. Both passes see
    // the same wall and must agree on distance, angle and time; only the path differs.
    for (bool level : {false, true}) {
        SCOPED_TRACE(level ? "level" : "gun pitch");
        TankFire::CalibratedData c = player.gun->GetCalibrateData(level, true);
        ASSERT_TRUE(c.isCalibrated);
        // The wall is 1 m thick around z = 200, so its near face is at 199.5.
        EXPECT_NEAR(c.endPos.z, 199.5f, 1e-2f) << "the wall's face";
        // The distance is horizontal: measured along a gun raised by 1 degree it would come out
        // about 3 cm longer, more than the tolerance of 1 cm.
        EXPECT_NEAR(c.distance, 199.5f - muzzle.position().z, 1e-2f);
        // The angle is positive for a raised gun, although the rotation that raises it is -1
        // degree, and the level pass reports it too.
        EXPECT_NEAR(c.gunAngle, 1.0f, 1e-2f);
        const float V = player.gun->projectile.Velocity, g = player.gun->projectile.Gravity;
        EXPECT_NEAR(c.time2Target, c.distance / V, 1e-5f);
        // The points start at the muzzle and end at 0.9 of the flight time; the impact itself is
        // not in the list but in finalPos.
        ASSERT_EQ(c.passPoints.size(), 10u);
        EXPECT_EQ(c.passPoints[0], muzzle.position());
        // A level shot drops the pitch but keeps the muzzle's heading.
        const float pitch = level ? 0.0f : muzzle.eulerAngles().x;
        const float t9 = c.time2Target * 0.9f;
        const Vector3 ninth =
            muzzle.position() + ProjectileManager::ProcessedXY({0.0f, -g * t9 * t9 * 0.5f, V * t9}, pitch, muzzle.eulerAngles().y);
        EXPECT_NEAR(Math::Distance(c.passPoints[9], ninth), 0.0f, 1e-3f) << "the last at 0.9 of the flight";
        const float t = c.time2Target;
        const Vector3 impact =
            muzzle.position() + ProjectileManager::ProcessedXY({0.0f, -g * t * t * 0.5f, V * t}, pitch, muzzle.eulerAngles().y);
        EXPECT_NEAR(Math::Distance(c.finalPos, impact), 0.0f, 1e-3f);
        if (level) {
            EXPECT_NEAR(c.finalPos.y, muzzle.position().y - g * t * t * 0.5f, 1e-3f) << "a level gun only drops";
        }
    }
    // Without the second argument the list keeps its ten entries but they stay at zero, so the
    // size alone does not tell whether a path was computed.
    TankFire::CalibratedData bare = player.gun->GetCalibrateData(false, false);
    ASSERT_EQ(bare.passPoints.size(), 10u);
    for (const Vector3& p : bare.passPoints) EXPECT_EQ(p, Vector3(0.0f));
}

TEST_F(TargetLockTest, TheArtilleryAimPointIsWhereTheVehicleCameraMeetsTheGround) {
    Engine::Entity* eye = Engine::Entity::Create("VehicleCamera");
    auto* view = eye->AddComponent<PlayerCamera>();
    view->SetEnabled(false);
    player.gun->vehicleCamera = view;

    // 30 degrees down from 20 m up: the ground 20 / tan 30 ahead.
    eye->transform().SetPositionAndRotation({0.0f, 20.0f, 0.0f}, Math::Euler(30.0f, 0.0f, 0.0f));
    player.gun->SetSPGAimCircleTarget();
    EXPECT_NEAR(player.gun->SPGCalibratedPoint.y, 0.0f, 1e-2f);
    // 20 / tan 30 is about 34.64 m.
    EXPECT_NEAR(player.gun->SPGCalibratedPoint.z, 20.0f / std::tan(30.0f * Math::Deg2Rad), 0.05f);

    // Above the horizon: 1000 m along the view.
    eye->transform().SetRotation(Math::Euler(-10.0f, 90.0f, 0.0f));
    player.gun->SetSPGAimCircleTarget();
    // At 10 degrees up, 1000 m along the view is about 985 m out and 174 m above the eye. The view
    // is also turned by 90 degrees, so a point taken along a fixed world axis would not pass.
    EXPECT_NEAR(Math::Distance(player.gun->SPGCalibratedPoint, eye->transform().position() + eye->transform().forward() * 1000.0f),
                0.0f, 1e-2f);
}
