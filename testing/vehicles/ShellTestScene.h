// Test helpers for shells and armour: a headless scene with the shell layers named, a sample vehicle's model
// instantiated with its armour set up, a recording vehicle state and a recording weapon.
#pragma once

#include "engine/core/Math.h"
#include "foundation/state/TeamManager.h"
#include "testing/vehicles/SampleContent.h"
#include "vehicles/base/BaseFireSystem.h"
#include "vehicles/base/BasePlayerState.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {
class Entity;
}

namespace Halvorn::Core {
class BaseInitSystem;
class Bullet;
class BulletData;
class HitBox;
class VehicleDamageStickManager;
}  // namespace Halvorn::Core

namespace Halvorn::Core::ShellTest {

// Takes hit points the way the vehicle states do and records every report in order.
class RecordingState : public BasePlayerState {
public:
    std::vector<std::string> calls;
    std::vector<HitBox*> boxes;
    void ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) override;
    void OnRicochet(BaseFireSystem*, HitBox* box) override;
    void OnNotBreakDown(BaseFireSystem*, HitBox* box) override;
};

// Stands in for a gun: counts what the armour tells the shooter.
class RecordingWeapon : public BaseFireSystem {
public:
    std::vector<int> notPierced;
    int ricochets = 0;
    void NotPierced(int armor) override { notPierced.push_back(armor); }
    void Ricochet() override { ++ricochets; }
};

using SampleContent::GameDir;
using SampleContent::NameShellLayers;

struct Vehicle {
    Engine::Entity* root = nullptr;
    BaseInitSystem* init = nullptr;
    RecordingState* state = nullptr;
    VehicleDamageStickManager* marks = nullptr;
    std::map<std::string, HitBox*> boxes;
};

// Runs Initialized on every armour box under root for its vehicle, as the assembly does; the boxes by name.
std::map<std::string, HitBox*> InitializeHitBoxes(Engine::Entity* root, BaseInitSystem* init);

// The sample vehicle's "_pre" model at the given place, its body held still, a recording state and every
// armour box set up as the assembly does.
Vehicle LoadSample(const std::string& bundle, const Engine::Vector3& position = Engine::Vector3(0.0f),
                   TeamManager::Team team = TeamManager::Team::blue);

// Registers what the sample models use and names the layers; call from SetUp.
void SetUpScene();

void TearDownScene();

// A shell entity at the muzzle point looking along direction, initialised with a copy of the kind.
Bullet* Fire(BaseFireSystem* weapon, const BulletData& kind, const Engine::Vector3& muzzle,
             const Engine::Vector3& direction, bool useGravity = false, float dispersion = 0.0f, bool fake = false);

}  // namespace Halvorn::Core::ShellTest
