// Test helpers for the patrol bot: a flat ground with its navigation mesh, patrol bots wired as the assembly
// wires a bot, and walls of a chosen layer and tag to hide enemies behind.
#pragma once

#include "engine/core/Math.h"
#include "foundation/state/TeamManager.h"
#include "testing/vehicles/BotTestRig.h"
#include "vehicles/player/PlayerStateParameter.h"

#include <memory>

namespace Engine {
class Entity;
class NavMeshAgent;
}  // namespace Engine

namespace Halvorn::Core {
class SimpleBotLogic;
}

namespace Halvorn::Core::PatrolBotTest {

// Every rig bot sees this far.
inline constexpr int kViewRange = 100;
// And its gun goes down this far, degrees.
inline constexpr float kGunDepression = 8.0f;

// A square of flat ground of the side (metres) on the "Terrian" layer, centred on the origin with its top at
// y = 0, and the navigation mesh of bots baked on it. False when the bake fails.
bool MakeFlatNavGround(float side);

struct PatrolBot {
    BotTest::Bot bot;
    SimpleBotLogic* logic = nullptr;
    Engine::NavMeshAgent* agent() const;
};

// A bot of the vehicle type at the position, facing +Z, with a fresh patrol logic (or the one given), a view
// range of kViewRange and a gun depression of kGunDepression.
PatrolBot MakePatrolBot(VehicleType type = VehicleType::MT, const Engine::Vector3& at = Engine::Vector3(0.0f),
                        std::shared_ptr<SimpleBotLogic> logic = nullptr,
                        TeamManager::Team team = TeamManager::Team::blue);

// A wall on the layer with the tag, 30 m wide, from the ground to 8 m high, across the +Z line at z.
Engine::Entity* Wall(const char* layer, const char* tag, float z);

}  // namespace Halvorn::Core::PatrolBotTest
