// Registration of the touch controls by name.
#include "foundation/touch/TouchTypes.h"

#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/touch/Joystick.h"
#include "foundation/touch/MobileCameraBar.h"
#include "foundation/touch/MouseLockModule.h"

namespace Halvorn::Core {

// Ties three component classes to the strings content places them by. Each string is spelled like
// its class but stands apart from it, so renaming a class need not change the string.
void RegisterTouchTypes() {
    Engine::RegisterComponent<Joystick>("Joystick");
    Engine::RegisterComponent<MobileCameraBar>("MobileCameraBar");
    Engine::RegisterComponent<MouseLockModule>("MouseLockModule");
}

}  // namespace Halvorn::Core
