// Streaming one piece of a cooked scene in from its bundle and putting it where its placeholder stands.
#include "foundation/scene/SceneAssetPrefab.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/scene/SceneObjectWithSerializedID.h"
#include "foundation/scene/SceneRequestServices.h"

namespace Halvorn::Core {

void SceneAssetPrefab::LoadAsset() {
    assetBundleVariant = AssetBundleManager::sceneABVariant + assetBundleVariant;
    Engine::Ref<SceneAssetPrefab> self(this);
    AssetBundleManager::Request(assetBundleName, assetBundleVariant, [self](Engine::AssetPtr asset) {
        // The scene may have gone while the piece was on its way.
        if (SceneAssetPrefab* piece = self.get()) piece->Place(asset);
    });
}

void SceneAssetPrefab::Place(const std::shared_ptr<Engine::Asset>& asset) {
    auto piece = Engine::AssetCast<Engine::EntityTemplate>(asset);
    if (!piece) {
        if (asset)
            Engine::Debug::LogWarning("Scene piece '" + entity()->name + "': the first asset of bundle '" +
                                      assetBundleName + "." + assetBundleVariant + "' is a " + asset->TypeName() +
                                      ", not an entity; the piece is left out");
        LoadingDone = true;
        inLoading = false;
        if (onFinish) onFinish();
        return;
    }
    // The request counts the piece as soon as it is there.
    if (onFinish) onFinish();

    Engine::Transform& from = transform();
    Engine::Entity* copy = piece->Instantiate(from.parent());
    if (copy) {
        copy->transform().SetPositionAndRotation(from.position(), from.rotation());
        copy->transform().SetLocalScale(from.localScale());
        copy->isStatic = entity()->isStatic;
        if (auto* id = copy->GetComponent<SceneObjectWithSerializedID>()) id->SerializedID = SerializedID;
        for (const MeshParameter& p : meshParameters) {
            Engine::Entity* renderer = p.RendererPathinChild ? copy->Find(p.RendererPath) : copy;
            if (renderer && SceneRequestServices::applyMeshParameter) SceneRequestServices::applyMeshParameter(*renderer, p);
        }
        if (SceneRequestServices::replaceShaders) SceneRequestServices::replaceShaders(*copy);
    }
    LoadingDone = true;
    inLoading = false;
}

}  // namespace Halvorn::Core
