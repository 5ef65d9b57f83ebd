// Typed records loaded from content (MapData, VehicleInfo, PoolResource, ...): a record type registers under
// its type name, and bundle.json's "type" picks the type, whose fields are then read from the payload.
#pragma once

#include "engine/assets/Asset.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

struct JsonResolver;

class DataAsset : public Asset {
public:
    // The registered type name this record was made under.
    std::string TypeName() const override { return typeName_; }

private:
    friend class DataAssetRegistry;
    std::string typeName_;
};

// See DataAssetRegistration.h for registering a reflected record type in one line.
class DataAssetRegistry {
public:
    using Factory = std::function<std::shared_ptr<DataAsset>()>;
    // Overwrites the record's fields from a JSON object text (keys it lacks keep their defaults); asset names
    // in it are looked up through the resolver. Returns what did not fit, naming the fields; empty when all did.
    using Reader = std::function<std::string(DataAsset&, std::string_view json, JsonResolver* resolver)>;

    // Registered at start-up by the layer that owns the type; a second registration of a name replaces the first.
    static void Register(const std::string& type, Factory make, Reader read);
    static void Unregister(const std::string& type);
    static bool IsRegistered(const std::string& type);
    // A new record of the type with the payload read into it; null with error when the type is unknown or any
    // field does not fit (content is refused whole rather than half read).
    static std::shared_ptr<DataAsset> Create(const std::string& type, std::string_view json, JsonResolver* resolver,
                                             std::string& error);
};

}  // namespace Engine
