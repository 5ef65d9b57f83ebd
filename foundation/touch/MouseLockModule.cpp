// The desktop cursor lock.
#include "foundation/touch/MouseLockModule.h"

#include "engine/input/Cursor.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/state/StateLayers.h"

namespace Halvorn::Core {

// Keeps the cursor in step with two static flags, a lasting lock and a momentary override. Update
// turns keys into flags, and OnGUI writes the combined result to the cursor on each call, so a
// flag changed elsewhere shows at the next OnGUI. The flags belong to the class, not to one
// module, which is why OnDestroy has to clear the lock.
MouseLockModule* MouseLockModule::instance = nullptr;
bool MouseLockModule::isHideMode = false;
bool MouseLockModule::isForceShow = false;

MouseLockModule* MouseLockModule::Instance() {
    // A module whose entity is already being destroyed counts as gone, so a call at that moment
    // makes a new one.
    if (instance && instance->IsAlive() && !instance->entity()->isDestroying()) return instance;
    return Engine::Entity::Create("MouseLockModule")->AddComponent<MouseLockModule>();
}

void MouseLockModule::Awake() {
    // Registered at once, so a second call to Instance before this module's first frame makes no second one.
    instance = this;
}

void MouseLockModule::Start() {
    instance = this;
    using P = Engine::RuntimePlatform;
    const P p = Engine::Platform::Current();
    const bool touchPlatform = p == P::Android || p == P::IPhonePlayer || p == P::WSAPlayerARM || p == P::OSXEditor ||
                               p == P::WindowsEditor;
    // Decided once per module: changing Monitor later has no effect on a module that has already
    // started.
    isMobile = !uGUI_ControllorSetting::controlSetting.Monitor && touchPlatform;
}

void MouseLockModule::Update() {
    if (isMobile) return;
    const Engine::Keyboard& kb = Engine::Keyboard::current();
    // Left Alt is read as a state, so releasing it drops the override. Escape is read as a press,
    // so holding it flips the lock once.
    isForceShow = kb.isPressed(Engine::Key::LeftAlt);
    if (kb.wasPressedThisFrame(Engine::Key::Escape)) isHideMode = !isHideMode;
}

void MouseLockModule::OnGUI() {
    if (!isMobile) ApplyCursor();
}

void MouseLockModule::OnDestroy() {
    // A newer module may have registered itself by now, and its entry must survive this one's end.
    if (instance == this) instance = nullptr;
    // Cleared before ApplyCursor, so that isLock is false and the cursor is freed.
    isHideMode = false;
    if (!isMobile) ApplyCursor();
}

void MouseLockModule::OnHide() { isHideMode = true; }
void MouseLockModule::OnVisible() { isHideMode = false; }
void MouseLockModule::ToggleVisiblity() { isHideMode = !isHideMode; }

void MouseLockModule::ApplyCursor() {
    if (isLock()) {
        Engine::Cursor::SetLockState(Engine::CursorLockMode::Locked);
        Engine::Cursor::SetVisible(false);
    } else {
        Engine::Cursor::SetLockState(Engine::CursorLockMode::None);
        Engine::Cursor::SetVisible(true);
    }
}

// The lock mode is the player's choice of this run; the module itself leaves with the world.
namespace {
const Engine::GameStateRegistrar kMouseLockModuleState{"MouseLockModule", {kFoundationStateLayer, 0}, [] {
    MouseLockModule::isHideMode = false;
    MouseLockModule::isForceShow = false;
}};
}

}  // namespace Halvorn::Core
