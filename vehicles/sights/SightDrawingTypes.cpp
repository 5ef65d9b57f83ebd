// Registration of the gun-sight drawing components by name.
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/RectTransform.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/sights/UserSightBar.h"
#include "vehicles/sights/UserSightManager.h"

namespace Halvorn::Core {

void RegisterSightDrawingTypes() {
    Engine::RegisterComponent<UserSightManager>("UserSightManager");
    Engine::RegisterComponent<UserSightBar>("UserSightBar");
}

}  // namespace Halvorn::Core
