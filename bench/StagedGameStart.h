// Benchmarks of the whole game: the staged game copied into a temporary install folder and started as the
// headless server front end starts it, up to the start screen's buttons.
#pragma once

#include "apps/game/EngineHooks.h"
#include "apps/game/GameApp.h"
#include "apps/halvorn-server/ServerFrontEnd.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/startup/StartUp.h"
#include "testing/vehicles/SampleContent.h"

#include <filesystem>
#include <functional>
#include <string>

namespace BenchSupport {

// Stages the game (which must hold `probe` among its packages) into `install`, starts it with the seed and
// runs frames through `runUntil` until the start screen shows its buttons; false with `why` when it cannot.
inline bool StartStagedGame(const std::filesystem::path& install, const std::string& probe, unsigned seed,
                            const std::function<bool(const std::function<bool()>&, float)>& runUntil,
                            std::string& why) {
    namespace fs = std::filesystem;
    const fs::path game = Halvorn::Core::SampleContent::GameDir();
    if (!fs::exists(game / "packages" / probe)) {
        why = "no staged game in " + game.string() + " (build the default target first)";
        return false;
    }
    fs::copy(game / "halvorn_Data", install / "halvorn_Data", fs::copy_options::recursive);
    fs::copy(game / "packages", install / "packages", fs::copy_options::recursive);
    Engine::Runtime::Reset();
    // The server's renderer and silent audio, as the dedicated server opens them: no frame is drawn, so no
    // draw lists are built and no sound is recorded (the reset above put the headless recorders back).
    Halvorn::ServerFrontEnd().Open(Halvorn::GameOptions{});
    Engine::Random::InitState(seed);
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
    Engine::Paths::SetDataPath((install / "halvorn_Data").string());
    Engine::Paths::SetPersistentDataPath((install / "player").string());
    Engine::Preferences::SetFilePath((install / "player/prefs.json").string());
    Halvorn::GameApp::PrepareContent((install / "halvorn_Data").string());
    Halvorn::InstallEngineHooks(false);
    Engine::SceneManager::LoadScene(Engine::Resources::SceneNames().front());
    const auto buttonsShown = [] {
        auto* s = Engine::Entity::FindObjectOfType<Halvorn::Core::StartUp>(true);
        return s && s->startButtonsShown();
    };
    if (!runUntil(buttonsShown, 30.0f)) {
        why = "the start screen never showed its buttons";
        return false;
    }
    return true;
}

}  // namespace BenchSupport
