// Where each of the game's layers resets in the engine's registry of game-wide state: every layer one above the
// one it builds on, so a battle's hubs are reset before the vehicles' ones they hold on to.
#pragma once

#include "engine/core/GameState.h"

namespace Halvorn::Core {

inline constexpr int kFoundationStateLayer = Engine::GameState::kEngineLayer + 1;
inline constexpr int kVehiclesStateLayer = kFoundationStateLayer + 1;
inline constexpr int kBattlesStateLayer = kVehiclesStateLayer + 1;
inline constexpr int kMultiplayerStateLayer = kBattlesStateLayer + 1;

}  // namespace Halvorn::Core
