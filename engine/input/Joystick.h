// The flight stick: its stick (-1..1 each way; pulled back reads -y, like a pad stick pushed down), the trigger
// and further buttons. The desktop window feeds the stick in use; tests feed it directly.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/ButtonStates.h"

namespace Engine {

enum class JoystickAxis { StickX = 0, StickY = 1 };

class Joystick {
public:
    // Button 0 is the trigger; the others are "button2" .. "button12" in control paths.
    static constexpr int kButtonCount = 12;

    static Joystick& current();

    void FeedButton(int index, bool down) { buttons_.Feed(index, down); }
    // Kept in -1..1; a value that is not a number is ignored.
    void FeedAxis(JoystickAxis a, float value);
    void SetConnected(bool connected);
    bool connected() const { return connected_; }

    bool isPressed(int index) const { return buttons_.held(index); }
    bool wasPressedThisFrame(int index) const { return buttons_.down(index); }
    bool wasReleasedThisFrame(int index) const { return buttons_.up(index); }
    bool isActuated(int index) const { return buttons_.actuated(index); }
    Vector2 stick() const { return stick_; }

private:
    friend class InputSystem;
    void BeginFrame() { buttons_.BeginFrame(); }
    void Reset() { *this = Joystick(); }

    ButtonStates<kButtonCount> buttons_;
    Vector2 stick_{0.0f};
    bool connected_ = false;
};

}  // namespace Engine
