// Texture look-up by name with a cache of answers, so a missing texture costs one log line, not one per frame.
#include "engine/render/TextureRegistry.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameState.h"

#include <map>

namespace Engine {

namespace {
// Keeps registered textures apart from remembered look-up results, both in one State made on first
// use. Find asks the registered map first, then the remembered answers, and only then the resolver
// or, without one, Resources::Load; the result is stored even when null. Register, Unregister and
// SetResolver drop the answers they could make stale.
struct State {
    std::map<std::string, std::shared_ptr<Texture>> registered;
    std::map<std::string, std::shared_ptr<Texture>> answers;  // null entries remember misses
    TextureRegistry::Resolver resolver;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void TextureRegistry::Register(const std::string& name, std::shared_ptr<Texture> texture) {
    S().registered[name] = std::move(texture);
    S().answers.erase(name);
}

void TextureRegistry::Unregister(const std::string& name) {
    S().registered.erase(name);
    S().answers.erase(name);
}

std::shared_ptr<Texture> TextureRegistry::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    State& s = S();
    // A registered entry ends the search even if its texture is null, so the resolver is not asked
    // for that name.
    if (auto it = s.registered.find(name); it != s.registered.end()) return it->second;
    if (auto it = s.answers.find(name); it != s.answers.end()) return it->second;
    std::shared_ptr<Texture> t = s.resolver ? s.resolver(name) : Resources::Load<Texture>(name);
    s.answers[name] = t;
    return t;
}

void TextureRegistry::SetResolver(Resolver r) {
    S().resolver = std::move(r);
    S().answers.clear();
}

// Leaves the resolver in place; only SetResolver changes it.
void TextureRegistry::Clear() {
    S().registered.clear();
    S().answers.clear();
}

namespace {
const GameStateRegistrar kTextureRegistryState{"Engine::TextureRegistry", {GameState::kEngineLayer, 0},
                                               &TextureRegistry::Clear};
}

}  // namespace Engine
