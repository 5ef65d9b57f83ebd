// Posts the account forms (log-in, registration) to the game's web backend and hands the decoded reply to a
// callback. A service component of the start-up service set.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/serial/Reflect.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class HttpRequest;
}  // namespace Engine

namespace Halvorn::Core {

struct ServerResponse;

class AccountManager : public Engine::Component {
public:
    // Set when the component is created; a second service set's copy does not take over.
    static AccountManager* Instance;

    // The backend's base address (a setting of the service set). Only https addresses are contacted.
    std::string url = "https://account.halvorn.example:4050/backend";
    // PEM file of the authorities the backend's certificate must come from; empty trusts the system's store.
    std::string caFile;
    // How long a request may take, connection included.
    float timeoutSeconds = 20.0f;
    HALVORN_REFLECT(AccountManager, url, caFile, timeoutSeconds)

    // The request in flight, if any.
    std::shared_ptr<Engine::HttpRequest> webRequest;

    // Receives the decoded reply, or null when none came (network error, refused address, unreadable reply).
    using Callback = std::function<void(const ServerResponse*)>;

    // Routines: post the form and wait for the reply, then call back. Start them on this component.
    Engine::Routine Login(std::string email, std::string password, Callback callback);
    Engine::Routine Register(std::string email, std::string password, std::string nickName, Callback callback);

    bool isBusy() const;

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine Post(std::string path, std::string what,
                         std::vector<std::pair<std::string, std::string>> fields, Callback callback);
};

}  // namespace Halvorn::Core
