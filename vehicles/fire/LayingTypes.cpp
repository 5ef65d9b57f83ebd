// Registration of the turrets' components and turret behaviours by name.
#include "vehicles/VehiclesTypes.h"

namespace Halvorn::Core {

void RegisterLayingTypes() {}

}  // namespace Halvorn::Core
