// The game's own physics layers. Maps, vehicle models and effects name layers by number in their content, and
// the code finds them by name, so the table is fixed here once for every part of the game.
#pragma once

namespace Halvorn::Core {

// Layer 8 "Terrian", 9 "HitBox", 10 "Building", 11 "RagDoll", 12 "VehicleRig", 13 "Block". A name already
// given to some layer (a test's own set-up) is left where it is.
void NameGameLayers();

}  // namespace Halvorn::Core
