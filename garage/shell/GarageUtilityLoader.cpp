// The garage's utility objects, loaded from a built-in resource.
#include "garage/shell/GarageUtilityLoader.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "foundation/bundles/AssetBundleManager.h"

#include <vector>

namespace Halvorn::Core {

// Swaps a placeholder camera for the garage's utility objects. Start loads the template named by
// kResource; OnUtilityLoaded copies it, moves the copy's children to the top of the scene, then
// destroys the emptied copy, the placeholder camera and the loader's own entity. When the load
// fails, both the loader and the camera stay.
void GarageUtilityLoader::Start() {
    Engine::Ref<GarageUtilityLoader> self(this);
    StartRoutine(AssetBundleManager::LoadAssetFromResources(
        [self](Engine::AssetPtr asset) {
            // The load may finish after this component is gone.
            if (self) self->OnUtilityLoaded(asset);
        },
        kResource));
}

void GarageUtilityLoader::OnUtilityLoaded(const Engine::AssetPtr& asset) {
    auto utility = Engine::AssetCast<Engine::EntityTemplate>(asset);
    if (!utility) {
        // The placeholder camera stays, so the garage is still seen.
        Engine::Debug::LogError(std::string("GarageUtilityLoader: the resource \"") + kResource +
                                "\" is missing or not a template; the garage runs without its utilities");
        return;
    }
    Engine::Entity* instance = utility->Instantiate();
    // Listed before any is moved: SetParent takes a child away from the copy, so moving while
    // counting up would skip some.
    std::vector<Engine::Transform*> children;
    for (int i = 0; i < instance->transform().childCount(); ++i) children.push_back(instance->transform().GetChild(i));
    for (Engine::Transform* child : children) child->SetParent(nullptr, true);
    // Destroyed any earlier, the copy would take its children with it.
    Engine::Destroy(instance);
    if (sceneDefaultCamera) Engine::Destroy(sceneDefaultCamera.get());
    Engine::Destroy(entity());
}

}  // namespace Halvorn::Core
