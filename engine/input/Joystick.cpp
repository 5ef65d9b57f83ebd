// Flight-stick state.
#include "engine/input/Joystick.h"

#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Keeps the one shared stick, created on first use, and limits what is fed to it.
Joystick& Joystick::current() {
    static Joystick j;
    InputSystem::Install();
    return j;
}

void Joystick::FeedAxis(JoystickAxis a, float value) {
    // Clamping would let NaN through, so it is dropped here and the last good value stays.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, -1.0f, 1.0f);
    if (a == JoystickAxis::StickX) stick_.x = value;
    else if (a == JoystickAxis::StickY) stick_.y = value;
}

void Joystick::SetConnected(bool connected) {
    if (!connected) {
        // Without this, buttons held at unplugging would stay held.
        buttons_.ReleaseAll();
        stick_ = Vector2(0.0f);
    }
    connected_ = connected;
}

}  // namespace Engine
