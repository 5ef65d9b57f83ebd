// Registry of component types by name and by C++ type.
#include "engine/scene/ComponentRegistry.h"

#include "engine/scene/Component.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace Engine {

namespace {
// Stores each component type once and points at it from two tables, one keyed by name for content
// and one keyed by C++ type for live components. Both are made on first use, so types can be
// registered during static initialisation.
struct Tables {
    std::map<std::string, std::shared_ptr<ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, std::shared_ptr<ComponentType>> byType;
};
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

void ComponentRegistry::Register(ComponentType t) {
    auto p = std::make_shared<ComponentType>(std::move(t));
    T().byName[p->name] = p;
    // Registering a name again with another C++ type leaves the former type's entry here, so
    // FindFor still answers for it.
    T().byType[p->type] = p;
}

bool ComponentRegistry::Contains(std::string_view name) { return T().byName.find(name) != T().byName.end(); }

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindFor(const Component& c) {
    // typeid gives the object's most derived type, so a subclass needs its own registration.
    auto it = T().byType.find(std::type_index(typeid(c)));
    return it == T().byType.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, _] : T().byName) out.push_back(n);
    return out;
}

}  // namespace Engine
