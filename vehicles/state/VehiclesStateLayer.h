// Where the vehicles' hubs reset in the registry of game-wide state: one layer above the foundation.
#pragma once

#include "foundation/state/StateLayers.h"

namespace Halvorn::Core {

inline constexpr int kVehiclesStateLayer = kFoundationStateLayer + 1;

}  // namespace Halvorn::Core
