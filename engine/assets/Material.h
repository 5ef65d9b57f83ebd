// How a surface is drawn: a shader name, a main colour and named shader properties. Plain data; the renderer
// resolves the shader and texture names.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

#include <map>
#include <string>

namespace Engine {

// A texture property: the texture's asset name and how it is tiled across the surface.
struct MaterialTexture {
    std::string texture;
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};
};

class Material : public Asset {
public:
    std::string shader = "Standard";
    Color color = Color::White();
    // Keyed by the shader's property names ("_Glossiness", "_EmissionColor", "_MainTex", ...).
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, MaterialTexture> textures;

    std::string TypeName() const override { return "Material"; }

    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    Color GetColor(const std::string& property, Color fallback = Color::White()) const;
    // Null when the material has no such texture property.
    const MaterialTexture* GetTexture(const std::string& property) const;
};

}  // namespace Engine
