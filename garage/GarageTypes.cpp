// Registers the garage's component types, so the garage scene can name them.
#include "garage/GarageTypes.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "garage/decals/GarageVehicleDecalManager.h"
#include "garage/shell/GarageBeginnerControlGuidance.h"
#include "garage/shell/GarageDropdownList.h"
#include "garage/shell/GarageTouchBar.h"
#include "garage/shell/GarageUIModule.h"
#include "garage/shell/GarageUtilityLoader.h"
#include "garage/vehicles/GarageVehicleManager.h"

namespace Halvorn::Core {

// Binds each garage component class to the text name it is known by outside the code. Each string
// repeats its class name, and a scene that uses a name finds its class through it, so the two
// sides have to change together. RegisterComponent is a template over the class;
// GarageVehicleDecalManager.h, for one, only forward-declares Button, Camera and Slider, and the
// engine headers included here supply their full definitions.
void RegisterGarageTypes() {
    Engine::RegisterComponent<GarageVehicleManager>("GarageVehicleManager");
    Engine::RegisterComponent<GarageUIModule>("GarageUIModule");
    Engine::RegisterComponent<GarageTouchBar>("GarageTouchBar");
    Engine::RegisterComponent<GarageUtilityLoader>("GarageUtilityLoader");
    Engine::RegisterComponent<GarageBeginnerControlGuidance>("GarageBeginnerControlGuidance");
    Engine::RegisterComponent<GarageDropdownList>("GarageDropdownList");
    Engine::RegisterComponent<GarageVehicleDecalManager>("GarageVehicleDecalManager");
}

}  // namespace Halvorn::Core
