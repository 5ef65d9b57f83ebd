// Property look-ups of a material.
#include "engine/assets/Material.h"

namespace Engine {

// Looks a shader property up by its exact name, handing back the caller's fallback or null when it
// is absent and never adding an entry.
float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
}

Color Material::GetColor(const std::string& property, Color fallback) const {
    auto it = colors.find(property);
    return it == colors.end() ? fallback : it->second;
}

// The pointer leads into the map itself, so it is valid only while that entry and the material
// exist.
const MaterialTexture* Material::GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : &it->second;
}

}  // namespace Engine
