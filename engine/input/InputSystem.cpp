// The per-frame input step and the registry of live assets and rebinding operations.
#include "engine/input/InputSystem.h"

#include "engine/core/GameState.h"
#include "engine/input/Cursor.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputRebindingOperation.h"
#include "engine/input/Joystick.h"
#include "engine/input/KeyAxisMapper.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
// Entries are nulled when their object goes away (possibly from inside an event handler) and dropped after the
// step.
std::vector<InputActionAsset*>& Assets() {
    static std::vector<InputActionAsset*> v;
    return v;
}
std::vector<InputRebindingOperation*>& Operations() {
    static std::vector<InputRebindingOperation*> v;
    return v;
}
template <class T> void Drop(std::vector<T*>& v, T* p) {
    for (auto& e : v)
        if (e == p) e = nullptr;
}
template <class T> void Compact(std::vector<T*>& v) { v.erase(std::remove(v.begin(), v.end(), nullptr), v.end()); }
bool gInStep = false;
}  // namespace

void InputSystem::Install() {
    static const bool installed = [] {
        Runtime::onBeginFrame().Add([] { Update(); });
        return true;
    }();
    (void)installed;
}

void InputSystem::Update() {
    if (gInStep) return;
    gInStep = true;
    Keyboard::current().BeginFrame();
    Mouse::current().BeginFrame();
    Gamepad::current().BeginFrame();
    Joystick::current().BeginFrame();
    Touchscreen::current().BeginFrame();
    KeyAxisMapper::Update(Time::unscaledDeltaTime());

    auto& assets = Assets();
    for (std::size_t i = 0; i < assets.size(); ++i) {
        InputActionAsset* asset = assets[i];
        if (!asset) continue;
        // Copies: a handler may destroy the asset.
        const std::shared_ptr<bool> alive = asset->alive_;
        const std::vector<InputAction*> actions = asset->actions();
        for (InputAction* a : actions) {
            if (!*alive) break;
            a->Update();
        }
    }

    const std::vector<InputRebindingOperation*> ops = Operations();
    for (InputRebindingOperation* op : ops) {
        auto& live = Operations();
        if (std::find(live.begin(), live.end(), op) != live.end()) op->Update();
    }
    Compact(Assets());
    Compact(Operations());
    gInStep = false;
}

void InputSystem::Reset() {
    Keyboard::current().Reset();
    Mouse::current().Reset();
    Gamepad::current().Reset();
    Joystick::current().Reset();
    Touchscreen::current().Reset();
    Cursor::Reset();
    KeyAxisMapper::Clear();
}

void InputSystem::Register(InputActionAsset* a) {
    Install();
    Assets().push_back(a);
}
void InputSystem::Unregister(InputActionAsset* a) {
    Drop(Assets(), a);
    if (!gInStep) Compact(Assets());
}
void InputSystem::Register(InputRebindingOperation* op) {
    Install();
    Operations().push_back(op);
}
void InputSystem::Unregister(InputRebindingOperation* op) {
    Drop(Operations(), op);
    if (!gInStep) Compact(Operations());
}

namespace {
const GameStateRegistrar kInputState{"Engine::InputSystem", {GameState::kEngineLayer, 0}, &InputSystem::Reset};
}

}  // namespace Engine
