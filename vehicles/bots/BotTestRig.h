// Test helpers for bots: a bot vehicle put together the way the assembly wires one (vehicle root with its
// assembly record, hull with the drive, turret and one gun with its muzzle, identity, bot host), a bot logic
// that records what it hears, and an enemy gun that records the credits it gets.
#pragma once

#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "vehicles/VehiclesTypes.h"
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

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core::BotTest {

// A strategy for the tests: the base behaviour, with the stuck check and the fire worker started on request,
// and every attack it hears recorded.
class TestLogic : public BotLogic {
public:
    bool withStuckCheck = false;
    bool withFireWorker = false;
    std::vector<Engine::Entity*> attackedBy;

    void Initialize(std::shared_ptr<BotThinkData> data) override {
        BotLogic::Initialize(std::move(data));
        if (withStuckCheck) StuckPrevention();
        if (withFireWorker) ManageFireCoroutines();
    }
    void OnAttacked(Engine::Entity* attackerRoot) override { attackedBy.push_back(attackerRoot); }
};

// An enemy's weapon: what the bot tells its shooter.
class RecordingGun : public BaseFireSystem {
public:
    std::vector<std::string> calls;
    std::vector<Engine::Vector3> points;
    void AddDamage(int damage, const std::string& victim, const Engine::Vector3& point) override {
        calls.push_back("damage " + std::to_string(damage) + " " + victim);
        points.push_back(point);
    }
    void DestroyVehicle(const std::string& victim) override { calls.push_back("destroyed " + victim); }
};

struct Options {
    TeamManager::Team team = TeamManager::Team::blue;
    Engine::Vector3 position{0.0f};
    bool hasGodMod = false;
    VehicleType vehicleType = VehicleType::MT;
    float maxSpeed = 40.0f;
    int hp = 1000;
    // Seconds; 0 keeps the gun loaded at all times.
    float reloadTime = 0.0f;
    std::shared_ptr<BotLogic> logic = std::make_shared<TestLogic>();
    std::shared_ptr<TurretActionData> turretAction;
};

struct Bot {
    Engine::Entity* root = nullptr;
    TankInitSystem* vehicle = nullptr;
    Engine::Entity* hull = nullptr;
    PlayerTracksController* drive = nullptr;
    Engine::Entity* turretObject = nullptr;
    Engine::Entity* gunObject = nullptr;
    Engine::Entity* muzzle = nullptr;
    TankFire* gun = nullptr;
    TurretController* turret = nullptr;
    Identity* identity = nullptr;
    BotModule* module = nullptr;
    TestLogic* logic() const { return module ? dynamic_cast<TestLogic*>(module->thinkLogic.get()) : nullptr; }
};

// A shell kind good enough to fly.
inline std::shared_ptr<BulletData> TestShell() {
    auto shell = std::make_shared<PenetrateBullet>();
    shell->bulletVFX = std::make_shared<BulletVFX>();
    shell->penetration = 100;
    shell->damage = 100;
    return shell;
}

// Wires a bot as the assembly does and calls BotModule::Initialize. The hull faces +Z, the gun points along
// the hull at 2 m height with its muzzle 2 m ahead of the turret; the turret does not traverse.
inline Bot MakeBot(const Options& o = {}) {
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
    b.turret->Initialized();

    b.identity = b.hull->AddComponent<Identity>();
    b.vehicle->vehicleComponents.identity = b.identity;
    b.module = b.hull->AddComponent<BotModule>();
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
    b.vehicle->basePlayerState = b.module;
    b.vehicle->vehicleComponents.basePlayerState = b.module;
    b.identity->Init(o.team, InstanceNetType::GameNetWorkBotClient, VehicleInfo::Type::Ground);
    b.identity->SetOwnerInfo("", b.vehicle->VehicleName, o.hp);
    b.module->Initialize();
    return b;
}

// An enemy (or friend) shooter: a vehicle root with an identity of the team and a recording gun at position.
struct Shooter {
    Engine::Entity* root = nullptr;
    RecordingGun* gun = nullptr;
    Identity* identity = nullptr;
};

inline Shooter MakeShooter(TeamManager::Team team, const Engine::Vector3& position, bool withIdentity = true) {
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

// Opens the battle map's bundle from the packages folder and loads its scene the way a scene request does.
// False, with a log line, when the map is not staged there.
inline bool LoadProvingGrounds(const std::filesystem::path& packages) {
    auto bundle = Engine::AssetBundle::LoadFromFile((packages / "provinggrounds.client").string());
    auto scene = bundle ? bundle->LoadAsset<Engine::SceneAsset>("ProvingGrounds") : nullptr;
    if (!scene) {
        Engine::Debug::LogError("BotTest: no battle map in " + packages.string() + "; build the default target first");
        return false;
    }
    Engine::SceneManager::RegisterScene("ProvingGrounds", [scene](Engine::Scene& s) {
        scene->Instantiate(s);
        return true;
    });
    auto op = Engine::SceneManager::LoadScene("ProvingGrounds");
    Engine::Runtime::Frame(1.0f / 60.0f);
    return op->isDone && !op->failed;
}

// The navigation mesh the bots' agents walk on.
inline Engine::NavMeshBuildSettings BattleNavSettings() {
    Engine::NavMeshBuildSettings s;
    s.agentRadius = BotModule::kAgentRadius;
    s.agentHeight = 2.5f;
    s.agentClimb = 0.8f;
    s.cellSize = 0.5f;
    s.tileSize = 64;
    return s;
}

// A fresh world for each test, and back to a clean one after it.
inline void ResetWorld() {
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
    Engine::NavMesh::Clear();
    Engine::RegisterEngineTypes();
    RegisterVehiclesTypes();
    Identity::ResetStatics();
    GameEventManager::ResetActions();
    Bullet::ResetStatics();
    ShellTargets::Clear();
    GameDataManager::OfflineMode = true;
}

}  // namespace Halvorn::Core::BotTest
