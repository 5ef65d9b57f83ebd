// JSON arrays through a wrapper record with the single field "Items": {"Items":[...]}.
#pragma once

#include "engine/serial/Json.h"

#include <string>
#include <vector>

namespace Halvorn::Core {

class JsonHelper {
public:
    template <class T> struct Wrapper {
        std::vector<T> Items;
        HALVORN_REFLECT(Wrapper, Items)
    };

    template <class T> static std::string ToJson(const std::vector<T>& array) {
        Wrapper<T> w;
        w.Items = array;
        return Engine::Json::ToJson(w);
    }

    // The text must be the wrapper object; a bare JSON array has to be wrapped as {"Items":...} first.
    // Text that cannot be read gives an empty array and the reason in `error` when asked for.
    template <class T> static std::vector<T> FromJson(const std::string& text, std::string* error = nullptr) {
        Wrapper<T> w;
        Engine::Json::Result r = Engine::Json::FromJsonOverwrite(text, w);
        if (!r.ok && error) *error = r.error;
        return w.Items;
    }
};

}  // namespace Halvorn::Core
