// The vehicle's removal list.
#include "vehicles/assembly/VehicleRemoveManagerModule.h"

#include "engine/scene/Entity.h"

namespace Halvorn::Core {

// Holds references that turn empty once their entity is gone, and destroys the remaining ones in
// reverse order of adding, skipping those already being destroyed.
void VehicleRemoveManagerModule::Add(Engine::Entity* e) { ToRemoveList.emplace_back(e); }

void VehicleRemoveManagerModule::Clean() {
    for (auto it = ToRemoveList.rbegin(); it != ToRemoveList.rend(); ++it) {
        Engine::Entity* e = it->get();
        if (e && !e->isDestroying()) Engine::Destroy(e);
    }
}

void VehicleRemoveManagerModule::OnDestroy() { Clean(); }

}  // namespace Halvorn::Core
