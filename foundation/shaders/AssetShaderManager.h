// Brings models from bundles, mod vehicles and streamed scene pieces to the shader family the player chose (a
// desktop look, a cartoon look with outlines, or a light mobile look), and picks the terrain material and its
// detail after every scene load. A service component of the start-up set.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <string>

namespace Engine {
class Entity;
class Material;
}  // namespace Engine

namespace Halvorn::Core {

class CamouflageData;

// The values are stored in the settings (GraphicSetting::shaderOptions).
enum class TargetShader { Desktop = 0, Cartoon = 1, Mobile = 2 };

class AssetShaderManager : public Engine::Component {
public:
    // Set when the component starts.
    static AssetShaderManager* Instance;
    // The colour mobile materials are tinted with.
    static const Engine::Color greyColor;

    // The live choice; the graphics settings copy theirs into it.
    TargetShader targetShader = TargetShader::Desktop;
    // Shaders of ordinary materials, by name (content may rename them).
    std::string desktopShader = "Custom/DesktopShader";
    std::string cartoonShader = "Custom/CartoonShader";
    std::string mobileShader = "Mobile/Diffuse";
    // Shaders of camouflaged vehicle materials.
    std::string desktopCamoShader = "Custom/DesktopCamoShader";
    std::string cartoonCamoShader = "Custom/CartoonCamoShader";
    std::string mobileCamoShader = "Mobile/CamoShader";
    // Terrain materials: the detailed one for the desktop look, the plain one otherwise.
    std::shared_ptr<Engine::Material> StandardTerrain;
    std::shared_ptr<Engine::Material> DiffuseTerrain;

    HALVORN_REFLECT(AssetShaderManager, targetShader, desktopShader, cartoonShader, mobileShader, desktopCamoShader,
                    cartoonCamoShader, mobileCamoShader, StandardTerrain, DiffuseTerrain)

    // Converts the shared materials of every mesh renderer under root (inactive ones too), each material once.
    // Without force only materials authored for another family are converted: a shader whose name contains
    // "Mobile", or "Custom/DesktopShader" while the target is not Desktop. With force every one is. Objects
    // that share a material with the model change with it.
    static void ReplaceShader(Engine::Entity& root, bool force);
    // Gives every mesh renderer's own material copies under root the camouflage shader of the target and lets
    // the camouflage set its tints and pattern.
    static void ReplaceCamoShader(Engine::Entity& root, const CamouflageData& camouflage);

    // The terrain material and height-map pixel error of the target, for every terrain of the open scenes.
    void ApplyTerrains();

    void Start() override;
    void OnDestroy() override;

private:
    void Convert(Engine::Material& material) const;
    Engine::EventToken sceneToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace Halvorn::Core
