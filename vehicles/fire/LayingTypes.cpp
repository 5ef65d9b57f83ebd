// Registration of the turrets' components by name.
#include "vehicles/VehiclesTypes.h"

#include "engine/scene/ComponentRegistration.h"
#include "vehicles/fire/GunElevationController.h"
#include "vehicles/fire/SPGCamera.h"
#include "vehicles/fire/TurretController.h"

namespace Halvorn::Core {

// Enters the turret, elevation and overhead-camera components in the engine's registry, each under
// a string equal to its class name; RegisterGunTypes does the same for TankFire.
void RegisterLayingTypes() {
    Engine::RegisterComponent<TurretController>("TurretController");
    Engine::RegisterComponent<GunElevationController>("GunElevationController");
    Engine::RegisterComponent<SPGCamera>("SPGCamera");
    Engine::RegisterComponent<SPGSlider>("SPGSlider");
}

}  // namespace Halvorn::Core
