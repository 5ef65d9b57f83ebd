// One camouflage: its season, four tint colours, a pattern mask whose channels pick the tints, the pattern's
// tiling and the garage thumbnail. Its entry name is its key.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"
#include "foundation/catalogue/MapData.h"

#include <memory>

namespace Engine {
class Material;
class Texture;
}  // namespace Engine

namespace Halvorn::Core {

class CamouflageData : public Engine::DataAsset {
public:
    // The camouflage shader every vehicle material is given for a camouflage.
    static constexpr const char* kShaderName = "Custom/DesktopCamoShader";

    MapData::Season season = MapData::Season::Spring;
    Engine::Color r{0.19f, 0.2f, 0.13f, 1.0f};
    Engine::Color g{0.75f, 0.64f, 0.31f, 1.0f};
    Engine::Color b{0.34f, 0.23f, 0.1f, 1.0f};
    Engine::Color d{0.41f, 0.41f, 0.21f, 1.0f};
    Engine::Vector2 uvScale{6.0f, 6.0f};
    std::shared_ptr<Engine::Texture> mask;
    std::shared_ptr<Engine::Texture> camoThumbnail;

    HALVORN_REFLECT(CamouflageData, season, r, g, b, d, uvScale, mask, camoThumbnail)

    // Writes the tints and the pattern into a material of the camouflage shader: "_CamoBlackTint" = d,
    // "_CamoRedTint" = r, "_CamoGreenTint" = g, "_CamoBlueTint" = b, "_CamoPatternMap" = mask tiled by uvScale.
    void SetMaterial(Engine::Material& material) const;
    // Authoring helper: a copy of the given material (or a new one) with the camouflage shader and the
    // properties above.
    std::shared_ptr<Engine::Material> EditorInstanceShader(const Engine::Material* material) const;
};

}  // namespace Halvorn::Core
