// Registration of crew voices, camouflage, decals and level of detail by name.
#include "vehicles/VehiclesTypes.h"

namespace Halvorn::Core {

void RegisterLookTypes() {}

}  // namespace Halvorn::Core
