// Test helper for the guns: a sample vehicle's model with its data asset, a TankInitSystem on the root and one
// TankFire / TurretController pair per gun (the main gun first, then the extra guns in model order), wired the
// way the vehicle assembly wires them, with a vehicle state that reports hits back to the shooter.
#pragma once

#include "engine/core/Math.h"
#include "foundation/state/TeamManager.h"
#include "testing/vehicles/SampleContent.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/base/BasePlayerState.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Entity;
}

namespace Halvorn::Core {
class BaseFireSystem;
class HitBox;
class PlayerState;
class TankFire;
class TankInitSystem;
class VehicleTextData;
struct FireSystemTransform;
struct MouseTurretParameter;
struct TankFireParameter;
}  // namespace Halvorn::Core

namespace Halvorn::Core::GunTestRig {

// A vehicle state as far as the guns see it: hit points taken and credited to the shooter as a bot's or
// player's state does, and blocked shots raised on the shooter's OnBlockedDamage. On PlayerState for the local
// player's vehicle, on the bare base for a bot's.
template <class Base>
class Reporting : public Base {
public:
    std::vector<std::string> calls;
    void ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) override;
    void OnRicochet(BaseFireSystem*, HitBox*) override;
    void OnNotBreakDown(BaseFireSystem* attacker, HitBox* box) override;
};
using ReportingPlayerState = Reporting<PlayerState>;
using ReportingBotState = Reporting<BasePlayerState>;

struct Vehicle {
    Engine::Entity* root = nullptr;
    TankInitSystem* init = nullptr;
    BasePlayerState* state = nullptr;
    // The state's record of what reached it.
    std::vector<std::string>* calls = nullptr;
    // Null for a bot's vehicle.
    ReportingPlayerState* player = nullptr;
    std::shared_ptr<VehicleTextData> data;
    std::vector<TankFire*> guns;
    std::map<std::string, HitBox*> boxes;
    TankFire* main() const { return guns.empty() ? nullptr : guns.front(); }
};

struct Options {
    InstanceNetType role = InstanceNetType::GameNetWorkOffline;
    TeamManager::Team team = TeamManager::Team::blue;
    std::vector<int> bulletCounts{10, 5, 0};
    // Initialize every gun (bots get SetBotMode first); off to set display references first.
    bool initialize = true;
    // Gives the vehicle a PlayerState (the local player's); off for a bot's vehicle.
    bool playerState = true;
};

using SampleContent::OpenBundle;

// The sample vehicle `name`'s data asset and its model instantiated at `position`, its body held still.
// False, with a test failure, when its bundles cannot be read.
bool LoadSample(const std::string& name, const Engine::Vector3& position, std::shared_ptr<VehicleTextData>& data,
                Engine::Entity*& root);

// One gun of the vehicle, as the assembly makes it.
TankFire* AddGun(Vehicle& v, const FireSystemTransform& parts, const TankFireParameter& params,
                 const MouseTurretParameter& turret, bool extra, const Options& o);

// Every gun of the vehicle from its reference manager and data: the main gun, then the extra guns in model
// order. False, with a test failure, when the model has no reference manager.
bool AddGuns(Vehicle& v, const std::string& name, const Options& o);

// The sample vehicle `name` at `position`, its body held still, every gun made and (by default) initialised.
Vehicle Build(const std::string& name, const Engine::Vector3& position = Engine::Vector3(0.0f),
              const Options& o = Options());

// Points the gun's muzzle straight at a world point.
void AimAt(TankFire& gun, const Engine::Vector3& point);

}  // namespace Halvorn::Core::GunTestRig
