// Registration of the ground-vehicle assembly by name.
#include "vehicles/VehiclesTypes.h"

namespace Halvorn::Core {

void RegisterAssemblyTypes() {}

}  // namespace Halvorn::Core
