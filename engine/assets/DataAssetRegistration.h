// One-line registration of a reflected record type as a data asset; include it where the types are registered.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Json.h"

namespace Engine {

// T derives from DataAsset and lists its fields with HALVORN_REFLECT.
template <class T>
void RegisterDataAsset(const std::string& type) {
    static_assert(std::is_base_of_v<DataAsset, T>, "a data asset type derives from DataAsset");
    DataAssetRegistry::Register(
        type, [] { return std::make_shared<T>(); },
        [](DataAsset& record, std::string_view json, JsonResolver* resolver) -> std::string {
            Json::Result r = Json::FromJsonOverwrite(json, static_cast<T&>(record), resolver);
            return r.ok ? std::string() : r.error;
        });
}

}  // namespace Engine
