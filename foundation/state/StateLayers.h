// Where the foundation's hubs reset in the engine's registry of game-wide state: one layer above the engine. Each
// layer built on the foundation numbers its own the same way, one above the layer it builds on, so a layer's hubs
// are reset before those of the layers below that it holds on to.
#pragma once

#include "engine/core/GameState.h"

namespace Halvorn::Core {

inline constexpr int kFoundationStateLayer = Engine::GameState::kEngineLayer + 1;

}  // namespace Halvorn::Core
