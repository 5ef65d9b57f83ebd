// The desktop program's window around the shared start-up and frame loop.
#include "apps/halvorn/DesktopFrontEnd.h"

#include "apps/game/GameApp.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/OpenAlAudio.h"

namespace Halvorn {

std::string DesktopFrontEnd::Usage() const { return GameApp::Usage(); }

bool DesktopFrontEnd::Open(const GameOptions& options) {
    if (options.headless) return false;
    if (!Engine::DesktopWindow::Open()) {
        Engine::Debug::Log(Engine::DesktopWindow::DisplayAvailable() ? "The window did not open: running headless"
                                                                     : "No display: running headless");
        return false;
    }
    // What only the window needs is set up here, once it is open, so the dedicated server never links it. Without
    // a sound device the game plays on silently.
    Engine::OpenAlAudio::Open();
    return true;
}

bool DesktopFrontEnd::Frame() { return Engine::DesktopWindow::Frame(0.0f); }

void DesktopFrontEnd::Close() {
    Engine::OpenAlAudio::Close();
    Engine::DesktopWindow::Close();
}

int GameApp::Main(int argc, char** argv) {
    DesktopFrontEnd window;
    return Run(window, argc, argv);
}

}  // namespace Halvorn
