// The account backend's form posts.
#include "foundation/account/AccountManager.h"

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "foundation/account/ServerResponse.h"

#include <algorithm>
#include <optional>

namespace Halvorn::Core {

AccountManager* AccountManager::Instance = nullptr;

void AccountManager::Awake() {
    if (!Instance) Instance = this;
}

void AccountManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool AccountManager::isBusy() const { return webRequest && !webRequest->isDone(); }

Engine::Routine AccountManager::Login(std::string email, std::string password, Callback callback) {
    return Post("/User/Login/", "Log-in", {{"email", std::move(email)}, {"password", std::move(password)}},
                std::move(callback));
}

Engine::Routine AccountManager::Register(std::string email, std::string password, std::string nickName,
                                         Callback callback) {
    return Post("/User/Register/", "Registration",
                {{"email", std::move(email)}, {"password", std::move(password)}, {"nickName", std::move(nickName)}},
                std::move(callback));
}

Engine::Routine AccountManager::Post(std::string path, std::string what,
                                     std::vector<std::pair<std::string, std::string>> fields, Callback callback) {
    const std::string address = url + path;
    Engine::HttpOptions options;
    options.caFile = caFile;
    options.timeoutMs = static_cast<long>(std::clamp(timeoutSeconds, 1.0f, 300.0f) * 1000.0f);
    auto request = std::shared_ptr<Engine::HttpRequest>(Engine::HttpRequest::PostForm(address, fields, options));
    // The password need not stay in memory once it is in the request.
    for (auto& field : fields) std::fill(field.second.begin(), field.second.end(), '\0');
    webRequest = request;

    // Stopped routines (this component destroyed or deactivated) end here too: the request goes with them.
    struct Release {
        Engine::Ref<AccountManager> self;
        std::shared_ptr<Engine::HttpRequest> request;
        ~Release() {
            if (self && self->webRequest == request) self->webRequest.reset();
        }
    } release{Engine::Ref<AccountManager>(this), request};

    while (!request->Poll()) co_await Engine::NextFrame();

    const Engine::HttpResponse& r = request->response();
    const std::string where = Engine::HttpRequest::Redact(address);
    std::optional<ServerResponse> reply;
    if (!r.ok) {
        Engine::Debug::LogWarning(what + " at " + where + " failed: " + r.error);
    } else if (r.status < 200 || r.status > 299) {
        Engine::Debug::LogWarning(what + " at " + where + " was answered with HTTP status " + std::to_string(r.status));
    } else {
        std::string why;
        reply = ServerResponse::Parse(r.body, &why);
        if (!reply) Engine::Debug::LogWarning(what + " at " + where + ": " + why);
    }
    if (callback) callback(reply ? &*reply : nullptr);
}

}  // namespace Halvorn::Core
