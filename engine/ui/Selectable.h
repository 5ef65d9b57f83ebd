// Base of the widgets a player operates (buttons, toggles, sliders, drop-downs, input fields): whether it reacts
// at all, and the graphic that shows its state.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Selectable : public Component, public ISelectHandler, public IDeselectHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    HALVORN_REFLECT(Selectable, interactable, targetGraphic)

    // Interactable, enabled and in an active entity: only then do clicks, presses and typing reach it.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    void OnSelect() override {}
    void OnDeselect() override {}
};

}  // namespace Engine
