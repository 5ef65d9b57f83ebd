/*
 * Puts together bots and shooters in code, without bundles, so that bot logic can be tested on
 * known values. MakeBot builds a whole vehicle whose parts refer to each other, and MakeShooter a
 * bare gun that writes down the damage credited to it. LoadProvingGrounds and BattleNavSettings
 * serve tests that need the real map, and ResetWorld clears what earlier tests left and should run
 * before anything is made.
 */
#include "testing/vehicles/BotTestRig.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/NavMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/ShellTargets.h"
#include "vehicles/base/BaseFireSystem.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/buffs/BuffManager.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"

namespace Halvorn::Core::BotTest {

// The base gets its data before either worker starts. With both flags off, neither worker runs
// beside the test's own steps.
void TestLogic::Initialize(std::shared_ptr<BotThinkData> data) {
    BotLogic::Initialize(std::move(data));
    if (withStuckCheck) StuckPrevention();
    if (withFireWorker) ManageFireCoroutines();
}

// Damage of 50 to T-26 is kept as the text "damage 50 T-26", so a test can compare calls as
// strings; the hit point goes to a list of its own.
void RecordingGun::AddDamage(int damage, const std::string& victim, const Engine::Vector3& point) {
    calls.push_back("damage " + std::to_string(damage) + " " + victim);
    points.push_back(point);
}

// Null when there is no module, or when the module runs some other kind of logic.
TestLogic* Bot::logic() const { return module ? dynamic_cast<TestLogic*>(module->thinkLogic.get()) : nullptr; }

// Makes a new shell on each call, so a test that changes one bot's shell leaves the others as they
// were.
std::shared_ptr<BulletData> TestShell() {
    auto shell = std::make_shared<PenetrateBullet>();
    shell->bulletVFX = std::make_shared<BulletVFX>();
    shell->penetration = 100;
    shell->damage = 100;
    return shell;
}

// Parts are made from the root down and linked as they appear; the module is started last, when
// everything it reaches is there.
Bot MakeBot(const Options& o) {
    Bot b;
    b.root = Engine::Entity::Create("Vehicle");
    b.root->transform().SetPosition(o.position);
    b.vehicle = b.root->AddComponent<TankInitSystem>();
    b.vehicle->VehicleName = "TestTank";
    b.vehicle->ownerTeam = o.team;
    b.vehicle->_InstanceNetType = InstanceNetType::GameNetworkBotOffline;
    b.vehicle->hasGodMod = o.hasGodMod;
    b.vehicle->BulletCountList = {10, 5, 0};
    b.vehicle->thinkLogic = o.logic;
    auto data = std::make_shared<VehicleTextData>();
    data->PSParameter.Health = o.hp;
    data->PSParameter.vehicleType = o.vehicleType;
    data->PTCParameter.maxSpeed = o.maxSpeed;
    data->TFParameter.ReloadTime = o.reloadTime;
    data->TFParameter.bulletData = {TestShell()};
    data->MTParameter.actionData = o.turretAction;
    b.vehicle->vehicleTextData = data;
    b.vehicle->vehicleComponents.buffManager = std::make_shared<BuffManager>();
    b.vehicle->vehicleComponents.buffManager->Initialize();

    // The chain is root, hull, turret, gun, muzzle. The turret sits 2 up and the muzzle 2 forward,
    // so for a bot at (10, 0, 5) the muzzle starts at (10, 2, 7).
    b.hull = Engine::Entity::Create("TestTank", &b.root->transform());
    b.drive = b.hull->AddComponent<PlayerTracksController>();
    b.vehicle->vehicleComponents.playerTracksController = b.drive;
    b.turretObject = Engine::Entity::Create("TurretTransform", &b.hull->transform());
    b.turretObject->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    b.gunObject = Engine::Entity::Create("Gun", &b.turretObject->transform());
    b.muzzle = Engine::Entity::Create("FFPoint", &b.gunObject->transform());
    b.muzzle->transform().SetLocalPosition({0.0f, 0.0f, 2.0f});

    b.turret = b.gunObject->AddComponent<TurretController>();
    b.turret->turretTransform = b.turretObject;
    b.turret->gunTransform = b.gunObject;
    b.turret->turretParams = data->MTParameter;
    b.turret->tankInitSystem = b.vehicle;
    b.gun = b.gunObject->AddComponent<TankFire>();
    b.gun->tankFireParams = data->TFParameter;
    b.gun->tankInitSystem = b.vehicle;
    b.gun->MainBody = b.hull;
    b.gun->FFPoint = b.muzzle;
    b.gun->FireEffectPoint = b.muzzle;
    b.gun->FireRecoilPoint = b.muzzle;
    b.gun->GunDym = b.gunObject;
    b.gun->bulletCountList = b.vehicle->BulletCountList;
    b.gun->turretController = b.turret;
    b.gun->netType = b.vehicle->_InstanceNetType;
    b.vehicle->vehicleComponents.fireSystemList = {{b.gun, b.turret}};
    // Called once the turret has its transforms, parameters and vehicle, and the vehicle lists the
    // gun.
    b.turret->Initialized();

    b.identity = b.hull->AddComponent<Identity>();
    b.vehicle->vehicleComponents.identity = b.identity;
    b.module = b.hull->AddComponent<BotModule>();
    // Points at the same objects as the vehicle does, so what the logic does through this data
    // shows on the parts returned in the Bot.
    auto think = std::make_shared<BotThinkData>();
    think->team = o.team;
    think->ptc = b.drive;
    think->tankFire = b.gun;
    think->turretController = b.turret;
    think->identity = b.identity;
    think->tankInitSystem = b.vehicle;
    b.module->thinkData = think;
    b.module->thinkLogic = o.logic;
    b.module->HP = o.hp;
    b.module->vehicleName = b.vehicle->VehicleName;
    // The module is also the vehicle's player state, and both places that hold one must name the
    // same object.
    b.vehicle->basePlayerState = b.module;
    b.vehicle->vehicleComponents.basePlayerState = b.module;
    b.identity->Init(o.team, InstanceNetType::GameNetWorkBotClient, VehicleInfo::Type::Ground);
    b.identity->SetOwnerInfo("", b.vehicle->VehicleName, o.hp);
    b.module->Initialize();
    return b;
}

// Without an identity the shooter is a gun of no known side, and `team` is not used.
Shooter MakeShooter(TeamManager::Team team, const Engine::Vector3& position, bool withIdentity) {
    Shooter s;
    s.root = Engine::Entity::Create("Shooter");
    s.root->transform().SetPosition(position);
    Engine::Entity* gun = Engine::Entity::Create("Gun", &s.root->transform());
    s.gun = gun->AddComponent<RecordingGun>();
    s.gun->isShowHitDamage = true;
    if (withIdentity) {
        s.identity = s.root->AddComponent<Identity>();
        s.identity->Init(team, InstanceNetType::GameNetWorkBotClient, VehicleInfo::Type::Ground);
    }
    return s;
}

bool LoadProvingGrounds(const std::filesystem::path& packages) {
    auto bundle = Engine::AssetBundle::LoadFromFile((packages / "provinggrounds.client").string());
    auto scene = bundle ? bundle->LoadAsset<Engine::SceneAsset>("ProvingGrounds") : nullptr;
    if (!scene) {
        Engine::Debug::LogError("BotTest: no battle map in " + packages.string() + "; build the default target first");
        return false;
    }
    // The scene asset is captured by value, so the builder still has it after this function has
    // returned and its bundle handle is gone.
    Engine::SceneManager::RegisterScene("ProvingGrounds", [scene](Engine::Scene& s) {
        scene->Instantiate(s);
        return true;
    });
    auto op = Engine::SceneManager::LoadScene("ProvingGrounds");
    // The load is finished by a frame, so the result is read only after this one.
    Engine::Runtime::Frame(1.0f / 60.0f);
    return op->isDone && !op->failed;
}

Engine::NavMeshBuildSettings BattleNavSettings() {
    Engine::NavMeshBuildSettings s;
    // Taken from BotModule so that the mesh keeps the same distance from walls as the bots' agents
    // need.
    s.agentRadius = BotModule::kAgentRadius;
    s.agentHeight = 2.5f;
    s.agentClimb = 0.8f;
    s.cellSize = 0.5f;
    s.tileSize = 64;
    return s;
}

void ResetWorld() {
    // The world goes first, then the static lists that outlive it. OfflineMode is switched on
    // here, not put back to an earlier value.
    SampleDriveRig::ResetWorld();
    Engine::NavMesh::Clear();
    Identity::ResetStatics();
    GameEventManager::ResetActions();
    Bullet::ResetStatics();
    ShellTargets::Clear();
    GameDataManager::OfflineMode = true;
}

}  // namespace Halvorn::Core::BotTest
