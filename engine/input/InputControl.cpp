// The table of controls and how each reads its device.
#include "engine/input/InputControl.h"
#include "engine/core/StringUtil.h"

#include "engine/input/Gamepad.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace Engine {

namespace {

std::string Lower(std::string_view s) { return ToLowerAscii(std::string(s)); }

Vector2 Scalar(float v) { return {v, 0.0f}; }
float On(bool b) { return b ? 1.0f : 0.0f; }

// The two components of a two-component control and, unless it is the wheel, its four directions, each as a
// control of its own. The wheel has no directions: a notch is not a button to hold.
void AddDirections(std::vector<InputControl>& out, InputDeviceKind d, const std::string& base, const std::string& display,
                   std::function<Vector2()> read, bool pointerMovement = false, bool directions = true) {
    auto add = [&](InputControlKind k, const std::string& sub, const std::string& name, std::function<float(Vector2)> f) {
        out.emplace_back(d, k, base + "/" + sub, display + " " + name, [read, f] { return Scalar(f(read())); });
        out.back().pointerMovement = pointerMovement;
    };
    out.emplace_back(d, InputControlKind::Vector2, base, display, read);
    out.back().pointerMovement = pointerMovement;
    add(InputControlKind::Axis, "x", "X", [](Vector2 v) { return v.x; });
    add(InputControlKind::Axis, "y", "Y", [](Vector2 v) { return v.y; });
    if (!directions) return;
    add(InputControlKind::Button, "up", "Up", [](Vector2 v) { return std::max(0.0f, v.y); });
    add(InputControlKind::Button, "down", "Down", [](Vector2 v) { return std::max(0.0f, -v.y); });
    add(InputControlKind::Button, "left", "Left", [](Vector2 v) { return std::max(0.0f, -v.x); });
    add(InputControlKind::Button, "right", "Right", [](Vector2 v) { return std::max(0.0f, v.x); });
}

std::vector<InputControl> BuildTable() {
    using D = InputDeviceKind;
    using K = InputControlKind;
    std::vector<InputControl> t;

    // Keyboard: every key, then the "either side" modifiers.
    for (int i = 0; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        t.emplace_back(D::Keyboard, K::Button, std::string("<Keyboard>/") + KeyControlName(k), KeyDisplayName(k),
                       [k] { return Scalar(On(Keyboard::current().isActuated(k))); });
    }
    auto either = [&](const char* name, const char* display, Key a, Key b) {
        t.emplace_back(D::Keyboard, K::Button, std::string("<Keyboard>/") + name, display, [a, b] {
            const Keyboard& kb = Keyboard::current();
            return Scalar(On(kb.isActuated(a) || kb.isActuated(b)));
        });
        t.back().synthetic = true;
    };
    either("shift", "Shift", Key::LeftShift, Key::RightShift);
    either("ctrl", "Ctrl", Key::LeftCtrl, Key::RightCtrl);
    either("alt", "Alt", Key::LeftAlt, Key::RightAlt);

    // Mouse.
    const struct {
        MouseButton b;
        const char* name;
        const char* display;
    } mouseButtons[] = {{MouseButton::Left, "leftButton", "Left Button"},
                        {MouseButton::Right, "rightButton", "Right Button"},
                        {MouseButton::Middle, "middleButton", "Middle Button"},
                        {MouseButton::Forward, "forwardButton", "Forward Button"},
                        {MouseButton::Back, "backButton", "Back Button"}};
    for (const auto& m : mouseButtons) {
        const MouseButton b = m.b;
        t.emplace_back(D::Mouse, K::Button, std::string("<Mouse>/") + m.name, m.display,
                       [b] { return Scalar(On(Mouse::current().isActuated(b))); });
    }
    AddDirections(t, D::Mouse, "<Mouse>/delta", "Delta", [] { return Mouse::current().delta(); }, true);
    AddDirections(t, D::Mouse, "<Mouse>/scroll", "Scroll", [] { return Mouse::current().scroll(); }, false, false);

    // Gamepad.
    const struct {
        GamepadButton b;
        const char* name;
        const char* display;
    } padButtons[] = {{GamepadButton::South, "buttonSouth", "Button South"},
                      {GamepadButton::East, "buttonEast", "Button East"},
                      {GamepadButton::West, "buttonWest", "Button West"},
                      {GamepadButton::North, "buttonNorth", "Button North"},
                      {GamepadButton::LeftShoulder, "leftShoulder", "Left Shoulder"},
                      {GamepadButton::RightShoulder, "rightShoulder", "Right Shoulder"},
                      {GamepadButton::LeftStickPress, "leftStickPress", "Left Stick Press"},
                      {GamepadButton::RightStickPress, "rightStickPress", "Right Stick Press"},
                      {GamepadButton::Start, "start", "Start"},
                      {GamepadButton::Select, "select", "Select"}};
    for (const auto& p : padButtons) {
        const GamepadButton b = p.b;
        t.emplace_back(D::Gamepad, K::Button, std::string("<Gamepad>/") + p.name, p.display,
                       [b] { return Scalar(On(Gamepad::current().isActuated(b))); });
    }
    t.emplace_back(D::Gamepad, K::Button, "<Gamepad>/leftTrigger", "Left Trigger",
                   [] { return Scalar(Gamepad::current().axis(GamepadAxis::LeftTrigger)); });
    t.emplace_back(D::Gamepad, K::Button, "<Gamepad>/rightTrigger", "Right Trigger",
                   [] { return Scalar(Gamepad::current().axis(GamepadAxis::RightTrigger)); });
    AddDirections(t, D::Gamepad, "<Gamepad>/leftStick", "Left Stick", [] { return Gamepad::current().leftStick(); });
    AddDirections(t, D::Gamepad, "<Gamepad>/rightStick", "Right Stick", [] { return Gamepad::current().rightStick(); });
    AddDirections(t, D::Gamepad, "<Gamepad>/dpad", "D-Pad", [] { return Gamepad::current().dpad(); });

    // Flight stick.
    AddDirections(t, D::Joystick, "<Joystick>/stick", "Stick", [] { return Joystick::current().stick(); });
    t.emplace_back(D::Joystick, K::Button, "<Joystick>/trigger", "Trigger",
                   [] { return Scalar(On(Joystick::current().isActuated(0))); });
    for (int i = 1; i < Joystick::kButtonCount; ++i) {
        const std::string n = std::to_string(i + 1);
        t.emplace_back(D::Joystick, K::Button, "<Joystick>/button" + n, "Button " + n,
                       [i] { return Scalar(On(Joystick::current().isActuated(i))); });
    }
    return t;
}

struct Table {
    std::vector<InputControl> controls = BuildTable();
    std::unordered_map<std::string, std::size_t> byPath;
    Table() {
        for (std::size_t i = 0; i < controls.size(); ++i) byPath.emplace(Lower(controls[i].path), i);
    }
};

const Table& TheTable() {
    static const Table t;
    return t;
}

}  // namespace

InputControl::InputControl(InputDeviceKind d, InputControlKind k, std::string p, std::string display,
                           std::function<Vector2()> read)
    : device(d), kind(k), path(std::move(p)), displayName(std::move(display)), read_(std::move(read)) {}

float InputControl::Magnitude() const {
    const Vector2 v = Read();
    return kind == InputControlKind::Vector2 ? glm::length(v) : std::abs(v.x);
}

const InputControl* InputControl::Find(std::string_view path) {
    const Table& t = TheTable();
    auto it = t.byPath.find(Lower(path));
    return it == t.byPath.end() ? nullptr : &t.controls[it->second];
}

const std::vector<InputControl>& InputControl::All() { return TheTable().controls; }

}  // namespace Engine
