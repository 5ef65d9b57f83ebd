// A fresh copy of the staged game for scenario tests.
#include "tests/scenario/GameFixture.h"

#include "apps/game/EngineHooks.h"
#include "apps/game/GameApp.h"
#include "engine/assets/Resources.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/XvfbServer.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "foundation/startup/StartUp.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace TestSupport {

void GameFixture::SetUp() {
    const char* game = std::getenv("HALVORN_GAME_DIR");
    ASSERT_NE(game, nullptr) << "HALVORN_GAME_DIR is set by ctest";
    fs::copy(fs::path(game) / "halvorn_Data", install / "halvorn_Data", fs::copy_options::recursive);
    fs::copy(fs::path(game) / "packages", install / "packages", fs::copy_options::recursive);
    // Every registered hub back to program start, as a new run would have it.
    Engine::Runtime::Reset();
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
    Engine::Paths::SetDataPath(dataDir());
    Engine::Paths::SetPersistentDataPath(playerDir());
    Engine::Preferences::SetFilePath(playerDir() + "/prefs.json");
    Halvorn::GameApp::PrepareContent(dataDir());
    // As start-up does once it knows there is no window; a windowed test installs the window's forms.
    Halvorn::InstallEngineHooks(false);
}

void GameFixture::TearDown() {
    Engine::Runtime::Reset();
    Engine::SceneManager::SetFallbackBuilder(nullptr);
    Engine::Paths::Reset();
    Engine::Platform::Reset();
}

void GameFixture::OpenFirstScene() {
    auto names = Engine::Resources::SceneNames();
    ASSERT_FALSE(names.empty());
    Engine::SceneManager::LoadScene(names.front());
}

void GameFixture::StageFromGame(const std::string& folder) {
    fs::copy(fs::path(std::getenv("HALVORN_GAME_DIR")) / folder, install / folder, fs::copy_options::recursive);
}

bool GameFixture::RunUntil(const std::function<bool()>& pred, float seconds) {
    // Loads run on loader threads in wall-clock time while the frames step game time, so on a busy machine a
    // budget of game time alone runs out before a load could finish: give up only once both have passed.
    const double end = Engine::Time::timeAsDouble() + seconds;
    const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Engine::Time::timeAsDouble() < end || std::chrono::steady_clock::now() < wallEnd) {
        if (pred()) return true;
        Engine::Runtime::Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return pred();
}

bool GameFixture::ReachStartButtons(float seconds) {
    return RunUntil(
        [] {
            auto* s = Engine::Entity::FindObjectOfType<Halvorn::Core::StartUp>(true);
            return s && s->startButtonsShown();
        },
        seconds);
}

void WindowedGameFixture::OpenWindow(int width, int height) {
    std::string why;
    if (!Engine::XvfbServer::Shared(why)) GTEST_SKIP() << "no display for the window tests: " << why;
    Engine::WindowOptions o;
    o.width = width;
    o.height = height;
    ASSERT_TRUE(Engine::DesktopWindow::Open(o));
    windowed = true;
    Halvorn::InstallEngineHooks(true);
}

void WindowedGameFixture::TearDown() {
    GameFixture::TearDown();
    if (windowed) Engine::DesktopWindow::Close();
}

}  // namespace TestSupport
