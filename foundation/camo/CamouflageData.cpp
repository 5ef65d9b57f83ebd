// Writing a camouflage into a material of the camouflage shader.
#include "foundation/camo/CamouflageData.h"

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"

namespace Halvorn::Core {

// Turns a camouflage into shader properties: SetMaterial overwrites four tints and the pattern
// slot in place, and EditorInstanceShader applies it to a new material, leaving its source
// unchanged.
void CamouflageData::SetMaterial(Engine::Material& material) const {
    material.colors["_CamoBlackTint"] = d;
    material.colors["_CamoRedTint"] = r;
    material.colors["_CamoGreenTint"] = g;
    material.colors["_CamoBlueTint"] = b;
    Engine::MaterialTexture& pattern = material.textures["_CamoPatternMap"];
    // The slot holds a texture name; without a mask, an earlier camouflage's pattern name is
    // replaced by an empty one.
    pattern.texture = mask ? mask->name : std::string();
    pattern.scale = uvScale;
}

std::shared_ptr<Engine::Material> CamouflageData::EditorInstanceShader(const Engine::Material* material) const {
    auto out = std::make_shared<Engine::Material>();
    if (material) {
        out->name = material->name;
        out->color = material->color;
        out->floats = material->floats;
        out->colors = material->colors;
        out->textures = material->textures;
    }
    out->shader = kShaderName;
    // Comes after the copy, which would otherwise overwrite these tints.
    SetMaterial(*out);
    return out;
}

}  // namespace Halvorn::Core
