// Reading the account backend's reply, strictly: a half-right reply is treated as no reply.
#include "foundation/account/ServerResponse.h"

#include <nlohmann/json.hpp>

namespace Halvorn::Core {

std::optional<ServerResponse> ServerResponse::Parse(std::string_view text, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<ServerResponse> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return fail("the reply is not JSON");
    if (!j.is_object()) return fail("the reply is not a JSON object");
    auto state = j.find("state");
    if (state == j.end() || !state->is_boolean()) return fail("the reply has no true or false \"state\"");
    ServerResponse r;
    r.state = state->get<bool>();
    if (auto content = j.find("content"); content != j.end() && !content->is_null()) {
        if (!content->is_string()) return fail("the reply's \"content\" is not text");
        r.content = content->get<std::string>();
    }
    return r;
}

}  // namespace Halvorn::Core
