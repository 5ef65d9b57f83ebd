// Registration of the track links and suspension visuals by name.
#include "vehicles/VehiclesTypes.h"

namespace Halvorn::Core {

void RegisterTrackTypes() {}

}  // namespace Halvorn::Core
