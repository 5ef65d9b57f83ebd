/*
 * Puts each building under server control and hooks its destruction callback, which files the
 * fall's direction under the building's SerializedID. The callback holds a Ref and tests it, so a
 * fall is ignored once the manager no longer resolves.
 */
#include "battles/buildings/MasterBuildingManagerModule.h"

#include "battles/buildings/Building.h"
#include "engine/scene/Entity.h"

namespace Halvorn::Core {

void MasterBuildingManagerModule::Start() { TakeOver(); }

void MasterBuildingManagerModule::TakeOver() {
    Engine::Ref<MasterBuildingManagerModule> self(this);
    for (Building* b : Engine::Entity::FindObjectsOfType<Building>(true)) {
        b->onDestroyed = [self](Building& fallen) {
            if (MasterBuildingManagerModule* m = self.get()) m->OnBuildingDestroyed(fallen);
        };
        b->isMasterControl = true;
        b->isMasterServerObject = true;
    }
}

void MasterBuildingManagerModule::OnBuildingDestroyed(Building& building) {
    DestroyedBuildingList.emplace(building.SerializedID, building.DestroyedDir);
}

}  // namespace Halvorn::Core
