// The account backend's reply to a log-in or registration.
#pragma once

#include "engine/serial/Reflect.h"

#include <optional>
#include <string>
#include <string_view>

namespace Halvorn::Core {

struct ServerResponse {
    // A message; for a refusal, the reason.
    std::string content;
    // True when the backend accepted the request.
    bool state = false;
    HALVORN_REFLECT(ServerResponse, content, state)

    // The reply text read as a ServerResponse: a JSON object whose "state" is a bool and whose "content", when
    // present, is a string (or null). Anything else is no reply at all, and `why` says what was wrong without
    // quoting the text.
    static std::optional<ServerResponse> Parse(std::string_view text, std::string* why = nullptr);
};

}  // namespace Halvorn::Core
