// Registration of the control settings screen, the movable controls and their layout editor by name.
#pragma once

namespace Halvorn::Core {

// The components "uGUI_ControllorSetting", "DragCustom" and "uGUI_ScalerManager". Calling it again is harmless.
void RegisterControlsTypes();

}  // namespace Halvorn::Core
