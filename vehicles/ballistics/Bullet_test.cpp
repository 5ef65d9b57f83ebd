// Shells fired in a headless scene at the sample vehicles: pierce, block and ricochet as the kinds' rules
// say, hit points fall through the vehicle's state, soldiers and the shooter's own armour do not stop a shell,
// terrain is cratered by real shells only, and a shell that hits nothing bursts after its lifetime.
#include "vehicles/ballistics/Bullet.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/Runtime.h"
#include "testing/vehicles/ShellTestScene.h"
#include "tests/support/TestSupport.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/marks/VehicleDamageStickManager.h"
#include "vehicles/terrain/TerrainManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Halvorn::Core;
using namespace Halvorn::Core::ShellTest;

namespace {

// Fires shells into a small scene, advances the runtime in fixed steps of 0.02 s and reads the
// outcome from what the vehicle's state and the weapon recorded. Kind builds the shell data, Gun
// or a vehicle's own weapon is the shooter, Fire launches, and Steps moves time on. A kept
// Engine::Ref to the shell turns null once the shell is gone, which is how the tests tell a spent
// shell from a flying one. The fixture builds the scene before each test and takes it down
// afterwards.
constexpr float kStep = 0.02f;

template <class T>
std::shared_ptr<T> Kind(int penetration, int damage, int caliber) {
    auto k = std::make_shared<T>();
    // An effects object with no names set is enough for a shot. With a null one the shell is spent
    // as soon as it is fired, as AKindWithoutEffectsCannotBeFired checks.
    k->bulletVFX = std::make_shared<BulletVFX>();
    k->penetration = static_cast<std::int16_t>(penetration);
    k->damage = static_cast<std::int16_t>(damage);
    k->caliber = static_cast<std::int16_t>(caliber);
    return k;
}

// An armour-piercing kind that counts its blasts, to see them on terrain.
class CountingAP : public PenetrateBullet {
public:
    // Static, because Clone makes separate objects and a blast from any copy has to be counted. It
    // keeps its value between tests, so a test zeroes it before firing.
    static inline int splashes = 0;
    // Builds the derived type, so that a copy keeps the counting override below.
    std::shared_ptr<BulletData> Clone() const override {
        auto c = std::make_shared<CountingAP>();
        CopyTo(*c);
        return c;
    }
    // Replaces the blast instead of adding to it: this kind's splash is counted but hurts nobody.
    void ApplySplashDamage(BaseFireSystem*, const Engine::Vector3&, const Engine::Vector3&, float, float) override {
        ++splashes;
    }
};

struct BulletTest : ::testing::Test {
    void SetUp() override { SetUpScene(); }
    void TearDown() override { TearDownScene(); }
    RecordingWeapon* Gun() { return Engine::Entity::Create("gun")->AddComponent<RecordingWeapon>(); }
    static void Steps(int n) { Engine::Runtime::RunFrames(n, kStep); }
};

// A flat terrain 100 m square at height 0.5 x 30 m, with a crater manager.
TerrainManager* FlatTerrain(Engine::TerrainData** out) {
    auto data = std::make_shared<Engine::TerrainData>();
    data->SetHeightmapResolution(101);
    data->SetSize({100, 30, 100});
    // The block matches the resolution, 101 x 101. Over 100 m the samples lie 1 m apart, so sample
    // (50, 50) is the one below a shell dropped at x = 50, z = 50.
    Engine::TerrainData::HeightBlock flat(101, std::vector<float>(101, 0.5f));
    data->SetHeights(0, 0, flat);
    Engine::Entity* e = Engine::Entity::Create("Terrain");
    e->layer = Engine::LayerMask::NameToLayer("Terrian");
    e->AddComponent<Engine::Terrain>()->terrainData = data;
    e->AddComponent<Engine::TerrainCollider>();
    // The caller gets a borrowed pointer, good only while the terrain component keeps the data.
    if (out) *out = data.get();
    return e->AddComponent<TerrainManager>();
}

}  // namespace

TEST_F(BulletTest, ArmourPiercingShotPiercesBlocksOrGlancesAsTheRulesSay) {
    // Measured from the normal of the side plate, which is the x axis. The direction is then about
    // (0.087, 0, -0.996), almost along the plate.
    const float a = 85.0f * std::numbers::pi_v<float> / 180.0f;
    struct Case {
        Engine::Vector3 target, direction;
        int penetration, caliber;
        const char* outcome;
    } cases[] = {
        {{0, 0.93f, 2.3f}, {0, 0, -1}, 60, 37, "pierced"},    // hull front, 15 mm, head-on
        {{0, 0.93f, 2.3f}, {0, 0, -1}, 5, 37, "blocked"},     // too weak, no overmatch (37 < 45)
        {{0, 0.93f, 2.3f}, {0, 0, -1}, 5, 46, "pierced"},     // overmatch
        {{-1.0f, 0.93f, 0}, {std::cos(a), 0, -std::sin(a)}, 500, 37, "ricochet"},  // side at 85 degrees
        {{-1.0f, 0.93f, 0}, {std::cos(a), 0, -std::sin(a)}, 500, 46, "pierced"},   // 46 is not below 45
    };
    // Each case loads a new vehicle, so hit points and recorded calls start afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + " pen " + std::to_string(c.penetration) + " cal " +
                     std::to_string(c.caliber));
        Vehicle v = LoadSample("t-26");
        RecordingWeapon* gun = Gun();
        auto kind = Kind<PenetrateBullet>(c.penetration, 100, c.caliber);
        // Backing off 40 m along the path makes the shot pass exactly through the target point.
        // The four steps below, 0.08 s, must be enough to cover that distance.
        const Engine::Vector3 muzzle = c.target - Engine::Math::Normalized(c.direction) * 40.0f;
        Engine::Ref<Bullet> shell = Fire(gun, *kind, muzzle, c.direction);
        Steps(4);
        const std::string outcome = c.outcome;
        if (outcome == "pierced") {
            // Only the number of calls is checked, since the damage varies from shot to shot. With
            // 100 damage the hit points must end between 895 and 906, which leaves one point for
            // rounding beyond 0.95 x 100.
            ASSERT_EQ(v.state->calls.size(), 1u);
            EXPECT_GE(v.state->HP, 1000 - 105);
            EXPECT_LE(v.state->HP, 1000 - 94) << "damage x r, r in [0.95, 1.05]";
            EXPECT_FALSE(shell) << "spent";
            EXPECT_EQ(v.marks->damageSticks.size(), 1u);
        } else if (outcome == "blocked") {
            EXPECT_EQ(v.state->calls, std::vector<std::string>{"blocked"});
            EXPECT_EQ(v.state->HP, 1000);
            // The weapon is told the armour of the plate, 15, not the shell's penetration.
            EXPECT_EQ(gun->notPierced, std::vector<int>{15});
            EXPECT_FALSE(shell);
        } else {
            EXPECT_EQ(v.state->calls, std::vector<std::string>{"ricochet"});
            EXPECT_EQ(gun->ricochets, 1);
            ASSERT_TRUE(shell) << "a ricochet keeps flying";
            EXPECT_EQ(shell->RicochetCount(), 1);
            // A bounce does not restart the shell: the launch point is still the first muzzle, and
            // the flight time covers all four steps, 0.08 s.
            EXPECT_EQ(shell->LaunchPoint(), muzzle);
            EXPECT_NEAR(shell->FlightTime(), 4 * kStep, 1e-5f);
            // The shell came from about x = -4.5 toward the plate at x = -1, so a position below
            // -1 shows that its sideways motion was turned round.
            EXPECT_LT(shell->transform().position().x, -1.0f) << "flies on outward from the hit point";
        }
        Engine::DestroyImmediate(v.root);
        // A ricocheting shell is still in flight and could strike the vehicle of the next case.
        if (shell) Engine::DestroyImmediate(shell->entity());
    }
}

TEST_F(BulletTest, AShellFiredFromInsideItsOwnVehicleNeverHitsIt) {
    Vehicle own = LoadSample("t-26");
    // The weapon sits on the vehicle's root here, not on a loose entity as Gun makes it, so that
    // the shell has an own vehicle to pass through.
    auto* gun = own.root->AddComponent<RecordingWeapon>();
    Vehicle target = LoadSample("t-26", {0, 0, 60});
    auto kind = Kind<PenetrateBullet>(200, 100, 45);
    // From the middle of the turret, through its own front plate and mantlet, at a tank 60 m ahead.
    Fire(gun, *kind, {0, 1.83f, 0.2f}, {0, 0, 1});
    Steps(8);
    EXPECT_TRUE(own.state->calls.empty());
    EXPECT_EQ(target.state->calls.size(), 1u) << "the rear plate of the tank ahead";
}

TEST_F(BulletTest, ASoldierDoesNotStopAShell) {
    Vehicle v = LoadSample("t-26");
    Engine::Entity* soldier = Engine::Entity::Create("Soldier");
    soldier->layer = Engine::LayerMask::NameToLayer("HitBox");
    soldier->transform().SetPosition({0, 0.93f, 10});
    soldier->AddComponent<Engine::BoxCollider>()->size = {0.6f, 1.8f, 0.4f};
    std::vector<float> soldierHits;
    // Returning false for every other collider leaves the tank's plates to the armour test. The
    // lambda refers to locals of this test, so it must not be called after the test body has
    // ended.
    ShellTargets::ApplyArmyDamage = [&](Engine::Collider& c, float damage, ShellTargets::ArmyDamageEvent&) {
        if (c.entity() != soldier) return false;
        soldierHits.push_back(damage);
        return true;
    };
    auto kind = Kind<PenetrateBullet>(200, 100, 45);
    Fire(Gun(), *kind, {0, 0.93f, 40}, {0, 0, -1});
    Steps(4);
    ASSERT_FALSE(soldierHits.empty());
    // The first entry is the direct hit with the full damage; a blast from the tank behind may add
    // later ones.
    EXPECT_EQ(soldierHits.front(), 100.0f);
    EXPECT_EQ(v.state->calls.size(), 1u) << "the tank behind him is still hit";
}

TEST_F(BulletTest, OnlyRealShellsCraterTheTerrain) {
    Engine::TerrainData* data = nullptr;
    FlatTerrain(&data);
    int raised = 0;
    float raisedSize = 0;
    Bullet::OnHitTerrain += [&](TerrainManager*, Engine::Vector3, float size) {
        ++raised;
        raisedSize = size;
    };
    auto kind = Kind<CountingAP>(100, 100, 88);
    CountingAP::splashes = 0;

    // The ground lies at 0.5 x 30 = 15 m, so the shell starts 5 m above it. The fake shot goes
    // first, while the height is still untouched and any change would show.
    Fire(Gun(), *kind, {50, 20, 50}, {0, -1, 0}, false, 0.0f, /*fake=*/true);
    Steps(3);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(CountingAP::splashes, 1) << "a fake shell still blasts";
    EXPECT_EQ(data->GetHeight(50, 50), 0.5f);

    Fire(Gun(), *kind, {50, 20, 50}, {0, -1, 0});
    Steps(3);
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(raisedSize, 4.4f) << "calibre 88 x 0.05";
    EXPECT_LT(data->GetHeight(50, 50), 0.5f);
    // A running total: one blast from the fake shell and one from the real one.
    EXPECT_EQ(CountingAP::splashes, 2);
}

TEST_F(BulletTest, WithoutSpreadTheShellStaysOnItsBallisticCurve) {
    auto kind = Kind<PenetrateBullet>(100, 100, 75);
    kind->velocity = 300;
    const Engine::Vector3 muzzle{0, 100, 0};
    const Engine::Quaternion aim = Engine::Math::Euler(-10.0f, 30.0f, 0.0f);
    Engine::Ref<Bullet> shell = Fire(Gun(), *kind, muzzle, aim * Engine::Vector3(0, 0, 1), /*useGravity=*/true);
    Steps(10);
    ASSERT_TRUE(shell);
    // Works the curve out a second time from speed, gravity and flight time, apart from the
    // shell's own movement. Ten steps make 0.2 s.
    ProjectileManager p;
    p.Velocity = 300;
    p.Gravity = 9.8f;
    const Engine::Vector2 xy = p.XY(shell->FlightTime());
    // The curve is flat: xy.x runs forward along z and xy.y is negated to give the height. Pitch
    // and yaw then turn it into the direction of the shot.
    const Engine::Vector3 euler = shell->transform().eulerAngles();
    const Engine::Vector3 expected =
        muzzle + ProjectileManager::ProcessedXY(Engine::Vector3(0, -xy.y, xy.x), euler.x, euler.y);
    EXPECT_NEAR(Engine::Math::Distance(shell->transform().position(), expected), 0.0f, 1e-3f);
}

TEST_F(BulletTest, AShellThatHitsNothingBurstsAfterFifteenSeconds) {
    auto kind = Kind<PenetrateBullet>(100, 100, 75);
    Engine::Ref<Bullet> shell = Fire(Gun(), *kind, {0, 10, 0}, {0, 1, 0});
    // The two runs stop at 14.9 s and 15.1 s, one on each side of the 15 s lifetime, so a burst
    // that comes too early fails as well as one that comes too late.
    Engine::Runtime::RunSeconds(14.9f, kStep);
    EXPECT_TRUE(shell);
    Engine::Runtime::RunSeconds(0.2f, kStep);
    EXPECT_FALSE(shell);
}

TEST_F(BulletTest, AKindWithoutEffectsCannotBeFired) {
    TestSupport::LogCapture log;
    auto kind = Kind<PenetrateBullet>(100, 100, 75);
    kind->bulletVFX = nullptr;
    // A plain pointer will do, because no frame runs between the shot and the check.
    Bullet* shell = Fire(Gun(), *kind, {0, 10, 0}, {0, 0, 1});
    EXPECT_TRUE(shell->IsSpent());
    EXPECT_TRUE(log.Contains("has no bulletVFX"));
}

TEST_F(BulletTest, SmallCalibresLeaveNoMarksAndNoBlastOnSoldiers) {
    Vehicle v = LoadSample("t-26");
    Engine::Entity* soldier = Engine::Entity::Create("Soldier");
    soldier->layer = Engine::LayerMask::NameToLayer("HitBox");
    // The soldier stands 3 m to the side of the line of fire, so the shell itself misses him and
    // only the blast at the hull front can reach him.
    soldier->transform().SetPosition({3, 0.9f, 4});
    soldier->AddComponent<Engine::BoxCollider>()->size = {0.6f, 1.8f, 0.4f};
    int blasts = 0;
    ShellTargets::ApplyArmyDamage = [&](Engine::Collider& c, float, ShellTargets::ArmyDamageEvent&) {
        if (c.entity() != soldier) return false;
        ++blasts;
        return true;
    };
    // One calibre on each side of the limit of 20. Both pierce the 15 mm plate with penetration
    // 200, so only the calibre makes the difference.
    for (int caliber : {12, 75}) {
        SCOPED_TRACE(caliber);
        blasts = 0;
        // Both shots strike the same vehicle, so marks are counted as a difference from the number
        // before the shot.
        const std::size_t marksBefore = v.marks->damageSticks.size();
        auto kind = Kind<PenetrateBullet>(200, 10, caliber);
        Fire(Gun(), *kind, {0, 0.93f, 40}, {0, 0, -1});
        Steps(4);
        EXPECT_EQ(v.marks->damageSticks.size() - marksBefore, caliber >= 20 ? 1u : 0u);
        EXPECT_EQ(blasts, caliber >= 20 ? 1 : 0) << "the blast wave of the hit reaches the soldier beside it";
    }
}

TEST_F(BulletTest, AShellGlancingAgainAndAgainIsSpentAfterItsLastAllowedRicochet) {
    // Two long plates of 30 face each other 0.5 m apart; a calibre-37 shell at 88 degrees bounces between them.
    Engine::Entity* vehicle = Engine::Entity::Create("Wall");
    auto* init = vehicle->AddComponent<BaseInitSystem>();
    auto* state = vehicle->AddComponent<RecordingState>();
    // Must come before the plates are initialized: HitBox::Initialized copies the state from its
    // owner at that moment, and a plate set up earlier would have none to report to.
    init->basePlayerState = state;
    for (float x : {-0.275f, 0.275f}) {
        Engine::Entity* plate = Engine::Entity::Create("Plate", &vehicle->transform());
        // With plates 0.05 thick the inner faces lie at x = -0.25 and 0.25, and the plates reach
        // from z = 0 to z = -200. At 88 degrees each crossing advances 0.5 x tan(88), about 14.3
        // m, so there is room for some 14 bounces.
        plate->transform().SetPosition({x, 1, -100});
        auto* box = plate->AddComponent<Engine::BoxCollider>();
        box->size = {0.05f, 2, 200};
        box->queryOnly = true;
        auto* armour = plate->AddComponent<HitBox>();
        armour->Armor = 30;
        armour->Initialized(init);
    }
    RecordingWeapon* gun = Gun();
    const float a = 88.0f * std::numbers::pi_v<float> / 180.0f;
    auto kind = Kind<PenetrateBullet>(500, 100, 37);
    Engine::Ref<Bullet> shell = Fire(gun, *kind, {0, 1, 0}, {std::cos(a), 0, -std::sin(a)});
    Steps(40);
    // The weapon also hears of the ricochet that ends the shell, hence one more than the limit.
    EXPECT_EQ(gun->ricochets, Bullet::kMaxRicochets + 1);
    EXPECT_FALSE(shell) << "spent at the ricochet after the last allowed one";
    EXPECT_EQ(state->HP, 1000) << "a ricochet does no damage";
}
