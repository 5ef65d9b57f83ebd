// Test helper for the local player's vehicle: a sample vehicle built as the assembly builds the local player's
// (model, TankInitSystem, identity, one gun and turret per weapon, armour boxes, a real PlayerState), enemy and
// team-mate vehicles from the gun rig, a camera, and the real battle display template from the content.
#pragma once

#include "engine/core/Math.h"
#include "foundation/state/TeamManager.h"
#include "testing/vehicles/GunTestRig.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class Entity;
class EntityTemplate;
}  // namespace Engine

namespace Halvorn::Core {
class HitBox;
class Identity;
class PlayerState;
class TankFire;
class TankInitSystem;
class VehicleTextData;
}  // namespace Halvorn::Core

namespace Halvorn::Core::PlayerTestRig {

struct Player {
    Engine::Entity* root = nullptr;
    TankInitSystem* init = nullptr;
    PlayerState* state = nullptr;
    Identity* identity = nullptr;
    std::shared_ptr<VehicleTextData> data;
    std::vector<TankFire*> guns;
    std::map<std::string, HitBox*> boxes;
    TankFire* main() const { return guns.empty() ? nullptr : guns.front(); }
    HitBox* anyBox() const { return boxes.empty() ? nullptr : boxes.begin()->second; }
};

// The local player's sample vehicle `name`, its body held still, its state set up the way the assembly sets
// it up, not yet Initialized (the guns are readied by the display, as in the game).
Player Build(const std::string& name, const Engine::Vector3& position = Engine::Vector3(0.0f),
             TeamManager::Team team = TeamManager::Team::blue);

// Another vehicle from the gun rig (a bot's state that records what reaches it), with its identity.
GunTestRig::Vehicle Other(const std::string& name, const Engine::Vector3& position, TeamManager::Team team);

// A camera at a point looking along a direction, as the player's main camera.
Engine::Camera* Camera(const Engine::Vector3& at, const Engine::Vector3& forward);

// The battle display template of the content pack.
std::shared_ptr<Engine::EntityTemplate> Display();

}  // namespace Halvorn::Core::PlayerTestRig
