// Where renderers find the textures materials name: textures registered by code or content first, then the
// resolver (built-in resources by path unless the game installs its own, such as a bundle look-up). A name
// that cannot be found is logged once and draws as plain white.
#pragma once

#include "engine/assets/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class TextureRegistry {
public:
    static void Register(const std::string& name, std::shared_ptr<Texture> texture);
    static void Unregister(const std::string& name);
    // Null when the name is empty or nothing has it.
    static std::shared_ptr<Texture> Find(const std::string& name);

    using Resolver = std::function<std::shared_ptr<Texture>(const std::string& name)>;
    // Null restores the built-in resources look-up. Forgets earlier answers.
    static void SetResolver(Resolver r);
    // Forgets registrations and answers (tests, content reloads).
    static void Clear();

private:
    TextureRegistry() = delete;
};

}  // namespace Engine
