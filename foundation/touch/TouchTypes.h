// Registration of the touch stick, the camera bar and the cursor lock by name, so content can place them.
#pragma once

namespace Halvorn::Core {

// The components "Joystick", "MobileCameraBar" and "MouseLockModule". Calling it again is harmless.
void RegisterTouchTypes();

}  // namespace Halvorn::Core
