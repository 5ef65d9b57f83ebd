// Button clicks from pointers and from code.
#include "engine/ui/Button.h"

namespace Engine {

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    Click();
}

}  // namespace Engine
