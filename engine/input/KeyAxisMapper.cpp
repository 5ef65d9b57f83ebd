// Named keys and axes over the keyboard and the mouse.
#include "engine/input/KeyAxisMapper.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace Engine {

namespace {

// Turns named keys and axes into readings of the keyboard and mouse. SetKey resolves an input name
// through a fixed table, and SetAxis joins two keys that are already defined; both store into one
// shared State. Update must run once per frame, after the devices have taken in their input, since
// it works out key edges and moves the gliding axes. GetKeyDown, GetKeyUp and GetAxis on key axes
// return what Update stored, while the other readings ask the devices at the moment of the call.
constexpr float kMousePerPixel = 0.1f;

enum class Source { Key, MouseButton, MouseLeft, MouseRight, MouseUp, MouseDown, WheelUp, WheelDown };

struct Input {
    Source source = Source::Key;
    int index = 0;  // the Key or the MouseButton
    bool analog() const { return source != Source::Key && source != Source::MouseButton; }
    // How far it is pushed this frame: 0/1 for keys and buttons, the movement for the mouse and wheel.
    float Amount() const {
        const Mouse& m = Mouse::current();
        switch (source) {
            // Actuated rather than pressed, so a tap that began and ended between two frames still
            // counts.
            case Source::Key: return Keyboard::current().isActuated(static_cast<Key>(index)) ? 1.0f : 0.0f;
            case Source::MouseButton: return m.isActuated(static_cast<MouseButton>(index)) ? 1.0f : 0.0f;
            // Each direction is its own input that never goes negative. With delta.x at -20, Mouse
            // Left gives 2 and Mouse Right gives 0.
            case Source::MouseLeft: return std::max(0.0f, -m.delta().x) * kMousePerPixel;
            case Source::MouseRight: return std::max(0.0f, m.delta().x) * kMousePerPixel;
            case Source::MouseUp: return std::max(0.0f, m.delta().y) * kMousePerPixel;
            case Source::MouseDown: return std::max(0.0f, -m.delta().y) * kMousePerPixel;
            case Source::WheelUp: return std::max(0.0f, m.scroll().y) / Mouse::kScrollUnitsPerNotch;
            case Source::WheelDown: return std::max(0.0f, -m.scroll().y) / Mouse::kScrollUnitsPerNotch;
        }
        return 0.0f;
    }
};

// wasHeld is the reading at the last Update; down and up come from comparing it with the new one.
struct KeyDef {
    std::string inputName;
    Input input;
    bool wasHeld = false;
    bool down = false;
    bool up = false;
};

// Holds key names rather than pointers, so a key that is redefined later takes effect in the axis
// at once.
struct AxisDef {
    std::string negative, positive;
    float sensitivity = KeyAxisMapper::kDefaultSensitivity;
    float gravity = KeyAxisMapper::kDefaultGravity;
    float deadZone = KeyAxisMapper::kDefaultDeadZone;
    float value = 0.0f;
};

// std::less<> lets the maps be searched with a string_view without building a string.
struct State {
    std::map<std::string, KeyDef, std::less<>> keys;
    std::map<std::string, AxisDef, std::less<>> axes;
    std::set<std::string, std::less<>> warned;
};

State& S() {
    static State s;
    return s;
}

const std::unordered_map<std::string, Input>& InputNames() {
    static const std::unordered_map<std::string, Input> names = [] {
        std::unordered_map<std::string, Input> n;
        for (int i = 0; i < kKeyCount; ++i) n[KeyMapperName(static_cast<Key>(i))] = {Source::Key, i};
        for (int i = 0; i < Mouse::kButtonCount; ++i) n["Mouse" + std::to_string(i)] = {Source::MouseButton, i};
        n["Mouse Left"] = {Source::MouseLeft, 0};
        n["Mouse Right"] = {Source::MouseRight, 0};
        n["Mouse Up"] = {Source::MouseUp, 0};
        n["Mouse Down"] = {Source::MouseDown, 0};
        n["Mouse Wheel Up"] = {Source::WheelUp, 0};
        n["Mouse Wheel Down"] = {Source::WheelDown, 0};
        return n;
    }();
    return names;
}

void WarnOnce(std::string_view what, std::string_view name) {
    // The kind is part of the entry, so a key and an axis of the same name each get their own
    // warning.
    std::string key = std::string(what) + ":" + std::string(name);
    if (S().warned.insert(key).second)
        Debug::LogWarning("KeyAxisMapper: no " + std::string(what) + " named \"" + std::string(name) + "\"");
}

// The pointer goes into the map and stays valid when other keys are added, but not after Clear.
const KeyDef* FindKey(std::string_view name) {
    auto it = S().keys.find(name);
    if (it != S().keys.end()) return &it->second;
    WarnOnce("key", name);
    return nullptr;
}

AxisDef* FindAxis(std::string_view name) {
    auto it = S().axes.find(name);
    if (it != S().axes.end()) return &it->second;
    WarnOnce("axis", name);
    return nullptr;
}

float KeyAmount(const std::string& keyName, bool& analog) {
    auto it = S().keys.find(keyName);
    if (it == S().keys.end()) return 0.0f;
    // Or-ed, so the second key of an axis cannot erase what the first one reported.
    analog = analog || it->second.input.analog();
    return it->second.input.Amount();
}

// The axis's raw reading; `analog` tells whether mouse movement is in it.
float Raw(const AxisDef& a, bool& analog) {
    analog = false;
    const float neg = KeyAmount(a.negative, analog);
    const float pos = KeyAmount(a.positive, analog);
    // Keys give -1, 0 or 1 here, without sensitivity; both held gives 1 - 1 = 0. If either side is
    // analog, both amounts are scaled.
    return analog ? (pos - neg) * a.sensitivity : (pos > 0.0f ? 1.0f : 0.0f) - (neg > 0.0f ? 1.0f : 0.0f);
}

float DeadZoned(float v, float deadZone) { return std::abs(v) < deadZone ? 0.0f : v; }

}  // namespace

void KeyAxisMapper::Init() {
    InputSystem::Install();
    Clear();
}

void KeyAxisMapper::Clear() {
    S().keys.clear();
    S().axes.clear();
    S().warned.clear();
}

bool KeyAxisMapper::SetKey(std::string_view name, std::string_view input) {
    auto it = InputNames().find(std::string(input));
    if (it == InputNames().end()) {
        Debug::LogWarning("KeyAxisMapper: the key \"" + std::string(name) + "\" names an unknown input \"" +
                          std::string(input) + "\"");
        return false;
    }
    // Starts from a fresh definition, so redefining a key also clears its edges and held state.
    KeyDef def;
    def.inputName = std::string(input);
    def.input = it->second;
    S().keys[std::string(name)] = def;
    return true;
}

bool KeyAxisMapper::SetAxis(std::string_view name, std::string_view negativeKey, std::string_view positiveKey,
                            float sensitivity, float gravity, float deadZone) {
    // Both keys are checked before anything is stored, so a refused call leaves an earlier axis of
    // that name as it was.
    for (std::string_view k : {negativeKey, positiveKey})
        if (!S().keys.count(k)) {
            Debug::LogWarning("KeyAxisMapper: the axis \"" + std::string(name) + "\" uses \"" + std::string(k) +
                              "\", which is not a defined key");
            return false;
        }
    AxisDef def;
    def.negative = std::string(negativeKey);
    def.positive = std::string(positiveKey);
    def.sensitivity = sensitivity;
    def.gravity = gravity;
    def.deadZone = deadZone;
    S().axes[std::string(name)] = def;
    return true;
}

bool KeyAxisMapper::IsKeyDefined(std::string_view name) { return S().keys.count(name) > 0; }
bool KeyAxisMapper::IsAxisDefined(std::string_view name) { return S().axes.count(name) > 0; }

std::string KeyAxisMapper::GetKeyInput(std::string_view name) {
    auto it = S().keys.find(name);
    return it == S().keys.end() ? std::string() : it->second.inputName;
}

bool KeyAxisMapper::GetKey(std::string_view name) {
    const KeyDef* k = FindKey(name);
    return k && k->input.Amount() > 0.0f;
}
bool KeyAxisMapper::GetKeyDown(std::string_view name) {
    const KeyDef* k = FindKey(name);
    return k && k->down;
}
bool KeyAxisMapper::GetKeyUp(std::string_view name) {
    const KeyDef* k = FindKey(name);
    return k && k->up;
}

float KeyAxisMapper::GetAxis(std::string_view name) {
    const AxisDef* a = FindAxis(name);
    if (!a) return 0.0f;
    bool analog = false;
    const float raw = Raw(*a, analog);
    // Analog axes bypass the stored value and use the movement of the current frame.
    return DeadZoned(analog ? raw : a->value, a->deadZone);
}

float KeyAxisMapper::GetAxisRaw(std::string_view name) {
    const AxisDef* a = FindAxis(name);
    if (!a) return 0.0f;
    bool analog = false;
    return DeadZoned(Raw(*a, analog), a->deadZone);
}

void KeyAxisMapper::Update(float dt) {
    for (auto& [name, k] : S().keys) {
        const bool held = k.input.Amount() > 0.0f;
        k.down = held && !k.wasHeld;
        k.up = !held && k.wasHeld;
        k.wasHeld = held;
    }
    for (auto& [name, a] : S().axes) {
        bool analog = false;
        const float target = Raw(a, analog);
        if (analog) {
            a.value = target;
            continue;
        }
        if (target == 0.0f) {
            const float step = a.gravity * dt;
            // Snaps to 0 once within one step, or the value would swing past it. With gravity 4
            // and dt 0.1 the step is 0.4: 1, 0.6, 0.2, 0.
            a.value = std::abs(a.value) <= step ? 0.0f : a.value - std::copysign(step, a.value);
        } else {
            // A negative product means value and target point opposite ways. From 0.6 with target
            // -1 and sensitivity 2, a 0.1 s frame gives 0, then -0.2.
            if (a.value * target < 0.0f) a.value = 0.0f;
            a.value = std::clamp(a.value + target * a.sensitivity * dt, -1.0f, 1.0f);
        }
    }
}

}  // namespace Engine
