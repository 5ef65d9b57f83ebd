// Registration of the control settings components by name.
#include "foundation/controls/ControlsTypes.h"

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/controls/DragCustom.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/controls/uGUI_ScalerManager.h"

namespace Halvorn::Core {

// Registers three component classes with the engine under text names spelled exactly like the
// classes. The registration happens when this function is called, not at program start, so it has
// to run before anything looks these components up by name.
void RegisterControlsTypes() {
    Engine::RegisterComponent<uGUI_ControllorSetting>("uGUI_ControllorSetting");
    Engine::RegisterComponent<DragCustom>("DragCustom");
    Engine::RegisterComponent<uGUI_ScalerManager>("uGUI_ScalerManager");
}

}  // namespace Halvorn::Core
