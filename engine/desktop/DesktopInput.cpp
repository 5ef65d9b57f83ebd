// SDL events to devices, widgets and GUI, and the cursor mode back to SDL.
#include "engine/desktop/DesktopInput.h"

#include "engine/desktop/ImGuiGuiBackend.h"
#include "engine/input/Cursor.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/scene/Entity.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Keys by where they sit on the keyboard, so bindings work on every layout.
bool KeyOf(SDL_Scancode s, Key& k) {
    // Both enums must run A to Z without gaps: SDL's C lies 2 past its A, so it becomes Key::A +
    // 2.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        k = static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
        return true;
    }
    // Key must hold its digits in this order too: the 0 key lies nine past 1, so it becomes
    // Key::Digit1 + 9.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) {  // SDL orders 1..9, 0 like the keyboard does
        k = static_cast<Key>(static_cast<int>(Key::Digit1) + (s - SDL_SCANCODE_1));
        return true;
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
        k = static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
        return true;
    }
    // Keypad 0 is left to the table below; this range covers only 1 to 9.
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) {
        k = static_cast<Key>(static_cast<int>(Key::Numpad1) + (s - SDL_SCANCODE_KP_1));
        return true;
    }
    static const std::pair<SDL_Scancode, Key> kTable[] = {
        {SDL_SCANCODE_SPACE, Key::Space},          {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_ESCAPE, Key::Escape},        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},  {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},     {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftCtrl},       {SDL_SCANCODE_RCTRL, Key::RightCtrl},
        {SDL_SCANCODE_LALT, Key::LeftAlt},         {SDL_SCANCODE_RALT, Key::RightAlt},
        {SDL_SCANCODE_LGUI, Key::LeftMeta},        {SDL_SCANCODE_RGUI, Key::RightMeta},
        {SDL_SCANCODE_APPLICATION, Key::ContextMenu}, {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_DOWN, Key::DownArrow},       {SDL_SCANCODE_LEFT, Key::LeftArrow},
        {SDL_SCANCODE_RIGHT, Key::RightArrow},     {SDL_SCANCODE_INSERT, Key::Insert},
        {SDL_SCANCODE_DELETE, Key::Delete},        {SDL_SCANCODE_HOME, Key::Home},
        {SDL_SCANCODE_END, Key::End},              {SDL_SCANCODE_PAGEUP, Key::PageUp},
        {SDL_SCANCODE_PAGEDOWN, Key::PageDown},    {SDL_SCANCODE_MINUS, Key::Minus},
        {SDL_SCANCODE_EQUALS, Key::Equals},        {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
        {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket}, {SDL_SCANCODE_BACKSLASH, Key::Backslash},
        {SDL_SCANCODE_SEMICOLON, Key::Semicolon},  {SDL_SCANCODE_APOSTROPHE, Key::Quote},
        {SDL_SCANCODE_COMMA, Key::Comma},          {SDL_SCANCODE_PERIOD, Key::Period},
        {SDL_SCANCODE_SLASH, Key::Slash},          {SDL_SCANCODE_GRAVE, Key::Backquote},
        {SDL_SCANCODE_KP_0, Key::Numpad0},         {SDL_SCANCODE_KP_ENTER, Key::NumpadEnter},
        {SDL_SCANCODE_KP_PLUS, Key::NumpadPlus},   {SDL_SCANCODE_KP_MINUS, Key::NumpadMinus},
        {SDL_SCANCODE_KP_MULTIPLY, Key::NumpadMultiply}, {SDL_SCANCODE_KP_DIVIDE, Key::NumpadDivide},
        {SDL_SCANCODE_KP_PERIOD, Key::NumpadPeriod}, {SDL_SCANCODE_NUMLOCKCLEAR, Key::NumLock},
        {SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen}, {SDL_SCANCODE_SCROLLLOCK, Key::ScrollLock},
        {SDL_SCANCODE_PAUSE, Key::Pause},
    };
    // The table is small enough for a plain scan. When nothing matches, k stays unwritten, so
    // callers must test the result before reading it.
    for (const auto& [sc, key] : kTable)
        if (sc == s) {
            k = key;
            return true;
        }
    return false;
}

// SDL names the face buttons by their Xbox letters, while the engine names them by position, so A
// is South and Y is North. For a button not listed, out stays unwritten and the result is false.
bool PadButtonOf(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStickPress; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStickPress; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Select; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
        default: return false;
    }
}

// Sint16 runs from -32768 to 32767. Dividing by 32767 makes the top exactly 1 but the bottom about
// -1.00003, which the max cuts to -1.
float AxisValue(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }

// The input field being typed into, if any.
InputField* FocusedField() {
    // Being selected is not enough: the entity must carry an InputField and that field must have
    // focus, otherwise the result is null and typed text goes nowhere.
    Entity* e = EventSystem::Current().currentSelected();
    InputField* f = e ? e->GetComponent<InputField>() : nullptr;
    return f && f->isFocused() ? f : nullptr;
}

// Mouse pointers get negative ids, one per button, so they never collide with finger ids, which
// count up from 0. Any other button falls into the left case, so the caller must filter out side
// buttons before using the id.
int MousePointer(Uint8 button, InputButton& which) {
    switch (button) {
        case SDL_BUTTON_RIGHT: which = InputButton::Right; return -2;
        case SDL_BUTTON_MIDDLE: which = InputButton::Middle; return -3;
        default: which = InputButton::Left; return -1;
    }
}

}  // namespace

bool DesktopInput::KeyForScancode(int scancode, Key& key) { return KeyOf(static_cast<SDL_Scancode>(scancode), key); }

// Closes the handles Handle opened and still holds. This has to happen before SDL's controller and
// joystick subsystems shut down.
DesktopInput::~DesktopInput() {
    for (auto& [id, p] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
    for (auto& [id, j] : sticks_) SDL_JoystickClose(static_cast<SDL_Joystick*>(j));
}

// Feeds one event to the device it belongs to and, for mouse and touch, to the widgets as a
// pointer. SDL measures y down from the top while devices and widgets measure up from the bottom,
// so y is flipped here: with a height of 720, a mouse y of 100 becomes 620.
void DesktopInput::Handle(const SDL_Event& e, int screenW, int screenH) {
    const float H = static_cast<float>(screenH);
    EventSystem& events = EventSystem::Current();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            Key k;
            // A key with no engine counterpart skips the keyboard but can still reach the text
            // handling below.
            if (KeyForScancode(e.key.keysym.scancode, k)) {
                if (down) Keyboard::current().FeedKeyDown(k);
                else Keyboard::current().FeedKeyUp(k);
            }
            if (down)
                if (InputField* f = FocusedField()) {
                    // Backspace and Return produce no text event, so they are passed on as control
                    // characters. The keysym is used here, not the scancode, because editing
                    // follows the user's layout. SDL repeats key-down events while a key is held,
                    // so a held backspace goes on being sent.
                    if (e.key.keysym.sym == SDLK_BACKSPACE) f->Type("\b");
                    else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) f->Type("\n");
                }
            break;
        }
        case SDL_TEXTINPUT:
            // SDL has already applied layout, shift and dead keys to this text, so it may hold
            // several bytes of UTF-8.
            if (InputField* f = FocusedField()) f->Type(e.text.text);
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            // Kept unflipped, since EndEvents hands the position to the GUI in top-left
            // coordinates.
            mouseTopLeft_ = Vector2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            const Vector2 p(mouseTopLeft_.x, H - mouseTopLeft_.y);
            Mouse::current().FeedPosition(p);
            // Upward motion is negative in SDL, so y is negated to match the flipped position.
            // Motion is fed before the lock test because a locked cursor still has to deliver it,
            // for example to turn a camera.
            Mouse::current().FeedMotion(Vector2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)));
            if (Cursor::lockState() == CursorLockMode::Locked) break;  // a locked cursor points at nothing
            // The left pointer also serves for hovering and moves whether or not its button is
            // down. The right and middle pointers move only while theirs is held.
            events.PointerMove(-1, p);
            if (mouseDown_[1]) events.PointerMove(-2, p);
            if (mouseDown_[2]) events.PointerMove(-3, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouseTopLeft_ = Vector2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const Vector2 p(mouseTopLeft_.x, H - mouseTopLeft_.y);
            Mouse::current().FeedPosition(p);
            static const MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right,
                                                   MouseButton::Back, MouseButton::Forward};
            // SDL numbers the buttons from 1 as left, middle, right and two side buttons, so the
            // number less one indexes the table. The range test keeps buttons of mice that have
            // more from reading past its end.
            if (e.button.button >= 1 && e.button.button <= 5) Mouse::current().FeedButton(kButtons[e.button.button - 1], down);
            InputButton which;
            const int id = MousePointer(e.button.button, which);
            // Side buttons end here: MousePointer gave them the left button's id, so going on
            // would press the left pointer.
            if (e.button.button > SDL_BUTTON_RIGHT) break;
            // Turns ids -1, -2 and -3 into slots 0, 1 and 2, that is left, right, middle. This
            // differs from SDL's order, where middle comes second.
            const int slot = -id - 1;
            // mouseDown_ follows the real button, while sentDown_ records whether the widgets were
            // told of the press. The two differ when a press happens under a locked cursor.
            mouseDown_[slot] = down;
            // Only a press the widgets saw is released to them (the cursor may have been locked at the time).
            if (down && Cursor::lockState() != CursorLockMode::Locked && !sentDown_[slot]) {
                events.PointerDown(id, p, which);
                sentDown_[slot] = true;
            } else if (!down && sentDown_[slot]) {
                // The lock is not tested on release: if the cursor was locked after the press, the
                // widget must still get its release or it would stay pressed.
                events.PointerUp(id, p);
                sentDown_[slot] = false;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With natural scrolling SDL may report reversed values and mark them as flipped; the
            // sign turns them back.
            const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // The precise values keep the fractions of a notch that trackpads and smooth wheels
            // send.
            const Vector2 notches(e.wheel.preciseX * sign, e.wheel.preciseY * sign);
            Mouse::current().FeedScroll(notches);
            if (gui_) gui_->AddWheel(notches.y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions arrive as fractions of the window, so they are scaled as well as
            // flipped: at 1280 by 720, (0.25, 0.25) becomes (320, 540).
            const Vector2 p(e.tfinger.x * static_cast<float>(screenW), (1.0f - e.tfinger.y) * H);
            // SDL's finger ids can be any 64-bit number, so fingers_ maps each to the small id
            // that the touchscreen and widgets see.
            auto it = fingers_.find(static_cast<long long>(e.tfinger.fingerId));
            if (e.type == SDL_FINGERDOWN) {
                if (it != fingers_.end()) break;  // a repeated down for a finger already on the screen
                // The lowest id no finger holds, the way phones number their touches.
                int id = 0;
                while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
                // Ids are reused: with touches 0 and 1 down, lifting 0 means the next finger gets
                // 0 again while the other keeps 1.
                fingers_.emplace(static_cast<long long>(e.tfinger.fingerId), id);
                Touchscreen::current().FeedTouchDown(id, p);
                events.PointerDown(id, p);
            } else if (it != fingers_.end()) {
                // Only fingers with a recorded down get here. A move or lift from any other is
                // dropped, such as one whose entry ReleaseAll cleared.
                if (e.type == SDL_FINGERMOTION) {
                    Touchscreen::current().FeedTouchMove(it->second, p);
                    events.PointerMove(it->second, p);
                } else {
                    Touchscreen::current().FeedTouchUp(it->second, p);
                    events.PointerUp(it->second, p);
                    // Erased last, because both calls above still read the id through the
                    // iterator. This frees the id for the next finger.
                    fingers_.erase(it);
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // On an added event, which is a device index that can shift as devices come and
                // go; later events carry the instance id. The map is keyed by instance id so that
                // removal finds the right handle.
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
                Gamepad::current().SetConnected(true);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                pads_.erase(it);
                // All pads feed the one Gamepad, so it counts as connected until the last of them
                // is gone.
                if (pads_.empty()) Gamepad::current().SetConnected(false);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (PadButtonOf(e.cbutton.button, b)) Gamepad::current().FeedButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const float v = AxisValue(e.caxis.value);
            Gamepad& pad = Gamepad::current();
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: pad.FeedAxis(GamepadAxis::LeftStickX, v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: pad.FeedAxis(GamepadAxis::LeftStickY, -v); break;  // SDL's +y is down
                case SDL_CONTROLLER_AXIS_RIGHTX: pad.FeedAxis(GamepadAxis::RightStickX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: pad.FeedAxis(GamepadAxis::RightStickY, -v); break;
                // A trigger rests at 0 and has no negative half, so anything below is cut to 0.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad.FeedAxis(GamepadAxis::LeftTrigger, std::max(0.0f, v)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad.FeedAxis(GamepadAxis::RightTrigger, std::max(0.0f, v)); break;
                default: break;
            }
            break;
        }
        case SDL_JOYDEVICEADDED:
            // Devices SDL knows as game controllers come through the controller events instead.
            if (!SDL_IsGameController(e.jdevice.which))
                if (SDL_Joystick* j = SDL_JoystickOpen(e.jdevice.which)) {
                    sticks_[SDL_JoystickInstanceID(j)] = j;
                    Joystick::current().SetConnected(true);
                }
            break;
        case SDL_JOYDEVICEREMOVED:
            if (auto it = sticks_.find(e.jdevice.which); it != sticks_.end()) {
                SDL_JoystickClose(static_cast<SDL_Joystick*>(it->second));
                sticks_.erase(it);
                if (sticks_.empty()) Joystick::current().SetConnected(false);
            }
            break;
        case SDL_JOYAXISMOTION:
            // Opening a controller also makes its underlying joystick send events. Looking the id
            // up in sticks_ keeps a gamepad from driving the Joystick as well.
            if (sticks_.count(e.jaxis.which)) {
                // Pulled back reads -y: SDL reports it as +y.
                if (e.jaxis.axis == 0) Joystick::current().FeedAxis(JoystickAxis::StickX, AxisValue(e.jaxis.value));
                // Only the first two axes are read; any others, such as a throttle or twist, are
                // ignored.
                if (e.jaxis.axis == 1) Joystick::current().FeedAxis(JoystickAxis::StickY, -AxisValue(e.jaxis.value));
            }
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (sticks_.count(e.jbutton.which)) Joystick::current().FeedButton(e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Once focus is gone, releases may go to another window, so whatever is held now would
            // seem held forever.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        default: break;
    }
}

// Lets go of held keys, mouse buttons and touches as if the user had released them, and clears the
// records Handle keeps, so that later events start afresh.
void DesktopInput::ReleaseAll() {
    Keyboard::current().ReleaseAllKeys();
    Mouse::current().ReleaseAllButtons();
    EventSystem& events = EventSystem::Current();
    for (int i = 0; i < 3; ++i) {
        // Slot i stands for pointer -i - 1, the reverse of the mapping in Handle, so slot 2 is -3.
        // Only presses the widgets saw are released, at the pointer's last known position since no
        // event supplies one.
        if (sentDown_[i])
            if (const PointerEventData* d = events.Pointer(-i - 1)) events.PointerUp(-i - 1, d->position);
        // With sentDown_ cleared, a real button-up that arrives later does not release the widget
        // a second time.
        sentDown_[i] = mouseDown_[i] = false;
    }
    for (auto& [finger, id] : fingers_) {
        // The touchscreen is told of a cancel rather than a lift, while the widgets get an
        // ordinary release.
        Touchscreen::current().FeedTouchCancel(id);
        if (const PointerEventData* d = events.Pointer(id)) events.PointerUp(id, d->position);
    }
    // Cleared after the loop, which walks the map. A finger still on the glass is ignored from
    // here on until it lifts and touches again.
    fingers_.clear();
}

// Belongs after the last event of a batch, so the GUI gets the final position and buttons, and
// cursor changes made while handling events take effect at once. The button slots are passed in
// the order left, right, middle.
void DesktopInput::EndEvents() {
    if (gui_) gui_->SetMouse(mouseTopLeft_, mouseDown_[0], mouseDown_[1], mouseDown_[2]);
    ApplyCursor();
}

// Remembers what was last applied, so SDL is called only when the lock mode or the visibility
// changes. Each is tracked on its own, so changing one does not reapply the other.
void DesktopInput::ApplyCursor() {
    const int lock = static_cast<int>(Cursor::lockState());
    if (lock != appliedLock_) {
        // Relative mode, in which SDL hides the cursor and goes on reporting motion past the
        // window's edges, is for Locked alone. The grab below also covers any other mode except
        // None, keeping a visible cursor inside the window.
        SDL_SetRelativeMouseMode(lock == static_cast<int>(CursorLockMode::Locked) ? SDL_TRUE : SDL_FALSE);
        if (SDL_Window* w = SDL_GL_GetCurrentWindow())
            SDL_SetWindowGrab(w, lock != static_cast<int>(CursorLockMode::None) ? SDL_TRUE : SDL_FALSE);
        appliedLock_ = lock;
    }
    const int visible = Cursor::visible() ? 1 : 0;
    if (visible != appliedVisible_) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        appliedVisible_ = visible;
    }
}

}  // namespace Engine
