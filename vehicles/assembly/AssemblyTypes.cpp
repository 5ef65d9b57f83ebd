// Registration of the ground-vehicle assembly by name.
#include "vehicles/VehiclesTypes.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistration.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/assembly/TankInitSystem.h"

namespace Halvorn::Core {

void RegisterAssemblyTypes() { Engine::RegisterComponent<TankInitSystem>("TankInitSystem"); }

}  // namespace Halvorn::Core
