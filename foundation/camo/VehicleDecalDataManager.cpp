// The decal catalogue.
#include "foundation/camo/VehicleDecalDataManager.h"

namespace Halvorn::Core {

// Publishes the decal catalogue through Instance from Awake; on destruction it clears Instance
// only if it still holds it.
VehicleDecalDataManager* VehicleDecalDataManager::Instance = nullptr;

void VehicleDecalDataManager::Awake() { Instance = this; }

void VehicleDecalDataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Halvorn::Core
