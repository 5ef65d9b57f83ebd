// Copies the drive's acceleration input into the engine sound each frame.
#include "vehicles/state/VehicleState.h"

#include "vehicles/drive/TankTracksController.h"
#include "vehicles/sound/EngineSoundModule.h"

namespace Halvorn::Core {

void VehicleState::Update() {
    // Until the assembly has wired both, there is nothing to feed.
    EngineSoundModule* sound = engineSoundModule.get();
    TankTracksController* drive = tankTracksController.get();
    if (sound && drive) sound->AccelG = drive->accelG;
}

}  // namespace Halvorn::Core
