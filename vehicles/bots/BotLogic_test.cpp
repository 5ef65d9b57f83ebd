// The bot logic base: steering toward the agent at and around the 5-degree threshold, the stuck check's
// back-off, the fire queue's timing, gating and reset, continued attacks, and strategies made by type name.
#include "vehicles/bots/BotLogic.h"

#include "engine/assets/DataAsset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "foundation/state/GameEventManager.h"
#include "testing/vehicles/BotTestRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "tests/support/TestSupport.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

using namespace Halvorn::Core;
using Engine::Vector3;

namespace {

// At 60 frames a second one 0.1 s aim step is about six frames, so the timing checks below leave a
// margin of a few frames instead of asking for exact times.
constexpr float kDt = 1.0f / 60.0f;

struct BotLogicTest : ::testing::Test {
    void SetUp() override {
        BotTest::ResetWorld();
        // The wall cases and LineOfFireMask look layers up by name at run time; if the names were
        // unknown the mask would be 0 and no wall would block a shot.
        ShellTest::NameShellLayers();
    }
    void TearDown() override {
        // The nav mesh, the runtime, the physics world and the statics are shared by the whole
        // process, so whatever stays behind here would reach the next test.
        Engine::NavMesh::Clear();
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
        Identity::ResetStatics();
        GameEventManager::ResetActions();
    }
    // Runs frames until the condition holds or `seconds` of game time pass; true when it held.
    static bool RunUntil(const std::function<bool()>& done, float seconds) {
        const float end = Engine::Time::time() + seconds;
        while (Engine::Time::time() < end) {
            // Tested before each frame, so a condition that already holds costs no game time. The
            // return after the loop gives the last frame run its own test.
            if (done()) return true;
            Engine::Runtime::Frame(kDt);
        }
        return done();
    }
};

// ---- Steering ----------------------------------------------------------------------------------------------

struct SteeringCase {
    const char* name;
    bool agentRuns;      // the agent walks toward a far destination; otherwise it is stopped
    // Negative values put the agent's heading to the left of the hull's.
    float offDegrees;    // the agent's heading this far to the right of the hull's (flat)
    float hullPitch;     // nose down, degrees
    Vector3 idleDir;     // the stopped bot's heading
    // Expected steerG, and below it the expected accelG. Both are compared exactly, because Move
    // writes whole values and not a blend.
    float steer;
    float accel;
};

class BotSteering : public BotLogicTest, public ::testing::WithParamInterface<SteeringCase> {};

// The heading comes from a real agent walking on a baked mesh, and the hull is then turned
// relative to whatever heading that agent has. The cases therefore do not depend on the path the
// agent picks.
TEST_P(BotSteering, SteersAndDrivesByTheAngleToTheAgentsHeading) {
    const SteeringCase& c = GetParam();
    Engine::Entity* floor = Engine::Entity::Create("Floor");
    // The box is 1 m high and centred at -0.5, so its top lies at y = 0. It reaches 60 m each way,
    // which keeps the destination (20, 0, 50) on the mesh.
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<Engine::BoxCollider>()->size = Vector3(120.0f, 1.0f, 120.0f);
    Engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    ASSERT_TRUE(Engine::NavMesh::Bake(settings));

    auto* agent = Engine::Entity::Create("Agent")->AddComponent<Engine::NavMeshAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({20.0f, 0.0f, 50.0f}));
    // The agent starts from rest, and a velocity near zero has no usable direction, so the test
    // waits until it is clearly moving before it takes the heading.
    ASSERT_TRUE(RunUntil([&] { return Engine::Math::Magnitude(agent->desiredVelocity()) > 0.5f; }, 2.0f));
    agent->isStopped = !c.agentRuns;

    auto* hull = Engine::Entity::Create("Hull");
    auto* drive = hull->AddComponent<PlayerTracksController>();
    Vector3 heading = agent->desiredVelocity();
    heading.y = 0.0f;
    // Turning the hull by the negative offset leaves the heading on the positive side: for 5 the
    // hull looks 5 degrees left of the heading, so the heading is 5 degrees to its right and the
    // expected steer is 1.
    const Vector3 hullForward = Engine::Math::Rotate(Engine::Math::AngleAxis(-c.offDegrees, Engine::Math::Up),
                                                     Engine::Math::Normalized(heading));
    // The pitch is the right-hand factor, so it turns the hull about its own side axis after the
    // yaw and leaves the flat heading as it was.
    hull->transform().SetRotation(Engine::Math::LookRotation(hullForward) *
                                  Engine::Math::Euler(c.hullPitch, 0.0f, 0.0f));

    BotLogic logic;
    logic.idleDir = c.idleDir;
    BotThinkData data;
    data.ptc = drive;
    data.agent = agent;
    drive->steerG = drive->accelG = 7.0f;  // anything Move does not write shows
    logic.Move(data);
    EXPECT_EQ(drive->steerG, c.steer) << c.name;
    EXPECT_EQ(drive->accelG, c.accel) << c.name;
}

// The cases close in on the threshold from both sides. At exactly 5 degrees the bot turns and
// drives at once; the rounding in Move keeps float noise from the rotations above from tipping
// those two cases either way.
INSTANTIATE_TEST_SUITE_P(
    Headings, BotSteering,
    ::testing::Values(
        SteeringCase{"straight ahead", true, 0.0f, 0.0f, {0, 0, 1}, 0.0f, 1.0f},
        SteeringCase{"just under five to the right", true, 4.9f, 0.0f, {0, 0, 1}, 0.0f, 1.0f},
        SteeringCase{"exactly five to the right", true, 5.0f, 0.0f, {0, 0, 1}, 1.0f, 1.0f},
        SteeringCase{"exactly five to the left", true, -5.0f, 0.0f, {0, 0, 1}, -1.0f, 1.0f},
        SteeringCase{"just over five to the right", true, 5.1f, 0.0f, {0, 0, 1}, 1.0f, 0.0f},
        SteeringCase{"well off to the left", true, -40.0f, 0.0f, {0, 0, 1}, -1.0f, 0.0f},
        SteeringCase{"behind to the right", true, 170.0f, 0.0f, {0, 0, 1}, 1.0f, 0.0f},
        SteeringCase{"behind to the left", true, -170.0f, 0.0f, {0, 0, 1}, -1.0f, 0.0f}),
    [](const ::testing::TestParamInfo<SteeringCase>& i) {
        std::string n = i.param.name;
        // Test names may hold only letters, digits and underscores, so "straight ahead" becomes
        // "straight_ahead". The cast is there because isalnum is undefined for negative char
        // values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A stopped agent leaves the bot turning toward idleDir without driving; with the hull pitched over, a
// heading only 3 degrees off flat but behind the hull's local frame still turns it.
struct IdleCase {
    const char* name;
    float hullYaw;
    float hullPitch;
    Vector3 idleDir;
    // Expected steerG; the expected accelG is 0 in every case, so it has no field.
    float steer;
};

class BotIdleSteering : public BotLogicTest, public ::testing::WithParamInterface<IdleCase> {};

// No nav mesh is needed here: with isStopped set, Move takes idleDir and never asks the agent for
// a velocity.
TEST_P(BotIdleSteering, AStoppedAgentTurnsTowardIdleDirWithoutDriving) {
    const IdleCase& c = GetParam();
    auto* agent = Engine::Entity::Create("Agent")->AddComponent<Engine::NavMeshAgent>();
    agent->isStopped = true;
    auto* hull = Engine::Entity::Create("Hull");
    auto* drive = hull->AddComponent<PlayerTracksController>();
    hull->transform().SetRotation(Engine::Math::Euler(c.hullPitch, c.hullYaw, 0.0f));
    BotLogic logic;
    logic.idleDir = c.idleDir;
    BotThinkData data;
    data.ptc = drive;
    data.agent = agent;
    // Set to 1 beforehand, so the 0 expected below proves that Move wrote it.
    drive->accelG = 1.0f;
    logic.Move(data);
    EXPECT_EQ(drive->steerG, c.steer) << c.name;
    EXPECT_EQ(drive->accelG, 0.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Idle, BotIdleSteering,
                         ::testing::Values(IdleCase{"facing idleDir", 0.0f, 0.0f, {0, 0, 1}, 0.0f},
                                           IdleCase{"facing right of it", 90.0f, 0.0f, {0, 0, 1}, -1.0f},
                                           IdleCase{"facing left of it", -90.0f, 0.0f, {0, 0, 1}, 1.0f},
                                           IdleCase{"pitched so idleDir is behind", 0.0f, 80.0f, {0.01f, 1.0f, 0.2f},
                                                    1.0f},
                                           IdleCase{"level with the same idleDir", 0.0f, 0.0f, {0.01f, 1.0f, 0.2f},
                                                    0.0f}));

TEST_F(BotLogicTest, MoveLeavesTheDriveAloneWhileStuckOrNotMoveableAndIdlesWithoutAnAgent) {
    auto* drive = Engine::Entity::Create("Hull")->AddComponent<PlayerTracksController>();
    // The hull faces +X while the default idleDir is +Z, 90 degrees to its left, which gives the
    // -1 at the end.
    drive->transform().SetRotation(Engine::Math::Euler(0.0f, 90.0f, 0.0f));
    BotLogic logic;
    BotThinkData data;
    data.ptc = drive;
    // Move itself never writes an accelG of -1 or a steerG of 0.5, so finding them unchanged shows
    // that it returned before touching the drive.
    drive->accelG = -1.0f;
    drive->steerG = 0.5f;
    logic.isVehicleStuck = true;
    logic.Move(data);
    EXPECT_EQ(drive->accelG, -1.0f);
    EXPECT_EQ(drive->steerG, 0.5f);
    logic.isVehicleStuck = false;
    logic.isMoveable = false;
    logic.Move(data);
    EXPECT_EQ(drive->accelG, -1.0f);
    logic.isMoveable = true;
    logic.Move(data);  // no agent: stands and turns toward idleDir
    EXPECT_EQ(drive->accelG, 0.0f);
    EXPECT_EQ(drive->steerG, -1.0f);
}

// ---- Stuck check -------------------------------------------------------------------------------------------

struct StuckCase {
    const char* name;
    // Metres from the starting point to where the hull is put during the check period.
    float moved;
    bool agentStopped;
    bool backsOff;
};

class BotStuckCheck : public BotLogicTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(BotStuckCheck, ABotThatBarelyMovedWithARunningAgentReversesStraightForFiveSeconds) {
    const StuckCase& c = GetParam();
    auto logic = std::make_shared<BotTest::TestLogic>();
    logic->withStuckCheck = true;
    BotTest::Options o;
    o.logic = logic;
    BotTest::Bot b = BotTest::MakeBot(o);
    // The times below count from here. The limits lie 0.1 s or more to either side of the 15 s and
    // 20 s marks, so frame steps cannot decide the result.
    const float t0 = Engine::Time::time();
    Engine::NavMeshAgent* agent = b.module->thinkData->agent.get();
    ASSERT_NE(agent, nullptr);
    agent->isStopped = c.agentStopped;

    Engine::Runtime::RunSeconds(1.0f, kDt);
    // Moved only after a second has passed, when the check has already noted its starting point; a
    // move before that would be measured as no distance at all.
    b.hull->transform().SetPosition({0.0f, 0.0f, c.moved});
    while (Engine::Time::time() < t0 + 14.9f) Engine::Runtime::Frame(kDt);
    EXPECT_FALSE(logic->isVehicleStuck) << c.name;
    while (Engine::Time::time() < t0 + 15.1f) Engine::Runtime::Frame(kDt);
    ASSERT_EQ(logic->isVehicleStuck, c.backsOff) << c.name;
    if (!c.backsOff) {
        // Any value but the reverse will do: the steering may be driving or standing, depending on
        // the agent.
        EXPECT_GE(b.drive->accelG, 0.0f) << c.name;
        return;
    }
    // Straight back, whatever the steering would say, until the five seconds are over.
    while (Engine::Time::time() < t0 + 19.9f) {
        // Checked on every frame, because the reverse is written only once and a single Move
        // getting past the stuck flag would replace it.
        ASSERT_EQ(b.drive->accelG, -1.0f) << "at " << Engine::Time::time() - t0;
        ASSERT_EQ(b.drive->steerG, 0.0f) << "at " << Engine::Time::time() - t0;
        ASSERT_TRUE(logic->isVehicleStuck);
        Engine::Runtime::Frame(kDt);
    }
    while (Engine::Time::time() < t0 + 20.2f) Engine::Runtime::Frame(kDt);
    EXPECT_FALSE(logic->isVehicleStuck);
    EXPECT_EQ(b.drive->accelG, 1.0f);  // the steering has the drive again
}

// 4.9 and 5.1 m lie to either side of the 5 m limit. The third case barely moves as well, but a
// bot told to stand still is not stuck.
INSTANTIATE_TEST_SUITE_P(Moves, BotStuckCheck,
                         ::testing::Values(StuckCase{"moved_4_9_m_agent_running", 4.9f, false, true},
                                           StuckCase{"moved_5_1_m_agent_running", 5.1f, false, false},
                                           StuckCase{"moved_4_9_m_agent_stopped", 4.9f, true, false}),
                         [](const ::testing::TestParamInfo<StuckCase>& i) { return std::string(i.param.name); });

TEST_F(BotLogicTest, TheStuckCheckEndsOnceTheAgentIsGone) {
    auto logic = std::make_shared<BotTest::TestLogic>();
    logic->withStuckCheck = true;
    BotTest::Options o;
    o.logic = logic;
    BotTest::Bot b = BotTest::MakeBot(o);
    Engine::Destroy(b.module->thinkData->agent->entity());
    // Runs past the first 15 s mark, where the check finds no agent and ends before it sets the
    // flag. Nothing here needs fine timing, so the steps are 0.05 s.
    Engine::Runtime::RunSeconds(15.5f, 0.05f);
    EXPECT_FALSE(logic->isVehicleStuck);
}

// ---- Fire queue --------------------------------------------------------------------------------------------

struct FireRig {
    BotTest::Bot bot;
    BotTest::TestLogic* logic = nullptr;
    int shots = 0;
    // Negative until the first shot, since game time does not go below zero.
    float lastShotAt = -1.0f;
};

FireRig MakeFireRig(BotTest::Options o = {}) {
    FireRig r;
    auto logic = std::make_shared<BotTest::TestLogic>();
    logic->withFireWorker = true;
    o.logic = logic;
    r.bot = BotTest::MakeBot(o);
    r.logic = logic.get();
    // After this frame the worker is already waiting on an empty queue, so a test's order is taken
    // at the end of the next frame.
    Engine::Runtime::Frame(kDt);
    return r;
}

void CountShots(FireRig& r) {
    // The callback holds a reference to the caller's rig, so it is added once the rig has reached
    // its final variable, and that variable has to stay alive while the gun can still fire.
    r.bot.gun->OnFired.Add([&r] {
        ++r.shots;
        r.lastShotAt = Engine::Time::time();
    });
}

BotLogic::FireEvent StaticOrder(const Vector3& at, std::function<void()> onFired = {}) {
    BotLogic::FireEvent e;
    e.isStatic = true;
    e.StaticTarget = at;
    e.OnFired = std::move(onFired);
    return e;
}

BotLogic::FireEvent DynamicOrder(Engine::Entity* target, std::function<void()> onFired = {}) {
    BotLogic::FireEvent e;
    // isStatic keeps its default of false, which makes the worker read the target's position anew
    // at each aim step.
    e.DynamicTarget = target;
    e.OnFired = std::move(onFired);
    return e;
}

// The muzzle is at (0, 2, 2) looking along +Z.
const Vector3 kAhead{0.0f, 2.0f, 60.0f};

struct TimingCase {
    const char* name;
    float reloadTime;
    float firstShotAfter;  // seconds after the order was taken
};

class BotFireTiming : public BotLogicTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(BotFireTiming, AGunOnTargetFiresOnlyOnEveryTenthAimStepAfterTheOrderWasTaken) {
    const TimingCase& c = GetParam();
    BotTest::Options o;
    o.reloadTime = c.reloadTime;
    FireRig r = MakeFireRig(o);
    CountShots(r);
    int orderDone = 0;
    r.logic->FireEvents.push_back(StaticOrder(kAhead, [&] { ++orderDone; }));
    Engine::Runtime::Frame(kDt);  // taken at the end of this frame
    ASSERT_TRUE(r.logic->hasFireTask);
    EXPECT_TRUE(r.logic->FireEvents.empty());
    // The step count starts when the order is taken, not when it is queued, so the delay is
    // measured from here.
    const float takenAt = Engine::Time::time();
    // The aim object is placed before the first aim step is waited out, so it is already in
    // position at this point.
    EXPECT_EQ(r.logic->virtualGameObject->transform().position(), kAhead);

    ASSERT_TRUE(RunUntil([&] { return r.shots > 0; }, c.firstShotAfter + 1.0f)) << c.name;
    // The small allowance below covers rounding in the summed game time; the 0.15 s above is nine
    // frames, for waits that end on a frame boundary.
    EXPECT_GE(r.lastShotAt - takenAt, c.firstShotAfter - 1e-4f) << c.name;
    EXPECT_LE(r.lastShotAt - takenAt, c.firstShotAfter + 0.15f) << c.name;
    EXPECT_EQ(orderDone, 1);
    EXPECT_FALSE(r.logic->hasFireTask);
    // One order, one shot.
    Engine::Runtime::RunSeconds(2.0f, kDt);
    // Two more seconds hold at least one further tenth step, so a worker that repeated its order
    // would show up here.
    EXPECT_EQ(r.shots, 1);
    EXPECT_EQ(orderDone, 1);
}

// A gun that needs 1.5 s to load is not ready at step 10, and step 15 is no multiple of ten, so
// the shot falls on step 20, after 2 s.
INSTANTIATE_TEST_SUITE_P(Reloads, BotFireTiming,
                         ::testing::Values(TimingCase{"loaded_gun_fires_after_ten_steps", 0.0f, 1.0f},
                                           TimingCase{"gun_loading_past_step_ten_waits_for_step_twenty", 1.5f, 2.0f}),
                         [](const ::testing::TestParamInfo<TimingCase>& i) { return std::string(i.param.name); });

struct GateCase {
    const char* name;
    Vector3 target;
    bool wallBetween;
    bool fires;
};

class BotFireGate : public BotLogicTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(BotFireGate, TheGunFiresOnlyWithinOneAndAHalfDegreesAndWithAClearLine) {
    const GateCase& c = GetParam();
    if (c.wallBetween) {
        Engine::Entity* wall = Engine::Entity::Create("Wall");
        wall->layer = Engine::LayerMask::NameToLayer("Building");
        // The muzzle is at z = 2 and the target at z = 60, so the wall stands between them. It is
        // 10 m high around y = 2 and covers heights from -3 to 7, which includes the line of fire.
        wall->transform().SetPosition({0.0f, 2.0f, 30.0f});
        wall->AddComponent<Engine::BoxCollider>()->size = Vector3(10.0f, 10.0f, 1.0f);
    }
    FireRig r = MakeFireRig();
    CountShots(r);
    r.logic->FireEvents.push_back(StaticOrder(c.target));
    // Long enough for steps 10 and 20, so a gun that stays silent was held back by a test and not
    // by the clock.
    Engine::Runtime::RunSeconds(2.5f, kDt);
    EXPECT_EQ(r.shots > 0, c.fires) << c.name << ": angle " << r.logic->GetAngleToTarget();
    // An order that cannot be fired is not dropped: it stays the current task while the worker
    // goes on aiming.
    EXPECT_EQ(r.logic->hasFireTask, !c.fires) << c.name;
    // Shows which test held the gun back: just outside the cone the line is clear, so only the
    // angle can be the reason.
    EXPECT_EQ(r.logic->HasObstacles(), c.wallBetween) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Aims, BotFireGate,
    ::testing::Values(GateCase{"on_target", kAhead, false, true},
                      // atan(1.4 / 58) = 1.38 degrees
                      GateCase{"just_inside_the_cone", {1.4f, 2.0f, 60.0f}, false, true},
                      // atan(1.6 / 58) = 1.58 degrees
                      GateCase{"just_outside_the_cone", {1.6f, 2.0f, 60.0f}, false, false},
                      GateCase{"a_building_in_the_line", kAhead, true, false}),
    [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

TEST_F(BotLogicTest, ADestroyedDynamicTargetResetsTheWholeQueueAndAFreshWorkerTakesOver) {
    FireRig r = MakeFireRig();
    CountShots(r);
    Engine::Entity* target = Engine::Entity::Create("Target");
    target->transform().SetPosition(kAhead);
    int firstDone = 0, secondDone = 0;
    r.logic->FireEvents.push_back(DynamicOrder(target, [&] { ++firstDone; }));
    // This order is on target and would fire by itself, so its silence later shows that the reset
    // dropped it along with the first.
    r.logic->FireEvents.push_back(StaticOrder(kAhead, [&] { ++secondDone; }));
    Engine::Runtime::Frame(kDt);
    ASSERT_TRUE(r.logic->hasFireTask);
    ASSERT_EQ(r.logic->FireEvents.size(), 1u);
    // Copied because the reset overwrites fireCoroutine; the copy still tells whether the old
    // worker has ended.
    const Engine::RoutineHandle before = r.logic->fireCoroutine;
    ASSERT_TRUE(before.IsRunning());

    Engine::Destroy(target);
    // Three aim steps are enough, since the worker looks for its target at the start of each step.
    Engine::Runtime::RunSeconds(0.3f, kDt);
    EXPECT_TRUE(r.logic->FireEvents.empty());
    EXPECT_FALSE(r.logic->hasFireTask);
    EXPECT_FALSE(before.IsRunning());
    EXPECT_TRUE(r.logic->fireCoroutine.IsRunning());
    Engine::Runtime::RunSeconds(2.0f, kDt);
    EXPECT_EQ(r.shots, 0);
    EXPECT_EQ(firstDone + secondDone, 0);

    // The fresh worker takes new orders.
    r.logic->FireEvents.push_back(StaticOrder(kAhead));
    Engine::Runtime::Frame(kDt);
    EXPECT_TRUE(r.logic->hasFireTask);
    EXPECT_TRUE(r.logic->FireEvents.empty());
}

TEST_F(BotLogicTest, ADynamicOrderFollowsItsTargetWhileAiming) {
    FireRig r = MakeFireRig();
    Engine::Entity* target = Engine::Entity::Create("Target");
    // The target is atan(30 / 58) = 27 degrees off the barrel, so the order stays current for the
    // whole test.
    target->transform().SetPosition({30.0f, 2.0f, 60.0f});  // far off the gun's line: never fires
    r.logic->FireEvents.push_back(DynamicOrder(target));
    Engine::Runtime::RunSeconds(0.3f, kDt);
    target->transform().SetPosition({-30.0f, 2.0f, 40.0f});
    Engine::Runtime::RunSeconds(0.3f, kDt);
    EXPECT_EQ(r.logic->virtualGameObject->transform().position(), Vector3(-30.0f, 2.0f, 40.0f));
}

TEST_F(BotLogicTest, ContinuesAttackingKeepsFiringUntilTheTargetsHitPointsAreGone) {
    FireRig r = MakeFireRig();
    CountShots(r);
    Engine::Entity* enemy = Engine::Entity::Create("Enemy");
    auto* state = enemy->AddComponent<BasePlayerState>();
    state->HP = 250;
    // The target's state and the point to aim at are separate objects: hit points are read from
    // the enemy, the position from this child.
    Engine::Entity* aim = Engine::Entity::Create("BotPoint", &enemy->transform());
    aim->transform().SetPosition(kAhead);
    int hits = 0;
    r.logic->ContinuesAttacking(state, aim, [&] {
        // Stands in for the damage of a hit. It runs before the next order is queued, so the third
        // call already sees -50 and resets instead of queuing a fourth.
        ++hits;
        state->HP -= 100;
    });
    ASSERT_EQ(r.logic->FireEvents.size(), 1u);
    EXPECT_FALSE(r.logic->FireEvents.front().isStatic);
    EXPECT_EQ(r.logic->FireEvents.front().DynamicTarget.get(), aim);

    // Three shots, each ten aim steps after its order was taken, need about three seconds; the
    // rest of the time would show a fourth.
    Engine::Runtime::RunSeconds(6.0f, kDt);
    EXPECT_EQ(hits, 3);  // 250 -> 150 -> 50 -> -50
    EXPECT_EQ(r.shots, 3);
    EXPECT_LE(state->HP, 0);
    EXPECT_TRUE(r.logic->FireEvents.empty());
    EXPECT_FALSE(r.logic->hasFireTask);
    // The last reset stops the worker that made the shot and starts a fresh one, so the bot can
    // take new orders.
    EXPECT_TRUE(r.logic->fireCoroutine.IsRunning());
}

TEST_F(BotLogicTest, ContinuesAttackingIgnoresAMissingTargetAndResetsForADeadOne) {
    FireRig r = MakeFireRig();
    // atan(40 / 8) is about 79 degrees, so neither order can fire. After one frame the first is
    // the current task and the second is the one still counted in the queue.
    r.logic->FireEvents.push_back(StaticOrder({40.0f, 2.0f, 10.0f}));  // off target: stays queued
    r.logic->FireEvents.push_back(StaticOrder({40.0f, 2.0f, 10.0f}));
    Engine::Runtime::Frame(kDt);
    // A null target returns before anything is touched, so both the queue and the running task
    // survive.
    r.logic->ContinuesAttacking(nullptr, nullptr, {});
    EXPECT_EQ(r.logic->FireEvents.size(), 1u);
    EXPECT_TRUE(r.logic->hasFireTask);

    auto* dead = Engine::Entity::Create("Wreck")->AddComponent<BasePlayerState>();
    // Zero already counts as dead. The call queues nothing and clears the orders for other targets
    // too.
    dead->HP = 0;
    const Engine::RoutineHandle before = r.logic->fireCoroutine;
    r.logic->ContinuesAttacking(dead, dead->entity(), {});
    EXPECT_TRUE(r.logic->FireEvents.empty());
    EXPECT_FALSE(r.logic->hasFireTask);
    EXPECT_FALSE(before.IsRunning());
    EXPECT_TRUE(r.logic->fireCoroutine.IsRunning());
}

// ---- Fire tests of self-propelled guns -------------------------------------------------------------------

struct AimCase {
    const char* name;
    VehicleType type;
    Vector3 target;
    // Expected angle in degrees between the barrel and the aim object.
    float angle;
};

class BotAimAngle : public BotLogicTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(BotAimAngle, SelfPropelledGunsMeasureTheAngleOnTheHorizontalPlane) {
    const AimCase& c = GetParam();
    BotTest::Options o;
    o.vehicleType = c.type;
    if (c.type == VehicleType::SPG) o.turretAction = std::make_shared<SPGTurretAction>();
    BotTest::Bot b = BotTest::MakeBot(o);
    // The aim object is moved by hand and no order is queued, so the angle is read without a
    // worker placing it elsewhere.
    b.module->thinkLogic->virtualGameObject->transform().SetPosition(c.target);
    EXPECT_NEAR(b.module->thinkLogic->GetAngleToTarget(), c.angle, 0.01f) << c.name;
}

// Seen from the muzzle at (0, 2, 2), the high target lies at (0, 58, 58): 45 degrees for the tank,
// but 0 once the height is dropped. The side target lies at (58, 88, 58), which flattens to (58,
// 0, 58) and gives 45.
INSTANTIATE_TEST_SUITE_P(
    Types, BotAimAngle,
    ::testing::Values(AimCase{"tank_high_target", VehicleType::MT, {0.0f, 60.0f, 60.0f}, 45.0f},
                      AimCase{"spg_high_target", VehicleType::SPG, {0.0f, 60.0f, 60.0f}, 0.0f},
                      AimCase{"spg_target_to_the_side", VehicleType::SPG, {58.0f, 90.0f, 60.0f}, 45.0f}),
    [](const ::testing::TestParamInfo<AimCase>& i) { return std::string(i.param.name); });

TEST_F(BotLogicTest, ASelfPropelledGunAsksItsArtilleryAimForObstaclesInsteadOfARay) {
    Engine::Entity* wall = Engine::Entity::Create("Wall");
    wall->layer = Engine::LayerMask::NameToLayer("Building");
    // The same wall that stops the direct-fire gun in the gate cases, so a ray would report an
    // obstacle here.
    wall->transform().SetPosition({0.0f, 2.0f, 30.0f});
    wall->AddComponent<Engine::BoxCollider>()->size = Vector3(10.0f, 10.0f, 1.0f);
    BotTest::Options o;
    o.vehicleType = VehicleType::SPG;
    o.turretAction = std::make_shared<SPGTurretAction>();
    BotTest::Bot b = BotTest::MakeBot(o);
    BotLogic& logic = *b.module->thinkLogic;
    logic.virtualGameObject->transform().SetPosition(kAhead);
    auto* artillery = dynamic_cast<SPGTurretAction*>(b.turret->turretParams.actionData.get());
    // HasObstacles answers false when this cast fails, so without the check the first expectation
    // could pass for the wrong reason.
    ASSERT_NE(artillery, nullptr);
    // No frame runs between setting the flag and asking, so each answer reflects the value just
    // written.
    artillery->hasObstacles = false;
    EXPECT_FALSE(logic.HasObstacles());  // the wall does not count
    artillery->hasObstacles = true;
    EXPECT_TRUE(logic.HasObstacles());
}

// ---- Strategies by type name -----------------------------------------------------------------------------

class NamedLogic : public BotLogic {};

TEST_F(BotLogicTest, TheRegistryMakesStrategiesThatKnowTheirTypeNameAndClonesKeepIt) {
    BotLogicRegistry::Register("TestStrategy", [] { return std::make_shared<NamedLogic>(); });
    std::shared_ptr<BotLogic> made = BotLogicRegistry::Create("TestStrategy");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<NamedLogic*>(made.get()), nullptr);
    EXPECT_EQ(made->TypeName(), "TestStrategy");
    made->name = "Template";
    // Both reflected fields get values other than their defaults, true and (0, 0, 1), so a clone
    // that skipped one would be noticed.
    made->isMoveable = false;
    made->idleDir = Vector3(1.0f, 0.0f, 0.0f);
    // NamedLogic does not override Clone, so the copy is a plain BotLogic that still reports
    // "TestStrategy"; the checks look at names and fields, not at the class.
    std::shared_ptr<BotLogic> copy = made->Clone();
    EXPECT_EQ(copy->TypeName(), "TestStrategy");
    EXPECT_EQ(copy->name, "Template");
    EXPECT_FALSE(copy->isMoveable);
    EXPECT_EQ(copy->idleDir, Vector3(1.0f, 0.0f, 0.0f));
    // The registry is static and TearDown does not clear it, so the entry is taken out here.
    BotLogicRegistry::Unregister("TestStrategy");
    EXPECT_FALSE(BotLogicRegistry::IsRegistered("TestStrategy"));

    TestSupport::LogCapture log;
    EXPECT_EQ(BotLogicRegistry::Create("NoSuchStrategy"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchStrategy"));
    // With neither a registered nor a loaded name, TypeName falls back to the base's own.
    EXPECT_EQ(BotLogic().TypeName(), "BotLogic");
}

TEST_F(BotLogicTest, TheBaseLogicLoadsAsContentUnderItsTypeName) {
    std::string error;
    // The JSON gives both reflected fields values that differ from the defaults, so the checks
    // below cannot pass on an asset that ignored its content.
    auto asset = Engine::DataAssetRegistry::Create("BotLogic", R"({"isMoveable": false, "idleDir": {"x": 0, "y": 0, "z": -1}})",
                                                   nullptr, error);
    auto logic = std::dynamic_pointer_cast<BotLogic>(asset);
    ASSERT_NE(logic, nullptr) << error;
    EXPECT_EQ(logic->TypeName(), "BotLogic");
    EXPECT_FALSE(logic->isMoveable);
    EXPECT_EQ(logic->idleDir, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(logic->Clone()->TypeName(), "BotLogic");
    // BotLogicRegistry is separate from the data-asset registry used above, so the base has to be
    // known by name in both.
    ASSERT_NE(BotLogicRegistry::Create("BotLogic"), nullptr);
}

TEST_F(BotLogicTest, InitializePointsEveryTurretAtTheAimObject) {
    BotTest::Bot b = BotTest::MakeBot();
    BotLogic& logic = *b.module->thinkLogic;
    ASSERT_TRUE(logic.virtualGameObject);
    EXPECT_EQ(logic.virtualGameObject->name, "Virtual");
    // Compares the objects, not their positions: the turret has to follow the very entity that the
    // fire worker moves.
    EXPECT_EQ(b.turret->target.get(), logic.virtualGameObject.get());
    // The host and the logic share one data object, so a change made through either is seen by
    // both.
    EXPECT_EQ(logic.thinkData, b.module->thinkData);
}

}  // namespace
