// Selecting and scaling movable controls in the layout editor.
#include "foundation/controls/uGUI_ScalerManager.h"

#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/controls/DragCustom.h"

namespace Halvorn::Core {

// The list is rebuilt from scratch; with no editRect it stays empty, so nothing can be selected.
void uGUI_ScalerManager::Start() {
    dragCustoms.clear();
    if (editRect)
        for (DragCustom* d : editRect->entity()->GetComponentsInChildren<DragCustom>(true)) dragCustoms.emplace_back(d);
    // The handlers hold these references instead of a bare this and test them on each call, so an
    // event that finds one null does nothing.
    Engine::Ref<uGUI_ScalerManager> self(this);
    for (const auto& d : dragCustoms) {
        Engine::Ref<DragCustom> control = d;
        control->onClicked.Add([self, control] {
            if (!self || !control) return;
            self->activeDragCustom = control;
            if (self->editText) self->editText->text = control->entity()->name;
        });
    }
    if (scaleSlider)
        scaleSlider->onValueChanged.Add([self](float value) {
            // Until a control has been clicked there is nothing to scale, and slider changes are
            // ignored.
            if (!self || !self->activeDragCustom) return;
            self->activeDragCustom->ApplyScale(value);
            // Saved on each slider change, after the scale is applied.
            self->activeDragCustom->SavePos();
        });
}

}  // namespace Halvorn::Core
