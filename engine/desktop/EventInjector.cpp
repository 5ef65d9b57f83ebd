// Synthetic SDL events for the window's queue.
#include "engine/desktop/EventInjector.h"

#include "engine/core/Log.h"
#include "engine/desktop/DesktopInput.h"
#include "engine/desktop/DesktopWindow.h"

#include <SDL.h>

#include <cstring>

namespace Engine {

namespace {
// Stamps the event with the present tick count and queues it. SDL_PushEvent answers 1 when the
// event is queued, 0 when a filter dropped it and a negative number on failure; the last two are
// both logged and returned as false.
bool Push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    if (SDL_PushEvent(&e) == 1) return true;
    Debug::LogError(std::string("EventInjector: the window's event queue refused an event: ") + SDL_GetError());
    return false;
}
// Numbers other than 1 and 2 count as the left button.
Uint8 SdlButton(int button) {
    return button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
}
}  // namespace

bool EventInjector::MouseButton(int x, int y, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SdlButton(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // The conversion comes before the fields are filled, so the event carries window coordinates.
    DesktopWindow::ScreenToWindow(x, y);
    e.button.x = x;
    e.button.y = y;
    return Push(e);
}

// A refused press ends the click, so no release is sent without its press.
bool EventInjector::Click(int x, int y, int button) {
    return MouseButton(x, y, button, true) && MouseButton(x, y, button, false);
}

bool EventInjector::MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    DesktopWindow::ScreenToWindow(x, y);
    e.motion.x = x;
    e.motion.y = y;
    return Push(e);
}

bool EventInjector::KeyEvent(Key key, bool down) {
    // Takes the first scancode that maps to the key; k is compared only after KeyForScancode has
    // reported success.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        Key k;
        if (!DesktopInput::KeyForScancode(sc, k) || k != key) continue;
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(sc);
        e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
        return Push(e);
    }
    Debug::LogError(std::string("EventInjector: no key on the keyboard is called ") + KeyControlName(key));
    return false;
}

bool EventInjector::TextInput(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // One byte is kept for the closing zero: SDL2's array holds 32 bytes, so 31 bytes of UTF-8 fit
    // and 32 are refused.
    if (utf8.size() >= sizeof e.text.text) {
        Debug::LogError("EventInjector: text of " + std::to_string(utf8.size()) + " bytes is longer than one event holds");
        return false;
    }
    std::memcpy(e.text.text, utf8.c_str(), utf8.size() + 1);
    return Push(e);
}

}  // namespace Engine
