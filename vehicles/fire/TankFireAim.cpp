// The gun's aim lock on the enemy nearest the view, the artillery aim point and the impact prediction.
#include "vehicles/fire/TankFire.h"

namespace Halvorn::Core {

void TankFire::ToggleLockTarget() {}
void TankFire::LockTarget() {}
void TankFire::UnlockTarget() {}
Engine::Entity* TankFire::MinDegreeTarget() const { return nullptr; }
void TankFire::SetSPGAimCircleTarget() {}
TankFire::CalibratedData TankFire::GetCalibrateData(bool, bool) const { return {}; }

}  // namespace Halvorn::Core
