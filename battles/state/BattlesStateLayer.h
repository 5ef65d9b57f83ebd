// Where the offline battles' hubs reset in the registry of game-wide state: one layer above the vehicles.
#pragma once

#include "vehicles/state/VehiclesStateLayer.h"

namespace Halvorn::Core {

inline constexpr int kBattlesStateLayer = kVehiclesStateLayer + 1;

}  // namespace Halvorn::Core
