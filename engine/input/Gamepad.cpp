// Gamepad state.
#include "engine/input/Gamepad.h"

#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Gamepad& Gamepad::current() {
    static Gamepad g;
    InputSystem::Install();
    return g;
}

// Non-finite input has to be dropped before the clamp, because a NaN fails both of clamp's
// comparisons and would come out unchanged.
void Gamepad::FeedAxis(GamepadAxis a, float value) {
    const int i = static_cast<int>(a);
    if (i < 0 || i >= kAxisCount || !std::isfinite(value)) return;
    const bool trigger = a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger;
    // The lower bound depends on the axis: -0.2 stays -0.2 on a stick but becomes 0 on a trigger.
    axes_[i] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Gamepad::SetConnected(bool connected) {
    if (!connected) {
        // Released through Feed, so buttons still held show as released once the next frame
        // begins; the axes read zero at once.
        buttons_.ReleaseAll();
        axes_.fill(0.0f);
    }
    connected_ = connected;
}

float Gamepad::axis(GamepadAxis a) const {
    const int i = static_cast<int>(a);
    return i >= 0 && i < kAxisCount ? axes_[i] : 0.0f;
}

Vector2 Gamepad::dpad() const {
    // Opposite directions pressed together cancel to 0.
    auto b = [this](GamepadButton x) { return isActuated(x) ? 1.0f : 0.0f; };
    return {b(GamepadButton::DpadRight) - b(GamepadButton::DpadLeft), b(GamepadButton::DpadUp) - b(GamepadButton::DpadDown)};
}

}  // namespace Engine
