// Registration of the player camera's components by name.
#include "vehicles/VehiclesTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/RectTransform.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/camera/PlayerCameraAssistance.h"
#include "vehicles/camera/VehicleFireCrossEffect.h"

namespace Halvorn::Core {

// Binds three camera component classes to strings equal to their class names; a further camera
// component needs its own line here, and a renamed class must keep its string if content still
// uses it.
void RegisterCameraTypes() {
    Engine::RegisterComponent<PlayerCamera>("PlayerCamera");
    Engine::RegisterComponent<VehicleFireCrossEffect>("VehicleFireCrossEffect");
    Engine::RegisterComponent<PlayerCameraAssistance>("PlayerCameraAssistance");
}

}  // namespace Halvorn::Core
