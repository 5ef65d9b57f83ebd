// Content readers of the animation types: the reflected fields, then each asset's own check, so a bad clip or
// controller is refused whole with its field named rather than half played.
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/DataAssetRegistration.h"
#include "engine/assets/Resources.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/serial/JsonResolver.h"

namespace Engine {

// From BundleDescription.h, whose JSON alias cannot share a file with the reflection readers used here.
std::string UnsafePathReason(std::string_view path);

namespace {

// Controllers and clips are shared content of the data folder, while the entities playing them may come from
// a map's bundle: a name the entity's own content does not hold is tried as a data-folder path. (Clips named
// by a controller are found the way the controller itself was: the data folder's look-up guards its loops.)
struct DataFolderFallback : JsonResolver {
    JsonResolver* inner;
    explicit DataFolderFallback(JsonResolver* r) : inner(r) {}
    std::shared_ptr<Asset> ResolveAsset(const std::string& name) override {
        if (inner)
            if (auto a = inner->ResolveAsset(name)) return a;
        if (!UnsafePathReason(name).empty()) return nullptr;
        return Resources::Load(name);
    }
    Object* ResolveObject(const std::string& path) override { return inner ? inner->ResolveObject(path) : nullptr; }
};

template <class T>
void RegisterCheckedAsset(const std::string& type) {
    DataAssetRegistry::Register(
        type, [] { return std::make_shared<T>(); },
        [](DataAsset& record, std::string_view json, JsonResolver* resolver) -> std::string {
            T& asset = static_cast<T&>(record);
            Json::Result r = Json::FromJsonOverwrite(json, asset, resolver);
            if (!r.ok) return r.error;
            return asset.Check();
        });
}

template <class T>
void RegisterAnimationComponent(const std::string& name) {
    RegisterComponent<T>(name);
    ComponentType t = *ComponentRegistry::Find(name);
    t.read = [](Component& c, std::string_view json, JsonResolver* r) -> std::string {
        DataFolderFallback resolver(r);
        Json::Result res = Json::FromJsonOverwrite(json, static_cast<T&>(c), &resolver);
        return res.ok ? std::string() : res.error;
    };
    ComponentRegistry::Register(std::move(t));
}

}  // namespace

void RegisterAnimationTypes() {
    RegisterCheckedAsset<AnimationClip>(AnimationClip::kTypeName);
    RegisterCheckedAsset<AnimatorController>(AnimatorController::kTypeName);
    RegisterAnimationComponent<Animation>("Animation");
    RegisterAnimationComponent<Animator>("Animator");
}

}  // namespace Engine
