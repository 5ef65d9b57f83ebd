// The gamepad: face, shoulder, stick-press and menu buttons, the d-pad, two sticks and two triggers. The desktop
// window feeds the pad in use (a second pad feeds the same state); tests feed it directly.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/ButtonStates.h"

#include <array>

namespace Engine {

// Face buttons by position, so the same binding works whatever the pad prints on them.
enum class GamepadButton {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    LeftStickPress,
    RightStickPress,
    Start,
    Select,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Sticks run -1..1 with +y up; triggers 0..1.
enum class GamepadAxis { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger, Count };

class Gamepad {
public:
    static constexpr int kButtonCount = static_cast<int>(GamepadButton::Count);
    static constexpr int kAxisCount = static_cast<int>(GamepadAxis::Count);

    static Gamepad& current();

    void FeedButton(GamepadButton b, bool down) { buttons_.Feed(static_cast<int>(b), down); }
    // Kept inside the axis's range; a value that is not a number is ignored.
    void FeedAxis(GamepadAxis a, float value);
    // A pad that goes away lets go of everything.
    void SetConnected(bool connected);
    bool connected() const { return connected_; }

    bool isPressed(GamepadButton b) const { return buttons_.held(static_cast<int>(b)); }
    bool wasPressedThisFrame(GamepadButton b) const { return buttons_.down(static_cast<int>(b)); }
    bool wasReleasedThisFrame(GamepadButton b) const { return buttons_.up(static_cast<int>(b)); }
    bool isActuated(GamepadButton b) const { return buttons_.actuated(static_cast<int>(b)); }
    float axis(GamepadAxis a) const;
    Vector2 leftStick() const { return {axis(GamepadAxis::LeftStickX), axis(GamepadAxis::LeftStickY)}; }
    Vector2 rightStick() const { return {axis(GamepadAxis::RightStickX), axis(GamepadAxis::RightStickY)}; }
    // The d-pad as a direction (each component -1, 0 or 1).
    Vector2 dpad() const;

private:
    friend class InputSystem;
    void BeginFrame() { buttons_.BeginFrame(); }
    void Reset() { *this = Gamepad(); }

    ButtonStates<kButtonCount> buttons_;
    std::array<float, kAxisCount> axes_{};
    bool connected_ = false;
};

}  // namespace Engine
