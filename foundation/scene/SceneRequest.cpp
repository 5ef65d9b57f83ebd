// Changing the map: the scene request routine of AssetBundleManager and the loading screen it drives.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneAsset.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/scene/MapNavMesh.h"
#include "foundation/scene/SceneAssetPrefab.h"
#include "foundation/scene/SceneRequestServices.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

using Engine::Debug;

bool AssetBundleManager::isLoadingScene = false;
Engine::Ref<Engine::Entity> AssetBundleManager::SceneLoadEffect;

std::function<void(Engine::Entity&)> SceneRequestServices::combineStaticBatch;
std::function<bool()> SceneRequestServices::isDesktopShaderTarget;
std::function<void()> SceneRequestServices::renderReflections;
std::function<void(Engine::Entity&)> SceneRequestServices::replaceShaders;
std::function<void(Engine::Entity&, const SceneAssetPrefab::MeshParameter&)> SceneRequestServices::applyMeshParameter;

void SceneRequestServices::Reset() {
    combineStaticBatch = nullptr;
    isDesktopShaderTarget = nullptr;
    renderReflections = nullptr;
    replaceShaders = nullptr;
    applyMeshParameter = nullptr;
}

namespace {

// The parts of the loading screen a request writes to; any of them may be missing.
struct LoadingScreen {
    Engine::Ref<Engine::Slider> progress;
    Engine::Ref<Engine::Text> state;

    void SetText(const std::string& text) const {
        if (Engine::Text* t = state.get()) t->text = text;
    }
    void SetProgress(float value) const {
        if (Engine::Slider* s = progress.get()) s->SetValue(value);
    }
};

LoadingScreen ShowLoadingScreen() {
    LoadingScreen screen;
    Engine::Entity* effect = AssetBundleManager::SceneLoadEffect.get();
    if (!effect) return screen;
    effect->SetActive(true);
    if (Engine::Entity* p = effect->Find("Progress")) screen.progress = p->GetComponent<Engine::Slider>();
    if (Engine::Entity* t = effect->Find("LoadingState")) screen.state = t->GetComponent<Engine::Text>();
    if (!screen.progress) Debug::LogWarning("Loading screen '" + effect->name + "': no child \"Progress\" with a Slider");
    if (!screen.state) Debug::LogWarning("Loading screen '" + effect->name + "': no child \"LoadingState\" with a Text");
    screen.SetProgress(0.0f);
    // The dark backdrop stays only on iPhone.
    if (Engine::Platform::Current() != Engine::RuntimePlatform::IPhonePlayer)
        if (Engine::Entity* dark = effect->Find("DarkLoading")) dark->SetActive(false);
    return screen;
}

// Back to idle: loading screen hidden, sound on, the next request allowed. Runs however the request ends,
// also when the component it runs on is destroyed half way, so a lost request never blocks later map changes.
class RequestGuard {
public:
    RequestGuard() = default;
    RequestGuard(const RequestGuard&) = delete;
    RequestGuard& operator=(const RequestGuard&) = delete;
    ~RequestGuard() { End(); }
    void End() {
        if (ended_) return;
        ended_ = true;
        if (Engine::Entity* effect = AssetBundleManager::SceneLoadEffect.get()) effect->SetActive(false);
        Engine::AudioListener::SetVolume(1.0f);
        AssetBundleManager::isLoadingScene = false;
    }

private:
    bool ended_ = false;
};

void Call(const std::function<void()>& f, const char* what) {
    if (!f) return;
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Scene request: the ") + what + " callback failed");
        Debug::LogException(e);
    }
}

bool BuiltInSceneExists(const std::string& name) {
    if (Engine::SceneManager::HasScene(name)) return true;
    const std::vector<std::string> names = Engine::Resources::SceneNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}


// Counts the streamed pieces that have answered, each once.
struct PieceProgress {
    std::vector<Engine::Ref<SceneAssetPrefab>> pieces;
    std::vector<bool> answered;
    int count = 0;

    void Answer(std::size_t i) {
        if (i >= answered.size() || answered[i]) return;
        answered[i] = true;
        ++count;
    }
    // A piece whose scene went away before it answered never will.
    bool AnyStillWaiting() const {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (!answered[i] && pieces[i]) return true;
        return false;
    }
};

std::vector<SceneAssetPrefab*> PiecesOfActiveScene() {
    std::vector<SceneAssetPrefab*> out;
    for (Engine::Entity* root : Engine::SceneManager::GetActiveScene()->GetRootEntities())
        for (SceneAssetPrefab* p : root->GetComponentsInChildren<SceneAssetPrefab>()) out.push_back(p);
    return out;
}

// Opens the bundles of a cooked scene's pieces (and what they depend on) all at once, then starts reading each
// piece's first asset, so the asset queue finds every piece ready instead of opening them one after another over
// a dozen frames. A bundle that is missing is left to the queue, which reports it.
Engine::Routine ReadPiecesAhead(std::vector<std::string> bundles) {
    std::vector<std::string> wanted;
    auto want = [&wanted](const std::string& name) {
        if (!AssetBundleManager::LoadedAssets.count(name) &&
            std::find(wanted.begin(), wanted.end(), name) == wanted.end())
            wanted.push_back(name);
    };
    for (const std::string& name : bundles) {
        for (const auto& manifest : AssetBundleManager::assetBundleManifestList)
            for (const std::string& dep : manifest->GetAllDependencies(name)) want(dep);
        want(name);
    }
    std::vector<std::pair<std::string, Engine::LoadRequestPtr<Engine::AssetBundle>>> opening;
    for (const std::string& name : wanted) {
        const std::string path = AssetBundleManager::GetABLoadPath(name);
        if (Engine::FileSystem::FileExists(path)) opening.emplace_back(name, Engine::AssetBundle::LoadFromFileAsync(path));
    }
    auto allDone = [](const auto& requests) {
        return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r.second->isDone(); });
    };
    while (!allDone(opening)) co_await Engine::NextFrame();
    for (auto& [name, request] : opening)
        if (!AssetBundleManager::LoadedAssets.count(name)) AssetBundleManager::LoadedAssets[name] = request->result();

    // The reads run on the loader threads while the queue serves the pieces in order; a piece the queue asks for
    // before its read is in is the same asset once both land.
    for (const std::string& name : bundles) {
        auto it = AssetBundleManager::LoadedAssets.find(name);
        if (it == AssetBundleManager::LoadedAssets.end() || !it->second || it->second->GetAllAssetNames().empty()) continue;
        it->second->LoadAssetAsync(it->second->GetAllAssetNames().front());
    }
}

// Waits for a scene load asked for this frame; it happens at the end of the frame.
Engine::Routine AwaitLoad(std::shared_ptr<Engine::SceneLoadOperation> op) {
    while (!op->isDone) co_await Engine::NextFrame();
}

}  // namespace

Engine::Routine AssetBundleManager::RequestScene(std::shared_ptr<MapData> mapData,
                                                 std::function<void()> sceneBaseLoaded,
                                                 std::function<void()> sceneLoaded) {
    if (isLoadingScene) {
        Debug::LogError("Repeated Reqesting Scene Check Code!");
        co_return;
    }
    // Refused before anything changes, so the current scene and its bundles stay as they are.
    if (!mapData) {
        Debug::LogError("Scene request for a map that is not in the map catalogue; the current scene stays");
        co_return;
    }
    const MapData::BuildInfo build = mapData->buildInfo;
    const std::string builtInScene = build.isCooked ? build.sceneName + "_Cooked" : build.sceneName;
    if (build.isBuiltIn && !BuiltInSceneExists(builtInScene)) {
        Debug::LogError("Map '" + mapData->mapName + "': buildInfo names the built-in scene '" + builtInScene +
                        "', which the game does not have; the current scene stays");
        co_return;
    }
    if (!build.isBuiltIn && (build.assetBundleName.empty() || build.sceneName.empty())) {
        Debug::LogError("Map '" + mapData->mapName +
                        "': buildInfo needs assetBundleName and sceneName for a scene from a bundle; the current "
                        "scene stays");
        co_return;
    }

    isLoadingScene = true;
    RequestGuard guard;
    Engine::AudioListener::SetVolume(0.0f);
    const LoadingScreen screen = ShowLoadingScreen();

    // Everything already asked for is delivered before its bundles go; a task the queue has taken but not yet
    // answered counts too, so no callback arrives after the unload.
    while (!assetTaskQueue.empty() || (hasTaskToFinish && MonoActiveObject)) {
        if (!assetTaskQueue.empty()) screen.SetText("Deqeue tasks: " + std::to_string(assetTaskQueue.size()));
        co_await Engine::WaitForEndOfFrame();
    }

    for (auto& [name, bundle] : LoadedAssets) {
        if (!bundle) continue;
        screen.SetText("Unloading: " + name);
        bundle->Unload(false);
    }
    LoadedAssets.clear();

    // Assets nobody holds are freed as their last owner lets go; there is nothing more to release here.
    screen.SetText("Cleaning Up");
    co_await Engine::WaitForSeconds(0.5f);

    std::shared_ptr<MapData> previousMap;
    if (MapDataManager::Instance) {
        previousMap = MapDataManager::Instance->currentMap;
        MapDataManager::Instance->currentMap = mapData;
    }
    // A map that could not be loaded is not the current one.
    auto abandon = [&](const std::string& why, bool sceneReplaced) {
        Debug::LogError("Map '" + mapData->mapName + "': " + why + "; the map change is abandoned");
        if (!sceneReplaced && MapDataManager::Instance && MapDataManager::Instance->currentMap == mapData)
            MapDataManager::Instance->currentMap = previousMap;
    };

    if (build.isBuiltIn && !build.isCooked) {
        auto op = Engine::SceneManager::LoadScene(build.sceneName);
        co_await AwaitLoad(op);
        if (op->failed) {
            abandon("the scene '" + build.sceneName + "' did not load", op->progress >= 1.0f);
            co_return;
        }
    } else if (build.isBuiltIn) {
        screen.SetText("Please Wait.");
        auto op = Engine::SceneManager::LoadScene(builtInScene);
        co_await Engine::WaitForSeconds(0.5f);
        co_await AwaitLoad(op);
        if (op->failed) {
            abandon("the scene '" + builtInScene + "' did not load", op->progress >= 1.0f);
            co_return;
        }

        Call(sceneBaseLoaded, "base scene loaded");
        auto progress = std::make_shared<PieceProgress>();
        for (SceneAssetPrefab* p : PiecesOfActiveScene()) progress->pieces.emplace_back(p);
        progress->answered.assign(progress->pieces.size(), false);
        const int total = static_cast<int>(progress->pieces.size());
        screen.SetProgress(0.0f);
        {
            std::vector<std::string> bundles;
            for (const auto& piece : progress->pieces) {
                AssetRequestTask named;
                named.SetAssetBundleName(piece->assetBundleName, sceneABVariant + piece->assetBundleVariant);
                bundles.push_back(named.GetABName());
            }
            co_await ReadPiecesAhead(std::move(bundles));
        }
        for (std::size_t i = 0; i < progress->pieces.size(); ++i) {
            SceneAssetPrefab* piece = progress->pieces[i].get();
            piece->inLoading = true;
            piece->LoadAsset();
            piece->onFinish = [progress, i] { progress->Answer(i); };
        }
        while (progress->count != total) {
            if (!progress->AnyStillWaiting()) {
                Debug::LogWarning("Map '" + mapData->mapName + "': " + std::to_string(total - progress->count) +
                                  " streamed pieces went away before they loaded");
                break;
            }
            const float done = static_cast<float>(progress->count) / static_cast<float>(total);
            screen.SetProgress(done);
            screen.SetText("Loading from local disk to memory. Progress: " + std::to_string(std::lround(done * 100.0f)) +
                           " % ");
            co_await Engine::WaitForEndOfFrame();
        }
    } else {
        const std::string file = Engine::ToLowerAscii(build.assetBundleName);
        // The scene's own bundle needs its dependencies open, or what it names from them is missing.
        for (const auto& manifest : assetBundleManifestList)
            for (const std::string& dep : manifest->GetAllDependencies(file))
                if (!LoadedAssets.count(dep)) co_await LoadAsset(dep, {});
        co_await LoadAsset(file, {});
        auto it = LoadedAssets.find(file);
        std::shared_ptr<Engine::AssetBundle> bundle = it == LoadedAssets.end() ? nullptr : it->second;
        if (!bundle) {
            abandon("the scene bundle '" + file + "' did not load", false);
            co_return;
        }
        std::shared_ptr<Engine::SceneAsset> scene;
        if (bundle->Contains(build.sceneName)) {
            auto request = bundle->LoadAssetAsync(build.sceneName);
            while (!request->isDone()) co_await Engine::NextFrame();
            scene = Engine::AssetCast<Engine::SceneAsset>(request->result());
        }
        if (!scene) {
            abandon("the bundle '" + file + "' holds no scene '" + build.sceneName + "'", false);
            co_return;
        }
        // The bundle's scene is loadable by name only while this load runs.
        const bool registered = !Engine::SceneManager::HasScene(build.sceneName);
        if (registered)
            Engine::SceneManager::RegisterScene(build.sceneName, [scene](Engine::Scene& s) {
                scene->Instantiate(s);
                return true;
            });
        auto op = Engine::SceneManager::LoadScene(build.sceneName);
        co_await AwaitLoad(op);
        if (registered) Engine::SceneManager::UnregisterScene(build.sceneName);
        if (op->failed) {
            abandon("the scene '" + build.sceneName + "' from '" + file + "' did not load", op->progress >= 1.0f);
            co_return;
        }
    }

    // The scene is whole now: the bots' navigation mesh comes from it, before anyone spawns a bot.
    MapNavMesh::Prepare(*mapData);

    if (Engine::Entity* res = Engine::Entity::FindByName("Res"))
        if (SceneRequestServices::combineStaticBatch) SceneRequestServices::combineStaticBatch(*res);
    const bool desktop = !SceneRequestServices::isDesktopShaderTarget || SceneRequestServices::isDesktopShaderTarget();
    if (desktop && SceneRequestServices::renderReflections) SceneRequestServices::renderReflections();
    screen.SetText("Cleaning Up");
    co_await Engine::WaitForSeconds(0.5f);

    // The flag clears before the caller hears, so a caller may change the map again from its callback.
    guard.End();
    Call(sceneLoaded, "scene loaded");
}

}  // namespace Halvorn::Core
