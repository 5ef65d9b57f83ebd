// The screen size every canvas and the immediate GUI lay themselves out in.
#include "engine/ui/Screen.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {
// These three values are both the starting state and what Reset restores, so a run that never
// calls SetResolution or SetDpi reads the same screen as one just reset.
constexpr int kHeadlessWidth = 1920;
constexpr int kHeadlessHeight = 1080;
constexpr float kHeadlessDpi = 96.0f;

int gWidth = kHeadlessWidth;
int gHeight = kHeadlessHeight;
float gDpi = kHeadlessDpi;
bool gFullScreen = true;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpi() { return gDpi; }
bool Screen::fullScreen() { return gFullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // Both sizes are checked before anything is written, so a refused call such as 0 x 1080 keeps
    // the old full-screen flag too.
    if (width < 1 || height < 1) {
        Debug::LogError("Screen::SetResolution: refused " + std::to_string(width) + " x " + std::to_string(height) +
                        ", a screen needs at least one pixel each way");
        return;
    }
    gWidth = width;
    gHeight = height;
    gFullScreen = fullScreen;
}

void Screen::SetDpi(float dpi) {
    // A NaN compares false with everything and would pass the second test alone, hence the
    // separate isfinite check.
    if (!std::isfinite(dpi) || dpi <= 0.0f) {
        Debug::LogError("Screen::SetDpi: refused " + std::to_string(dpi) + ", dots per inch must be positive");
        return;
    }
    gDpi = dpi;
}

void Screen::Reset() {
    gWidth = kHeadlessWidth;
    gHeight = kHeadlessHeight;
    gDpi = kHeadlessDpi;
    gFullScreen = true;
}

namespace {
// Constructing this object is what hands Reset to the registrar; nothing else in this file refers
// to it.
const GameStateRegistrar kScreenState{"Engine::Screen", {GameState::kEngineLayer, 0}, &Screen::Reset};
}

}  // namespace Engine
