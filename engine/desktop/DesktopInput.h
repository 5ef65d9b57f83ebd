// Window events into the game: keys, mouse, wheel, game controllers (through SDL's controller mapping), flight
// sticks and touches feed the input devices; the mouse and touches also drive the widgets' event system and the
// immediate GUI; typing goes to the focused input field. Applies the cursor's lock and visibility.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

#include <map>
#include <memory>

union SDL_Event;

namespace Engine {

class ImGuiGuiBackend;

class DesktopInput {
public:
    explicit DesktopInput(ImGuiGuiBackend* gui) : gui_(gui) {}
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // screenHeight turns the window's top-left coordinates into the game's bottom-left ones.
    void Handle(const SDL_Event& e, int screenWidth, int screenHeight);
    // After the frame's events: the GUI gets the mouse state, the window the cursor mode the game wants.
    void EndEvents();
    // Lets go of every key, button and finger (focus lost).
    void ReleaseAll();

    // The key at an SDL scancode's place on the keyboard; false for keys the game has no name for.
    static bool KeyForScancode(int scancode, Key& key);

private:
    void ApplyCursor();

    ImGuiGuiBackend* gui_;
    std::map<int, void*> pads_;        // controller instance id -> SDL_GameController
    std::map<int, void*> sticks_;      // joystick instance id -> SDL_Joystick
    std::map<long long, int> fingers_; // SDL finger id -> the pointer and touch id the game sees
    Vector2 mouseTopLeft_{0.0f};
    bool mouseDown_[3] = {false, false, false};
    bool sentDown_[3] = {false, false, false};  // presses the event system was told of
    int appliedLock_ = -1;
    int appliedVisible_ = -1;
};

}  // namespace Engine
