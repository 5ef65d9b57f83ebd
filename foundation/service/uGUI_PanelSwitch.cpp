// Going from one panel of a screen to another.
#include "foundation/service/uGUI_PanelSwitch.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"

namespace Halvorn::Core {

// Start hooks Switch to the button on the same entity. Hiding comes before showing, so an entity
// named in both fields ends up visible.
void uGUI_PanelSwitch::Switch() {
    if (hide) hide->SetActive(false);
    if (show) show->SetActive(true);
}

void uGUI_PanelSwitch::Start() {
    auto* button = entity()->GetComponent<Engine::Button>();
    if (!button) {
        Engine::Debug::LogWarning("The panel switch on \"" + entity()->name + "\" has no button to listen to");
        return;
    }
    // The click handler tests this Ref, so it does nothing once the component is gone.
    Engine::Ref<uGUI_PanelSwitch> self(this);
    button->onClick.Add([self] {
        if (self) self->Switch();
    });
}

}  // namespace Halvorn::Core
