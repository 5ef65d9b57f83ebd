// Shader families for models, camouflage and terrains.
#include "foundation/shaders/AssetShaderManager.h"

#include "engine/assets/Material.h"
#include "engine/core/Log.h"
#include "engine/physics/Terrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TerrainAppearance.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "foundation/camo/CamouflageData.h"
#include "foundation/scene/SceneRequestServices.h"

#include <algorithm>
#include <vector>

namespace Halvorn::Core {

AssetShaderManager* AssetShaderManager::Instance = nullptr;
const Engine::Color AssetShaderManager::greyColor{0.7f, 0.7f, 0.7f, 1.0f};

namespace {
// Incoming materials are compared with this fixed name, not with the desktopShader field, which
// content may rename.
constexpr const char* kDesktopShaderName = "Custom/DesktopShader";

// Gives the two static entry points a usable manager, or null after one warning. IsAlive is asked
// as well as the pointer, so an instance that is set but no longer alive counts as none.
AssetShaderManager* Live() {
    if (AssetShaderManager::Instance && AssetShaderManager::Instance->IsAlive()) return AssetShaderManager::Instance;
    Engine::Debug::LogWarning("Shader targets: no shader manager is running; the model keeps its shaders");
    return nullptr;
}
}  // namespace

void AssetShaderManager::Start() {
    Instance = this;
    // The handlers hold a Ref and test it before use, so a call that arrives after the component
    // is gone does not reach into it.
    Engine::Ref<AssetShaderManager> self(this);
    sceneToken_ = Engine::SceneManager::sceneLoaded().Add([self](const std::string&) {
        if (self) self->ApplyTerrains();
    });
    subscribed_ = true;
    // The target is read at each call, so a changed setting counts at once. With the manager gone
    // the answer is true, the same as for Desktop.
    SceneRequestServices::isDesktopShaderTarget = [self] {
        return !self || self->targetShader == TargetShader::Desktop;
    };
    SceneRequestServices::replaceShaders = [](Engine::Entity& piece) { ReplaceShader(piece, false); };
}

void AssetShaderManager::OnDestroy() {
    if (subscribed_) Engine::SceneManager::sceneLoaded().Remove(sceneToken_);
    subscribed_ = false;
    // A later instance may have taken over Instance and both hooks; they are cleared only by the
    // one that still holds them.
    if (Instance != this) return;
    Instance = nullptr;
    SceneRequestServices::isDesktopShaderTarget = nullptr;
    SceneRequestServices::replaceShaders = nullptr;
}

void AssetShaderManager::Convert(Engine::Material& material) const {
    switch (targetShader) {
        case TargetShader::Desktop: material.shader = desktopShader; break;
        case TargetShader::Cartoon:
            material.shader = cartoonShader;
            // The other targets leave this float alone, so a material that was cartoon before
            // keeps its value.
            material.floats["_Outline"] = 0.025f;
            break;
        case TargetShader::Mobile:
            material.shader = mobileShader;
            // "_Color" is the material's main colour.
            material.color = greyColor;
            break;
    }
}

void AssetShaderManager::ReplaceShader(Engine::Entity& root, bool force) {
    AssetShaderManager* self = Live();
    if (!self) return;
    std::vector<Engine::Material*> materials;
    for (Engine::MeshRenderer* r : root.GetComponentsInChildren<Engine::MeshRenderer>(true))
        for (const auto& m : r->sharedMaterials)
            if (m && std::find(materials.begin(), materials.end(), m.get()) == materials.end())
                materials.push_back(m.get());
    for (Engine::Material* m : materials) {
        // A material without a shader name is left alone, even with force.
        if (m->shader.empty()) continue;
        // With target Mobile, "Mobile/Diffuse" still matches the first test: it gets mobileShader
        // again and the grey tint. "Standard" matches neither test and changes only with force.
        const bool foreign = m->shader.find("Mobile") != std::string::npos ||
                             (m->shader == kDesktopShaderName && self->targetShader != TargetShader::Desktop);
        if (force || foreign) self->Convert(*m);
    }
}

void AssetShaderManager::ReplaceCamoShader(Engine::Entity& root, const CamouflageData& camouflage) {
    AssetShaderManager* self = Live();
    if (!self) return;
    // Any value other than Mobile or Cartoon ends at the desktop camouflage shader.
    const std::string& shader = self->targetShader == TargetShader::Mobile    ? self->mobileCamoShader
                                : self->targetShader == TargetShader::Cartoon ? self->cartoonCamoShader
                                                                              : self->desktopCamoShader;
    for (Engine::MeshRenderer* r : root.GetComponentsInChildren<Engine::MeshRenderer>(true))
        for (Engine::Material* m : r->materials()) {
            if (!m) continue;
            // Written to the renderer's own copies, so models that share the source material keep
            // their look.
            m->shader = shader;
            camouflage.SetMaterial(*m);
        }
}

void AssetShaderManager::ApplyTerrains() {
    const bool desktop = targetShader == TargetShader::Desktop;
    // A larger error allows a coarser height map: 5 for Desktop, 15 for Cartoon, 45 for Mobile.
    const float pixelError = desktop ? 5.0f : targetShader == TargetShader::Cartoon ? 15.0f : 45.0f;
    for (Engine::Terrain* terrain : Engine::Entity::FindObjectsOfType<Engine::Terrain>(true)) {
        auto* look = terrain->GetComponent<Engine::TerrainAppearance>();
        // An appearance is added only where none exists; one that came with the map keeps its
        // other settings, such as its layers.
        if (!look) look = terrain->entity()->AddComponent<Engine::TerrainAppearance>();
        // Without the content's material the map keeps its own.
        if (const auto& material = desktop ? StandardTerrain : DiffuseTerrain) look->materialTemplate = material;
        look->heightmapPixelError = pixelError;
    }
}

}  // namespace Halvorn::Core
