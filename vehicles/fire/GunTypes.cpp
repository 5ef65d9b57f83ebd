// Registration of the guns' components and fire hooks by name.
#include "vehicles/VehiclesTypes.h"

#include "engine/scene/ComponentRegistration.h"
#include "vehicles/fire/TankFire.h"

namespace Halvorn::Core {

void RegisterGunTypes() { Engine::RegisterComponent<TankFire>("TankFire"); }

}  // namespace Halvorn::Core
