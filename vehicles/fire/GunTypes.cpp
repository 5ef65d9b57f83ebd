// Registration of the guns' components and fire hooks by name.
#include "vehicles/VehiclesTypes.h"

namespace Halvorn::Core {

void RegisterGunTypes() {}

}  // namespace Halvorn::Core
