// The patrol bot on a flat test ground with a small navigation mesh: which enemy it picks and what hides one,
// when the search runs, the switch to an attacker, the firing position beside a target, the target's expiry,
// shots that keep a target, the stance and holding rules, the patrol and a map without patrol points, and the
// bot logic asset of the endless battle.
#include "battles/bots/SimpleBotLogic.h"

#include "battles/BattlesTypes.h"
#include "battles/bots/PathData.h"
#include "battles/bots/PatrolPoint.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "foundation/scene/MapNavMesh.h"
#include "foundation/state/GameEventManager.h"
#include "testing/battles/PatrolBotRig.h"
#include "testing/vehicles/BotTestRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "tests/support/TestSupport.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>

using namespace Halvorn::Core;
using Engine::Vector3;

namespace {

// One think pass is 15 of these frames, a quarter of a second. A rule that falls due between
// passes is therefore applied up to 0.25 s late, and the time checks below leave room for that.
constexpr float kDt = 1.0f / 60.0f;
// The rig's bots see 100 m: the search finds enemies up to 75 m and an attacker is taken up to 150 m.
static_assert(PatrolBotTest::kViewRange == 100);
using PatrolBotTest::MakePatrolBot;
using PatrolBotTest::PatrolBot;
using PatrolBotTest::Wall;

// Gives each test an empty world, one flat mesh and a fixed random seed. The hold cases need the
// most ground: they reach from z = -150 to a destination at z = 152.
struct SimpleBotTest : ::testing::Test {
    // The layer names must exist before the first search. The bot's sight mask leaves out any
    // layer it cannot find by name, and walls on such a layer would hide nobody. The types are
    // registered so that content can name them in the loading tests.
    void SetUp() override {
        BotTest::ResetWorld();
        ShellTest::NameShellLayers();
        RegisterBattlesTypes();
        // The "already reported" flag is static. Left set by an earlier test, it would swallow the
        // warning that the test without patrol points counts.
        SimpleBotLogic::ResetStatics();
        // Firing positions, patrol picks and the decision to turn on an attacker are all drawn at
        // random. A fixed seed makes each run repeat the same draws.
        Engine::Random::InitState(2525);
        // The mesh comes before any bot, because a bot's set-up already asks whether its agent
        // stands on one.
        ASSERT_TRUE(PatrolBotTest::MakeFlatNavGround(320.0f));
    }
    // The mesh, the physics world, the identities and the event actions are global state that
    // would otherwise carry over into the next test.
    void TearDown() override {
        Engine::NavMesh::Clear();
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
        Identity::ResetStatics();
        GameEventManager::ResetActions();
        SimpleBotLogic::ResetStatics();
    }

    // A shooter of the team with its vehicle root at the position (its identity on the root).
    static BotTest::Shooter Enemy(const Vector3& at, TeamManager::Team team = TeamManager::Team::red) {
        // Red by default, because the bots under test are blue: the search cases count a blue
        // vehicle as a friend.
        return BotTest::MakeShooter(team, at);
    }
    // Takes an absolute scene time, not a duration, and returns at once if that time has passed.
    // It stops on the first frame at or after t, so it can overshoot by up to one step.
    static void RunUntilTime(float t, float dt = kDt) {
        while (Engine::Time::time() < t) Engine::Runtime::Frame(dt);
    }
    // One full pass of the destination and stance rules.
    static void RunThinkPass() {
        // The bot counts frames and applies the rules on every 15th, so 15 frames in a row hold
        // exactly one pass, wherever its counter stood at the start.
        for (int i = 0; i < SimpleBotLogic::kThinkFrames; ++i) Engine::Runtime::Frame(kDt);
    }
};

// Test name suffixes may hold only letters, digits and underscores, so "none at 80 m" becomes
// "none_at_80_m". Two cases of one suite must not differ in punctuation alone, or their names
// would clash.
std::string CaseName(const char* name) {
    std::string n = name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

// ---- Which enemy the search finds ------------------------------------------------------------------------

struct SightCase {
    // Used for the test's name as well as in failure messages, so it has to be unique within the
    // suite.
    const char* name;
    Vector3 near;          // an enemy here, nearer than the other
    Vector3 far;           // and another here
    const char* wallLayer;  // a wall in front of the nearer one (nullptr: none)
    // Layer and tag decide together. The ray meets the wall only if its layer is in the sight
    // mask, and the wall then blocks unless it is tagged "HitBox" or "Default".
    const char* wallTag;
    TeamManager::Team nearTeam;
    bool nearIsAircraft;
    int expected;  // 0: none, 1: the nearer, 2: the farther
    // The nearer one switched off or destroyed before the search.
    enum class Gone { no, switchedOff, destroyed } nearGone = Gone::no;
};

// Each case runs through the fixture's set-up again, so no vehicle or wall of one case is present
// in the next.
class SimpleBotSight : public SimpleBotTest, public ::testing::WithParamInterface<SightCase> {};

// Calls the search directly and runs no frames, so neither the 5 s delay nor any driving affects
// the result.
TEST_P(SimpleBotSight, FindsTheNearestEnemyItCanSeeWithinThreeQuartersOfItsViewRange) {
    const SightCase& c = GetParam();
    PatrolBot p = MakePatrolBot();
    BotTest::Shooter near = Enemy(c.near, c.nearTeam);
    if (c.nearIsAircraft) near.identity->vehicleType = VehicleInfo::Type::Aviation;
    BotTest::Shooter far = Enemy(c.far);
    // Halfway to the nearer enemy, at z = 20 for one at z = 40. The line to the other enemy at
    // (60, 0, 40) crosses that depth near x = 30 and has to pass beside the wall.
    if (c.wallLayer) Wall(c.wallLayer, c.wallTag, c.near.z * 0.5f);
    if (c.nearGone == SightCase::Gone::switchedOff) near.root->SetActive(false);
    // Destroyed on the spot, because no frame runs before the search to carry out a deferred
    // destruction.
    if (c.nearGone == SightCase::Gone::destroyed) Engine::DestroyImmediate(near.root);

    Engine::Entity* found = p.logic->FindNearestVisibleEnemy();
    // The search returns the root of the vehicle, not the entity carrying its identity, so roots
    // are compared.
    Engine::Entity* expected = c.expected == 1 ? near.root : c.expected == 2 ? far.root : nullptr;
    EXPECT_EQ(found, expected) << c.name;
}

// The search range is 0.75 * 100 = 75 m. An enemy at (60, 0, 40) is about 72.1 m away, so it is in
// range and becomes the answer once the nearer one is ruled out. In the second case the two are at
// 75 m and 74.9 m, so the second entry wins on distance, although it was created later. The
// "RagDoll" wall is not in the sight mask, while the building tagged "Default" is hit by the ray
// and let through by its tag.
INSTANTIATE_TEST_SUITE_P(
    Enemies, SimpleBotSight,
    ::testing::Values(
        SightCase{"the nearer of two in the open", {0, 0, 40}, {20, 0, 60}, nullptr, "", TeamManager::Team::red, false, 1},
        SightCase{"the nearer at exactly 75 m", {0, 0, 75}, {0, 0, 74.9f}, nullptr, "", TeamManager::Team::red, false, 2},
        SightCase{"none at 80 m", {0, 0, 80}, {0, 0, 90}, nullptr, "", TeamManager::Team::red, false, 0},
        SightCase{"the nearer out of range hides nobody", {0, 0, 74}, {0, 0, 76}, nullptr, "", TeamManager::Team::red,
                  false, 1},
        SightCase{"a building hides the nearer", {0, 0, 40}, {60, 0, 40}, "Building", "Untagged",
                  TeamManager::Team::red, false, 2},
        SightCase{"a building tagged Default hides nothing", {0, 0, 40}, {60, 0, 40}, "Building", "Default",
                  TeamManager::Team::red, false, 1},
        SightCase{"a hit box hides nothing", {0, 0, 40}, {60, 0, 40}, "HitBox", "HitBox", TeamManager::Team::red,
                  false, 1},
        SightCase{"a ridge of terrain hides the nearer", {0, 0, 40}, {60, 0, 40}, "Terrian", "Untagged",
                  TeamManager::Team::red, false, 2},
        SightCase{"a wall on another layer hides nothing", {0, 0, 40}, {60, 0, 40}, "RagDoll", "Untagged",
                  TeamManager::Team::red, false, 1},
        SightCase{"a nearer friend is no target", {0, 0, 30}, {0, 0, 60}, nullptr, "", TeamManager::Team::blue, false, 2},
        SightCase{"a vehicle of no side is an enemy", {0, 0, 30}, {0, 0, 60}, nullptr, "", TeamManager::Team::none, false,
                  1},
        SightCase{"an aircraft is never found", {0, 0, 30}, {0, 0, 60}, nullptr, "", TeamManager::Team::red, true, 2},
        SightCase{"a switched-off vehicle is never found", {0, 0, 30}, {0, 0, 60}, nullptr, "", TeamManager::Team::red,
                  false, 2, SightCase::Gone::switchedOff},
        SightCase{"a destroyed vehicle is never found", {0, 0, 30}, {0, 0, 60}, nullptr, "", TeamManager::Team::red,
                  false, 2, SightCase::Gone::destroyed}),
    [](const ::testing::TestParamInfo<SightCase>& i) { return CaseName(i.param.name); });

// Checks just before and just after each look, since the search sleeps between looks and sees
// nothing that happens meanwhile.
TEST_F(SimpleBotTest, TheSearchStartsAfterFiveSecondsAndLooksAgainEveryTwoSeconds) {
    PatrolBot p = MakePatrolBot();
    const float t0 = Engine::Time::time();
    BotTest::Shooter enemy = Enemy({0.0f, 0.0f, 40.0f});
    RunUntilTime(t0 + 4.9f);
    EXPECT_FALSE(p.logic->targetAttacker) << "no search before 5 s";
    RunUntilTime(t0 + 5.1f);
    ASSERT_EQ(p.logic->targetAttacker.get(), enemy.root);
    // The clock is stamped when the attack starts, before any shot, so it shows when the search
    // found the enemy. The tolerance is three frames.
    EXPECT_NEAR(p.logic->lastFireTime, t0 + 5.0f, 0.05f);

    // A second bot whose first look finds nobody: an enemy coming into range is seen at the next look, 2 s on.
    PatrolBot other = MakePatrolBot(VehicleType::MT, {100.0f, 0.0f, 0.0f});
    // The second bot's delay counts from its own set-up, so its looks fall at t1 + 5 and t1 + 7.
    // The first enemy is about 107.7 m from it, beyond the 75 m range, and cannot be picked by
    // mistake.
    const float t1 = Engine::Time::time();
    BotTest::Shooter late = Enemy({100.0f, 0.0f, 120.0f});
    // Past the first look, which finds nobody because this enemy is still 120 m away.
    RunUntilTime(t1 + 5.5f);
    ASSERT_FALSE(other.logic->targetAttacker);
    // Now 50 m away and in range, but moved between two looks, so the bot must not react before t1
    // + 7.
    late.root->transform().SetPosition({100.0f, 0.0f, 50.0f});
    RunUntilTime(t1 + 6.9f);
    EXPECT_FALSE(other.logic->targetAttacker) << "the search waits 2 s between looks";
    RunUntilTime(t1 + 7.1f);
    EXPECT_EQ(other.logic->targetAttacker.get(), late.root);
}

// ---- Being attacked ----------------------------------------------------------------------------------------

TEST_F(SimpleBotTest, AnAttackerWithinOneAndAHalfViewRangesBecomesTheTargetOfABotWithout) {
    // The attacker rule measures distance only. It asks neither for a line of sight nor for the
    // kind of vehicle, so an aircraft that the search passes over is still taken when it attacks.
    struct Case {
        const char* name;
        float distance;
        bool aircraft;
        bool taken;
    };
    // The limit is 1.5 * 100 = 150 m, and the cases at 149 m and 151 m lie on either side of it.
    const Case cases[] = {
        {"at 80 m, out of the search's reach", 80.0f, false, true},
        {"at 149 m", 149.0f, false, true},
        {"at 151 m", 151.0f, false, false},
        {"an aircraft at 100 m", 100.0f, true, true},
    };
    for (const Case& c : cases) {
        PatrolBot p = MakePatrolBot();
        BotTest::Shooter attacker = Enemy({0.0f, 0.0f, c.distance});
        if (c.aircraft) attacker.identity->vehicleType = VehicleInfo::Type::Aviation;
        // Works at once, without a frame, so the periodic search cannot be what sets the target
        // here.
        p.logic->OnAttacked(attacker.root);
        EXPECT_EQ(p.logic->targetAttacker.get(), c.taken ? attacker.root : nullptr) << c.name;
        Engine::Destroy(p.bot.root);
        Engine::Destroy(attacker.root);
        // The frame lets the destruction take effect before the next case puts a bot on the same
        // spot.
        Engine::Runtime::Frame(kDt);
    }
}

// First the logic is called without an attacker, which must change nothing. Then a hit goes
// through the bot's host, which has to work out the attacking vehicle from the gun and pass it on.
TEST_F(SimpleBotTest, AHitFromAnEnemyTurnsTheBotOnItAndNoAttackerIsIgnored) {
    PatrolBot p = MakePatrolBot();
    p.logic->OnAttacked(nullptr);
    EXPECT_FALSE(p.logic->targetAttacker);
    // About 123.7 m away: beyond the search's 75 m but within the 150 m for attackers, so only the
    // hit can make it the target.
    BotTest::Shooter attacker = Enemy({30.0f, 0.0f, 120.0f});
    p.bot.module->ApplyHitBoxDamage(10, 0.0f, attacker.gun, nullptr);
    EXPECT_EQ(p.logic->targetAttacker.get(), attacker.root);
    EXPECT_EQ(p.bot.module->HP, 990);
}

// The bot draws a whole number from 1 to 10 and keeps its target on 1 to 5, which is five chances
// in ten.
TEST_F(SimpleBotTest, ABotWithATargetTurnsOnANewAttackerAboutHalfTheTime) {
    PatrolBot p = MakePatrolBot();
    BotTest::Shooter first = Enemy({0.0f, 0.0f, 60.0f});
    BotTest::Shooter second = Enemy({20.0f, 0.0f, 60.0f});
    int switches = 0;
    constexpr int kHits = 400;
    for (int i = 0; i < kHits; ++i) {
        // Put back before each hit. After the first switch the second attacker would otherwise
        // stay the target and every later hit would count as a switch.
        p.logic->targetAttacker = first.root;
        p.logic->OnAttacked(second.root);
        if (p.logic->targetAttacker.get() == second.root) ++switches;
        else ASSERT_EQ(p.logic->targetAttacker.get(), first.root);
    }
    // Of 400 hits about 200 should switch, with a standard deviation of 10. The bounds of 160 and
    // 240 lie four deviations out, so an even draw has ample room.
    EXPECT_GT(switches, kHits * 2 / 5);
    EXPECT_LT(switches, kHits * 3 / 5);
    // The attacker that already is the target starts a fresh attack: its clock restarts.
    p.logic->targetAttacker = second.root;
    // With the same vehicle as target and attacker, the target itself cannot show a fresh attack.
    // A clock set far in the past can, because starting an attack stamps it with the current time.
    p.logic->lastFireTime = -100.0f;
    // A single hit may be ignored by the draw, so up to 20 are tried, stopping at the first that
    // starts an attack. All 20 being ignored has a chance of about one in a million.
    for (int i = 0; i < 20 && p.logic->lastFireTime < 0.0f; ++i) p.logic->OnAttacked(second.root);
    EXPECT_GE(p.logic->lastFireTime, 0.0f);
}

// ---- Firing position, expiry and shots ---------------------------------------------------------------------

TEST_F(SimpleBotTest, EachBotDrivesToAFiringPositionOfItsOwn35MetresFromTheTarget) {
    // Medium and light tanks open aggressively, so neither bot holds its ground instead of driving
    // to its position.
    PatrolBot a = MakePatrolBot(VehicleType::MT, {-20.0f, 0.0f, 0.0f});
    PatrolBot b = MakePatrolBot(VehicleType::LT, {20.0f, 0.0f, 0.0f});
    for (const PatrolBot* p : {&a, &b}) {
        // A position with height in it would lie above or below the ground, and its flat distance
        // from the target would fall short of 35 m.
        EXPECT_NEAR(p->logic->attackSlot.y, 0.0f, 1e-6f);
        EXPECT_NEAR(Engine::Math::Magnitude(p->logic->attackSlot), 35.0f, 1e-3f);
    }
    EXPECT_GT(Engine::Math::Distance(a.logic->attackSlot, b.logic->attackSlot), 1.0f);

    BotTest::Shooter target = Enemy({0.0f, 0.0f, 60.0f});
    // Just past the first look at 5 s. The target is about 63.2 m from each bot, within search
    // range.
    RunUntilTime(5.1f);
    for (const PatrolBot* p : {&a, &b}) {
        ASSERT_EQ(p->logic->targetAttacker.get(), target.root);
        // Finding the enemy sets only the target. The destination changes in the next think pass,
        // so one full pass is run before it is read.
        RunThinkPass();
        EXPECT_FALSE(p->agent()->isStopped);
        // The destination is the nearest point of the mesh to the firing position, which is on the flat ground.
        const Vector3 want = Vector3(0.0f, 0.0f, 60.0f) + p->logic->attackSlot;
        const Vector3 got = p->agent()->destination();
        EXPECT_NEAR(got.x, want.x, 1.5f);
        EXPECT_NEAR(got.z, want.z, 1.5f);
    }
}

// The drop needs more than 15 s on the clock and a think pass to notice it, so it comes between 15
// s and about 15.25 s after the last stamp. The search waits frame by frame while there is a
// target, and therefore looks again on the frame after the drop rather than 2 s later.
TEST_F(SimpleBotTest, ATargetWithoutAShotFor15SecondsIsDroppedAndMayBeFoundAgain) {
    PatrolBot p = MakePatrolBot();
    BotTest::Shooter target = Enemy({0.0f, 0.0f, 50.0f});
    RunUntilTime(5.1f);
    ASSERT_EQ(p.logic->targetAttacker.get(), target.root);
    const float found = p.logic->lastFireTime;
    // Nothing can be fired at a vehicle without the reference points of one, so no shot renews the target.
    RunUntilTime(found + 14.8f);
    EXPECT_EQ(p.logic->targetAttacker.get(), target.root);
    // Compared exactly, because nothing may have written the clock since the attack began.
    EXPECT_EQ(p.logic->lastFireTime, found);
    RunUntilTime(found + 15.5f);
    // Dropped by the think pass, and picked again by the search that was waiting for that.
    ASSERT_EQ(p.logic->targetAttacker.get(), target.root);
    // The target is the same vehicle as before, so only the newer stamp shows that it was dropped
    // and found again.
    EXPECT_GT(p.logic->lastFireTime, found + 15.0f);

    // Now it hides behind a building: dropped for good.
    Wall("Building", "Untagged", 25.0f);
    // The second attack began by about found + 15.3, so it runs out by about found + 30.6, just
    // before this check.
    RunUntilTime(found + 31.0f);
    EXPECT_FALSE(p.logic->targetAttacker);
    // Long enough for at least two more looks at 2 s intervals, all of which must find nobody.
    RunUntilTime(found + 36.0f);
    EXPECT_FALSE(p.logic->targetAttacker);
}

// Each shot calls back into the logic and stamps the clock, so the 15 s run from the last shot and
// not from when the enemy was found.
TEST_F(SimpleBotTest, EveryShotKeepsTheTargetUntilItsHitPointsAreGone) {
    PatrolBot p = MakePatrolBot();
    // An enemy bot straight ahead of the gun, with the point bots aim at level with the muzzle.
    BotTest::Options o;
    o.team = TeamManager::Team::red;
    o.position = {0.0f, 0.0f, 50.0f};
    BotTest::Bot enemy = BotTest::MakeBot(o);
    // The attack aims at the BotPoint that the target's vehicle refers to. Without this wiring the
    // bot would take the target but never start firing.
    auto* refs = enemy.hull->AddComponent<VehicleComponentsReferenceManager>();
    refs->BotPoint = Engine::Entity::Create("BotPoint", &enemy.hull->transform());
    refs->BotPoint->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    enemy.vehicle->referenceManager = refs;
    int shots = 0;
    p.bot.gun->OnFired.Add([&] { ++shots; });

    RunUntilTime(5.1f);
    ASSERT_EQ(p.logic->targetAttacker.get(), enemy.root);
    RunUntilTime(30.0f);
    EXPECT_GT(shots, 5);
    EXPECT_EQ(p.logic->targetAttacker.get(), enemy.root) << "shots keep the target past 15 s";
    EXPECT_GT(p.logic->lastFireTime, 28.0f);

    // A dead target is fired at no more, and 15 s after the last shot it is dropped.
    enemy.module->HP = 0;
    // The counts are taken 3 s after the hit points are gone, not at that moment, so a shot
    // already under way does not upset the comparison.
    RunUntilTime(33.0f);
    const int atDeath = shots;
    const float lastShot = p.logic->lastFireTime;
    RunUntilTime(lastShot + 14.5f);
    EXPECT_EQ(shots, atDeath);
    // The think pass goes by the clock alone and does not look at hit points, so even a dead
    // target is kept until the 15 s are over.
    EXPECT_EQ(p.logic->targetAttacker.get(), enemy.root);
    RunUntilTime(lastShot + 15.5f);
    // The search looks again right after the drop, so this also shows that the dead vehicle is not
    // picked a second time.
    EXPECT_NE(p.logic->targetAttacker.get(), enemy.root);

    // And it is never attacked again once dead: the attack does not even start.
    p.logic->targetAttacker = enemy.root;
    p.logic->lastFireTime = -1.0f;
    // The check on hit points comes before the fire queue is reset and the clock is stamped, so -1
    // is still there if the attack was refused.
    p.logic->StartAttacking();
    EXPECT_EQ(p.logic->lastFireTime, -1.0f);
}

// ---- Stance ------------------------------------------------------------------------------------------------

struct StanceCase {
    const char* name;
    VehicleType type;
    // When set, the bot's set-up leaves the stance alone and starts no timer, so the authored
    // stance lasts.
    bool overrideLogic;
    // In the cases without the override this is the opposite of the expected opening stance, which
    // proves that the set-up replaced it.
    SimpleBotLogic::Logic authored;
    SimpleBotLogic::Logic atStart;
    SimpleBotLogic::Logic after180s;
};

class SimpleBotStance : public SimpleBotTest, public ::testing::WithParamInterface<StanceCase> {};

// The stance is chosen during set-up from the vehicle type, and a timer of 180 s started there
// ends the defensive phase. The authored values must therefore be in place before the bot is made.
TEST_P(SimpleBotStance, HeavyTanksAndTankDestroyersPlayDefensivelyForThreeMinutes) {
    const StanceCase& c = GetParam();
    auto logic = std::make_shared<SimpleBotLogic>();
    logic->overrideLogic = c.overrideLogic;
    logic->logic = c.authored;
    PatrolBot p = MakePatrolBot(c.type, Vector3(0.0f), logic);
    const float t0 = Engine::Time::time();
    EXPECT_EQ(p.logic->logic, c.atStart) << c.name;
    // Steps of 0.1 s cover three minutes in about 1800 frames instead of 10800. The checks at
    // 179.8 s and 180.2 s leave two steps on each side of the change.
    RunUntilTime(t0 + 179.8f, 0.1f);
    EXPECT_EQ(p.logic->logic, c.atStart) << c.name;
    RunUntilTime(t0 + 180.2f, 0.1f);
    EXPECT_EQ(p.logic->logic, c.after180s) << c.name;
}

using L = SimpleBotLogic::Logic;
INSTANTIATE_TEST_SUITE_P(
    Types, SimpleBotStance,
    ::testing::Values(StanceCase{"heavy tank", VehicleType::HT, false, L::Aggressive, L::Defensive, L::Aggressive},
                      StanceCase{"tank destroyer", VehicleType::TD, false, L::Aggressive, L::Defensive, L::Aggressive},
                      StanceCase{"medium tank", VehicleType::MT, false, L::Defensive, L::Aggressive, L::Aggressive},
                      StanceCase{"light tank", VehicleType::LT, false, L::Defensive, L::Aggressive, L::Aggressive},
                      StanceCase{"authored defensive medium", VehicleType::MT, true, L::Defensive, L::Defensive,
                                 L::Defensive},
                      StanceCase{"authored aggressive heavy", VehicleType::HT, true, L::Aggressive, L::Aggressive,
                                 L::Aggressive}),
    [](const ::testing::TestParamInfo<StanceCase>& i) { return CaseName(i.param.name); });

// Holding needs three things at once: a defensive stance, a destination less than 300 m away and a
// hull tilted less than the gun can go down. Each case that does not hold breaks just one of them.
struct HoldCase {
    const char* name;
    VehicleType type;
    L stance;
    float hullPitch;       // nose down, degrees (the gun goes down 8 degrees)
    float destinationAway;  // the agent's destination this far ahead of the hull
    bool holds;
};

class SimpleBotHold : public SimpleBotTest, public ::testing::WithParamInterface<HoldCase> {};

// The target lies 45 degrees left of +Z and the hull faces 30 degrees right of it. The two
// headings a holding bot may take are thus 75 degrees apart and cannot be confused.
TEST_P(SimpleBotHold, ADefensiveBotOnLevelGroundNearItsDestinationHoldsItsGround) {
    const HoldCase& c = GetParam();
    // The hull faces 30 degrees right of +Z, so its heading differs from the world's forward.
    auto logic = std::make_shared<SimpleBotLogic>();
    // Keeps the set-up from choosing a stance by vehicle type, so that a heavy tank can be tested
    // as aggressive.
    logic->overrideLogic = true;
    logic->logic = c.stance;
    // Near the ground's edge, so a destination 300 m away is still on the mesh.
    const Vector3 at(0.0f, 0.0f, -150.0f);
    const Vector3 targetAt = at + Vector3(-60.0f, 0.0f, 60.0f);
    PatrolBot p = MakePatrolBot(c.type, at, logic);
    const Engine::Quaternion yaw = Engine::Math::Euler(0.0f, 30.0f, 0.0f);
    // The pitch is applied in the hull's own frame before the yaw, so the tilt from upright is
    // exactly the given pitch. 7 degrees stays under the gun's 8, and 9 does not.
    p.bot.hull->transform().SetRotation(yaw * Engine::Math::Euler(c.hullPitch, 0.0f, 0.0f));
    // Set after the bot is made and kept until the pass: there are no patrol points here, so the
    // patrol rule has no other destination to put in its place.
    ASSERT_TRUE(p.agent()->SetDestination(at + Vector3(0.0f, 0.0f, c.destinationAway)));
    BotTest::Shooter target = Enemy(targetAt);
    // Set directly, without starting an attack, so only the think pass is at work. The clock is
    // stamped by hand to give the target its full 15 s.
    p.logic->targetAttacker = target.root;
    p.logic->lastFireTime = Engine::Time::time();
    RunThinkPass();

    EXPECT_EQ(p.agent()->isStopped, c.holds) << c.name;
    // A bot that does not hold has its destination replaced by the firing position. The pass
    // leaves its idle heading alone, so there is none to compare.
    if (!c.holds) {
        const Vector3 want = targetAt + p.logic->attackSlot;
        EXPECT_NEAR(p.agent()->destination().x, want.x, 1.5f) << c.name;
        EXPECT_NEAR(p.agent()->destination().z, want.z, 1.5f) << c.name;
        return;
    }
    // Flattened first, because a hull pitched by 7 degrees points slightly downward while its
    // compass heading is still 30 degrees.
    const Vector3 idle = Engine::Math::Normalized(Vector3(p.logic->idleDir.x, 0.0f, p.logic->idleDir.z));
    const Vector3 wanted = c.type == VehicleType::TD ? Engine::Math::Normalized(targetAt - at)
                                                     : Engine::Math::Rotate(yaw, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_LT(Engine::Math::Angle(idle, wanted), 2.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimpleBotHold,
    ::testing::Values(HoldCase{"medium keeps its heading", VehicleType::MT, L::Defensive, 0.0f, 100.0f, true},
                      HoldCase{"tank destroyer turns to the target", VehicleType::TD, L::Defensive, 0.0f, 100.0f, true},
                      HoldCase{"gentle slope", VehicleType::HT, L::Defensive, 7.0f, 100.0f, true},
                      HoldCase{"slope steeper than the gun goes down", VehicleType::HT, L::Defensive, 9.0f, 100.0f,
                               false},
                      HoldCase{"destination too far", VehicleType::HT, L::Defensive, 0.0f, 302.0f, false},
                      HoldCase{"aggressive", VehicleType::HT, L::Aggressive, 0.0f, 100.0f, false}),
    [](const ::testing::TestParamInfo<HoldCase>& i) { return CaseName(i.param.name); });

// ---- Patrol ------------------------------------------------------------------------------------------------

TEST_F(SimpleBotTest, ABotPatrolsBetweenThePatrolPointsPickingAnotherNearTheOneItHeadsFor) {
    // The points are at least 160 m apart, so a bot within 20 m of one is never near another.
    const Vector3 points[] = {{-80.0f, 0.0f, 80.0f}, {80.0f, 0.0f, 80.0f}, {0.0f, 0.0f, -80.0f}};
    // Created before the bot, which collects the tagged entities once during its set-up and would
    // miss later ones.
    for (const Vector3& at : points) {
        Engine::Entity* point = Engine::Entity::Create("Patrol");
        point->tag = SimpleBotLogic::kPatrolTag;
        point->transform().SetPosition(at);
    }
    PatrolBot p = MakePatrolBot();
    ASSERT_EQ(p.logic->patorlPoints.size(), 3u);
    std::set<Engine::Entity*> visited;
    // A pick may repeat, so several legs are needed to see all three points. Over 12 even draws
    // the chance of missing one is about 2 percent, and the fixed seed settles the outcome.
    for (int leg = 0; leg < 12; ++leg) {
        Engine::Entity* heading = p.logic->targetPoint.get();
        ASSERT_NE(heading, nullptr);
        visited.insert(heading);
        const Vector3 goal = heading->transform().position();
        EXPECT_NEAR(p.agent()->destination().x, goal.x, 1.5f);
        EXPECT_NEAR(p.agent()->destination().z, goal.z, 1.5f);
        // 25 m short of it nothing changes; 15 m short it picks a point again.
        p.bot.hull->transform().SetPosition(goal + Vector3(0.0f, 0.0f, goal.z > 0.0f ? -25.0f : 25.0f));
        // The repatrol distance is 20 m, so this pass at about 25 m must keep the heading and the
        // one after it, at about 15 m, must draw again.
        RunThinkPass();
        EXPECT_EQ(p.logic->targetPoint.get(), heading);
        EXPECT_FALSE(p.agent()->isStopped);
        p.bot.hull->transform().SetPosition(goal + Vector3(0.0f, 0.0f, goal.z > 0.0f ? -15.0f : 15.0f));
        // The new point is not compared with the old one, since the draw may return the same one.
        // The next leg reads whatever was picked.
        RunThinkPass();
    }
    EXPECT_EQ(visited.size(), 3u);
}

TEST_F(SimpleBotTest, OnAMapWithoutPatrolPointsABotHoldsItsGroundUntilItHasATarget) {
    // Capturing starts before the bots are made, because the warning is given during their set-up.
    TestSupport::LogCapture log;
    PatrolBot a = MakePatrolBot(VehicleType::MT, {0.0f, 0.0f, 0.0f});
    a.bot.hull->transform().SetRotation(Engine::Math::Euler(0.0f, 90.0f, 0.0f));
    PatrolBot b = MakePatrolBot(VehicleType::MT, {40.0f, 0.0f, 0.0f});
    EXPECT_EQ(log.Count("PatorlPoint"), 1) << "one warning for the map, not one per bot";
    EXPECT_FALSE(a.logic->targetPoint);
    // Several think passes, but still before the first search at 5 s, so the bots have no target
    // yet.
    RunUntilTime(3.0f);
    EXPECT_TRUE(a.agent()->isStopped);
    EXPECT_EQ(a.bot.drive->accelG, 0.0f);
    EXPECT_EQ(b.bot.drive->accelG, 0.0f);

    // An enemy in sight: it drives to its firing position.
    BotTest::Shooter enemy = Enemy({0.0f, 0.0f, 60.0f});
    // The search finds the enemy at about 5 s, which leaves time for two think passes. One of them
    // is needed to set the agent moving again.
    RunUntilTime(5.5f);
    ASSERT_EQ(a.logic->targetAttacker.get(), enemy.root);
    EXPECT_FALSE(a.agent()->isStopped);
}

// ---- Content -----------------------------------------------------------------------------------------------

TEST_F(SimpleBotTest, TheBattleMapsAreBakedForTheBotsAgents) {
    // An agent wider than the mesh was baked for cuts corners into walls and buildings.
    EXPECT_EQ(MapNavMesh::DefaultSettings().agentRadius, BotModule::kAgentRadius);
    EXPECT_EQ(MapNavMesh::settings.agentRadius, BotModule::kAgentRadius);
}

// Falls back to the working directory when the variable is not set, so the tests then have to be
// started from the source root.
std::string ContentDir() {
    const char* source = std::getenv("HALVORN_SOURCE_DIR");
    return std::string(source ? source : ".") + "/content/halvorn_Data";
}

TEST_F(SimpleBotTest, TheEndlessBattlesBotLogicAssetIsAPatrolBotAndEachCopyStaysOne) {
    // The data path is global. It is put back right after loading and before the first assertion,
    // because a failed ASSERT leaves the test at once and would skip the restore.
    const std::string previous = Engine::Resources::dataPath();
    Engine::Resources::SetDataPath(ContentDir());
    auto asset = Engine::Resources::Load<SimpleBotLogic>("Bots/InfiniteModeBotLogic");
    Engine::Resources::SetDataPath(previous);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->TypeName(), "SimpleBotLogic");
    // Both values differ from the defaults, which are no override and defensive, so finding them
    // in the copy proves that they were carried over.
    asset->overrideLogic = true;
    asset->logic = L::Aggressive;

    std::shared_ptr<BotLogic> copy = asset->Clone();
    // Cloning returns the base type. The cast checks that the copy is still a patrol bot and was
    // not cut down to its base.
    auto* patrol = dynamic_cast<SimpleBotLogic*>(copy.get());
    ASSERT_NE(patrol, nullptr);
    EXPECT_NE(copy.get(), asset.get());
    EXPECT_EQ(copy->TypeName(), "SimpleBotLogic");
    EXPECT_TRUE(patrol->overrideLogic);
    EXPECT_EQ(patrol->logic, L::Aggressive);

    // The bot host of a self-propelled gun swaps exactly this kind, by its name.
    auto made = BotLogicRegistry::Create("SimpleBotLogic");
    ASSERT_TRUE(made);
    EXPECT_TRUE(dynamic_cast<SimpleBotLogic*>(made.get()));
    EXPECT_EQ(made->Clone()->TypeName(), "SimpleBotLogic");
}

// Content stores the enums as numbers: path type 2 is Snipersive, and node states 3 and 1 are
// Sniper and Attack. Renumbering those enums would change the meaning of existing content.
TEST_F(SimpleBotTest, PatrolPointsAndPathsLoadFromContentByName) {
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir / "Resources/Bots/Path.json", R"({"type":"PathData","payload":{"pathType":2,"pathList":[
        {"pos":{"x":1,"y":2,"z":3},"rot":{"x":0,"y":90,"z":0},"unitState":3},
        {"pos":{"x":4,"y":5,"z":6},"rot":{"x":0,"y":0,"z":0},"unitState":1}]}})");
    TestSupport::WriteFile(dir / "Resources/Bots/Point.json", R"({"type":"Template","payload":{"name":"Point",
        "tag":"PatorlPoint","components":[{"type":"PatrolPoint","fields":{"isSPG":true}}]}})");
    const std::string previous = Engine::Resources::dataPath();
    Engine::Resources::SetDataPath(dir.str());
    auto path = Engine::Resources::Load<PathData>("Bots/Path");
    auto point = Engine::Resources::Load<Engine::EntityTemplate>("Bots/Point");
    Engine::Resources::SetDataPath(previous);

    ASSERT_TRUE(path);
    EXPECT_EQ(path->pathType, PathType::Snipersive);
    ASSERT_EQ(path->pathList.size(), 2u);
    EXPECT_EQ(path->pathList[0].pos, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(path->pathList[0].rot, Vector3(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(path->pathList[0].unitState, PathNodeUnitState::Sniper);
    EXPECT_EQ(path->pathList[1].unitState, PathNodeUnitState::Attack);
    // A fresh path has no nodes, so the two found above came from the file.
    EXPECT_TRUE(PathData().pathList.empty());

    ASSERT_TRUE(point);
    // Loading a template puts nothing in the scene. Only this copy carries the tag, which is why
    // the search by tag below finds exactly one entity.
    Engine::Entity* e = point->Instantiate();
    ASSERT_NE(e, nullptr);
    auto* marker = e->GetComponent<PatrolPoint>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isSPG);
    EXPECT_EQ(Engine::Entity::FindAllWithTag(SimpleBotLogic::kPatrolTag).size(), 1u);
}

}  // namespace
