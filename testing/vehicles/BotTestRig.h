// Test helpers for bots: a bot vehicle put together the way the assembly wires one (vehicle root with its
// assembly record, hull with the drive, turret and one gun with its muzzle, identity, bot host), a bot logic
// that records what it hears, and an enemy gun that records the credits it gets.
#pragma once

#include "engine/core/Math.h"
#include "foundation/state/TeamManager.h"
#include "vehicles/base/BaseFireSystem.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/player/PlayerStateParameter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Entity;
struct NavMeshBuildSettings;
}  // namespace Engine

namespace Halvorn::Core {
class BotModule;
class BulletData;
class Identity;
class PlayerTracksController;
class TankFire;
class TankInitSystem;
class TurretActionData;
class TurretController;
}  // namespace Halvorn::Core

namespace Halvorn::Core::BotTest {

// A strategy for the tests: the base behaviour, with the stuck check and the fire worker started on request,
// and every attack it hears recorded.
class TestLogic : public BotLogic {
public:
    bool withStuckCheck = false;
    bool withFireWorker = false;
    std::vector<Engine::Entity*> attackedBy;

    void Initialize(std::shared_ptr<BotThinkData> data) override;
    void OnAttacked(Engine::Entity* attackerRoot) override { attackedBy.push_back(attackerRoot); }
};

// An enemy's weapon: what the bot tells its shooter.
class RecordingGun : public BaseFireSystem {
public:
    std::vector<std::string> calls;
    std::vector<Engine::Vector3> points;
    void AddDamage(int damage, const std::string& victim, const Engine::Vector3& point) override;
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
    TestLogic* logic() const;
};

// A shell kind good enough to fly.
std::shared_ptr<BulletData> TestShell();

// Wires a bot as the assembly does and calls BotModule::Initialize. The hull faces +Z, the gun points along
// the hull at 2 m height with its muzzle 2 m ahead of the turret; the turret does not traverse.
Bot MakeBot(const Options& o = {});

// An enemy (or friend) shooter: a vehicle root with an identity of the team and a recording gun at position.
struct Shooter {
    Engine::Entity* root = nullptr;
    RecordingGun* gun = nullptr;
    Identity* identity = nullptr;
};

Shooter MakeShooter(TeamManager::Team team, const Engine::Vector3& position, bool withIdentity = true);

// Opens the battle map's bundle from the packages folder and loads its scene the way a scene request does.
// False, with a log line, when the map is not staged there.
bool LoadProvingGrounds(const std::filesystem::path& packages);

// The navigation mesh the bots' agents walk on.
Engine::NavMeshBuildSettings BattleNavSettings();

// A fresh world for each test, and back to a clean one after it.
void ResetWorld();

}  // namespace Halvorn::Core::BotTest
