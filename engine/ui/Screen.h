// Size of the game's screen in pixels. The desktop window sets it when it opens or is resized; headless runs keep
// a 1920 x 1080 screen unless a test sets another.
#pragma once

namespace Engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();

    // Sizes below one pixel are refused with an error and leave the screen as it was.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetDpi(float dpi);
    // Back to the headless screen (tests).
    static void Reset();

private:
    Screen() = delete;
};

}  // namespace Engine
