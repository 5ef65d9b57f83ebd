// The desert village's buildings: houses that shells wear down and a ram knocks over by swapping to their ruins,
// sheds that a ram brings down with the collapse state chosen by speed and side, the managers that take the
// buildings over, and the replay of a server's fall by the building's SerializedID.
#include "battles/buildings/Building.h"

#include "battles/buildings/ClientBuildingManagerModule.h"
#include "battles/buildings/MasterBuildingManagerModule.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/pool/PoolManager.h"
#include "testing/battles/BattleMapRig.h"
#include "testing/vehicles/SampleContent.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "tests/support/TestSupport.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/drive/TankTracksController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Halvorn::Core;
using Engine::Vector3;

namespace {

// Length of one simulated frame, in seconds; RunSeconds(0.5f, kDt) covers about thirty of them.
constexpr float kDt = 1.0f / 60.0f;

// A gun that keeps what its shells tell it.
class DamageLog : public BaseFireSystem {
public:
    // Damage and victim name of each hit, in the order the shells reported them; the hit position
    // is dropped.
    std::vector<std::pair<int, std::string>> damage;
    void AddDamage(int d, const std::string& victim, const Vector3&) override { damage.emplace_back(d, victim); }
};

// Loads a fresh desert map for each test and records what Bullet::OnCollapseBuilding reports. No
// manager exists at first, so a test that wants buildings to fall has to add one, by TakeOver or
// as the master module.
struct BuildingTest : ::testing::Test {
    std::vector<Engine::Component*> collapsed;  // what Bullet.OnCollapseBuilding told, in order

    void SetUp() override {
        BattleMapRig::ResetWorld();
        ASSERT_TRUE(BattleMapRig::LoadMap("desert.client", "Desert"));
        Bullet::OnCollapseBuilding.Add([this](Engine::Component* b) { collapsed.push_back(b); });
    }
    void TearDown() override { BattleMapRig::TearDown(); }

    // Null both when no entity has the name and when the one found carries no Building, so callers
    // assert on the result before using it.
    static Building* Find(const char* name) {
        Engine::Entity* e = Engine::Entity::FindByName(name);
        return e ? e->GetComponent<Building>() : nullptr;
    }
    // Adds the client manager that takes the buildings over. Tests that look at its effect
    // directly run a frame first, to let it do its work.
    static ClientBuildingManagerModule* TakeOver() {
        return Engine::Entity::Create("BuildingManager")->AddComponent<ClientBuildingManagerModule>();
    }
    static bool Shown(const Engine::Ref<Engine::Entity>& e) { return e && e->activeSelf(); }

    // The battle's pool from the staged bundle, with its kinds registered.
    static void MakePool() {
        auto bundle = SampleContent::OpenBundle("poolmanager.utility");
        ASSERT_TRUE(bundle);
        auto pool = bundle->LoadAsset<Engine::EntityTemplate>("PoolManager");
        ASSERT_TRUE(pool);
        pool->Instantiate()->GetComponent<PoolManager>()->Init();
        Engine::Runtime::Frame(kDt);
    }

    // The sample T-26's shell kinds, each made to do the given damage.
    static std::vector<std::shared_ptr<BulletData>> Shells(short damage) {
        // Stays empty when the bundle does not open, which is why callers check the size before
        // firing.
        std::vector<std::shared_ptr<BulletData>> out;
        auto bundle = SampleContent::OpenBundle("t-26.data");
        if (!bundle) return out;
        for (const std::string& n : bundle->GetAllAssetNames()) {
            if (auto k = bundle->LoadAsset<BulletData>(n)) {
                // The damage goes on a clone, so the loaded asset keeps its own value.
                auto copy = k->Clone();
                copy->damage = damage;
                out.push_back(copy);
            }
        }
        return out;
    }

    // A shell from 40 m in front of the building at its walls' middle; runs until it has landed.
    static void Shoot(BaseFireSystem* gun, const BulletData& kind, const Building& target) {
        const Vector3 wall = target.transform().position() + Vector3(0.0f, 2.0f, 0.0f);
        // The muzzle sits 40 m toward negative z and half a metre above the aim point, so the
        // shell comes in on a slightly falling line.
        const Vector3 muzzle = wall + Vector3(0.0f, 0.5f, -40.0f);
        ShellTest::Fire(gun, kind, muzzle, Engine::Math::Normalized(wall - muzzle));
        Engine::Runtime::RunSeconds(0.5f, kDt);
    }

    // Sets the vehicle going along direction at speed (km/h) from 12 m short of the building's middle, and runs
    // until it has fallen or two seconds are up.
    static void Ram(BattleMapRig::Vehicle& v, Building& target, const Vector3& direction, float speed) {
        // Normalized, so callers may pass a direction of any length but zero.
        const Vector3 d = Engine::Math::Normalized(direction);
        BattleMapRig::Place(v, target.transform().position() + Vector3(0.0f, 1.0f, 0.0f) - d * 12.0f);
        v.root->transform().SetRotation(Engine::Math::LookRotation(d));
        Engine::Runtime::Frame(kDt);
        // The building reads two separate things from the vehicle: the lean comes from the body's
        // velocity in m/s, the choice of state from currentSpeed in km/h. Both are set here so
        // that they agree.
        v.body->SetVelocity(d * (speed / 3.6f));
        v.tracks->currentSpeed = speed;
        // The limit is the time to cover 12 m plus two seconds. At 9 km/h that is 2.5 m/s, so 4.8
        // s of driving and 6.8 s in all. The speed must be above zero, or the limit becomes
        // infinite and a building that stands keeps the loop running.
        for (float t = 0.0f; t < 2.0f + 12.0f / (speed / 3.6f) && !target.isDestroyed; t += kDt)
            Engine::Runtime::Frame(kDt);
    }
};

}  // namespace

// Checks the map's content against what Building relies on: the three children found by name, a
// positive health, and an animator on those that collapse. A renamed child in the map would show
// up here as a null reference.
TEST_F(BuildingTest, TheVillageHasBothKindsWithTheirModelsAndTriggersOnTheBuildingLayer) {
    Engine::Runtime::Frame(kDt);  // the buildings start
    int replaced = 0, collapsing = 0;
    std::vector<int> ids;
    for (Building* b : Engine::Entity::FindObjectsOfType<Building>()) {
        SCOPED_TRACE(b->entity()->name);
        ASSERT_TRUE(b->MainModel);
        ASSERT_TRUE(b->DestroyedModel);
        ASSERT_TRUE(b->CollisionTrigger);
        EXPECT_TRUE(Shown(b->MainModel));
        EXPECT_FALSE(Shown(b->DestroyedModel)) << "the ruin is hidden at start";
        EXPECT_EQ(b->MainModel->layer, 10);
        EXPECT_EQ(b->CollisionTrigger->layer, 10);
        EXPECT_GT(b->Health, 0);
        EXPECT_EQ(b->DestroyEffectType, BuildingDestroyEffectType::BuildingDestroy);
        EXPECT_FALSE(b->isMasterControl) << "nothing falls until a manager takes over";
        if (b->DestroyType == BuildingDestroyType::ByModelReplace) ++replaced;
        else {
            ++collapsing;
            ASSERT_TRUE(b->CollapseAnimation) << "a collapsing building carries its animator";
            EXPECT_FALSE(b->CollapseAnimation->enabled()) << "switched off until it falls";
        }
        // Compares with the numbers gathered so far, before adding its own, so each pair of
        // buildings is checked once.
        for (int id : ids) EXPECT_NE(id, b->SerializedID) << "SerializedIDs are unique";
        ids.push_back(b->SerializedID);
    }
    // Lower bounds, so adding buildings to the map does not break the test.
    EXPECT_GE(replaced, 3);
    EXPECT_GE(collapsing, 3);
}

// Health goes 300, 180, 60, -60: the first two shells leave the house standing and the third takes
// it to zero or below. Each shell kind gets a newly loaded map, so it starts again from a whole
// house.
TEST_F(BuildingTest, AHouseOfThreeHundredFallsToTheThirdShellOfEachDamagingKind) {
    const auto shells = Shells(120);
    ASSERT_GE(shells.size(), 2u) << "armour-piercing and high-explosive";
    for (const auto& kind : shells) {
        SCOPED_TRACE(kind->name);
        BattleMapRig::ResetWorld();
        ASSERT_TRUE(BattleMapRig::LoadMap("desert.client", "Desert"));
        // The fixture outlives the rounds of this loop, so the record of the last round has to be
        // emptied by hand. The reset of the world also drops the listener added in SetUp, hence
        // the second Add.
        collapsed.clear();
        Bullet::OnCollapseBuilding.Add([this](Engine::Component* b) { collapsed.push_back(b); });
        MakePool();
        TakeOver();
        Building* house = Find("House_1");
        ASSERT_NE(house, nullptr);
        ASSERT_EQ(house->Health, 300);
        ASSERT_EQ(house->DestroyType, BuildingDestroyType::ByModelReplace);
        auto* gun = Engine::Entity::Create("Gun")->AddComponent<DamageLog>();
        TestSupport::LogCapture log;

        // Health left after the first and second shell: 300 - 120 = 180, then 180 - 120 = 60.
        const int standing[] = {180, 60};
        for (int left : standing) {
            Shoot(gun, *kind, *house);
            EXPECT_EQ(house->Health, left);
            EXPECT_FALSE(house->isDestroyed);
        }
        Shoot(gun, *kind, *house);
        EXPECT_EQ(house->Health, -60);
        EXPECT_TRUE(house->isDestroyed);
        EXPECT_FALSE(Shown(house->MainModel));
        EXPECT_TRUE(Shown(house->DestroyedModel));
        EXPECT_FALSE(Shown(house->CollisionTrigger));
        // One entry exactly: the shells that only wore the house down must not report a collapse.
        EXPECT_EQ(collapsed, std::vector<Engine::Component*>{house});
        ASSERT_EQ(gun->damage.size(), 3u) << "the gun hears of each hit";
        for (const auto& [d, victim] : gun->damage) {
            EXPECT_EQ(d, 120);
            EXPECT_EQ(victim, "House_1");
        }
        Engine::Entity* dust = Engine::Entity::FindByName("BuildingDust");
        ASSERT_NE(dust, nullptr) << "the pooled dust rises where it fell";
        EXPECT_LT(Engine::Math::Distance(dust->transform().position(), house->transform().position()), 0.01f);
        EXPECT_EQ(log.Count("Missing Resources"), 0);
        EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);

        // The ruin has no walls left to hit: a fourth shell flies on into the ground.
        Shoot(gun, *kind, *house);
        EXPECT_EQ(house->Health, -60);
        EXPECT_EQ(collapsed.size(), 1u);
    }
}

// Both ways in are tried while isMasterControl is still false. ApplyAmmoHit and OnVehicleEnter
// return on that flag before they touch health or models, so even 1000 damage and a ram at twice
// the fast speed change nothing.
TEST_F(BuildingTest, WithoutAManagerShellsAndRamsLeaveTheVillageStanding) {
    const auto shells = Shells(1000);
    ASSERT_FALSE(shells.empty());
    Building* house = Find("House_2");
    Building* shed = Find("Shed_1");
    ASSERT_TRUE(house && shed);
    auto* gun = Engine::Entity::Create("Gun")->AddComponent<DamageLog>();
    Shoot(gun, *shells.front(), *house);
    BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle({0.0f, 1.0f, -100.0f});
    Ram(v, *shed, {0.0f, 0.0f, 1.0f}, 20.0f);
    EXPECT_FALSE(house->isDestroyed);
    EXPECT_FALSE(shed->isDestroyed);
    EXPECT_TRUE(Shown(house->MainModel));
    EXPECT_EQ(shed->CollapseAnimation->CurrentState(), "");
    EXPECT_TRUE(collapsed.empty());
}

// Speed and side are varied together so that each of the four states is reached once. The
// threshold is inclusive: 10.0 plays a fast state and 9.9 a slow one.
TEST_F(BuildingTest, ARamBringsAShedDownFastOrSlowByItsSpeedAndLeaningAwayFromTheVehicle) {
    struct Case {
        const char* why;
        float speed;        // km/h
        bool withFacing;    // driving the way the building faces, else against it
        const char* state;
    };
    const Case cases[] = {
        {"slow, the way it faces", 9.0f, true, Building::kNatureCollapse},
        {"fast, from the other side", 12.0f, false, Building::kReverseFastCollapse},
        {"exactly the fast speed", 10.0f, true, Building::kFastCollapse},
        {"just under it, from the other side", 9.9f, false, Building::kReverseNatureCollapse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        BattleMapRig::ResetWorld();
        ASSERT_TRUE(BattleMapRig::LoadMap("desert.client", "Desert"));
        TakeOver();
        Building* barn = Find("Barn_1");  // turned a quarter, so facing and the world axes differ
        ASSERT_NE(barn, nullptr);
        ASSERT_EQ(barn->DestroyType, BuildingDestroyType::ByCollapseAnimation);
        const Vector3 facing = barn->transform().forward();
        // Driving along the facing gives a positive dot product and a forward state; driving
        // against it gives a negative one and a reverse state.
        const Vector3 along = c.withFacing ? facing : -facing;
        BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle({0.0f, 1.0f, -100.0f});
        Ram(v, *barn, along, c.speed);

        ASSERT_TRUE(barn->isDestroyed);
        EXPECT_EQ(barn->Health, 0);
        EXPECT_TRUE(barn->CollapseAnimation->enabled());
        EXPECT_EQ(barn->CollapseAnimation->CurrentState(), c.state);
        EXPECT_FALSE(Shown(barn->CollisionTrigger));
        EXPECT_TRUE(Shown(barn->MainModel)) << "the animation brings the model itself down";
        // It leans away from the vehicle: it now faces the way the vehicle drove, or its own old facing when the
        // vehicle came from the other side.
        EXPECT_GT(glm::dot(barn->transform().forward(), facing), 0.999f);
        // DestroyedDir is stored before the flip, so it points the way the vehicle drove even when
        // the building ends up facing the other way. The looser bound leaves room for the physics
        // to turn the velocity a little.
        EXPECT_GT(glm::dot(Engine::Math::Normalized(barn->DestroyedDir), along), 0.99f) << "the vehicle's direction is kept";
        EXPECT_TRUE(collapsed.empty()) << "a collapse is not a model swap";
    }
}

// With no velocity the direction is the building's position minus the vehicle's. The vehicle is
// 7.5 m to the north, so that is (0, 0, -7.5) once the height is cleared. The barn faces east, the
// dot product is 0 and counts as forward, and speed 0 picks the slow state: kNatureCollapse.
TEST_F(BuildingTest, AVehicleAtRestInTheTriggerBringsItDownAwayFromWhereItStands) {
    TakeOver();
    Building* barn = Find("Barn_1");  // it faces east
    ASSERT_NE(barn, nullptr);
    // The expected state depends on the barn facing across the fall, so the map's orientation is
    // checked first.
    ASSERT_GT(barn->transform().forward().x, 0.999f);
    // Standing still just north of the barn, inside its trigger and clear of its walls, when the trigger first
    // sees it: there is no velocity to lean along.
    BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle(barn->transform().position() + Vector3(0.0f, 1.0f, 7.5f));
    v.tracks->currentSpeed = 0.0f;
    Engine::Runtime::RunSeconds(0.2f, kDt);
    ASSERT_TRUE(barn->isDestroyed);
    const Vector3 f = barn->transform().forward();
    // A rotation built from a zero-length direction could hold values that are not numbers; this
    // catches it if the fallback for a vehicle at rest is lost.
    EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z));
    EXPECT_LT(f.z, -0.999f) << "it falls south, away from the vehicle, facing " << Engine::Math::ToString(f);
    EXPECT_LT(barn->DestroyedDir.z, 0.0f) << "the direction a replay will use";
    EXPECT_EQ(barn->CollapseAnimation->CurrentState(), Building::kNatureCollapse);
}

// Here the speed comes from the tank's own drive and is not written by the test, so this covers
// the link between the real currentSpeed and the choice of state.
TEST_F(BuildingTest, ASampleTankDrivingIntoAShedBringsItDownByItsOwnSpeed) {
    TakeOver();
    Building* shed = Find("Shed_1");  // faces north
    ASSERT_NE(shed, nullptr);
    // The T-26's own drive, 30 m south of the shed, full throttle north.
    SampleDriveRig::Vehicle t26 = SampleDriveRig::Build("t-26", shed->transform().position() + Vector3(0.0f, 0.3f, -30.0f));
    ASSERT_TRUE(t26.drive);
    // OnVehicleEnter looks for this component on the root and ignores whatever lacks it, so
    // without it the tank would bring nothing down.
    t26.root->AddComponent<BaseInitSystem>();
    Engine::Runtime::RunSeconds(1.0f, kDt);  // onto its suspension
    t26.drive->accelG = 1.0f;
    float speed = 0.0f;
    for (float t = 0.0f; t < 20.0f && !shed->isDestroyed; t += kDt) {
        // Read before the frame runs, so after the loop it holds the speed from just before the
        // fall, not one already changed by the impact.
        speed = t26.drive->currentSpeed;
        Engine::Runtime::Frame(kDt);
    }
    ASSERT_TRUE(shed->isDestroyed);
    ASSERT_GE(speed, Building::kFastCollapseSpeed) << "30 m is enough to come in fast";
    EXPECT_EQ(shed->CollapseAnimation->CurrentState(), Building::kFastCollapse);
    EXPECT_GT(shed->transform().forward().z, 0.99f) << "it leans on the way the tank drove";
}

// At 6 km/h the ram is below the fast speed, yet the house falls at once: for ByModelReplace
// neither speed nor direction is looked at. Health goes straight to 0, whatever it was.
TEST_F(BuildingTest, RammingAHouseSwapsItToItsRuinAtOnce) {
    TakeOver();
    Building* house = Find("House_4");
    ASSERT_NE(house, nullptr);
    BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle({0.0f, 1.0f, -100.0f});
    Ram(v, *house, {1.0f, 0.0f, 0.0f}, 6.0f);
    ASSERT_TRUE(house->isDestroyed);
    EXPECT_EQ(house->Health, 0);
    EXPECT_FALSE(Shown(house->MainModel));
    EXPECT_TRUE(Shown(house->DestroyedModel));
    EXPECT_EQ(collapsed, std::vector<Engine::Component*>{house});
}

// Each case fails a different check in OnVehicleEnter. The crate has tracks but no init system on
// its root and is turned away first; the aircraft has the init system but no tracks, and is turned
// away just before the collapse would play.
TEST_F(BuildingTest, OnlyAVehicleWithTracksBringsACollapsingBuildingDown) {
    TakeOver();
    Building* shed = Find("Shed_2");
    ASSERT_NE(shed, nullptr);
    struct Case {
        const char* why;
        bool vehicle;  // the root carries a vehicle's init system
        bool tracks;
    };
    for (const Case c : {Case{"a crate with no vehicle", false, true}, Case{"an aircraft", true, false}}) {
        SCOPED_TRACE(c.why);
        BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle({0.0f, 1.0f, -100.0f}, false, c.tracks);
        // Removed at once, before the first frame, so the trigger never meets this body as a
        // vehicle.
        if (!c.vehicle) Engine::DestroyImmediate(v.init);
        if (c.tracks) Ram(v, *shed, {0.0f, 0.0f, 1.0f}, 20.0f);
        else {
            // Ram writes the speed to the tracks, which this vehicle lacks, so it is put straight
            // into the middle of the shed instead.
            BattleMapRig::Place(v, shed->transform().position() + Vector3(0.0f, 1.0f, 0.0f));
            Engine::Runtime::RunSeconds(0.2f, kDt);
        }
        EXPECT_FALSE(shed->isDestroyed);
        EXPECT_EQ(shed->CollapseAnimation->CurrentState(), "");
        // Cleared away before the next case, so that a body left in the trigger cannot decide its
        // result.
        Engine::DestroyImmediate(v.root);
        Engine::Runtime::Frame(kDt);
    }
}

// The manager has to pick the building by its number alone. The direction (0, 0, -1) runs against
// the shed's northward facing, so the dot product is negative and a reverse state is due.
TEST_F(BuildingTest, TheServersFallIsReplayedOnTheBuildingOfThatSerializedID) {
    // A second shed standing exactly where the first one does: only the number tells them apart.
    Building* shed = Find("Shed_1");
    ASSERT_NE(shed, nullptr);
    Engine::Entity* copy = Engine::Instantiate(*shed->entity(), shed->transform().position(), shed->transform().rotation());
    auto* twin = copy->GetComponent<Building>();
    // Renumbered before the manager is added, so the twin is taken over under 99 and not under the
    // number copied from the first shed.
    twin->SerializedID = 99;
    Building* house = Find("House_3");
    ASSERT_NE(house, nullptr);
    ClientBuildingManagerModule* manager = TakeOver();
    Engine::Runtime::Frame(kDt);
    ASSERT_TRUE(twin->isMasterControl);

    const Vector3 dir(0.0f, 0.0f, -1.0f);
    // Goes through the manager's callable member; the next fall calls the handler directly, so
    // both ways in are covered.
    manager->onServerBuildingDestroyed(99, dir);
    EXPECT_TRUE(twin->isDestroyed);
    EXPECT_FALSE(shed->isDestroyed) << "the building at the same place with another number stands";
    EXPECT_EQ(twin->CollapseAnimation->CurrentState(), Building::kReverseFastCollapse) << "always the fast states";

    manager->HandleServerBuildingDestroyed(house->SerializedID, dir);
    EXPECT_TRUE(house->isDestroyed);
    EXPECT_TRUE(Shown(house->DestroyedModel));
    // Holds the house alone: the twin fell earlier by its animation, and that path does not report
    // to Bullet::OnCollapseBuilding.
    EXPECT_EQ(collapsed, std::vector<Engine::Component*>{house});

    TestSupport::LogCapture log;
    manager->HandleServerBuildingDestroyed(12345, dir);
    EXPECT_EQ(log.Count("12345"), 1) << "an unknown building is named in the log";
}

// On the server's copy a collapsing shed swaps models instead of playing its animation, and each
// fall is recorded with its direction. The pool is made all the same, so that missing dust means
// the effect was skipped and not that there was no pool to take it from.
TEST_F(BuildingTest, TheServersCopyFallsWithoutEffectsAndKeepsTheFirstFallOfEach) {
    MakePool();
    auto* master = Engine::Entity::Create("Master")->AddComponent<MasterBuildingManagerModule>();
    Engine::Runtime::Frame(kDt);
    Building* shed = Find("Shed_1");
    Building* house = Find("House_1");
    ASSERT_TRUE(shed && house);
    EXPECT_TRUE(shed->isMasterControl);
    EXPECT_TRUE(shed->isMasterServerObject);

    BattleMapRig::Vehicle v = BattleMapRig::MakeVehicle({0.0f, 1.0f, -100.0f});
    Ram(v, *shed, {0.0f, 0.0f, 1.0f}, 20.0f);
    ASSERT_TRUE(shed->isDestroyed);
    EXPECT_EQ(shed->CollapseAnimation->CurrentState(), "") << "no animation on the server";
    EXPECT_FALSE(Shown(shed->MainModel));
    EXPECT_TRUE(Shown(shed->DestroyedModel));
    ASSERT_EQ(master->DestroyedBuildingList.count(shed->SerializedID), 1u);
    // The ram drove north, so the recorded direction has a positive z.
    EXPECT_GT(master->DestroyedBuildingList[shed->SerializedID].z, 0.0f);

    // Called directly, without a shell: 1000 is more than the house's 300, so one hit is enough.
    house->ApplyAmmoHit(1000);
    ASSERT_TRUE(house->isDestroyed);
    EXPECT_EQ(master->DestroyedBuildingList.count(house->SerializedID), 1u);
    EXPECT_EQ(Engine::Entity::FindByName("BuildingDust"), nullptr) << "no effect on the server";

    // A replayed fall shows the ruin and raises the events again; the record stays the first one.
    const Vector3 first = master->DestroyedBuildingList[shed->SerializedID];
    // Pointed elsewhere on purpose: if the replay overwrote the record, the comparison below would
    // see the new direction.
    shed->DestroyedDir = {1.0f, 0.0f, 0.0f};
    shed->ShowCollapseModel();
    EXPECT_EQ(master->DestroyedBuildingList[shed->SerializedID], first);
    // The shed and the house; the replayed fall adds no third entry.
    EXPECT_EQ(master->DestroyedBuildingList.size(), 2u);
}

// The copy takes the SerializedID over along with the other fields and is not given a new one.
// Both buildings must still be listed, and the clash is reported once for the pair.
TEST_F(BuildingTest, TwoBuildingsSharingASerializedIDAreNamedInTheLogOnce) {
    Building* house = Find("House_2");
    ASSERT_NE(house, nullptr);
    Engine::Entity* copy = Engine::Instantiate(*house->entity(), house->transform().position() + Vector3(0.0f, 0.0f, 15.0f),
                                               house->transform().rotation());
    copy->name = "House_2b";
    TestSupport::LogCapture log;
    ClientBuildingManagerModule* manager = TakeOver();
    // About six frames, so a manager that repeated its message on each of them would be caught by
    // the count.
    Engine::Runtime::RunSeconds(0.1f, kDt);
    EXPECT_EQ(log.Count("share the SerializedID"), 1);
    EXPECT_EQ(manager->BuildingList.size(), Engine::Entity::FindObjectsOfType<Building>().size()) << "listed once each";
}
