// Test helper for turret laying, target lock and artillery aiming: a sample vehicle put together the way the
// assembly does it for one gun (vehicle entity with its TankInitSystem and identity, the model under it with
// its drive, main gun and turret wired to the model's named points), a flat "Terrian" ground, named layers
// and a main camera.
#pragma once

#include "engine/core/Math.h"
#include "foundation/state/TeamManager.h"
#include "vehicles/base/BaseInitSystem.h"

#include <functional>
#include <string>

namespace Engine {
class Camera;
class Entity;
class Rigidbody;
}  // namespace Engine

namespace Halvorn::Core {
class Identity;
class PlayerState;
class PlayerTracksController;
class TankFire;
class TankInitSystem;
class TurretController;
class VehicleComponentsReferenceManager;
struct MouseTurretParameter;
}  // namespace Halvorn::Core

namespace Halvorn::Core::LayingTest {

struct Vehicle {
    Engine::Entity* root = nullptr;  // the TankInitSystem's entity
    Engine::Entity* model = nullptr;
    TankInitSystem* init = nullptr;
    Identity* identity = nullptr;
    VehicleComponentsReferenceManager* refs = nullptr;
    PlayerTracksController* drive = nullptr;
    Engine::Rigidbody* body = nullptr;
    TankFire* gun = nullptr;
    TurretController* turret = nullptr;
    PlayerState* state = nullptr;
    explicit operator bool() const { return turret != nullptr; }
};

struct Options {
    Engine::Vector3 position{0.0f, 0.3f, 0.0f};
    TeamManager::Team team = TeamManager::Team::blue;
    InstanceNetType role = InstanceNetType::GameNetWorkOffline;
    // Held still (kinematic hull) unless the test drives it.
    bool parked = true;
    // Changes to the turret's parameters before Initialized (the loaded data asset itself is shared and stays).
    std::function<void(MouseTurretParameter&)> turret;
};

// Fresh world: types registered, shell layers named, flat ground on "Terrian", a main camera at the origin.
Engine::Camera* SetUpWorld();

void TearDownWorld();

// A box on the "Building" layer.
Engine::Entity* Wall(const Engine::Vector3& centre, const Engine::Vector3& size);

// The sample vehicle with its main gun and turret set up (Initialized run, the loaded event raised).
Vehicle Spawn(const std::string& name, const Options& o = {});

// A target object at a world point.
Engine::Entity* Marker(const Engine::Vector3& at, const std::string& name = "Target");

}  // namespace Halvorn::Core::LayingTest
