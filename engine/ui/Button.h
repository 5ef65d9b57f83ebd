// A push button: listeners on onClick run once per click.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    HALVORN_REFLECT_DERIVED(Button, Selectable)

    // Presses the button as a left click would; nothing happens when it is not interactable or not active.
    void Click();

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace Engine
