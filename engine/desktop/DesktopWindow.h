// The game's desktop window: an SDL2 window with an OpenGL 3.3 core context, the desktop backends plugged into
// the engine (GL renderer, ImGui GUI and widget drawing, device input), and the windowed frame loop with its
// pacing by vertical sync or the target frame rate. Without a display or a usable GL context it does not open,
// says why in the log, and the game runs headless.
#pragma once

#include <string>

namespace Engine {

struct WindowOptions {
    std::string title = "Halvorn";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
};

class DesktopWindow {
public:
    // True when a display server is there to open a window on (DISPLAY or WAYLAND_DISPLAY is set, or the
    // SDL_VIDEODRIVER the user chose). SDL's off-screen driver does not count as a display.
    static bool DisplayAvailable();

    // Opens the window and installs the desktop backends. False, with a log line, when it cannot.
    static bool Open(const WindowOptions& options = {});
    // Closes the window and puts the headless backends back.
    static void Close();
    static bool isOpen();

    // Reads the window's events, runs one game frame and shows it. dt > 0 runs a frame of that many seconds as
    // fast as it can (bounded runs, tests, benchmarks); 0 runs in real time, paced by vertical sync (when the
    // quality settings ask for it and the driver does it) or else by the target frame rate. False once the
    // player closed the window.
    static bool Frame(float dt = 0.0f);

    // Seconds the last frame spent in the game frame (simulation and drawing calls) and in showing the picture.
    static double lastFrameSeconds();
    static double lastSwapSeconds();
    // A point of the game's picture (top-left origin) to where it shows in the window: the same point unless the
    // picture is stretched over a full-screen display.
    static void ScreenToWindow(int& x, int& y);
    // The SDL video driver and GL renderer names, for the log and tests.
    static std::string driverName();
    static std::string glRenderer();

private:
    DesktopWindow() = delete;
};

}  // namespace Engine
