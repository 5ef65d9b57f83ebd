// Whether the mouse cursor is locked to the window and shown. The game sets it; the desktop window applies it
// each frame (relative mouse mode, cursor shown or hidden); headless runs just keep the values for tests.
#pragma once

namespace Engine {

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
    // Free and shown (tests).
    static void Reset();

private:
    Cursor() = delete;
};

}  // namespace Engine
