// The controls bindings can name: every key, mouse button, mouse movement and wheel, pad button, stick, trigger
// and d-pad, and the flight stick's stick and buttons, each under its control path ("<Gamepad>/leftStick/up").
// Paths are matched without regard to case.
#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class InputDeviceKind { Keyboard, Mouse, Gamepad, Joystick };

enum class InputControlKind {
    // 0..1: keys and buttons, triggers, one direction of a stick or of the d-pad.
    Button,
    // One signed component: a stick's x or y, the wheel's x or y, the mouse movement's x or y.
    Axis,
    // Two components: a stick, the d-pad, the mouse movement, the wheel.
    Vector2,
};

class InputControl {
public:
    InputDeviceKind device;
    InputControlKind kind;
    // Canonical path, as a rebind stores it.
    std::string path;
    // What the control screen shows ("Left Shift", "Left Button", "Left Stick Up").
    std::string displayName;
    // Stands for several physical controls (either Shift key); a rebind never picks it.
    bool synthetic = false;
    // Pointer movement: a rebind never picks it, since the player moves the mouse to reach the screen.
    bool pointerMovement = false;

    // The current value; a one-component control reads (value, 0).
    Vector2 Read() const { return read_(); }
    // How far the control is pushed: |value| or the vector's length.
    float Magnitude() const;

    // The control a path names, or null.
    static const InputControl* Find(std::string_view path);
    // Every control, keyboard first, then mouse, gamepad and flight stick, each in a fixed order.
    static const std::vector<InputControl>& All();

    InputControl(InputDeviceKind d, InputControlKind k, std::string p, std::string display,
                 std::function<Vector2()> read);

private:
    std::function<Vector2()> read_;
};

}  // namespace Engine
