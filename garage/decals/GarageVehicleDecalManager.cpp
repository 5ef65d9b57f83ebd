// The garage's decal component: it keeps the camera's starting pose and changes nothing else.
#include "garage/decals/GarageVehicleDecalManager.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Halvorn::Core {

void GarageVehicleDecalManager::Start() {
    if (!garageCamera) return;
    originCamPos = garageCamera->transform().position();
    originCamRot = garageCamera->transform().rotation();
}

}  // namespace Halvorn::Core
