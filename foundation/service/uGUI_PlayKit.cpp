// The screen-recording panel: hidden when it starts.
#include "foundation/service/uGUI_PlayKit.h"

#include "engine/scene/Entity.h"

namespace Halvorn::Core {

void uGUI_PlayKit::Start() {
    if (ReplayKitUI) ReplayKitUI->SetActive(false);
}

}  // namespace Halvorn::Core
