// Registration of the local player's vehicle-state components by name.
#include "engine/scene/ComponentRegistration.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/player/PlayerState.h"
#include "vehicles/player/PointerEventTrigger.h"

namespace Halvorn::Core {

void RegisterPlayerTypes() {
    Engine::RegisterComponent<PlayerState>("PlayerState");
    Engine::RegisterComponent<PointerEventTrigger>("PointerEventTrigger");
}

}  // namespace Halvorn::Core
