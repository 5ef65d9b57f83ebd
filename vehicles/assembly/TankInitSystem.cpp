// The ground-vehicle assembly.
#include "vehicles/assembly/TankInitSystem.h"

#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"

namespace Halvorn::Core {

TankFire* TankInitSystem::VehicleComponents::mainTankFire() const {
    return fireSystemList.empty() ? nullptr : fireSystemList.front().tankFire.get();
}
TurretController* TankInitSystem::VehicleComponents::mainTurretController() const {
    return fireSystemList.empty() ? nullptr : fireSystemList.front().turretController.get();
}

void TankInitSystem::InitTankInitSystem() {}
PlayerTankControllerParameter& TankInitSystem::PTCParameter() { return vehicleTextData->PTCParameter; }
PlayerStateParameter& TankInitSystem::PSParameter() { return vehicleTextData->PSParameter; }
TankFireParameter TankInitSystem::TFParameter() const { return vehicleTextData->TFParameter; }
MouseTurretParameter TankInitSystem::MTParameter() const { return vehicleTextData->MTParameter; }
Engine::Entity* TankInitSystem::CreateWrapper(Engine::Entity* t) { return t; }
std::vector<Engine::Ref<Engine::Entity>> TankInitSystem::CreateTrack(bool, Engine::Entity*, PlayerTracksController&) {
    return {};
}
void TankInitSystem::UpdateCameraHeight(const Engine::Vector3&) {}
void TankInitSystem::OnDestroy() { BaseInitSystem::OnDestroy(); }

}  // namespace Halvorn::Core
