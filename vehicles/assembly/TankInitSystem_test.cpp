// The ground-vehicle assembly on the four sample vehicles, through the real asset queue and the staged bundles:
// roles and their state components, one gun per weapon, ammunition copies, forced dispersion, gravity shells on
// artillery, equipment, camera height, wheel wrappers and overrides, tracks, death, the announcement, and the
// failures (no data, a model without its points, a vehicle removed while its bundles load).
#include "vehicles/assembly/TankInitSystem.h"

#include "engine/EngineTypes.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/input/InputActionMap.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/input/GameControl.h"
#include "foundation/mods/ScriptableModManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/stores/CommonDataManager.h"
#include "testing/vehicles/StagedAssemblyFixture.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleExternalTextDataManager.h"
#include "vehicles/assembly/WheelOverrideManager.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/buffs/BuffData.h"
#include "vehicles/buffs/BuffManager.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"
#include "vehicles/sound/EngineSoundModule.h"
#include "vehicles/state/VehicleState.h"
#include "vehicles/tracks/TrackSpring.h"
#include "vehicles/tracks/TracksController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace Halvorn::Core;
namespace fs = std::filesystem;
using R = Halvorn::Core::InstanceNetType;

namespace {

// The sample vehicles by catalogue name, with what their content says about their guns.
struct Sample {
    // Catalogue name: the string the spawner puts in VehicleName and the one the asset queue is
    // asked for. The stored camera heights, the player's overrides and the wheel sets are looked
    // up under it as well, so its spelling has to agree everywhere.
    const char* name;
    // Total number of guns, the main gun included. EBR-75 has 2, so its MultiFireSystemData and
    // mutiTurretTrans must each supply the one beyond the main gun.
    std::size_t guns;
    // True for artillery, whose guns must come out of the assembly with isAutoCaclulateGravity
    // set; the other samples must have it off.
    bool spg;
};
// The loops over this table run the whole assembly for each entry. A sample added here needs
// staged data and model bundles, at least six wheels, a MainBody node and a wheel template in its
// data, because those loops assert all of that.
const Sample kSamples[] = {
    {"T-26", 1, false},
    {"M109", 1, true},
    {"Strv-103", 1, false},
    {"EBR-75", 2, false},
};

// The source tree: named by the test runner, else the one the staged game folder was built from.
fs::path SourceDir() {
    // An explicit setting wins and is returned unchecked, so a wrong path shows up only later,
    // when the bundle source is read.
    if (const char* env = std::getenv("HALVORN_SOURCE_DIR")) return env;
    // Made absolute first, because parent_path on a short relative path would run out of
    // components. The game folder is expected two levels below the source tree, and the next line
    // accepts the guess only if content/bundles is really there.
    const fs::path besideGame = fs::absolute(SampleDriveRig::GameDir()).parent_path().parent_path();
    if (fs::exists(besideGame / "content/bundles")) return besideGame;
    // Last resort: three steps up from vehicles/assembly/TankInitSystem_test.cpp, through assembly
    // and vehicles, arrive at the root. Moving this file to another depth means changing the
    // number of steps.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Drives the assembly as a spawner would and records what it announces. Spawn only starts a
// vehicle, so fields can still be changed before the first frame; Assembled also runs frames until
// the queue is idle. The handlers write into this object's lists, so a vehicle made through Spawn
// must not raise onVehicleLoaded after the fixture is gone.
struct TankInitSystemTest : StagedAssemblyFixture {
    // One shared log for three different events, in the order they arrive. Separate lists would
    // show that each event came, but not that the spawn notice precedes the add-ons and the
    // add-ons precede the spawner's own handler.
    std::vector<std::string> announcements;
    // Entity instance ids as the add-on event passes them, kept apart from the text log so that
    // they can be compared with the vehicles' real ids.
    std::vector<int> addOnIds;
    Engine::EventToken spawnToken = 0, addOnToken = 0;

    void SetUp() override {
        StagedAssemblyFixture::SetUp();
        spawnToken = GameEventManager::onNewVehicleSpawned.Add(
            [this](BaseInitSystem* v) { announcements.push_back("spawned " + v->VehicleName); });
        // This event carries only an id and no vehicle, so the text entry cannot name one; a
        // reader of the log has to take the name from the entries on either side.
        addOnToken = ScriptableModManager::OnVehicleLoaded.Add([this](int id) {
            addOnIds.push_back(id);
            announcements.push_back("add-ons");
        });
    }
    void TearDown() override {
        // The handler captures this fixture and the event is static, so it outlives the test. Left
        // registered, it would push into a destroyed vector the next time a vehicle loads.
        ScriptableModManager::OnVehicleLoaded.Remove(addOnToken);
        StagedAssemblyFixture::TearDown();
    }

    // A spawner's part: an entity "Vehicle" with the role fields set and the assembly started.
    TankInitSystem* Spawn(const std::string& name, R role, std::vector<int> counts = {20, 10, 0},
                          TeamManager::Team team = TeamManager::Team::red) {
        // The component is added first and its fields are filled afterwards, which works because
        // the assembly does not begin until InitTankInitSystem is called at the end.
        auto* v = Engine::Entity::Create("Vehicle")->AddComponent<TankInitSystem>();
        v->VehicleName = name;
        v->_InstanceNetType = role;
        v->ownerTeam = team;
        v->BulletCountList = std::move(counts);
        // Only bot roles get a behaviour object. The state component is later expected to hold
        // this very pointer, not a copy of it.
        if (BaseInitSystem::IsBot(role)) v->thinkLogic = std::make_shared<BotLogic>();
        // Captures the vehicle by plain pointer; the handler list belongs to that same vehicle, so
        // the pointer is valid whenever the handler runs.
        v->onVehicleLoaded.Add([this, v] { announcements.push_back("loaded " + v->VehicleName); });
        v->InitTankInitSystem();
        return v;
    }
    // Use this when the defaults are enough. Anything that must be set before the parts are built,
    // such as equipment or forced dispersion, needs Spawn, then the assignment, then RunUntilIdle.
    TankInitSystem* Assembled(const std::string& name, R role, std::vector<int> counts = {20, 10, 0}) {
        TankInitSystem* v = Spawn(name, role, std::move(counts));
        RunUntilIdle();
        return v;
    }
    // The bundle's own data asset of a vehicle, the one object the queue hands every request for it.
    std::shared_ptr<VehicleTextData> BundleData(const std::string& name) {
        std::shared_ptr<VehicleTextData> data;
        // The callback writes to a local by reference, so the queue has to be drained before this
        // function returns. The result stays null if the request delivers no asset or one of
        // another type, which is why callers assert on it.
        AssetBundleManager::Request(name, "data", [&](Engine::AssetPtr a) { data = Engine::AssetCast<VehicleTextData>(a); });
        RunUntilIdle();
        return data;
    }
    static std::vector<Engine::Entity*> Models() {
        std::vector<Engine::Entity*> out;
        // Finds models by their reference component, inactive ones included, wherever they are in
        // the scene. A half-built model that was left behind without a parent is therefore counted
        // too.
        for (auto* r : Engine::Entity::FindObjectsOfType<VehicleComponentsReferenceManager>(true))
            out.push_back(r->entity());
        return out;
    }
};

}  // namespace

// Goes through the roles that are not the local player's, for every sample. Bots must get a
// BotModule and armour that knows its owner; the remaining roles get neither, but must still have
// the full set of common parts.
TEST_F(TankInitSystemTest, EachRoleGetsItsStateComponentAndItsArmourSetUpWhenItCanBeHit) {
    struct Case {
        R role;
        bool bot;
    };
    const Case cases[] = {{R::GameNetworkBotOffline, true}, {R::GameNetWorkBotMaster, true},
                          {R::GameNetWorkBotClient, true},  {R::Garage, false},
                          {R::GameNetwork, false},          {R::GameNetworkMaster, false},
                          {R::GameNetworkOthers, false}};
    for (const Sample& s : kSamples) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + " role " + std::to_string(int(c.role)));
            // Opened before the assembly starts and renewed for each case, so an error logged at
            // any step is caught and reported under the right vehicle and role.
            TestSupport::LogCapture log;
            TankInitSystem* v = Assembled(s.name, c.role);
            for (const auto& e : log.entries()) EXPECT_NE(e.type, Engine::LogType::Error) << e.message;
            ASSERT_TRUE(v->InstanceMesh);
            EXPECT_EQ(v->InstanceMesh->transform().parent(), &v->transform());
            EXPECT_EQ(v->vehicleComponents.rigidbody.get(), v->InstanceMesh->GetComponent<Engine::Rigidbody>());
            // The base class keeps its own reference to the body. Both have to name the one on the
            // model, or code working through the base would push a different body from the one the
            // drive uses.
            EXPECT_EQ(v->rig.get(), v->vehicleComponents.rigidbody.get());
            EXPECT_TRUE(v->referenceManager);
            EXPECT_TRUE(v->vehicleComponents.damageStickManager);
            EXPECT_TRUE(v->vehicleRemoveManagerModule);
            EXPECT_TRUE(v->InstanceMesh->GetComponent<VehicleState>());
            EXPECT_TRUE(v->InstanceMesh->GetComponent<EngineSoundModule>());
            ASSERT_TRUE(v->vehicleComponents.playerTracksController);
            EXPECT_EQ(v->vehicleComponents.playerTracksController->tankInitSystem.get(), v);
            ASSERT_TRUE(v->vehicleComponents.identity);
            EXPECT_FALSE(v->vehicleComponents.playerState);
            EXPECT_EQ(v->InstanceMesh->Find("MainBody")->layer, Engine::LayerMask::NameToLayer("VehicleRig"));

            auto* bot = v->InstanceMesh->GetComponent<BotModule>();
            // Searched from the vehicle's entity with inactive children included, so the later
            // count comparison also notices a box that the set-up passed over because it was
            // switched off.
            const auto boxes = v->entity()->GetComponentsInChildren<HitBox>(true);
            ASSERT_FALSE(boxes.empty());
            if (c.bot) {
                ASSERT_TRUE(bot);
                EXPECT_EQ(v->basePlayerState.get(), bot);
                EXPECT_EQ(v->vehicleComponents.basePlayerState.get(), bot);
                // Health is compared with the vehicle's own parameter copy, not the bundle's
                // asset, since the copy is where equipment and overrides have been applied.
                EXPECT_EQ(bot->HP, v->PSParameter().Health);
                EXPECT_EQ(bot->vehicleName, s.name);
                EXPECT_EQ(bot->thinkLogic, v->thinkLogic);
                ASSERT_TRUE(bot->thinkData);
                EXPECT_EQ(bot->thinkData->tankFire.get(), v->vehicleComponents.mainTankFire());
                EXPECT_EQ(bot->thinkData->turretController.get(), v->vehicleComponents.mainTurretController());
                EXPECT_EQ(bot->thinkData->ptc.get(), v->vehicleComponents.playerTracksController.get());
                EXPECT_EQ(bot->thinkData->identity.get(), v->vehicleComponents.identity.get());
                EXPECT_EQ(bot->thinkData->tankInitSystem.get(), v);
                EXPECT_EQ(bot->thinkData->team, TeamManager::Team::red);
                EXPECT_EQ(v->vehicleComponents.identity->ownerTeam, TeamManager::Team::red);
                EXPECT_EQ(v->vehicleComponents.identity->InitialHP, v->PSParameter().Health);
                // Equal sizes mean that no armour box was missed or entered twice; the loop below
                // then checks the owner and the layer of each one.
                EXPECT_EQ(v->vehicleComponents.HitBoxes.size(), boxes.size());
                for (HitBox* box : boxes) {
                    EXPECT_EQ(box->GetOwner(), v) << box->entity()->name;
                    EXPECT_EQ(box->entity()->layer, Engine::LayerMask::NameToLayer("HitBox"));
                }
            } else {
                EXPECT_FALSE(bot);
                EXPECT_FALSE(v->basePlayerState);
                EXPECT_TRUE(v->vehicleComponents.HitBoxes.empty());
                // Not a bot: the last such vehicle is the one the game-wide player references name.
                EXPECT_EQ(PlayerGameData::playerIdentity.get(), v->vehicleComponents.identity.get());
                // Its armour has no state to report to; a hit on it is harmless and lowers nothing.
                HitBox* box = boxes.front();
                EXPECT_FALSE(box->GetOwner());
                // A stand-alone weapon that records what it is told. The two calls below must get
                // through a box without an owner: the explosion must not crash, and the ricochet
                // must still reach the weapon exactly once.
                auto* weapon = Engine::Entity::Create("gun")->AddComponent<ShellTest::RecordingWeapon>();
                box->ApplyExplosionDamage(weapon, 300);
                box->ApplyRicochet(weapon, 300);
                EXPECT_EQ(weapon->ricochets, 1);
                Engine::DestroyImmediate(weapon->entity());
            }
            // Removed at once rather than at the end of a frame, so the next case does not start
            // with this vehicle's parts still in the scene.
            Engine::DestroyImmediate(v->entity());
        }
    }
}

// Compares each gun with the reference points and the parameter block it should have been built
// from. The main gun takes both from the single fields, an extra gun from the lists, and their
// ammunition comes from different sources.
TEST_F(TankInitSystemTest, EveryGunGetsItsTurretParametersAndOwnAmmunition) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        // Deliberately different from the values assigned after Spawn. If the assembly read the
        // list during the call, the main gun would hold 31, 12, 3 and the comparison below would
        // fail.
        std::vector<int> counts{31, 12, 3};
        TankInitSystem* v = Spawn(s.name, R::GameNetworkBotOffline, counts);
        // Values set in the same frame as the call are still used.
        v->BulletCountList = {30, 11, 2};
        RunUntilIdle();
        auto& guns = v->vehicleComponents.fireSystemList;
        ASSERT_EQ(guns.size(), s.guns);
        auto* refs = v->referenceManager.get();
        // The model's list holds only the extra turrets, hence the added 1. A sample with 2 guns
        // must have one entry there, and a sample with 1 gun must have none.
        ASSERT_EQ(guns.size(), 1 + refs->mutiTurretTrans.size());
        for (std::size_t i = 0; i < guns.size(); ++i) {
            SCOPED_TRACE("gun " + std::to_string(i));
            TankFire* gun = guns[i].tankFire;
            TurretController* turret = guns[i].turretController;
            ASSERT_TRUE(gun && turret);
            // The extra lists start at the second gun, so gun 1 reads entry 0. The main gun has no
            // entry, and the null pointer marks it in the choices below.
            const FireSystemData* extra = i > 0 ? &v->vehicleTextData->MultiFireSystemData[i - 1] : nullptr;
            // For the main gun the expected mount is put together by position from the single
            // reference points. FFPoint appears twice on purpose: it fills the muzzle field and
            // the last field of the structure alike.
            const FireSystemTransform t = i == 0 ? FireSystemTransform{refs->TurretGameObject, refs->GunGameObject,
                                                                        refs->GunDymGameObject, refs->FFPoint,
                                                                        refs->EffectStart, refs->FFPoint}
                                                 : refs->mutiTurretTrans[i - 1];
            EXPECT_EQ(gun->isExtraTurret, i > 0);
            EXPECT_EQ(gun->tankInitSystem.get(), v);
            EXPECT_EQ(gun->FFPoint.get(), t.ffPoint.get());
            EXPECT_EQ(gun->FireEffectPoint.get(), t.fireEffectPoint.get());
            EXPECT_EQ(gun->GunDym.get(), t.dym.get());
            // Unlike the muzzle and the effect point, the recoil point is not taken per mount:
            // extra guns push the hull at the same place as the main gun.
            EXPECT_EQ(gun->FireRecoilPoint.get(), refs->FireForceFeedbackPoint.get()) << "one recoil point";
            EXPECT_EQ(gun->MainBody.get(), v->InstanceMesh.get());
            EXPECT_EQ(gun->netType, R::GameNetworkBotOffline);
            EXPECT_EQ(gun->isAutoCaclulateGravity, s.spg);
            EXPECT_EQ(turret->turretTransform.get(), t.turret.get());
            EXPECT_EQ(turret->gunTransform.get(), t.gun.get());
            EXPECT_EQ(turret->dymTransform.get(), t.dym.get());
            EXPECT_EQ(turret->tankInitSystem.get(), v);
            const TankFireParameter& params = extra ? extra->tankFireParameter : v->vehicleTextData->TFParameter;
            EXPECT_EQ(gun->tankFireParams.ReloadTime, params.ReloadTime);
            EXPECT_EQ(turret->turretParams.maxTurretAngle,
                      extra ? extra->turretParameter.maxTurretAngle : v->vehicleTextData->MTParameter.maxTurretAngle);
            if (i == 0) {
                EXPECT_EQ(gun->bulletCountList, (std::vector<int>{30, 11, 2}));
            } else {
                // Extra guns ignore the spawner's list. They carry their own AmmoCount in the
                // first slot and nothing in the other two.
                EXPECT_EQ(gun->bulletCountList, (std::vector<int>{params.AmmoCount, 0, 0}));
                // Guards the line above: with a zero AmmoCount, an extra gun that was never given
                // ammunition would pass as well.
                EXPECT_GT(params.AmmoCount, 0);
            }
        }
        // The main gun has a copy: the spawner's array can change afterwards.
        v->BulletCountList[0] = 0;
        EXPECT_EQ(guns[0].tankFire->bulletCountList[0], 30);
        EXPECT_EQ(v->vehicleComponents.mainTankFire(), guns[0].tankFire.get());
        Engine::DestroyImmediate(v->entity());
    }
}

TEST_F(TankInitSystemTest, ForcedDispersionFillsOnlyGunsWithoutDispersion) {
    struct Case {
        bool force;
        float dataDispersion;
        float gunDispersion;
    };
    // The three rows cover a gun without a value that is filled with 0.56, a gun whose own 0.3
    // survives the flag, and a zero that stays zero when the flag is off.
    const Case cases[] = {{true, 0.0f, 0.56f}, {true, 0.3f, 0.3f}, {false, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.force) + " " + std::to_string(c.dataDispersion));
        auto bundle = BundleData("EBR-75");
        ASSERT_TRUE(bundle);
        // Writes into the shared asset, the object every later request returns, so the new vehicle
        // copies these numbers. Each case sets both guns again, because the values of the previous
        // case are still there.
        bundle->TFParameter.dispersion = c.dataDispersion;
        bundle->MultiFireSystemData[0].tankFireParameter.dispersion = c.dataDispersion;
        TankInitSystem* v = Spawn("EBR-75", R::GameNetworkBotOffline);
        // Set after Spawn has already started the assembly; it still takes effect because the guns
        // are made in a later frame.
        v->isForceDispersion = c.force;
        RunUntilIdle();
        ASSERT_EQ(v->vehicleComponents.fireSystemList.size(), 2u);
        for (const auto& gun : v->vehicleComponents.fireSystemList)
            EXPECT_FLOAT_EQ(gun.tankFire->tankFireParams.dispersion, c.gunDispersion);
        EXPECT_FLOAT_EQ(bundle->TFParameter.dispersion, c.dataDispersion) << "the bundle's asset is left alone";
        Engine::DestroyImmediate(v->entity());
    }
}

TEST_F(TankInitSystemTest, EquipmentScalesTheVehiclesOwnCopyAndTruncatesTheViewRange) {
    auto bundle = BundleData("T-26");
    ASSERT_TRUE(bundle);
    // A round figure chosen so that the scaled result has a fraction: 225 x 1.1 is 247.5, which
    // tells truncation to 247 apart from rounding to 248.
    bundle->PSParameter.viewRange = 225;
    const float torque = bundle->PTCParameter.engineTorque;
    auto optics = std::make_shared<EquipmentBuffData>();
    // Equipment values are increments: 0.1 means ten per cent more. The other coefficients of this
    // piece are left at their defaults, so it must not change the torque.
    optics->ViewRangeBuffedCoff = 0.1f;
    auto engine = std::make_shared<EquipmentBuffData>();
    engine->EnginePowerBuffedCoff = 0.2f;

    TankInitSystem* v = Spawn("T-26", R::GameNetworkBotOffline);
    v->equipmentBuffDataList = {optics, engine};
    RunUntilIdle();
    EXPECT_EQ(v->PSParameter().viewRange, 247) << "225 x 1.1 = 247.5, truncated";
    EXPECT_FLOAT_EQ(v->PTCParameter().engineTorque, torque * 1.2f);
    // The drive holds its own parameter block, so this also shows that the equipment was applied
    // before the block was handed over. The other order would leave the drive with the unscaled
    // torque.
    EXPECT_FLOAT_EQ(v->vehicleComponents.playerTracksController->PtcParameter.engineTorque, torque * 1.2f);
    EXPECT_EQ(bundle->PSParameter.viewRange, 225);
    EXPECT_FLOAT_EQ(bundle->PTCParameter.engineTorque, torque);
    ASSERT_TRUE(v->vehicleComponents.buffManager);
    // The manager keeps the finished factor, 1 + 0.1, and not the increment, so it can be
    // multiplied straight into a value.
    EXPECT_FLOAT_EQ(v->vehicleComponents.buffManager->ViewRangeBuffedCoff, 1.1f);

    // Without equipment every coefficient is 1.
    TankInitSystem* plain = Assembled("T-26", R::GameNetworkBotOffline);
    // This vehicle comes from the same asset as the first. Had the first one scaled the shared
    // object, the range here would start at 247 instead of 225.
    EXPECT_EQ(plain->PSParameter().viewRange, 225);
    EXPECT_FLOAT_EQ(plain->PTCParameter().engineTorque, torque);
}

TEST_F(TankInitSystemTest, ThePlayersOverrideReplacesEightDriveFieldsAndTheTurretBlockOfThisVehicleOnly) {
    // The file has to be on disk before ReadFolder is called below, and the manager has to have
    // read it before the vehicle is assembled. The numbers differ from the bundle's, as the last
    // check on the bundle confirms for maxSpeed.
    TestSupport::WriteFile(dir / "mods/External Data/T-26.txt",
                           R"({"vehicleName":"T-26","PTCParameter":{"maxSpeed":35,"engineTorque":260,"brakeTorque":700},
                               "MTParameter":{"maxTurretAngle":170,"UpMaxDegree":25,"DownMaxDegree":5,
                                              "turretDegreesPerSecond":30,"gunDegreesPerSecond":15}})");
    auto* overrides =
        Engine::Entity::Create("VehicleExternalTextDataManager")->AddComponent<VehicleExternalTextDataManager>();
    // The return value is the number of overrides read. Checking it here separates a file that
    // failed to parse from an override that was read but not applied.
    ASSERT_EQ(overrides->ReadFolder((dir / "mods/External Data").string()), 1);
    auto bundle = BundleData("T-26");
    ASSERT_TRUE(bundle);
    // Saved before the assembly as the control value: this field is not in the file and must come
    // through unchanged.
    const float reverse = bundle->PTCParameter.reversingEngineTorque;

    TankInitSystem* v = Assembled("T-26", R::GameNetworkBotOffline);
    EXPECT_EQ(v->PTCParameter().maxSpeed, 35.0f);
    EXPECT_EQ(v->PTCParameter().engineTorque, 260.0f);
    EXPECT_EQ(v->PTCParameter().brakeTorque, 700.0f);
    EXPECT_EQ(v->PTCParameter().reversingEngineTorque, reverse) << "not one of the eight";
    EXPECT_EQ(v->vehicleComponents.playerTracksController->PtcParameter.maxSpeed, 35.0f);
    EXPECT_EQ(v->MTParameter().maxTurretAngle, 170.0f);
    EXPECT_EQ(v->vehicleComponents.mainTurretController()->turretParams.UpMaxDegree, 25.0f);
    EXPECT_NE(bundle->PTCParameter.maxSpeed, 35.0f) << "the bundle's asset keeps its values";

    // Another vehicle has no override and keeps its bundle's values.
    auto other = BundleData("M109");
    TankInitSystem* spg = Assembled("M109", R::GameNetworkBotOffline);
    EXPECT_EQ(spg->PTCParameter().maxSpeed, other->PTCParameter.maxSpeed);
}

TEST_F(TankInitSystemTest, TheStoredCameraHeightRaisesTheLocalCameraPivotFromItsModelPosition) {
    auto* store = Engine::Entity::Create("CommonDataManager")->AddComponent<CommonDataManager>();
    // One frame lets the new component start and register itself as Instance, which the next line
    // requires. Without it the assembly would have no store to take a height from.
    Engine::Runtime::Frame(1.0f / 60.0f);
    ASSERT_EQ(CommonDataManager::Instance, store);
    store->GetCameraHeightList().push_back({"Strv-103", 0.5f});

    TankInitSystem* v = Assembled("Strv-103", R::GameNetWorkOffline);
    ASSERT_TRUE(v->referenceManager);
    // The pivot is the parent of the follow target, not the target itself. Reading the target's
    // own position would show no change when the height is applied.
    Engine::Transform* pivot = v->referenceManager->MainCameraFollowTarget->transform().parent();
    ASSERT_TRUE(pivot);
    const Engine::Vector3 model = v->defaultCameraPivot;
    // The stored height is an offset added to the model's y; x must stay as the model has it. A
    // pivot modelled at 2.0 ends at 2.5.
    EXPECT_FLOAT_EQ(pivot->localPosition().y, model.y + 0.5f);
    EXPECT_FLOAT_EQ(pivot->localPosition().x, model.x);

    // An edit in the settings screen moves it again from the same model position, not cumulatively.
    store->GetCameraHeightList().back().height = 0.8f;
    uGUI_QualitySetting::OnCameraHeightChanged.Invoke();
    // With a pivot modelled at 2.0 the result is 2.8. Adding to the current position would give
    // 2.5 + 0.8 = 3.3, and the repeated event below would raise it yet again.
    EXPECT_FLOAT_EQ(pivot->localPosition().y, model.y + 0.8f);
    uGUI_QualitySetting::OnCameraHeightChanged.Invoke();
    EXPECT_FLOAT_EQ(pivot->localPosition().y, model.y + 0.8f);
    // Counted while a single local vehicle exists, to have the figure against which the count
    // after the second vehicle is compared.
    EXPECT_EQ(uGUI_QualitySetting::OnCameraHeightChanged.Count(), 1u);

    // A vehicle without a stored height keeps its model's pivot; the screen now moves the newer vehicle.
    TankInitSystem* other = Assembled("T-26", R::GameNetworkClient);
    Engine::Transform* otherPivot = other->referenceManager->MainCameraFollowTarget->transform().parent();
    EXPECT_EQ(otherPivot->localPosition(), other->defaultCameraPivot);
    EXPECT_EQ(uGUI_QualitySetting::OnCameraHeightChanged.Count(), 1u) << "the newer vehicle's handler replaces it";
    // The last entry in the list is still the Strv-103 one, so this edit concerns the older
    // vehicle. If its handler were still registered, its pivot would drop to 0.2 above the model.
    store->GetCameraHeightList().back().height = 0.2f;
    uGUI_QualitySetting::OnCameraHeightChanged.Invoke();
    EXPECT_FLOAT_EQ(pivot->localPosition().y, model.y + 0.8f) << "the older vehicle no longer follows the screen";
    // Adding an entry after assembly is enough: the handler looks the height up each time the
    // event is raised, so a vehicle that had none on assembly can get one later.
    store->GetCameraHeightList().push_back({"T-26", 1.0f});
    uGUI_QualitySetting::OnCameraHeightChanged.Invoke();
    EXPECT_FLOAT_EQ(otherPivot->localPosition().y, other->defaultCameraPivot.y + 1.0f);
}

TEST_F(TankInitSystemTest, TheLocalPlayersVehicleHasItsStateIdentityArmourAndInput) {
    auto* shared = Engine::Entity::Create("RuntimeSupport")->AddComponent<StaticResourcesReferences>();
    Engine::Runtime::Frame(1.0f / 60.0f);
    ASSERT_TRUE(shared->gameControl);
    GameControl& input = *shared->gameControl;
    // Switched off first, so that finding the ground controls enabled further down can only be the
    // result of the vehicle's set-up.
    input.Disable();

    TankInitSystem* v = Assembled("T-26", R::GameNetWorkOffline, {12, 4, 0});
    auto* state = v->vehicleComponents.playerState.get();
    ASSERT_TRUE(state);
    // The same component has to be reachable through the base reference and through the player
    // reference; bots fill only the first of these.
    EXPECT_EQ(v->basePlayerState.get(), state);
    EXPECT_EQ(state->vehicleName, "T-26");
    EXPECT_EQ(state->tankInitSystem.get(), v);
    EXPECT_EQ(state->playerStateParameter.viewRange, v->PSParameter().viewRange);
    EXPECT_EQ(state->HP, v->PSParameter().Health);
    EXPECT_FALSE(state->IsMobile) << "a desktop build";
    EXPECT_EQ(PlayerGameData::playerState.get(), state);
    EXPECT_EQ(PlayerGameData::playerIdentity.get(), v->vehicleComponents.identity.get());
    EXPECT_FALSE(v->InstanceMesh->GetComponent<BotModule>());
    for (HitBox* box : v->entity()->GetComponentsInChildren<HitBox>(true)) EXPECT_EQ(box->GetOwner(), v);
    EXPECT_TRUE(input.m_Ground->enabled());

    // Respawn: the new vehicle is in before the old one goes; the old one's removal leaves the input on.
    TankInitSystem* respawn = Assembled("T-26", R::GameNetWorkOffline);
    // The order matters: the new vehicle exists before the old one is removed. If each removal
    // simply disabled the controls, the player would respawn without being able to drive.
    Engine::DestroyImmediate(v->entity());
    EXPECT_TRUE(input.m_Ground->enabled()) << "the respawned vehicle keeps its input";
    Engine::DestroyImmediate(respawn->entity());
    EXPECT_FALSE(input.m_Ground->enabled()) << "the last local vehicle gone: input off";
}

TEST_F(TankInitSystemTest, WheelsAreWrappedInPlaceAndTheDriveGetsTheWrappers) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        TankInitSystem* v = Assembled(s.name, R::GameNetworkBotOffline);
        auto* refs = v->referenceManager.get();
        auto* drive = v->vehicleComponents.playerTracksController.get();
        // The centre of gravity's forward direction is the reference for all wrappers. Each wheel
        // may be modelled with any rotation of its own, so the drive works on wrappers that share
        // one orientation.
        const Engine::Vector3 cogForward = refs->CenterOfGravity->transform().forward();
        std::size_t wheels = 0;
        for (auto* list : {&refs->RightUpperWheels, &refs->LeftUpperWheels, &refs->RightWheels, &refs->LeftWheels}) {
            for (const auto& wrapper : *list) {
                ASSERT_TRUE(wrapper);
                ++wheels;
                // Exactly one child: the wheel itself. An empty wrapper or one holding two wheels
                // would make the drive move the wrong thing.
                ASSERT_EQ(wrapper->transform().childCount(), 1);
                Engine::Entity* wheel = wrapper->transform().GetChild(0)->entity();
                EXPECT_EQ(wrapper->name, wheel->name + "_Wrapper");
                // The wrapper has to stand where the wheel stood, leaving the wheel with a local
                // position of almost zero. The small tolerance absorbs the rounding of the change
                // of parent.
                EXPECT_LT(Engine::Math::Magnitude(wheel->transform().localPosition()), 1e-4f)
                    << "the wheel keeps its world place inside the wrapper";
                EXPECT_LT(Engine::Math::Magnitude(wrapper->transform().forward() - cogForward), 1e-4f);
            }
        }
        EXPECT_GE(wheels, 6u);
        // Compares the lists as the references hold them after wrapping. Had the drive been given
        // its wheels before that step, it would hold the bare wheels and these comparisons would
        // fail.
        EXPECT_EQ(drive->leftWheels, refs->LeftWheels);
        EXPECT_EQ(drive->rightWheels, refs->RightWheels);
        EXPECT_EQ(drive->leftUpperWheels, refs->LeftUpperWheels);
        EXPECT_EQ(drive->rightUpperWheels, refs->RightUpperWheels);
        EXPECT_EQ(drive->vehicleDynamicsTransform.get(), refs->VehicleDynamics.get());
        EXPECT_EQ(drive->COM.get(), refs->CenterOfGravity.get());
        EXPECT_EQ(drive->PtcParameter.maxSpeed, v->PTCParameter().maxSpeed);
        Engine::DestroyImmediate(v->entity());
    }
}

TEST_F(TankInitSystemTest, TheOfficialWheelSetGoesIntoThisVehiclesOwnWheelTemplate) {
    auto* overrides = Engine::Entity::Create("WheelOverrideManager")->AddComponent<WheelOverrideManager>();
    Engine::Runtime::Frame(1.0f / 60.0f);
    ASSERT_EQ(WheelOverrideManager::Instance, overrides);
    // Plain values copied out of a collider, because the entity they are read from is destroyed
    // before they are compared.
    struct Wheel {
        float mass, radius, suspensionDistance, forceAppPointDistance;
        Engine::JointSpring suspensionSpring;
        Engine::WheelFrictionCurve forwardFriction, sidewaysFriction;
    };
    // A template's values are read by making an instance, copying the fields and destroying the
    // instance again. The template stays as it was, so the same one can be measured before and
    // after an assembly.
    auto wheelOf = [](const std::shared_ptr<Engine::EntityTemplate>& t) {
        Engine::Entity* copy = t->Instantiate();
        const auto* c = copy->GetComponentInChildren<Engine::WheelCollider>(true);
        Wheel w{c->mass, c->radius, c->suspensionDistance, c->forceAppPointDistance, c->suspensionSpring,
                c->forwardFriction, c->sidewaysFriction};
        Engine::DestroyImmediate(copy);
        return w;
    };
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        auto bundle = BundleData(s.name);
        ASSERT_TRUE(bundle && bundle->PTCParameter.TankWheelCollider);
        // Keeps the bundle's template itself, so that later checks can tell this very object from
        // a copy with the same values.
        const std::shared_ptr<Engine::EntityTemplate> shared = bundle->PTCParameter.TankWheelCollider;
        const Wheel original = wheelOf(shared);

        // The choice is stored per vehicle name and read during assembly, so it must be saved
        // before the vehicle is made.
        overrides->Save(s.name, WheelOverrideManager::WheelOverrideType::Official);
        TankInitSystem* official = Assembled(s.name, R::GameNetworkBotOffline);
        auto* drive = official->vehicleComponents.playerTracksController.get();
        ASSERT_TRUE(drive->colliderFromPrefab);
        EXPECT_NE(drive->colliderFromPrefab, shared) << "a copy of its own";
        const Wheel w = wheelOf(drive->colliderFromPrefab);
        EXPECT_EQ(w.suspensionSpring.spring, 205000.0f);
        EXPECT_EQ(w.suspensionSpring.damper, 14500.0f);
        EXPECT_EQ(w.suspensionSpring.targetPosition, 0.5f);
        EXPECT_FLOAT_EQ(w.suspensionDistance, 0.2f);
        EXPECT_FLOAT_EQ(w.forceAppPointDistance, 0.8f);
        EXPECT_EQ(w.forwardFriction.extremumSlip, 1.0f);
        EXPECT_EQ(w.forwardFriction.extremumValue, 1.0f);
        EXPECT_EQ(w.forwardFriction.asymptoteSlip, 1.0f);
        EXPECT_EQ(w.forwardFriction.asymptoteValue, 1.0f);
        EXPECT_FLOAT_EQ(w.forwardFriction.stiffness, 1.7f);
        EXPECT_FLOAT_EQ(w.sidewaysFriction.extremumSlip, 1.2f);
        EXPECT_FLOAT_EQ(w.sidewaysFriction.extremumValue, 1.2f);
        EXPECT_EQ(w.sidewaysFriction.asymptoteSlip, 1.0f);
        EXPECT_EQ(w.sidewaysFriction.asymptoteValue, 1.0f);
        EXPECT_EQ(w.sidewaysFriction.stiffness, 4.0f);
        EXPECT_EQ(w.radius, original.radius) << "what the set does not name stays";
        EXPECT_EQ(w.mass, original.mass);
        // The parameter copy has to name the same new template as the drive; otherwise anything
        // reading the parameters later would build wheels from the bundle's one.
        EXPECT_EQ(official->PTCParameter().TankWheelCollider, drive->colliderFromPrefab);

        // Switched off again: the next vehicle has the bundle's wheels, untouched by the first one.
        overrides->Save(s.name, WheelOverrideManager::WheelOverrideType::None);
        TankInitSystem* plain = Assembled(s.name, R::GameNetworkBotOffline);
        EXPECT_EQ(plain->vehicleComponents.playerTracksController->colliderFromPrefab, shared);
        // Measured again after one vehicle has used the official set. The same pointer alone would
        // not reveal that the set had been written into the shared template.
        const Wheel again = wheelOf(shared);
        EXPECT_EQ(again.suspensionSpring.spring, original.suspensionSpring.spring);
        EXPECT_EQ(again.suspensionDistance, original.suspensionDistance);
        EXPECT_EQ(again.sidewaysFriction.stiffness, original.sidewaysFriction.stiffness);
        EXPECT_EQ(official->vehicleComponents.playerTracksController->colliderFromPrefab, drive->colliderFromPrefab)
            << "a vehicle already assembled keeps its wheels";
        Engine::DestroyImmediate(official->entity());
        Engine::DestroyImmediate(plain->entity());
    }
}

TEST_F(TankInitSystemTest, LinkTracksOnlyWhenAskedForAndAllowedElseTheBonesAreTheWheels) {
    struct Case {
        R role;
        bool force;
        bool advanced;
        bool links;
    };
    // Links need two things: the setting must allow them, and either the vehicle is the local
    // player's or the flag asks for them. The third row shows that the flag cannot overrule the
    // setting.
    const Case cases[] = {
        {R::GameNetworkBotOffline, false, true, false},  // bots scroll their track texture
        {R::GameNetworkBotOffline, true, true, true},    // the garage display asks for links
        {R::GameNetworkBotOffline, true, false, false},  // advanced tracks off in the settings
        {R::GameNetWorkOffline, false, true, true},      // the player
        {R::GameNetWorkOffline, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("role " + std::to_string(int(c.role)) + " force " + std::to_string(c.force) + " advanced " +
                     std::to_string(c.advanced));
        // A static setting shared by all vehicles, so every case assigns it before spawning
        // instead of relying on what the case before left behind.
        uGUI_QualitySetting::graphic.isAdvanceTrack = c.advanced;
        TankInitSystem* v = Spawn("T-26", c.role);
        v->isForceAdvanceTrack = c.force;
        // Where the nodes stand as the assembly leaves them, before the drive and the springs move them.
        std::vector<Engine::Vector3> placed;
        // Left nodes are stored first and right ones after them, and the position check further
        // down depends on that order. An empty bone still adds an entry, a position far outside
        // any track, so the indices stay aligned and the check fails visibly.
        v->onVehicleLoaded.Add([&] {
            for (const auto* side : {&v->vehicleComponents.playerTracksController->leftTrackBones,
                                     &v->vehicleComponents.playerTracksController->rightTrackBones})
                for (const auto& b : *side) placed.push_back(b ? b->transform().localPosition() : Engine::Vector3(-99.0f));
        });
        RunUntilIdle();
        auto* refs = v->referenceManager.get();
        auto* drive = v->vehicleComponents.playerTracksController.get();
        const VehicleTrackData& track = *v->PTCParameter().TrackData;
        EXPECT_EQ(drive->B_CalculateWheelOrBonePosition, c.links);
        // The model's textured track and the links exclude each other; showing both would draw two
        // tracks in the same place.
        EXPECT_EQ(refs->LeftTrack->activeSelf(), !c.links);
        EXPECT_EQ(refs->RightTrack->activeSelf(), !c.links);
        if (!c.links) {
            // Without links the wheels stand in for the bones, so code that walks the bone lists
            // has the same entries as in the wheel lists.
            EXPECT_EQ(drive->leftTrackBones, drive->leftWheels);
            EXPECT_EQ(drive->rightTrackBones, drive->rightWheels);
            EXPECT_FALSE(refs->VehicleDynamics->Find("TrackTrue"));
        } else {
            for (bool left : {true, false}) {
                SCOPED_TRACE(left ? "left" : "right");
                // The side's name is built from the isLeft flag: TrackTrue is the left track and
                // TrackFalse the right one.
                Engine::Entity* side = refs->VehicleDynamics->Find(left ? "TrackTrue" : "TrackFalse");
                ASSERT_TRUE(side);
                auto* links = side->GetComponent<TracksController>();
                ASSERT_TRUE(links);
                EXPECT_EQ(links->isRight, !left);
                EXPECT_EQ(links->Distance, track.TrackDistance);
                // The left side uses its own mesh when the data has one and otherwise shares the
                // common mesh; the right side takes the common mesh in either case.
                EXPECT_EQ(links->TrackMesh, left && track.LeftTrackMesh ? track.LeftTrackMesh : track.TrackMesh);
                EXPECT_EQ(links->TTC.get(), drive);
                EXPECT_TRUE(links->isAnimated);
                EXPECT_TRUE(links->initialized());
                EXPECT_EQ(side->transform().localPosition(), left ? track.LeftTrackCenter : track.RightTrackCenter);
                const auto& bones = left ? drive->leftTrackBones : drive->rightTrackBones;
                ASSERT_EQ(bones.size(), track.RelativeBones.size());
                EXPECT_EQ(links->TrackPoints, bones);
                for (std::size_t i = 0; i < bones.size(); ++i) {
                    EXPECT_EQ(bones[i]->name, "Node");
                    EXPECT_EQ(bones[i]->transform().parent(), &side->transform());
                    // With 20 nodes a side, right node 0 is entry 20 of the recorded list. The
                    // recorded position is used because the node's present one has already been
                    // moved by the drive and the springs.
                    EXPECT_EQ(placed[(left ? 0 : bones.size()) + i], track.RelativeBones[i]);
                    // SpringNode counts from 1 while the bones count from 0: an entry of 3 puts a
                    // spring on bones[2]. The next line checks both ways, so a spring on an
                    // unlisted node fails too.
                    const bool spring = std::count(track.SpringNode.begin(), track.SpringNode.end(), int(i) + 1) > 0;
                    EXPECT_EQ(bones[i]->GetComponent<TrackSpring>() != nullptr, spring) << "node " << i;
                }
            }
        }
        Engine::DestroyImmediate(v->entity());
    }
}

TEST_F(TankInitSystemTest, DeathMarksTheVehicleDestroyedAndGreysEveryMaterialBeforeTheSpawnersHandler) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        TankInitSystem* v = Assembled(s.name, R::GameNetworkBotOffline);
        bool sawGrey = false, sawDestroyed = false;
        // Added once the assembly has finished, so it is behind the assembly's own handler in the
        // list. The flags are filled inside the handler because looking after the event could not
        // show what had been done by that moment.
        v->onVehicleDestroyed.Add([&] {
            sawDestroyed = v->isDestroyed;
            auto* r = v->InstanceMesh->GetComponentInChildren<Engine::MeshRenderer>(true);
            sawGrey = r && !r->drawnMaterials().empty() &&
                      r->drawnMaterials().front()->GetColor("_Color") == Engine::Color(0.2f, 0.2f, 0.2f, 1.0f);
        });
        EXPECT_FALSE(v->isDestroyed);
        // Raised directly, without any damage: only the reaction to the event is under
        // examination, not the way a vehicle loses its health.
        v->onVehicleDestroyed.Invoke();
        EXPECT_TRUE(v->isDestroyed);
        EXPECT_TRUE(sawDestroyed && sawGrey) << "the spawner's handler runs after the assembly's";
        int materials = 0;
        for (auto* r : v->entity()->GetComponentsInChildren<Engine::MeshRenderer>(true))
            for (const auto& m : r->drawnMaterials()) {
                ++materials;
                // The named shader property and the material's colour member are separate values,
                // so both must be grey; setting one alone could leave the other with the old
                // paint.
                EXPECT_EQ(m->GetColor("_Color"), Engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
                EXPECT_EQ(m->color, Engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
            }
        // Without this the loop above would pass on a vehicle that has no materials at all.
        EXPECT_GT(materials, 0);
        Engine::DestroyImmediate(v->entity());
    }
}

TEST_F(TankInitSystemTest, EachAssemblyIsAnnouncedOnceInOrderWithItsEntitysId) {
    std::vector<TankInitSystem*> vehicles;
    for (const char* name : {"T-26", "M109", "EBR-75"}) {
        // All three are started before any frame runs, so their loads overlap in the queue and the
        // announcements of one vehicle could get mixed with those of another.
        vehicles.push_back(Spawn(name, R::GameNetworkBotOffline));
        vehicles.back()->InitTankInitSystem();  // a second call is ignored
    }
    RunUntilIdle();
    ASSERT_EQ(addOnIds.size(), 3u);
    // A set drops duplicates: three ids that remain three show that no vehicle was announced in
    // another's place. The loop below then matches them to the entities.
    std::set<int> ids(addOnIds.begin(), addOnIds.end());
    EXPECT_EQ(ids.size(), 3u);
    for (TankInitSystem* v : vehicles) EXPECT_TRUE(ids.count(v->entity()->GetInstanceID())) << v->VehicleName;
    ASSERT_EQ(announcements.size(), 9u);
    // The vehicles may finish in any order, so each group of three takes its name from its first
    // entry: from "spawned M109" comes "M109", and entry 3i + 2 must then read "loaded M109".
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string name = announcements[3 * i].substr(std::string("spawned ").size());
        EXPECT_EQ(announcements[3 * i], "spawned " + name);
        EXPECT_EQ(announcements[3 * i + 1], "add-ons");
        EXPECT_EQ(announcements[3 * i + 2], "loaded " + name);
    }
    // Further frames must add nothing; a second assembly queued by the repeated call would show up
    // here as a fourth id.
    RunUntilIdle();
    EXPECT_EQ(addOnIds.size(), 3u);
}

TEST_F(TankInitSystemTest, AVehicleRemovedWhileItsBundlesLoadBuildsAndRaisesNothing) {
    // Removed before its data arrives, and between its data and its model.
    for (bool afterData : {false, true}) {
        SCOPED_TRACE(afterData ? "after the data" : "before the data");
        TankInitSystem* v = Spawn("Strv-103", R::GameNetworkBotOffline);
        // A reference that turns false when the component is destroyed. The plain pointer cannot
        // be asked, since it dangles after the removal.
        Engine::Ref<TankInitSystem> alive(v);
        if (afterData) {
            // Steps one frame at a time to stop in the gap between the two loads; RunUntilIdle
            // would go straight past it. The limit of 2000 frames keeps a failed load from looping
            // for ever.
            for (int i = 0; i < 2000 && !v->vehicleTextData; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
            ASSERT_TRUE(v->vehicleTextData);
            // Confirms that the stop really came before the model. If both arrived in the same
            // frame, this case would no longer cover the removal between them.
            ASSERT_FALSE(v->InstanceMesh.WasSet());
        }
        Engine::Destroy(v->entity());
        RunUntilIdle();
        EXPECT_FALSE(alive);
        EXPECT_TRUE(Models().empty());
        EXPECT_TRUE(announcements.empty());
        // Identities enter this static list, so one left behind by a removed vehicle would still
        // count as a team member for the vehicles that follow.
        EXPECT_TRUE(Identity::GlobalTeamList.empty());
    }
    // The queue goes on with the others.
    Assembled("T-26", R::GameNetworkBotOffline);
    // The ids were collected over the whole test, so a count of 1 also shows that neither of the
    // two removed vehicles was announced late.
    EXPECT_EQ(addOnIds.size(), 1u);
}

TEST_F(TankInitSystemTest, FailuresLeaveTheEntityEmptyAndSayWhy) {
    {
        TestSupport::LogCapture log;
        TankInitSystem* v = Assembled("T-26", R::None);
        EXPECT_TRUE(log.Contains("Return"));
        // A vehicle without a role is turned away before the assembly counts as started, so the
        // flag that blocks a second call stays false.
        EXPECT_FALSE(v->HasInited());
        EXPECT_FALSE(v->InstanceMesh);
    }
    {
        TestSupport::LogCapture log;
        TankInitSystem* v = Assembled("Nope", R::GameNetworkBotOffline);
        EXPECT_TRUE(log.Contains("Missing local vehicle : Nope"));
        EXPECT_FALSE(v->InstanceMesh);
        EXPECT_EQ(v->transform().childCount(), 0);
    }
    // A model that lost one of its points: the vehicle is refused with the point named.
    {
        const fs::path src = SourceDir() / "content/bundles/t-26_pre.clientextramesh/bundle.json";
        // The ordered variant keeps the keys in the order of the source, so the rewritten bundle
        // differs from the real one only in its name and the erased field.
        auto bundle = nlohmann::ordered_json::parse(TestSupport::ReadFile(src));
        bundle["name"] = "broken_pre.clientextramesh";
        bool removed = false;
        for (auto& c : bundle["assets"][0]["payload"]["components"])
            if (c["type"] == "VehicleComponentsReferenceManager") removed = c["fields"].erase("FFPoint") == 1;
        // Proves that the damage was done. If the field were renamed in the content, the bundle
        // would stay intact and the vehicle would load as usual, with the later failures pointing
        // at the wrong cause.
        ASSERT_TRUE(removed);
        const fs::path folder = dir / "broken_pre.clientextramesh";
        TestSupport::WriteFile(folder / "bundle.json", bundle.dump());
        ASSERT_TRUE(Engine::BundlePacker::Pack(folder.string(), (packages() / "broken_pre.clientextramesh").string()));
        // The data is a valid copy under the new name, so loading gets as far as the model and the
        // missing point is the only thing left to fail. The vehicle is asked for as "Broken" while
        // the files are named in lower case.
        fs::copy_file(packages() / "t-26.data", packages() / "broken.data");

        TestSupport::LogCapture log;
        TankInitSystem* v = Assembled("Broken", R::GameNetworkBotOffline);
        EXPECT_TRUE(log.Contains("FFPoint")) << "the missing point is named";
        EXPECT_FALSE(v->InstanceMesh);
        // The model is instantiated under the entity before its points can be checked, so the
        // refusal also has to take it away again; the search that follows makes sure it was not
        // merely detached.
        EXPECT_EQ(v->transform().childCount(), 0);
        EXPECT_TRUE(Models().empty());
    }
    // Covers all the failures above together: a vehicle that was refused must not reach the
    // spawner, the add-ons or the listeners for new vehicles.
    EXPECT_TRUE(announcements.empty());
}
