// One-line registration of a component type whose fields are listed with HALVORN_REFLECT:
//   Engine::RegisterComponent<StartUp>("StartUp");
// Include this only where types are registered: it pulls in the JSON layer.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/serial/Json.h"

#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine {

namespace detail {
template <class F> inline constexpr bool IsAssetPtr = false;
template <class T> inline constexpr bool IsAssetPtr<std::shared_ptr<T>> = std::is_base_of_v<Asset, T>;

// Finds every asset a component's fields point at, so a copy can point at the same ones.
struct AssetCollector {
    std::vector<std::shared_ptr<Asset>>& out;
    template <class F> void operator()(const char*, const F& f) { Visit(f); }
    template <class F> void Visit(const F& f) {
        if constexpr (IsAssetPtr<F>) {
            if (f) out.push_back(std::static_pointer_cast<Asset>(std::const_pointer_cast<typename F::element_type>(f)));
        } else if constexpr (requires { f.begin(); f.end(); typename F::value_type; } &&
                             !std::is_same_v<F, std::string>) {
            // Goes through containers element by element, so a vector of asset pointers, or a
            // vector of such vectors, is searched to the bottom.
            for (const auto& e : f) VisitElement(e);
        } else if constexpr (Reflected<F>) {
            f.Reflect(*this);
        }
    }
    template <class E> void VisitElement(const E& e) {
        // Map entries are pairs: only the value is visited, so an asset used as a key is not
        // collected.
        if constexpr (requires { e.first; e.second; }) Visit(e.second);
        else Visit(e);
    }
};
}  // namespace detail

template <class T> void RegisterComponent(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType t;
    t.name = name;
    t.type = typeid(T);
    // On an active entity Awake and OnEnable run inside this call, before read can set any field.
    t.add = [](Entity& e) -> Component* { return e.AddComponent<T>(); };
    if constexpr (Reflected<T>) {
        t.read = [](Component& c, std::string_view json, JsonResolver* r) -> std::string {
            // The cast is unchecked: c must really be a T, as it is when the entry came from
            // FindFor.
            Json::Result res = Json::FromJsonOverwrite(json, static_cast<T&>(c), r);
            return res.ok ? std::string() : res.error;
        };
        t.write = [](const Component& c, JsonResolver* r) { return Json::ToJson(static_cast<const T&>(c), r); };
        t.assets = [](const Component& c, std::vector<std::shared_ptr<Asset>>& out) {
            detail::AssetCollector col{out};
            static_cast<const T&>(c).Reflect(col);
        };
    } else {
        t.read = [](Component&, std::string_view, JsonResolver*) { return std::string(); };
        t.write = [](const Component&, JsonResolver*) { return std::string("{}"); };
        t.assets = [](const Component&, std::vector<std::shared_ptr<Asset>>&) {};
    }
    ComponentRegistry::Register(std::move(t));
}

}  // namespace Engine
