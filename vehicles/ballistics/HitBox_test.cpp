// The armour test on the sample vehicles' plates: thickness, angle, overmatch, spaced armour, and who hears
// what (the vehicle's state, the shooter).
#include "vehicles/ballistics/HitBox.h"

#include "testing/vehicles/ShellTestScene.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using namespace Halvorn::Core::ShellTest;

namespace {

// Calls the armour methods of single plates directly, with no shell in flight, so angle,
// penetration and calibre are exact. Each test loads a sample vehicle, picks boxes by name and
// checks the return value, the calls recorded by the vehicle's state and what the weapon was told.
// The fixture gives each test a new scene.
struct HitBoxTest : ::testing::Test {
    void SetUp() override { SetUpScene(); }
    void TearDown() override { TearDownScene(); }
};

}  // namespace

TEST_F(HitBoxTest, PlainPlatesWeighThicknessAngleAndOvermatch) {
    struct Case {
        const char* vehicle;
        const char* box;
        float angle;
        int penetration;
        int caliber;
        bool pierced;
        const char* why;
    } cases[] = {
        {"t-26", "HB_HullFront", 0, 16, 45, true, "15 mm head-on, 16 penetration"},
        {"t-26", "HB_HullFront", 0, 15, 45, false, "equal is not through"},
        {"strv-103", "HB_HullFront", 60, 100, 75, false, "50 at 60 degrees counts 100"},
        {"strv-103", "HB_HullFront", 60, 101, 75, true, "just above 100"},
        {"m109", "HB_TurretFront", 0, 0, 91, true, "overmatch: calibre above 3 x 30"},
        {"m109", "HB_TurretFront", 0, 0, 90, false, "calibre 90 is not above 90"},
        {"t-26", "HB_HullFront", 90, 30000, 37, false, "grazing: a very thick plate, never infinite"},
    };
    // A new vehicle per case keeps the hit points at 1000 and the call list empty at the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Vehicle v = LoadSample(c.vehicle);
        // Checked before the lookup by name, because indexing a map with an unknown key would add
        // an empty entry.
        ASSERT_TRUE(v.boxes.count(c.box));
        HitBox* box = v.boxes[c.box];
        auto* gun = Engine::Entity::Create("gun")->AddComponent<RecordingWeapon>();
        // The angle is passed in rather than derived from the direction; a plain plate never uses
        // the direction. In the grazing case 15 / 1e-6 = 15 million stands against a penetration
        // of 30000.
        const float result = box->ApplyPenetrateDamage(gun, {0, 0, -1}, box->transform().position(), c.angle,
                                                       c.penetration, 120, static_cast<std::int16_t>(c.caliber));
        if (c.pierced) {
            EXPECT_EQ(result, 120.0f);
            // 1000 - 120: the box hands on the damage unchanged, without the random factor of a
            // fired shell.
            EXPECT_EQ(v.state->HP, 880);
            EXPECT_EQ(v.state->calls, std::vector<std::string>{"damage 120"});
            EXPECT_TRUE(gun->notPierced.empty());
        } else {
            EXPECT_EQ(result, 0.0f);
            EXPECT_EQ(v.state->HP, 1000);
            EXPECT_EQ(v.state->calls, std::vector<std::string>{"blocked"});
            EXPECT_EQ(gun->notPierced, std::vector<int>{box->Armor});
        }
        Engine::DestroyImmediate(v.root);
    }
}

TEST_F(HitBoxTest, SpacedPlatesAddThePlateBehindOrBlockAlone) {
    // The Strv-103's front slat (10, spaced) stands 25 cm before the hull front (50); below it the dozer
    // blade (20, spaced).
    struct Case {
        // The ray behind the slat starts at the point and follows the direction, so these two
        // choose the second plate: backward meets the hull front, forward from the other face
        // leads away from the tank, and downward meets the blade.
        Engine::Vector3 point, direction;
        int penetration, caliber;
        bool pierced;
        const char* why;
    } cases[] = {
        {{0, 1.3f, 3.775f}, {0, 0, -1}, 59, 75, false, "10 + 50 behind = 60"},
        {{0, 1.3f, 3.775f}, {0, 0, -1}, 61, 75, true, "61 beats 60"},
        {{0, 1.3f, 3.775f}, {0, 0, -1}, 0, 200, false, "a spaced plate has no overmatch"},
        {{0, 1.3f, 3.725f}, {0, 0, 1}, 1000, 75, false, "nothing behind within 5 m"},
        {{0, 1.0f, 3.75f}, {0, -1, 0}, 1000, 75, false, "the plate behind is spaced too"},
    };
    // Penetrations 59 and 61 lie on either side of the sum of 60. Calibre 200 is well above 3 x 10
    // and would overmatch a plain plate of the same armour.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Vehicle v = LoadSample("strv-103");
        HitBox* slat = v.boxes["HB_FrontSlat"];
        ASSERT_TRUE(slat);
        auto* gun = Engine::Entity::Create("gun")->AddComponent<RecordingWeapon>();
        const float result = slat->ApplyPenetrateDamage(gun, c.direction, c.point, 0.0f, c.penetration, 300,
                                                        static_cast<std::int16_t>(c.caliber));
        EXPECT_EQ(result, c.pierced ? 300.0f : 0.0f);
        EXPECT_EQ(v.state->calls, std::vector<std::string>{c.pierced ? "damage 300" : "blocked"});
        if (!c.pierced) {
            EXPECT_EQ(gun->notPierced, std::vector<int>{10}) << "the plate that stopped it";
        }
        Engine::DestroyImmediate(v.root);
    }
}

TEST_F(HitBoxTest, FakeAndDisabledBoxesReportNothing) {
    Vehicle v = LoadSample("t-26");
    HitBox* box = v.boxes["HB_HullFront"];
    auto* gun = Engine::Entity::Create("gun")->AddComponent<RecordingWeapon>();
    box->isFakeHitBox = true;
    // Penetration 500 against 15 mm would pierce, so the 0 comes from the fake flag alone.
    EXPECT_EQ(box->ApplyPenetrateDamage(gun, {0, 0, -1}, box->transform().position(), 0, 500, 100, 75), 0.0f);
    box->ApplyExplosionDamage(gun, 50);
    box->ApplyExplosionDamage(gun, 0);
    box->ApplyRicochet(gun, 50);
    EXPECT_TRUE(v.state->calls.empty());

    box->isFakeHitBox = false;
    // Disabling works differently from the fake flag: the armour test still runs and returns its
    // result, and only the reports are dropped.
    box->SetEnabled(false);
    EXPECT_EQ(box->ApplyPenetrateDamage(gun, {0, 0, -1}, box->transform().position(), 0, 500, 100, 75), 100.0f)
        << "the pierce result still stands";
    box->ApplyExplosionDamage(gun, 0);
    EXPECT_TRUE(v.state->calls.empty());
    // The same weapon served both halves, so this also shows that the fake box told it nothing.
    EXPECT_TRUE(gun->notPierced.empty());
}

TEST_F(HitBoxTest, BlastOfNoDamageIsABlockedShot) {
    Vehicle v = LoadSample("t-26");
    auto* gun = Engine::Entity::Create("gun")->AddComponent<RecordingWeapon>();
    v.boxes["HB_HullRoof"]->ApplyExplosionDamage(gun, 0);
    v.boxes["HB_HullRoof"]->ApplyExplosionDamage(gun, 40);
    v.boxes["HB_HullRoof"]->ApplyRicochet(gun, 40);
    EXPECT_EQ(v.state->calls, (std::vector<std::string>{"blocked", "damage 40", "ricochet"}));
    // Only the blast of 0 lands here, with the roof's armour of 10. The ricochet reaches the
    // weapon through its own call.
    EXPECT_EQ(gun->notPierced, std::vector<int>{10});
    EXPECT_EQ(gun->ricochets, 1);
    // 1000 - 40: the ricochet carries 40 as well, but takes no hit points.
    EXPECT_EQ(v.state->HP, 960);
}
