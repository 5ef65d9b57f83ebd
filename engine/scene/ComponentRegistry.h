// Component types by name, so content (templates, scenes, mods) can add components and set their fields.
// Each layer registers its types at start-up; see ComponentRegistration.h for the typed helper.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;
class Entity;
struct JsonResolver;
class Asset;

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // Adds a component of this type with its default field values.
    std::function<Component*(Entity&)> add;
    // Overwrites the component's fields from a JSON object text; returns an error text, empty on success.
    std::function<std::string(Component&, std::string_view json, JsonResolver* resolver)> read;
    // The component's fields as a JSON object text.
    std::function<std::string(const Component&, JsonResolver* resolver)> write;
    // Adds every asset the fields point at (so a copy can point at the same ones).
    std::function<void(const Component&, std::vector<std::shared_ptr<Asset>>& out)> assets;
};

class ComponentRegistry {
public:
    // Registering a name again replaces the earlier entry (a mod may not, see Contains).
    static void Register(ComponentType t);
    static bool Contains(std::string_view name);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* FindFor(const Component& c);
    static std::vector<std::string> Names();
};

}  // namespace Engine
