// Sample vehicles exactly as the assembly makes them (data and model through the asset queue from the staged
// bundles, the local player with its camera and display, bots with their module) and what that wiring must give:
// the gun finds the player's camera, the artillery aims where the camera looks, a guided missile follows the
// sight, armour that stops a shot counts on the player's blocked total, the hull takes the shared physic
// material, and a blast deals exactly what its formula says.
#include "vehicles/assembly/TankInitSystem.h"

#include "engine/EngineTypes.h"
#include "engine/assets/PhysicMaterialAsset.h"
#include "engine/assets/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/FoundationTypes.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/state/GameEventManager.h"
#include "testing/vehicles/CameraTestRig.h"
#include "testing/vehicles/SampleContent.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "testing/vehicles/StagedAssemblyFixture.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/buffs/BuffData.h"
#include "vehicles/buffs/BuffManager.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/fire/SPGCamera.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>

using namespace Halvorn::Core;
namespace fs = std::filesystem;
using Engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The game's built-in resources: the vehicle camera, the service template and what it names.
struct AssembledVehicleTest : AssembledPlayerFixture {
    static void Run(float seconds) { Engine::Runtime::RunFrames(static_cast<int>(std::lround(seconds / kDt)), kDt); }

    // A vehicle as a spawner makes it, assembled and held still where it stands.
    static TankInitSystem* Spawn(const std::string& name, InstanceNetType role, const Vector3& at,
                                 TeamManager::Team team = TeamManager::Team::blue) {
        TankInitSystem* v = AssembledPlayerFixture::Spawn(name, role, at, team);
        SampleContent::HoldStill(v->vehicleComponents.rigidbody.get());
        return v;
    }
    static TankInitSystem* Player(const std::string& name, const Vector3& at = {0.0f, 1.0f, 0.0f}) {
        TankInitSystem* v = Spawn(name, InstanceNetType::GameNetWorkOffline, at);
        Run(3.0f);  // the display and the turret action's wait for it
        return v;
    }
    static TankInitSystem* Bot(const std::string& name, const Vector3& at) {
        return Spawn(name, InstanceNetType::GameNetworkBotOffline, at, TeamManager::Team::red);
    }
    static HitBox* Box(TankInitSystem* v, const std::string& name) {
        for (HitBox* b : v->entity()->GetComponentsInChildren<HitBox>(true))
            if (b->entity()->name == name) return b;
        return nullptr;
    }
    // Where a ray from the camera meets the flat ground (y = 0), or 1000 m along it.
    static Vector3 GroundUnder(const Engine::Transform& view) {
        const Vector3 o = view.position(), f = view.forward();
        if (f.y < -1e-4f && -o.y / f.y <= 1000.0f) return o + f * (-o.y / f.y);
        return o + f * 1000.0f;
    }
};

}  // namespace

TEST_F(AssembledVehicleTest, ThePlayersArtilleryAimsWhereItsCameraLooksNotAtTheWorldOrigin) {
    TestSupport::LogCapture log;
    const Vector3 at(300.0f, 1.0f, -200.0f);
    TankInitSystem* v = Player("M109", at);
    TankFire* gun = v->vehicleComponents.mainTankFire();
    PlayerCamera* camera = v->vehicleComponents.vehicleCamera.get();
    ASSERT_TRUE(gun && camera);
    EXPECT_NE(camera->entity(), v->entity()) << "the camera sits on a child of the vehicle";
    EXPECT_EQ(gun->vehicleCamera.get(), camera) << "the gun has the camera the assembly wired";

    // Two camera directions: each frame the aim point is where the camera's line meets the ground.
    auto* action = dynamic_cast<SPGTurretAction*>(v->vehicleComponents.mainTurretController()->turretParams.actionData.get());
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->dumpObject);
    for (const float pitch : {20.0f, 35.0f}) {
        SCOPED_TRACE(pitch);
        camera->SetEnabled(false);  // the test turns the view itself
        camera->transform().SetRotation(Engine::Math::Euler(pitch, 30.0f, 0.0f));
        Run(0.1f);
        const Vector3 expected = GroundUnder(camera->transform());
        EXPECT_LT(Engine::Math::Distance(gun->SPGCalibratedPoint, expected), 0.5f)
            << gun->SPGCalibratedPoint.x << ", " << gun->SPGCalibratedPoint.z;
        EXPECT_GT(Engine::Math::Distance(gun->SPGCalibratedPoint, Vector3(0.0f)), 250.0f) << "not the world origin";
        // The gun is laid for that point: the aim object stands above it.
        const Vector3 aim = action->dumpObject->transform().position();
        EXPECT_NEAR(aim.x, expected.x, 0.5f);
        EXPECT_NEAR(aim.z, expected.z, 0.5f);
        EXPECT_GT(aim.y, expected.y);
    }
    for (const auto& e : log.entries()) EXPECT_NE(e.type, Engine::LogType::Error) << e.message;
}

TEST_F(AssembledVehicleTest, AGuidedMissileFollowsThePlayersSightOrABotsBore) {
    TankInitSystem* player = Player("T-26");
    TankInitSystem* bot = Bot("T-26", {40.0f, 1.0f, 0.0f});
    struct Case {
        const char* who;
        TankInitSystem* vehicle;
    };
    for (const Case& c : {Case{"player", player}, Case{"bot", bot}}) {
        SCOPED_TRACE(c.who);
        TankFire* gun = c.vehicle->vehicleComponents.mainTankFire();
        ASSERT_TRUE(gun && gun->HasInitedSystem && gun->FFPoint);
        auto missile = std::make_shared<ATGMBullet>();
        missile->bulletVFX = gun->tankFireParams.bulletData[0]->bulletVFX;
        missile->damage = 300;
        missile->penetration = 400;
        missile->velocity = 200.0f;
        missile->ExplosionRange = 2.0f;
        gun->tankFireParams.bulletData[0] = missile;
        gun->nowTime = gun->tankFireParams.ReloadTime;
        for (Bullet* old : Engine::Entity::FindObjectsOfType<Bullet>()) Engine::DestroyImmediate(old->entity());
        gun->FireActionToClient();
        auto shells = Engine::Entity::FindObjectsOfType<Bullet>();
        ASSERT_EQ(shells.size(), 1u);
        auto* flying = dynamic_cast<ATGMBullet*>(shells[0]->bulletData.get());
        ASSERT_NE(flying, nullptr);
        PlayerCamera* camera = c.vehicle->vehicleComponents.vehicleCamera.get();
        Engine::Transform* expected = camera ? &camera->transform() : &gun->FFPoint->transform();
        EXPECT_EQ(flying->aimStartPoint(), expected) << (camera ? "the player's camera" : "the bot's muzzle");
        Engine::DestroyImmediate(shells[0]->entity());
    }
}

TEST_F(AssembledVehicleTest, ArmourThatStopsAShotAtThePlayerCountsOnThePlayersBlockedTotal) {
    TankInitSystem* player = Player("T-26");
    TankInitSystem* enemy = Bot("T-26", {0.0f, 1.0f, 60.0f});
    PlayerState* state = player->vehicleComponents.playerState.get();
    TankFire* enemyGun = enemy->vehicleComponents.mainTankFire();
    ASSERT_TRUE(state && enemyGun);
    HitBox* front = Box(player, "HB_HullFront");
    ASSERT_NE(front, nullptr);
    const Vector3 point = front->transform().position();
    const Vector3 in = -player->InstanceMesh->transform().forward();

    struct Case {
        const char* what;
        std::function<void()> hit;
        int blocked;
    };
    const Case cases[] = {
        {"a shell that does not pierce", [&] { front->ApplyPenetrateDamage(enemyGun, in, point, 0.0f, 5, 120, 20); }, 120},
        {"a ricochet", [&] { front->ApplyRicochet(enemyGun, 80); }, 80},
        {"a blast that does not get through", [&] { front->ApplyExplosionDamage(enemyGun, 0); }, 0},
        {"a shell that pierces", [&] { front->ApplyPenetrateDamage(enemyGun, in, point, 0.0f, 500, 90, 20); }, 0},
    };
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hit();
        total += c.blocked;
        EXPECT_EQ(state->playerBlockedDamage, total);
    }
    // The player's own shell stopped by the enemy's armour is not the player's blocked damage.
    HitBox* enemyFront = Box(enemy, "HB_HullFront");
    ASSERT_NE(enemyFront, nullptr);
    enemyFront->ApplyPenetrateDamage(player->vehicleComponents.mainTankFire(), -in, enemyFront->transform().position(),
                                     0.0f, 5, 120, 20);
    EXPECT_EQ(state->playerBlockedDamage, total);
}

TEST_F(AssembledVehicleTest, TheHullsContactBoxesTakeTheSharedVehiclePhysicMaterial) {
    // The service template names the material; the services hold what it names.
    auto support = Engine::Resources::Load<Engine::EntityTemplate>("RuntimeSupport");
    ASSERT_TRUE(support);
    std::string named;
    for (const auto& c : support->root.components)
        if (c.type == "StaticResourcesReferences" && c.fields->contains("VehiclePhysicMaterial"))
            named = (*c.fields)["VehiclePhysicMaterial"].get<std::string>();
    ASSERT_FALSE(named.empty()) << "the service template names the vehicle physic material";
    auto material = Engine::Resources::Load<Engine::PhysicMaterialAsset>(named);
    ASSERT_TRUE(material) << named;
    auto* services = Engine::Entity::Create("RuntimeSupport")->AddComponent<StaticResourcesReferences>();
    services->VehiclePhysicMaterial = material;
    Engine::Runtime::Frame(kDt);
    ASSERT_EQ(StaticResourcesReferences::Instance, services);

    for (const char* name : {"T-26", "EBR-75"}) {
        SCOPED_TRACE(name);
        TankInitSystem* v = Bot(name, {name[0] == 'T' ? 0.0f : 30.0f, 1.0f, 0.0f});
        int boxes = 0;
        for (Engine::BoxCollider* box : v->InstanceMesh->GetComponentsInChildren<Engine::BoxCollider>(true)) {
            if (box->isTrigger) continue;
            ++boxes;
            EXPECT_EQ(box->sharedMaterial, material->material) << box->entity()->name;
        }
        EXPECT_GT(boxes, 0);
    }
    // A hull slides along a wall rather than sticking to it.
    EXPECT_LT(material->material->dynamicFriction, 0.2f);
    EXPECT_EQ(material->material->frictionCombine, Engine::PhysicMaterialCombine::Minimum);
}

// 3 m from a 10 m blast the share is exactly 0.7: a plate that takes no loss gets 0.7 x 200 x 0.5 = 70.
TEST_F(AssembledVehicleTest, ABlastAtAnExactDistanceDealsExactlyWhatItsFormulaSays) {
    TankInitSystem* v = Bot("M109", {20.0f, 1.0f, 10.0f});
    auto* bot = dynamic_cast<BotModule*>(v->basePlayerState.get());
    ASSERT_NE(bot, nullptr);
    bot->isGodMode = false;
    HitBox* side = Box(v, "HB_HullSide_L");
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(side->Armor, 30);
    auto* collider = side->GetComponent<Engine::BoxCollider>();
    const Engine::Bounds b = collider->bounds();
    // Level with the middle of the plate, exactly 3 m out from its bounds.
    Vector3 point(b.min().x - 3.0f, b.center.y, b.center.z);
    for (int i = 0; i < 16 && point.x - b.min().x != -3.0f; ++i)
        point.x = std::nextafter(point.x, point.x - b.min().x < -3.0f ? 0.0f : -1e9f);
    ASSERT_EQ(point.x - b.min().x, -3.0f);
    for (HitBox* other : v->entity()->GetComponentsInChildren<HitBox>(true)) {
        if (other == side) continue;
        const Engine::Bounds ob = other->GetComponent<Engine::BoxCollider>()->bounds();
        EXPECT_GT(Engine::Math::Distance(point, glm::clamp(point, ob.min(), ob.max())), 3.0f)
            << other->entity()->name << " is not nearer";
    }

    std::vector<int> dealt;
    bot->OnDamaged.Add([&](int d, Vector3) { dealt.push_back(d); });
    ExplosionBullet he;
    he.ExplosionRange = 10.0f;
    he.damage = 200;
    he.penetration = 100;  // far above the plate: no loss
    he.caliber = 155;
    he.ApplySplashDamage(nullptr, Vector3(1.0f, 0.0f, 0.0f), point, 0.0f, 0.0f);
    ASSERT_EQ(dealt.size(), 1u) << "one blast per vehicle";
    EXPECT_EQ(dealt[0], 70);
}

// The battle modes abandon the player's vehicle by dealing it more than its hit points from nobody (the
// endless battle deals 32767, the historical battle HP + 1). That must end the life whatever protects the
// vehicle from real hits: the first seconds' spawn protection and a fitted spall liner, which would otherwise
// cut HP + 1 below the hit points.
TEST_F(AssembledVehicleTest, AbandonEndsTheLifeThroughSpawnProtectionAndResistanceButRealHitsStayProtected) {
    auto liner = Engine::Resources::Load<EquipmentBuffData>("Equipment/Spall-Liner");
    ASSERT_TRUE(liner);
    ASSERT_GT(liner->DamageResistanceBuffedCoff, 0.0f);
    TankInitSystem* enemy = Bot("T-26", {0.0f, 1.0f, 80.0f});
    TankFire* enemyGun = enemy->vehicleComponents.mainTankFire();
    ASSERT_NE(enemyGun, nullptr);

    enum class Dealt { HitPointsPlusOne, Endless32767, HitPoints };
    struct Case {
        const char* what;
        bool protectedStill;  // inside the first five seconds
        bool linerFitted;
        Dealt dealt;
        bool fromEnemy;  // an enemy shell on an armour box instead of nobody
        bool destroyed;
    } cases[] = {
        {"HP + 1 while protected", true, false, Dealt::HitPointsPlusOne, false, true},
        {"HP + 1 while protected, liner fitted", true, true, Dealt::HitPointsPlusOne, false, true},
        {"32767 while protected, liner fitted", true, true, Dealt::Endless32767, false, true},
        {"HP + 1 after protection, liner fitted", false, true, Dealt::HitPointsPlusOne, false, true},
        {"exactly HP from nobody while protected (a hard landing)", true, false, Dealt::HitPoints, false, false},
        {"an enemy shell of HP + 1 while protected", true, true, Dealt::HitPointsPlusOne, true, false},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 20;
        TankInitSystem* v = AssembledPlayerFixture::Spawn(
            "T-26", InstanceNetType::GameNetWorkOffline, {static_cast<float>(x), 1.0f, 0.0f}, TeamManager::Team::blue,
            {10, 5, 0}, [&](TankInitSystem& spawned) {
                if (c.linerFitted) spawned.equipmentBuffDataList.push_back(liner);
            });
        SampleContent::HoldStill(v->vehicleComponents.rigidbody.get());
        auto* state = v->vehicleComponents.playerState.get();
        ASSERT_NE(state, nullptr);
        Run(c.protectedStill ? 1.0f : PlayerState::kGodModeTime + 0.5f);
        ASSERT_EQ(state->GodMode, c.protectedStill);
        if (c.linerFitted) {
            ASSERT_LT(v->vehicleComponents.buffManager->DamageResistanceBuffedCoff, 1.0f);
        }

        int playerDeaths = 0, vehicleDeaths = 0;
        GameEventManager::onPlayerVehicleDestroyed.Add([&] { ++playerDeaths; });
        v->onVehicleDestroyed.Add([&] { ++vehicleDeaths; });
        const int hp = state->HP;
        const int damage = c.dealt == Dealt::HitPoints ? hp : c.dealt == Dealt::Endless32767 ? 32767 : hp + 1;
        if (c.fromEnemy) state->ApplyHitBoxDamage(damage, 0.0f, enemyGun, Box(v, "HB_HullFront"));
        else state->ApplyHitBoxDamage(damage, 0.0f, nullptr, nullptr);

        EXPECT_EQ(state->isDestroyed, c.destroyed);
        EXPECT_EQ(playerDeaths, c.destroyed ? 1 : 0);
        EXPECT_EQ(vehicleDeaths, c.destroyed ? 1 : 0);
        if (!c.destroyed) {
            EXPECT_EQ(state->HP, hp) << "protection still holds";
        }
        GameEventManager::ResetActions();
        Engine::DestroyImmediate(v->entity());
    }
}
