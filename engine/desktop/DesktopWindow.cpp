// Window, context and backend set-up, the windowed frame, and keeping the window and the engine's screen,
// full-screen and vertical-sync settings in step.
#include "engine/desktop/DesktopWindow.h"

#include "engine/core/Log.h"
#include "engine/desktop/DesktopInput.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/ImGuiGuiBackend.h"
#include "engine/render/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Screen.h"

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

// AddressSanitizer builds: libdbus (opened by SDL's video for the screensaver and input methods) keeps
// allocations it never frees; they are the system's, not the game's. Unused in other builds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::shared_ptr<GlRenderer> renderer;
    std::shared_ptr<ImGuiGuiBackend> gui;
    std::unique_ptr<DesktopInput> input;
    int appliedW = 0, appliedH = 0;
    bool appliedFull = false;
    // The size the game asked for in full screen (0: the display's own); drawn at that size and stretched.
    int wantW = 0, wantH = 0;
    int appliedVSync = -1;
    bool vsyncWorks = false;
    Clock::time_point lastFrame{};
    Clock::time_point nextFrame{};
    double frameSeconds = 0.0, swapSeconds = 0.0;
    std::string driver, glName;
};

State& S() {
    static State s;
    return s;
}

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The drawable size becomes the engine's screen (the two differ on high-density displays). In full screen the
// game may ask for a smaller size (the resolution setting): the screen keeps that size and the renderer draws
// at it, stretched over the display.
void ReadScreen(State& s) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    const bool full = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0;
    const bool scaled = full && s.wantW > 0 && s.wantH > 0 && w > 0 && h > 0 && (s.wantW != w || s.wantH != h);
    s.renderer->SetCanvas(scaled ? s.wantW : 0, scaled ? s.wantH : 0, w, h);
    if (scaled && s.renderer->hasCanvas()) Screen::SetResolution(s.wantW, s.wantH, true);
    else if (w > 0 && h > 0) Screen::SetResolution(w, h, full);
    s.appliedW = Screen::width();
    s.appliedH = Screen::height();
    s.appliedFull = Screen::fullScreen();
}

// The game changed the screen size, full-screen flag or vertical sync: the window follows.
void ApplySettings(State& s) {
    if (Screen::width() != s.appliedW || Screen::height() != s.appliedH || Screen::fullScreen() != s.appliedFull) {
        s.wantW = Screen::fullScreen() ? Screen::width() : 0;
        s.wantH = Screen::fullScreen() ? Screen::height() : 0;
        SDL_SetWindowFullscreen(s.window, Screen::fullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!Screen::fullScreen()) SDL_SetWindowSize(s.window, Screen::width(), Screen::height());
        ReadScreen(s);
    }
    const int vsync = QualitySettings::vSyncCount();
    if (vsync != s.appliedVSync) {
        s.vsyncWorks = SDL_GL_SetSwapInterval(vsync > 0 ? 1 : 0) == 0 && vsync > 0;
        if (vsync > 0 && !s.vsyncWorks)
            Debug::Log("Vertical sync is not available on this display; frames are paced by the target frame rate");
        s.appliedVSync = vsync;
    }
}

// Mouse positions come in window pixels; a stretched picture has fewer (or more) of its own.
void ToCanvas(const State& s, SDL_Event& e) {
    if (!s.renderer->hasCanvas()) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return;
    const float fx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
    const float fy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
    auto sx = [fx](Sint32 v) { return static_cast<Sint32>(std::lround(static_cast<float>(v) * fx)); };
    auto sy = [fy](Sint32 v) { return static_cast<Sint32>(std::lround(static_cast<float>(v) * fy)); };
    if (e.type == SDL_MOUSEMOTION) {
        e.motion.x = sx(e.motion.x);
        e.motion.y = sy(e.motion.y);
        e.motion.xrel = sx(e.motion.xrel);
        e.motion.yrel = sy(e.motion.yrel);
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        e.button.x = sx(e.button.x);
        e.button.y = sy(e.button.y);
    }
}

void Teardown(State& s) {
    GUI::SetBackend(nullptr);
    RenderPipeline::SetBackend(nullptr);
    s.input.reset();
    s.gui.reset();
    s.renderer.reset();
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    s.wantW = s.wantH = 0;
    // SDL's video stays up until the process ends: closing the display connection unloads the GL driver, and a
    // window opened again (tests, a display change) reuses the connection instead of loading it anew.
    Screen::Reset();
}

}  // namespace

bool DesktopWindow::DisplayAvailable() {
    if (Set("SDL_VIDEODRIVER")) return true;  // the user chose a driver; let SDL say whether it works
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

bool DesktopWindow::Open(const WindowOptions& o) {
    State& s = S();
    if (s.window) return true;
    if (!DisplayAvailable()) {
        Debug::Log("No display (DISPLAY and WAYLAND_DISPLAY are not set): the desktop window cannot open");
        return false;
    }
    // Touches come as finger events; SDL's mouse copies of them would press every widget twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
        Debug::LogError(std::string("The desktop window cannot open: SDL: ") + SDL_GetError());
        return false;
    }
    s.driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!Set("SDL_VIDEODRIVER") && (s.driver == "offscreen" || s.driver == "dummy")) {
        Debug::Log("No display: SDL found only its '" + s.driver + "' video driver");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int samples = QualitySettings::antiAliasing();
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                                std::max(1, o.height), flags);
    if (!s.window && samples > 0) {
        // Some displays have no multisampled visuals: antialiasing is dropped rather than the window.
        Debug::LogWarning(std::string("No window with ") + std::to_string(samples) + " samples per pixel (" + SDL_GetError() +
                          "); opening one without antialiasing");
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                                    std::max(1, o.height), flags);
    }
    if (!s.window) {
        Debug::LogError(std::string("The desktop window cannot open: SDL: ") + SDL_GetError());
        Teardown(s);
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        Debug::LogError(std::string("The desktop window has no OpenGL 3.3 core context: ") + SDL_GetError());
        Teardown(s);
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    s.glName = renderer ? renderer : "";

    s.renderer = std::make_shared<GlRenderer>();
    std::string error;
    if (!s.renderer->Init(error)) {
        Debug::LogError("The desktop renderer cannot start: " + error);
        Teardown(s);
        return false;
    }
    s.gui = std::make_shared<ImGuiGuiBackend>(*s.renderer);
    if (!s.gui->Init(error)) {
        Debug::LogError("The desktop GUI cannot start: " + error);
        Teardown(s);
        return false;
    }
    s.input = std::make_unique<DesktopInput>(s.gui.get());
    RenderPipeline::SetBackend(s.renderer);
    GUI::SetBackend(s.gui);
    ReadScreen(s);
    s.appliedVSync = -1;
    ApplySettings(s);
    s.lastFrame = s.nextFrame = Clock::now();
    Debug::Log("Desktop window " + std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()) + " on " +
               s.driver + ", OpenGL " + (version ? version : "?") + " (" + s.glName + ")");
    return true;
}

void DesktopWindow::Close() {
    State& s = S();
    if (!s.window) return;
    SDL_GL_MakeCurrent(s.window, s.context);
    Teardown(s);
}

bool DesktopWindow::isOpen() { return S().window != nullptr; }

bool DesktopWindow::Frame(float dt) {
    State& s = S();
    if (!s.window) return false;
    SDL_GL_MakeCurrent(s.window, s.context);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          e.window.event == SDL_WINDOWEVENT_RESIZED))
            ReadScreen(s);
        ToCanvas(s, e);
        s.input->Handle(e, Screen::width(), Screen::height());
    }
    s.input->EndEvents();
    ApplySettings(s);

    const Clock::time_point start = Clock::now();
    float step = dt;
    if (!(step > 0.0f)) {
        step = std::chrono::duration<float>(start - s.lastFrame).count();
        if (!(step > 0.0f)) step = 1.0f / 60.0f;
    }
    s.lastFrame = start;
    s.gui->SetFrameTime(step);
    Runtime::Frame(step);
    const Clock::time_point ran = Clock::now();
    s.renderer->Present();
    SDL_GL_SwapWindow(s.window);
    const Clock::time_point shown = Clock::now();
    s.frameSeconds = std::chrono::duration<double>(ran - start).count();
    s.swapSeconds = std::chrono::duration<double>(shown - ran).count();

    if (dt <= 0.0f && !s.vsyncWorks) {
        // Without vertical sync the target frame rate paces frames; a vsync the driver ignores falls back to 60.
        int fps = Application::targetFrameRate();
        if (fps <= 0 && QualitySettings::vSyncCount() > 0) fps = 60 / QualitySettings::vSyncCount();
        if (fps > 0) {
            s.nextFrame += std::chrono::microseconds(1000000 / fps);
            if (s.nextFrame < shown - std::chrono::milliseconds(100)) s.nextFrame = shown;  // do not race to catch up
            std::this_thread::sleep_until(s.nextFrame);
        }
    }
    return open && !Runtime::quitRequested();
}

void DesktopWindow::ScreenToWindow(int& x, int& y) {
    State& s = S();
    if (!s.window || !s.renderer || !s.renderer->hasCanvas() || Screen::width() <= 0 || Screen::height() <= 0) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    x = static_cast<int>(std::lround(static_cast<float>(x) * static_cast<float>(ww) / static_cast<float>(Screen::width())));
    y = static_cast<int>(std::lround(static_cast<float>(y) * static_cast<float>(wh) / static_cast<float>(Screen::height())));
}

double DesktopWindow::lastFrameSeconds() { return S().frameSeconds; }
double DesktopWindow::lastSwapSeconds() { return S().swapSeconds; }
std::string DesktopWindow::driverName() { return S().driver; }
std::string DesktopWindow::glRenderer() { return S().glName; }

}  // namespace Engine
