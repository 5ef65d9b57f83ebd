// The dedicated-server starter.
#include "multiplayer/server/CoreHostManager.h"

#include "engine/core/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/startup/StartUp.h"

namespace Halvorn::Core::MultiPlayer {

bool CoreHostManager::isDedicatedServer = false;

// The first match ends the search. With args {"game", "-clientType", "Server"} the match is at i =
// 1, so the result is "Server".
std::optional<std::string> CoreHostManager::GetArg(const std::string& name) {
    const auto args = Engine::CommandLine::Args();
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] == name) return i + 1 < args.size() ? std::optional<std::string>(args[i + 1]) : std::nullopt;
    return std::nullopt;
}

void CoreHostManager::Start() {
    if (!startUp || hooked_) return;
    hooked_ = true;
    // The listener holds a reference that is tested when the event fires, so it does nothing if
    // this component is gone by then.
    Engine::Ref<CoreHostManager> self(this);
    startUp->OnStartUp.Add([self] {
        if (self) self->StartRoutine(self->StartHost());
    });
}

Engine::Routine CoreHostManager::StartHost() {
    // A missing argument gives an empty optional, which compares unequal to "Server", so an
    // ordinary game leaves at the next line with its bundle settings untouched.
    isDedicatedServer = GetArg("-clientType") == std::optional<std::string>("Server");
    if (!isDedicatedServer) co_return;

    // Server variants of the bundles, and no graphics work.
    AssetBundleManager::hasGraphicCrad = false;
    // Both variants are set before the first wait and the scene load, so whatever loads from here
    // on finds them in place.
    AssetBundleManager::vehicleABVariant = "masterextramesh";
    AssetBundleManager::sceneABVariant = "master";
    co_await Engine::WaitForSeconds(1.0f);

    Engine::DontDestroyOnLoad(transform().root()->entity());
    auto op = Engine::SceneManager::LoadScene("Lobby");
    while (!op->isDone) co_await Engine::NextFrame();
    // The result is read after the loop has seen isDone; a failed load ends the routine here.
    if (op->failed) {
        Engine::Debug::LogError("The dedicated server cannot open the scene \"Lobby\"; nothing is hosted");
        co_return;
    }
    co_await Engine::WaitForSeconds(0.5f);
    Engine::Debug::LogWarning("Hosting is not available in this build yet");
}

}  // namespace Halvorn::Core::MultiPlayer
