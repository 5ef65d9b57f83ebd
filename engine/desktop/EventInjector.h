// Puts mouse, key and text events into the desktop window's event queue as if the player made them, so tests
// and tools drive the whole path from the window to the widgets and devices. Positions are pixels of the game's
// picture with the origin at the top left; where the picture is stretched over a full-screen display they are put
// where that point shows in the window, as a player would click it.
#pragma once

#include "engine/input/Key.h"

#include <string>

namespace Engine {

class EventInjector {
public:
    // Press and release of a mouse button (0 left, 1 right, 2 middle) at one point; both arrive in the next frame.
    static bool Click(int x, int y, int button = 0);
    static bool MouseButton(int x, int y, int button, bool down);
    static bool MouseMove(int x, int y);
    static bool KeyEvent(Key key, bool down);
    static bool TextInput(const std::string& utf8);

private:
    EventInjector() = delete;
};

}  // namespace Engine
