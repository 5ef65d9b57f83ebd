// Laying of one turret and its gun.
#include "vehicles/fire/TurretController.h"

namespace Halvorn::Core {

void TurretController::Initialized() {}
void TurretController::LateUpdate() {}
void TurretController::Lay(float) {}

}  // namespace Halvorn::Core
