// How JSON names the entities, components and assets a record points at: the loader that knows the names
// passes one of these to the reader and writer.
#pragma once

#include <memory>
#include <string>

namespace Engine {

class Asset;
class Object;
class Entity;
class Component;

struct JsonResolver {
    virtual ~JsonResolver() = default;
    // The asset stored under `name`, or null when there is none. The reader checks its type against the field.
    virtual std::shared_ptr<Asset> ResolveAsset(const std::string& name) = 0;
    // The entity or component a path names, or null. The reader checks its type against the Ref's type.
    virtual Object* ResolveObject(const std::string& path) = 0;
    // The path of an entity or component, for writing a Ref; empty when it has none.
    virtual std::string NameOf(const Object* o) { return {}; }
};

}  // namespace Engine
