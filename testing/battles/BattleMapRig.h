// Test helper for the battle map's objects: a fresh world with the game's layers and the battles' types, a
// staged map scene loaded from its bundle, and stand-in vehicles that drive into zones and buildings with a real
// physics body, colliders and tracks controller.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "vehicles/state/ISupplyable.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Entity;
class Rigidbody;
}  // namespace Engine

namespace Halvorn::Core {
class BaseInitSystem;
class TankTracksController;
}  // namespace Halvorn::Core

namespace Halvorn::Core::BattleMapRig {

// Every type the maps name registered, the game's layers named, the shell hooks of the buildings in place.
void ResetWorld();
// Clears what ResetWorld set up, and the scenes LoadMap registered.
void TearDown();

// Loads the staged map scene (packages/<bundle>) and steps one frame. False, with a log line, when missing.
bool LoadMap(const std::string& bundle, const std::string& scene);

// Hears what a supply zone tells it, in order.
class RecordingSupply : public Engine::Component, public ISupplyable {
public:
    struct Call {
        bool ammunition;  // SupplyAmmuniton, else SupplyHP
        SupplyState state;
        float timeLeft;
        float at;  // game time
    };
    std::vector<Call> calls;
    void SupplyAmmuniton(SupplyState state, float timeLeft) override;
    void SupplyHP(SupplyState state, float timeLeft) override;
};

struct Vehicle {
    Engine::Entity* root = nullptr;
    Engine::Rigidbody* body = nullptr;
    BaseInitSystem* init = nullptr;
    TankTracksController* tracks = nullptr;  // null for a vehicle without tracks
    RecordingSupply* supply = nullptr;
};

// A vehicle standing at position facing +Z: a 3 x 1.5 x 5 m hull collider and, with a gun, a 4 m barrel
// collider reaching forward from 2.5 m to 6.5 m ahead of the hull's centre. Its body floats (no gravity).
Vehicle MakeVehicle(const Engine::Vector3& position, bool withGun = false, bool withTracks = true);

// Sets the body's velocity (m/s) and the tracks' speed read-out (km/h along it) as a drive would.
void Drive(Vehicle& v, const Engine::Vector3& velocity);

// Puts the vehicle at position, standing still, at the next physics step.
void Place(Vehicle& v, const Engine::Vector3& position);

}  // namespace Halvorn::Core::BattleMapRig
