// Turns a game process started with "-clientType" "Server" into a dedicated server: server bundle variants,
// no graphics work, the lobby scene, then hosting. It waits for the start screen's OnStartUp.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <optional>
#include <string>

namespace Halvorn::Core {
class StartUp;
}

namespace Halvorn::Core::MultiPlayer {

class CoreHostManager : public Engine::Component {
public:
    // True when the process runs as a dedicated server.
    static bool isDedicatedServer;
    Engine::Ref<StartUp> startUp;
    HALVORN_REFLECT(CoreHostManager, startUp)

    // The argument after the first one equal to `name` (exact); none when absent or last.
    static std::optional<std::string> GetArg(const std::string& name);

    void Start() override;
    // The hosting routine.
    Engine::Routine StartHost();

private:
    bool hooked_ = false;
};

}  // namespace Halvorn::Core::MultiPlayer
