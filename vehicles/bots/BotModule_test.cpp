// The bot host: what Initialize wires (agent, guns, drive, logic, the artillery override), hits from team-mates
// and during spawn protection, the kill credit, the death sequence and supply points.
#include "vehicles/bots/BotModule.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/assets/LoaderPool.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "foundation/state/GameEventManager.h"
#include "testing/vehicles/BotTestRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "tests/support/TestSupport.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Halvorn::Core;
using Engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The tests share global state: the logic registry, the runtime, the physics world, the Identity
// statics and the game-wide events. TearDown clears it so that no test depends on the one before.
struct BotModuleTest : ::testing::Test {
    void SetUp() override {
        BotTest::ResetWorld();
        ShellTest::NameShellLayers();
    }
    void TearDown() override {
        // A strategy left registered would let the row without an artillery strategy find one and
        // miss its warning.
        BotLogicRegistry::Unregister("SimpleBotLogic");
        BotLogicRegistry::Unregister("SimpleSPGBotLogic");
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
        Identity::ResetStatics();
        // Handlers added by a test capture its local variables by reference, so they must not
        // outlive the test body.
        GameEventManager::ResetActions();
    }
    // The floating hit texts shown so far.
    static std::vector<std::string> HitTexts() {
        std::vector<std::string> out;
        for (auto* info : Engine::Entity::FindObjectsOfType<HitBoxInfoOut>(true)) out.push_back(info->value);
        return out;
    }
    // The module reports friendly, protected and enemy hits through the box it is given. A test
    // that looks at hit texts therefore needs a real box, while the others may pass nullptr.
    static HitBox* ArmourOf(BotTest::Bot& b) {
        return Engine::Entity::Create("HB_Front", &b.hull->transform())->AddComponent<HitBox>();
    }
};

// ---- Initialize --------------------------------------------------------------------------------------------

struct WiringCase {
    // The name becomes the suffix of the generated test name, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    VehicleType type;
    bool gravityShells;
};

class BotModuleWiring : public BotModuleTest, public ::testing::WithParamInterface<WiringCase> {};

// Checks each step of Initialize on one vehicle. The options use values that are easy to
// recognise, such as 850 hit points and an off-centre position, so a default cannot pass for a
// copied value.
TEST_P(BotModuleWiring, InitializeHandsTheVehicleToTheBot) {
    const WiringCase& c = GetParam();
    BotTest::Options o;
    o.vehicleType = c.type;
    o.maxSpeed = 50.0f;
    o.hp = 850;
    o.position = Vector3(5.0f, 0.0f, -3.0f);
    // The first branch is converted to the base pointer by hand because the conditional operator
    // needs a common type and the two shared_ptr types have none of their own.
    o.turretAction = c.type == VehicleType::SPG ? std::shared_ptr<TurretActionData>(std::make_shared<SPGTurretAction>())
                                                : std::make_shared<TDTurretAction>();
    BotTest::Bot b = BotTest::MakeBot(o);
    BotThinkData& data = *b.module->thinkData;

    Engine::NavMeshAgent* agent = data.agent.get();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->entity()->name, "Bot-NavAgent");
    // Without a parent the agent is not carried along by the hull, so the last check of this test
    // can pass only if Update moves it.
    EXPECT_EQ(agent->entity()->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(agent->radius, 4.5f);
    // 50 * 0.27 = 13.5, the top speed given above times the agent's share.
    EXPECT_FLOAT_EQ(agent->speed, 50.0f * 0.27f);
    EXPECT_EQ(agent->obstacleAvoidanceType, Engine::ObstacleAvoidanceType::HighQualityObstacleAvoidance);
    EXPECT_EQ(agent->transform().position(), o.position);

    EXPECT_TRUE(b.gun->isBotControl);
    EXPECT_TRUE(b.gun->HasInitedSystem);
    EXPECT_EQ(b.gun->useGravity, c.gravityShells) << c.name;
    // The next line dereferences actionData, so a missing one must end the test here.
    ASSERT_TRUE(b.turret->turretParams.actionData);
    EXPECT_TRUE(b.turret->turretParams.actionData->isBotControl);
    EXPECT_FALSE(b.drive->enableUserInput);
    EXPECT_EQ(data.botModule.get(), b.module);
    // Shows that the logic's Initialize ran and received the module's own data object, not a copy.
    EXPECT_EQ(b.module->thinkLogic->thinkData, b.module->thinkData);
    EXPECT_EQ(b.module->DefaultHP, 850);
    // The member starts as true, so this proves that Initialize cleared it for a vehicle that asks
    // for no protection.
    EXPECT_FALSE(b.module->isGodMode);

    // The agent's object follows the hull every frame.
    b.hull->transform().SetPosition({20.0f, 0.0f, 7.0f});
    // One frame is enough, because Update copies the hull's position before the logic thinks.
    Engine::Runtime::Frame(kDt);
    EXPECT_EQ(agent->transform().position(), Vector3(20.0f, 0.0f, 7.0f));
}

// Both rows go through the same wiring. They differ in the turret action and in the expected
// useGravity, which follows the vehicle type.
INSTANTIATE_TEST_SUITE_P(Types, BotModuleWiring,
                         ::testing::Values(WiringCase{"tank_fires_flat_shells", VehicleType::MT, false},
                                           WiringCase{"spg_fires_falling_shells", VehicleType::SPG, true}),
                         [](const ::testing::TestParamInfo<WiringCase>& i) { return std::string(i.param.name); });

// The field expected is the TypeName of the logic in charge after Initialize, and logged is a
// piece of the message that must appear.
struct OverrideCase {
    const char* name;
    VehicleType type;
    const char* logicType;
    bool spgLogicRegistered;
    const char* expected;
    const char* logged;
};

class BotLogicOverride : public BotModuleTest, public ::testing::WithParamInterface<OverrideCase> {};

// One class is registered under both names, so the TypeName a test sees comes from the name used
// with the registry and not from the C++ class.
class StandInLogic : public BotLogic {};

TEST_P(BotLogicOverride, SelfPropelledGunsTradeThePlainStrategyForTheArtilleryOne) {
    const OverrideCase& c = GetParam();
    BotLogicRegistry::Register("SimpleBotLogic", [] { return std::make_shared<StandInLogic>(); });
    // Leaving this out sends Initialize into its warning branch, where the gun keeps the plain
    // strategy.
    if (c.spgLogicRegistered)
        BotLogicRegistry::Register("SimpleSPGBotLogic", [] { return std::make_shared<StandInLogic>(); });
    BotTest::Options o;
    o.vehicleType = c.type;
    if (c.type == VehicleType::SPG) o.turretAction = std::make_shared<SPGTurretAction>();
    // The plain strategy has to come from the registry to carry its name. The other row uses
    // TestLogic, whose TypeName is expected to be BotLogic.
    o.logic = std::string(c.logicType) == "SimpleBotLogic" ? BotLogicRegistry::Create("SimpleBotLogic")
                                                           : std::make_shared<BotTest::TestLogic>();
    // This second owner keeps the original logic alive after a swap, so a replacement cannot be
    // allocated at the same address and make the comparison below pass by chance.
    std::shared_ptr<BotLogic> given = o.logic;
    // The capture must exist before MakeBot, because the messages are written while the bot is
    // being initialised.
    TestSupport::LogCapture log;
    BotTest::Bot b = BotTest::MakeBot(o);
    ASSERT_TRUE(b.module->thinkLogic);
    EXPECT_EQ(b.module->thinkLogic->TypeName(), c.expected) << c.name;
    // The object may change only when the name does. With SimpleBotLogic given and
    // SimpleSPGBotLogic expected both sides are false; where the names match, the very same object
    // must still be in place.
    EXPECT_EQ(b.module->thinkLogic == given, std::string(c.expected) == given->TypeName()) << c.name;
    EXPECT_EQ(b.module->thinkLogic->thinkData, b.module->thinkData) << "the logic in charge was initialised";
    // Compares in both directions, so the rows without a swap also prove that the override message
    // is absent.
    EXPECT_EQ(log.Contains("Override Bot Logic"), std::string(c.logged) == "Override Bot Logic") << c.name;
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
}

// The first row meets every condition for the swap. Each of the others breaks exactly one: the
// registration, the vehicle type or the name of the given strategy.
INSTANTIATE_TEST_SUITE_P(
    Logics, BotLogicOverride,
    ::testing::Values(
        OverrideCase{"spg_plain_strategy", VehicleType::SPG, "SimpleBotLogic", true, "SimpleSPGBotLogic",
                     "Override Bot Logic"},
        OverrideCase{"spg_without_artillery_strategy", VehicleType::SPG, "SimpleBotLogic", false, "SimpleBotLogic",
                     "no SimpleSPGBotLogic is registered"},
        OverrideCase{"tank_plain_strategy", VehicleType::MT, "SimpleBotLogic", true, "SimpleBotLogic", ""},
        OverrideCase{"spg_other_strategy", VehicleType::SPG, "BotLogic", true, "BotLogic", ""}),
    [](const ::testing::TestParamInfo<OverrideCase>& i) { return std::string(i.param.name); });

// ---- Damage intake -----------------------------------------------------------------------------------------

enum class HitKind { Pierced, Ricochet, NotPierced };

// ownGun makes the bot's own gun the attacker in place of a second vehicle on its team.
struct FriendCase {
    const char* name;
    HitKind kind;
    bool ownGun;
};

class BotFriendlyFire : public BotModuleTest, public ::testing::WithParamInterface<FriendCase> {};

// Takes a friendly shot through each of the module's three hit entry points. Nothing but the
// friendly hit text may result: no lost hit points, no event, no credit and no alert to the logic.
TEST_P(BotFriendlyFire, ATeamMatesShotNeverLowersHitPoints) {
    const FriendCase& c = GetParam();
    BotTest::Bot b = BotTest::MakeBot();
    HitBox* box = ArmourOf(b);
    BotTest::Shooter mate = BotTest::MakeShooter(TeamManager::Team::blue, {0.0f, 0.0f, -40.0f});
    // The cast gives both branches the common type BaseFireSystem*, which the conditional operator
    // needs.
    BaseFireSystem* attacker = c.ownGun ? static_cast<BaseFireSystem*>(b.gun) : mate.gun;
    if (c.ownGun) b.gun->isShowHitDamage = true;
    int damagedEvents = 0;
    b.module->OnDamaged.Add([&](int, Vector3) { ++damagedEvents; });
    switch (c.kind) {
        case HitKind::Pierced: b.module->ApplyHitBoxDamage(400, 0.0f, attacker, box); break;
        case HitKind::Ricochet: b.module->OnRicochet(attacker, box); break;
        case HitKind::NotPierced: b.module->OnNotBreakDown(attacker, box); break;
    }
    // The bot starts with 1000, so a piercing hit of 400 that slipped past the team check would
    // show as 600.
    EXPECT_EQ(b.module->HP, 1000) << c.name;
    EXPECT_EQ(damagedEvents, 0);
    EXPECT_TRUE(mate.gun->calls.empty());
    EXPECT_TRUE(b.logic()->attackedBy.empty());
    // The whole list is compared, so a second text or a damage text would fail as well.
    EXPECT_EQ(HitTexts(), std::vector<std::string>{"HitFriend"}) << c.name;
}

// The last row has no special case in the module: the own gun's root holds the bot's own Identity,
// so the teams match.
INSTANTIATE_TEST_SUITE_P(Hits, BotFriendlyFire,
                         ::testing::Values(FriendCase{"team_mate_pierces", HitKind::Pierced, false},
                                           FriendCase{"team_mate_ricochets", HitKind::Ricochet, false},
                                           FriendCase{"team_mate_blocked", HitKind::NotPierced, false},
                                           FriendCase{"own_shell_pierces", HitKind::Pierced, true}),
                         [](const ::testing::TestParamInfo<FriendCase>& i) { return std::string(i.param.name); });

// Samples the 15 second protection near its start and just before its end, then shows that normal
// damage resumes after it.
TEST_F(BotModuleTest, HitsInTheFirstFifteenSecondsOfSpawnProtectionChangeNothing) {
    BotTest::Options o;
    o.hasGodMod = true;
    BotTest::Bot b = BotTest::MakeBot(o);
    // The timer starts inside MakeBot, so the times below are measured from this moment and not
    // from zero.
    const float t0 = Engine::Time::time();
    HitBox* box = ArmourOf(b);
    BotTest::Shooter enemy = BotTest::MakeShooter(TeamManager::Team::red, {0.0f, 0.0f, -40.0f});
    EXPECT_TRUE(b.module->isGodMode);

    // Each frame waits for the hit texts' label loads, so a text shown at 0.5 s has gone by 14.8 s however
    // slowly the loader thread runs.
    auto step = [] {
        Engine::Runtime::Frame(kDt);
        Engine::LoaderPool::WaitIdle();
    };
    for (float at : {0.5f, 14.8f}) {
        while (Engine::Time::time() < t0 + at) step();
        b.module->ApplyHitBoxDamage(300, 0.0f, enemy.gun, box);
        // Taken alone this hit would kill, since 2000 exceeds the 1000 hit points. It shows that
        // protection also holds against lethal damage.
        b.module->ApplyHitBoxDamage(2000, 0.0f, enemy.gun, box);
        const std::vector<std::string> texts = HitTexts();
        // One text for each of the two hits. Texts still left from the earlier round would push
        // the count above 2.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "InGodMode"), 2) << "at " << at;
    }
    EXPECT_EQ(b.module->HP, 1000);
    EXPECT_FALSE(b.module->isDead);
    EXPECT_TRUE(enemy.gun->calls.empty());
    EXPECT_TRUE(b.logic()->attackedBy.empty());

    while (Engine::Time::time() < t0 + 15.1f) step();
    // 15.1 s is about six frames past the end of the timer, which leaves room for the step in
    // which the routine resumes.
    EXPECT_FALSE(b.module->isGodMode);
    b.module->ApplyHitBoxDamage(300, 0.0f, enemy.gun, box);
    EXPECT_EQ(b.module->HP, 700);
    // A single entry proves that the hits taken under protection were dropped and not saved up for
    // later.
    EXPECT_EQ(enemy.gun->calls, std::vector<std::string>{"damage 300 TestTank"});
}

// Follows 1000 hit points down to 400 and then -200, and hits the wreck afterwards. The records of
// the attacker, the logic and the event listener must all stop at the second hit.
TEST_F(BotModuleTest, AKillingHitCreditsTheAttackerOnceAndLaterHitsAreIgnored) {
    BotTest::Bot b = BotTest::MakeBot();
    HitBox* box = ArmourOf(b);
    BotTest::Shooter enemy = BotTest::MakeShooter(TeamManager::Team::red, {0.0f, 0.0f, -40.0f});
    std::vector<std::pair<int, Vector3>> damaged;
    b.module->OnDamaged.Add([&](int d, Vector3 dir) { damaged.emplace_back(d, dir); });

    b.module->ApplyHitBoxDamage(600, 0.0f, enemy.gun, box);
    EXPECT_EQ(b.module->HP, 400);
    EXPECT_EQ(enemy.gun->calls, std::vector<std::string>{"damage 600 TestTank"});
    // The Identity gets the new value through UpdateHP at the end of the hit.
    EXPECT_EQ(b.identity->CurrentHP, 400);
    b.module->ApplyHitBoxDamage(600, 0.0f, enemy.gun, box);
    EXPECT_EQ(b.module->HP, -200);
    EXPECT_TRUE(b.module->isDead);
    // On the killing hit the kill is reported before its damage. The full 600 is credited although
    // only 400 hit points were left.
    EXPECT_EQ(enemy.gun->calls,
              (std::vector<std::string>{"damage 600 TestTank", "destroyed TestTank", "damage 600 TestTank"}));
    // Only damage reports carry a position, so three calls leave two points. The assertion guards
    // the index on the next line.
    ASSERT_EQ(enemy.gun->points.size(), 2u);
    EXPECT_EQ(enemy.gun->points[1], b.hull->transform().position());

    // All three entry points are tried, because each has its own isDead check.
    b.module->ApplyHitBoxDamage(600, 0.0f, enemy.gun, box);
    b.module->OnRicochet(enemy.gun, box);
    b.module->OnNotBreakDown(enemy.gun, box);
    EXPECT_EQ(b.module->HP, -200);
    EXPECT_EQ(enemy.gun->calls.size(), 3u);
    ASSERT_EQ(damaged.size(), 2u);
    EXPECT_EQ(damaged[0].first, 600);
    EXPECT_EQ(damaged[0].second, Vector3(0.0f, 0.0f, 40.0f));  // from the attacker toward the bot
    // The logic receives the root of the attacker's vehicle and not its gun, once for each hit
    // taken alive.
    EXPECT_EQ(b.logic()->attackedBy, (std::vector<Engine::Entity*>{enemy.root, enemy.root}));
    const std::vector<std::string> texts = HitTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "- 600"), 2);
}

// The two flags separate a shooter without an Identity from no shooter at all: the first still
// earns credit and alerts the logic, the second does neither.
struct ShooterCase {
    const char* name;
    bool attacker;
    bool identity;
    bool hitText;
};

class BotEnemyHit : public BotModuleTest, public ::testing::WithParamInterface<ShooterCase> {};

TEST_P(BotEnemyHit, EveryEnemyHitCountsAndOnlyIdentifiedShootersGetTheHitText) {
    const ShooterCase& c = GetParam();
    BotTest::Bot b = BotTest::MakeBot();
    HitBox* box = ArmourOf(b);
    // The shooter is created even in the row that passes a null attacker, so its call list can be
    // checked to be empty.
    BotTest::Shooter enemy = BotTest::MakeShooter(TeamManager::Team::red, {0.0f, 0.0f, -40.0f}, c.identity);
    // Starts away from zero, so the row without a shooter proves that the event ran and delivered
    // a zero vector.
    Vector3 direction{1.0f};
    b.module->OnDamaged.Add([&](int, Vector3 d) { direction = d; });
    // 1200 against 1000 hit points kills at once, so every row also covers death, with or without
    // an attacker to credit.
    b.module->ApplyHitBoxDamage(1200, 0.0f, c.attacker ? enemy.gun : nullptr, box);
    EXPECT_EQ(b.module->HP, -200) << c.name;
    EXPECT_TRUE(b.module->isDead);
    // The flag is set even when there is nobody to notify.
    EXPECT_TRUE(b.module->hasSentDamageMsg);
    EXPECT_EQ(direction, c.attacker ? Vector3(0.0f, 0.0f, 40.0f) : Vector3(0.0f)) << c.name;
    // The two calls are the kill and the damage of that same hit.
    EXPECT_EQ(enemy.gun->calls.size(), c.attacker ? 2u : 0u) << c.name;
    EXPECT_EQ(b.logic()->attackedBy.size(), c.attacker ? 1u : 0u) << c.name;
    const std::vector<std::string> texts = HitTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "- 1200") == 1, c.hitText) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Shooters, BotEnemyHit,
                         ::testing::Values(ShooterCase{"identified_enemy", true, true, true},
                                           ShooterCase{"shooter_without_identity", true, false, false},
                                           ShooterCase{"no_shooter", false, false, false}),
                         [](const ::testing::TestParamInfo<ShooterCase>& i) { return std::string(i.param.name); });

// With isFakeHP set the module leaves before it touches hit points, credit or death, even for
// damage five times the bot's total.
TEST_F(BotModuleTest, ShownHitPointsOnlyAreNeverTaken) {
    BotTest::Bot b = BotTest::MakeBot();
    b.module->isFakeHP = true;
    BotTest::Shooter enemy = BotTest::MakeShooter(TeamManager::Team::red, {0.0f, 0.0f, -40.0f});
    b.module->ApplyHitBoxDamage(5000, 0.0f, enemy.gun, nullptr);
    EXPECT_EQ(b.module->HP, 1000);
    EXPECT_FALSE(b.module->isDead);
    EXPECT_TRUE(enemy.gun->calls.empty());
}

// Here the bot never dies, so onVehicleDestroyed is not raised by the module and the agent has to
// go through the onGameObjectDestroyed handler.
TEST_F(BotModuleTest, ALiveBotTakenOffTheMapTakesItsAgentWithIt) {
    BotTest::Bot b = BotTest::MakeBot({});
    // A Ref turns empty when its object is destroyed, which makes it fit to be read after the
    // removal, unlike a raw pointer.
    Engine::Ref<Engine::Entity> agentObject(b.module->thinkData->agent->entity());
    ASSERT_TRUE(agentObject);
    Engine::Destroy(b.root);
    // Two frames give the removal of the vehicle, and then the removal its handler asks for, time
    // to take effect.
    Engine::Runtime::Frame(0.02f);
    Engine::Runtime::Frame(0.02f);
    EXPECT_FALSE(agentObject) << "the agent of a bot removed alive stays in the crowd";
}

// ---- Death -------------------------------------------------------------------------------------------------

TEST_F(BotModuleTest, DeathStopsTheGunsAndRaisesTheDestroyedEventsOnce) {
    auto logic = std::make_shared<BotTest::TestLogic>();
    // Set before MakeBot, because the logic is initialised in there.
    logic->withFireWorker = true;
    BotTest::Options o;
    o.logic = logic;
    BotTest::Bot b = BotTest::MakeBot(o);
    int shots = 0;
    b.gun->OnFired.Add([&] { ++shots; });
    int destroyed = 0, gameWide = 0;
    BaseInitSystem* announced = nullptr;
    b.vehicle->onVehicleDestroyed.Add([&] { ++destroyed; });
    GameEventManager::onNewVehicleDestroyed.Add([&](BaseInitSystem* v) {
        ++gameWide;
        announced = v;
    });
    // These objects are checked after they may have been destroyed, so they are held as Refs and
    // not as plain pointers.
    Engine::Ref<Engine::Entity> agentObject(b.module->thinkData->agent->entity());
    Engine::Ref<Engine::Entity> root(b.root);
    Engine::Ref<Identity> identity(b.identity);

    // A loaded gun with an order on target, killed before its first chance to fire.
    logic->FireEvents.push_back({true, {0.0f, 2.0f, 60.0f}, {}, {}});
    Engine::Runtime::RunSeconds(0.5f, kDt);
    // Without a running task the later checks that death cleared it would prove nothing.
    ASSERT_TRUE(logic->hasFireTask);
    BotTest::Shooter enemy = BotTest::MakeShooter(TeamManager::Team::red, {0.0f, 0.0f, -40.0f});
    // Both inputs are given values other than zero, so the zeros found below must come from the
    // death sequence.
    b.drive->accelG = 1.0f;
    b.drive->steerG = -1.0f;
    b.module->ApplyHitBoxDamage(1500, 0.0f, enemy.gun, nullptr);
    // The second lethal hit lands on a dead bot and must not raise the events again.
    b.module->ApplyHitBoxDamage(1500, 0.0f, enemy.gun, nullptr);
    const float diedAt = Engine::Time::time();

    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(gameWide, 1);
    EXPECT_EQ(announced, b.vehicle);
    EXPECT_FALSE(b.module->enabled());
    EXPECT_FALSE(b.gun->enabled());
    EXPECT_EQ(b.gun->nowTime, 0.0f);
    EXPECT_FALSE(b.turret->enabled());
    EXPECT_FALSE(logic->fireCoroutine.IsRunning());
    EXPECT_TRUE(logic->FireEvents.empty());
    EXPECT_FALSE(logic->hasFireTask);
    // The inputs are zero at once, but canControl is checked only after time has run, because that
    // change waits for a physics step.
    EXPECT_EQ(b.drive->accelG, 0.0f);
    EXPECT_EQ(b.drive->steerG, 0.0f);
    // The module adds this body when the turret has none. The assertion protects the reads below.
    auto* thrown = b.turretObject->GetComponent<Engine::Rigidbody>();
    ASSERT_NE(thrown, nullptr);
    EXPECT_FLOAT_EQ(thrown->mass, 1000.0f);
    EXPECT_FLOAT_EQ(thrown->drag, 0.3f);
    EXPECT_TRUE(thrown->useGravity);

    // Nothing restarts the worker, and the loaded gun never fires.
    logic->ManageFireCoroutines();
    // Gives the stopped logic a fresh order, so a worker that was still alive would have something
    // to fire at.
    logic->FireEvents.push_back({true, {0.0f, 2.0f, 60.0f}, {}, {}});
    EXPECT_FALSE(logic->fireCoroutine.IsRunning());
    Engine::Runtime::RunSeconds(2.0f, kDt);
    EXPECT_EQ(shots, 0);
    EXPECT_FALSE(b.drive->canControl);
    EXPECT_FALSE(identity);
    // The agent is already gone while the wreck still stands, because the destroyed event removes
    // it at the moment of death.
    EXPECT_FALSE(agentObject);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(gameWide, 1);

    while (Engine::Time::time() < diedAt + 4.9f) Engine::Runtime::Frame(kDt);
    // The wreck lasts 5 s: it must still exist at 4.9 s and be gone after another 0.3 s, at about
    // 5.2 s.
    EXPECT_TRUE(root);
    Engine::Runtime::RunSeconds(0.3f, kDt);
    EXPECT_FALSE(root);
}

// Both the flag and the template are set, since the module falls back to the pooled effect if
// either is missing.
TEST_F(BotModuleTest, DeathUsesTheVehiclesOwnExplosionWhenItHasOne) {
    BotTest::Bot b = BotTest::MakeBot();
    auto effect = std::make_shared<Engine::EntityTemplate>();
    effect->root.name = "CustomBlast";
    b.vehicle->vehicleTextData->PSParameter.isCustomExplodeParticle = true;
    b.vehicle->vehicleTextData->PSParameter.customExplodeParticle = effect;
    // The hull is moved after the spawn, so the blast's position shows that the current place is
    // used and not the spawn point.
    b.hull->transform().SetPosition({3.0f, 1.0f, 4.0f});
    // Death is called directly, without damage, so it depends on neither the hit points nor an
    // attacker.
    b.module->OnDeadActionCalled();
    Engine::Entity* blast = Engine::Entity::FindByName("CustomBlast");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().position(), Vector3(3.0f, 1.0f, 4.0f));
    EXPECT_TRUE(b.module->isDead);
}

// ---- Supply ------------------------------------------------------------------------------------------------

TEST_F(BotModuleTest, SupplyPointsGiveBackTheSpawnRoundsAndFullHitPointsOnCompletion) {
    BotTest::Bot b = BotTest::MakeBot();
    // Rounds and hit points both start below their full values, so a refill that came too early
    // would be visible.
    b.gun->bulletCountList = {1, 0, 0};
    b.module->HP = 300;
    // These states must change nothing; only Complete gives anything back.
    for (SupplyState s : {SupplyState::Start, SupplyState::Preparing, SupplyState::Exit}) {
        b.module->SupplyAmmuniton(s, 2.0f);
        b.module->SupplyHP(s, 2.0f);
    }
    EXPECT_EQ(b.gun->bulletCountList, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(b.module->HP, 300);
    b.module->SupplyAmmuniton(SupplyState::Complete, 0.0f);
    b.module->SupplyHP(SupplyState::Complete, 0.0f);
    // The expected list is the vehicle's BulletCountList, and 1000 is the DefaultHP stored by
    // Initialize.
    EXPECT_EQ(b.gun->bulletCountList, (std::vector<int>{10, 5, 0}));
    EXPECT_EQ(b.module->HP, 1000);
    b.vehicle->BulletCountList[0] = 99;  // a copy: the spawner's list stays its own
    EXPECT_EQ(b.gun->bulletCountList[0], 10);
}

}  // namespace
