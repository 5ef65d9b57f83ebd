// The press-and-hold control.
#include "vehicles/sights/UserSightBar.h"

#include "engine/scene/Time.h"

#include <algorithm>

namespace Halvorn::Core {

void UserSightBar::OnPointerDown(Engine::PointerEventData&) { isPressing = true; }

void UserSightBar::OnPointerUp(Engine::PointerEventData&) {
    isPressing = false;
    // The time is cleared on release because pressing does not clear it; without this line the
    // next hold would carry on from the old value.
    pressTime = 0.0f;
}

void UserSightBar::Update() {
    if (!isPressing) return;
    pressTime += Engine::Time::deltaTime();
    // The ceiling is reached after 60 s.
    OnValueChanged.Invoke(std::clamp(pressTime * 0.25f, 1.0f, 15.0f));
}

}  // namespace Halvorn::Core
