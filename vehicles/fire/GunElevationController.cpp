// The player's gun elevation for lobbed fire.
#include "vehicles/fire/GunElevationController.h"

#include "engine/input/InputAction.h"
#include "engine/scene/Time.h"
#include "foundation/input/GameControl.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/sights/UserSightManager.h"

#include <algorithm>

namespace Halvorn::Core {

void GunElevationController::ElevationChange(float value) { fireAngle += value; }

void GunElevationController::ElevationReset() { fireAngle = 0.0f; }

void GunElevationController::Start() {
    if (!gameControl && StaticResourcesReferences::Instance) gameControl = StaticResourcesReferences::Instance->gameControl;
}

void GunElevationController::Update() {
    if (gameControl && gameControl->m_Ground_GunElevation)
        fireAngle += gameControl->m_Ground_GunElevation->ReadValue<float>() * Engine::Time::deltaTime() * 0.1f;
    if (gameControl && gameControl->m_Ground_GunElevationReset && gameControl->m_Ground_GunElevationReset->triggered())
        fireAngle = 0.0f;
    fireAngle = std::clamp(fireAngle, 0.0f, 45.0f);
    if (fireAngle == m_fireAngle) return;
    m_fireAngle = fireAngle;
    // The sight draws its range marks for the camera pitch plus its own angle, so it gets the elevation negated.
    if (UserSightManager* sight = userSightManager.get()) {
        sight->fireAngle = -fireAngle;
        sight->OnRequestRecaculate();
    }
    if (TurretController* turret = turretController.get()) turret->fireAngle = fireAngle;
}

}  // namespace Halvorn::Core
