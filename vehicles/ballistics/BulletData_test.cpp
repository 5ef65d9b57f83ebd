// The shell kinds' rules: when a shell glances off, how far armour-piercing reach falls, how a high-explosive
// blast strikes each vehicle once through its nearest plate, and how bombs and guided missiles fly.
#include "vehicles/ballistics/BulletData.h"

#include "engine/scene/Runtime.h"
#include "testing/vehicles/ShellTestScene.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/terrain/TerrainManager.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using namespace Halvorn::Core::ShellTest;

namespace {

// Checks the shell kinds at two levels, with a fresh scene for each test. The armour, blast and
// crater tests call a kind's methods directly, pass a recording weapon where an attacker is
// needed, and read what the sample vehicle's state and the weapon recorded. The bomb and missile
// tests fire a real shell and step the runtime, because those kinds move the shell themselves.
struct BulletDataTest : ::testing::Test {
    void SetUp() override { SetUpScene(); }
    void TearDown() override { TearDownScene(); }
};

// Fills in only the common figures. ExplosionRange stays 0, so a test that expects a blast or an
// explosive crater must set it.
template <class T>
std::shared_ptr<T> Kind(int penetration, int damage, int caliber) {
    auto k = std::make_shared<T>();
    k->bulletVFX = std::make_shared<BulletVFX>();
    k->penetration = static_cast<std::int16_t>(penetration);
    k->damage = static_cast<std::int16_t>(damage);
    k->caliber = static_cast<std::int16_t>(caliber);
    return k;
}

}  // namespace

TEST_F(BulletDataTest, RicochetNeedsAGrazingAngleAndNoOvermatch) {
    PenetrateBullet ap;
    HEATBullet heat;
    ExplosionBullet he;
    // The cases sit on both sides of each limit. Armour-piercing at 80.5 degrees keeps 75.5 after
    // normalisation and glances, while 80 keeps exactly 75 and does not. Calibre 88 is below three
    // times armour 30, and 100 is above it. High explosive keeps the base rule and does not glance
    // even at 89 degrees on thick armour.
    struct Case {
        BulletData* kind;
        int caliber;
        float angle;
        int armour;
        bool ricochet;
    } cases[] = {
        {&ap, 88, 80.5f, 30, true},  {&ap, 88, 80.0f, 30, false}, {&ap, 100, 89.0f, 30, false},
        {&heat, 88, 75.5f, 30, true}, {&heat, 88, 75.0f, 30, false}, {&he, 20, 89.0f, 200, false},
    };
    for (const Case& c : cases) {
        c.kind->caliber = static_cast<std::int16_t>(c.caliber);
        EXPECT_EQ(c.kind->isRicochet(c.angle, c.armour), c.ricochet)
            << c.kind->GetBulletStr() << " " << c.caliber << " at " << c.angle;
    }
}

TEST_F(BulletDataTest, ArmourPiercingReachFallsWithRangeUntilOnlyOvermatchPierces) {
    Vehicle v = LoadSample("t-26");
    HitBox* side = v.boxes["HB_HullSide_L"];  // 15
    auto* gun = Engine::Entity::Create("gun")->AddComponent<RecordingWeapon>();
    auto ap = Kind<PenetrateBullet>(40, 100, 45);
    const Engine::Vector3 p = side->transform().position();
    EXPECT_GT(ap->ApplyDamage(side, gun, {1, 0, 0}, p, 0, 0), 0.0f) << "40 x r at the muzzle";
    EXPECT_EQ(ap->ApplyDamage(side, gun, {1, 0, 0}, p, 0, 800), 0.0f) << "40 x r - 40 is at most 2";
    // Three times the plate's 15 is 45, which did not pierce above; one more is enough, although
    // the reach at 5000 m is about -210.
    ap->caliber = 46;
    EXPECT_GT(ap->ApplyDamage(side, gun, {1, 0, 0}, p, 0, 5000), 0.0f) << "negative reach, still overmatch";
}

TEST_F(BulletDataTest, BlastStrikesEachVehicleOnceThroughItsNearestPlainPlate) {
    Vehicle v = LoadSample("strv-103");
    // Placed so that its rear plate also lies within the 3 m blast, which lets one burst test two
    // vehicles.
    Vehicle other = LoadSample("t-26", {0, 0, 7.5f});
    auto* gun = Engine::Entity::Create("gun")->AddComponent<RecordingWeapon>();
    auto he = Kind<ExplosionBullet>(20, 400, 105);
    he->ExplosionRange = 3;
    // Before the Strv-103's bow: the spaced slat and dozer blade are nearest (b = 1.25 x 1.25), then the hull
    // front 0.975 m away: falloff 0.675, loss 1.5625 x ((50 - 10.5) / cos 45 - 20) x 1.3 = 72.84, dealt
    // 135 - 72.84 = 62.
    // The T-26 behind, 0.72 m to its rear plate (15): its own blast, with the same b.
    he->ApplySplashDamage(gun, {0, 0, -1}, {0, 1.3f, 4.5f}, 0, 0);
    // The exact figure can be expected because the blast, unlike a direct hit, has no random roll.
    ASSERT_EQ(v.state->calls, std::vector<std::string>{"damage 62"});
    EXPECT_EQ(v.state->boxes[0], v.boxes["HB_HullFront"]);
    ASSERT_EQ(other.state->calls.size(), 1u) << "one box per vehicle";
    EXPECT_EQ(other.state->boxes[0], other.boxes["HB_HullRear"]);
}

TEST_F(BulletDataTest, GrazingBlastLeavesPlatesThickerThanATenthOfTheCalibreUnharmed) {
    Vehicle v = LoadSample("t-26");
    auto* gun = Engine::Entity::Create("gun")->AddComponent<RecordingWeapon>();
    auto he = Kind<ExplosionBullet>(20, 400, 105);
    he->ExplosionRange = 4;
    // At 90 degrees the cosine is close to zero, so the 15 - 10.5 = 4.5 left of the plate grows
    // into a loss capped at the full 400, and nothing gets through.
    he->ApplySplashDamage(gun, {0, 0, -1}, {0, 0.93f, 2.6f}, 90, 0);
    EXPECT_EQ(v.state->calls, std::vector<std::string>{"blocked"});
    // The weapon hears the armour value of the plate that held.
    EXPECT_EQ(gun->notPierced, std::vector<int>{15});
    EXPECT_EQ(v.state->HP, 1000);
}

TEST_F(BulletDataTest, HighExplosiveOnSpacedArmourAlwaysBecomesABlast) {
    Vehicle v = LoadSample("strv-103");
    auto* gun = Engine::Entity::Create("gun")->AddComponent<RecordingWeapon>();
    // Penetration 500 far exceeds either plate, so only the slat's box type can turn the first hit
    // into a blast.
    auto he = Kind<ExplosionBullet>(500, 400, 105);
    he->ExplosionRange = 3;
    EXPECT_EQ(he->ApplyDamage(v.boxes["HB_FrontSlat"], gun, {0, 0, -1}, {0, 1.3f, 3.775f}, 0, 0), 0.0f);
    ASSERT_EQ(v.state->boxes.size(), 1u);
    EXPECT_EQ(v.state->boxes[0], v.boxes["HB_HullFront"]) << "the blast skips the slat";

    // The same shell on the plain hull front goes through: 50 - 10.5 = 39.5 is well below 500. The
    // roll is random, so only its bounds are checked.
    const float direct = he->ApplyDamage(v.boxes["HB_HullFront"], gun, {0, 0, -1}, {0, 1.3f, 3.525f}, 0, 0);
    EXPECT_GE(direct, 300.0f);
    EXPECT_LE(direct, 500.0f) << "400 x r, r in [0.75, 1.25]";
}

TEST_F(BulletDataTest, CraterSizesComeFromCalibreOrBlastRange) {
    auto ap = Kind<PenetrateBullet>(100, 100, 88);
    auto he = Kind<ExplosionBullet>(10, 100, 75);
    he->ExplosionRange = 8;
    // Without terrain nothing is dug, but the size still comes back: 88 x 0.05 here and 8 x 0.25
    // below.
    EXPECT_FLOAT_EQ(ap->OnHitGround(nullptr, {}), 4.4f);
    EXPECT_FLOAT_EQ(he->OnHitGround(nullptr, {}), 2.0f);
}

TEST_F(BulletDataTest, ABombFromAnythingButAnAircraftFallsStraightDown) {
    auto bomb = Kind<Bomb>(10, 500, 250);
    // defaultVelocity is left at zero, so the forward firing direction must not show in x or z.
    Engine::Ref<Bullet> shell = Fire(nullptr, *bomb, {5, 200, 5}, {0, 0, 1}, true);
    Engine::Runtime::RunFrames(50, 0.02f);
    ASSERT_TRUE(shell);
    const Engine::Vector3 p = shell->transform().position();
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    // Fifty steps fall about 5.0 m and the bound asks for 4.41, so up to three steps may be lost
    // at the start.
    EXPECT_LT(p.y, 200.0f - 9.8f * 0.5f * 0.9f) << "about g t^2 / 2 after one second";
    EXPECT_NEAR(shell->transform().forward().y, -1.0f, 1e-4f);
}

TEST_F(BulletDataTest, AnAutoGuidedMissileAtTheSkyKeepsThePointItFixed) {
    // Two missiles fired at the sky; after their first step the sight turns to the right. The auto-guided one
    // keeps the point it fixed ahead of the sight, the other follows the sight's new line.
    float sideways[2] = {0, 0};
    for (bool autoGuided : {true, false}) {
        auto atgm = Kind<ATGMBullet>(300, 400, 120);
        atgm->isAutoGuided = autoGuided;
        atgm->velocity = 200;
        atgm->maxRotateDegree = 90;
        Engine::Entity* sight = Engine::Entity::Create("sight");
        // The sight points upward so that its ray meets nothing and the missile takes the
        // substitute point on the sight line.
        sight->transform().SetPositionAndRotation({0, 10, 0}, Engine::Math::LookRotation({0, 0.2f, 1}));
        atgm->SetAimStartPoint(&sight->transform());
        Engine::Ref<Bullet> shell = Fire(nullptr, *atgm, {0, 10, 0}, {0, 0.2f, 1});
        const Engine::Vector3 start = shell->transform().position();
        while (shell && shell->transform().position() == start) Engine::Runtime::RunFrames(1, 0.02f);
        // Turning before the first step would also move the point that the auto-guided missile
        // fixes.
        sight->transform().SetRotation(Engine::Math::LookRotation({1, 0, 0}));
        // Five steps at 90 degrees per second allow a turn of up to 9 degrees, enough to show
        // sideways. The auto-guided missile has then flown about 18 m and is still short of its
        // point, fixed some 25 m ahead.
        Engine::Runtime::RunFrames(5, 0.02f);
        ASSERT_TRUE(shell);
        sideways[autoGuided ? 0 : 1] = shell->transform().position().x;
        // Both objects go at once, so the second round starts without the first missile or its
        // sight.
        Engine::DestroyImmediate(shell->entity());
        Engine::DestroyImmediate(sight);
    }
    EXPECT_NEAR(sideways[0], 0.0f, 1e-3f) << "auto-guided: the point fixed at launch";
    EXPECT_GT(sideways[1], 0.05f) << "sight-following: turns after the sight";
}
