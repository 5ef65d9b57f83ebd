// The asset request queue: manifest, bundle loads and the endless routine that serves requests in order.
#include "foundation/bundles/AssetBundleManager.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "foundation/state/StateLayers.h"

#include <algorithm>
#include <cctype>

namespace Halvorn::Core {

using Engine::Debug;

// Serves asset requests from one queue through an endless coroutine. A task whose bundle is not in
// LoadedAssets has dependencies and bundle loaded, then goes to the tail; when it comes up again,
// the bundle's first asset goes to its callback. LoadedAssets records failures as null, so a name
// is tried once until UnloadAllBundles clears the map. AssetLoader hosts the routines: its Init
// runs the mod scan, then loads the manifest, and the end of that load starts the queue loop.
std::deque<AssetBundleManager::ABTip> AssetBundleManager::tips;
std::string AssetBundleManager::vehicleABVariant = "clientextramesh";
std::string AssetBundleManager::sceneABVariant = "client";
bool AssetBundleManager::hasGraphicCrad = true;
std::vector<std::string> AssetBundleManager::modDirs;
std::map<std::string, std::shared_ptr<Engine::AssetBundle>> AssetBundleManager::LoadedAssets;
AssetLoader* AssetBundleManager::MonoActiveObject = nullptr;
std::deque<AssetRequestTask> AssetBundleManager::assetTaskQueue;
std::vector<std::shared_ptr<Engine::AssetBundleManifest>> AssetBundleManager::assetBundleManifestList;
// Wakes AssetBundleLoop. It stays true from the first queued task until the loop has delivered the
// last one, so it also covers a task that has left the queue but is still loading its asset.
bool AssetBundleManager::hasTaskToFinish = false;

AssetLoader* AssetLoader::Instance = nullptr;
Engine::Event<> AssetLoader::OnInitialized;

namespace {
// Calls a task's callback; a throwing callback is logged and never ends the queue routine.
void Deliver(AssetRequestTask& task, Engine::AssetPtr asset) {
    // A task without a callback still gets its bundle loaded, so it works as a preload.
    if (!task.onAssetLoaded) return;
    try {
        task.onAssetLoaded(std::move(asset));
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void Call(const std::function<void()>& f) {
    if (!f) return;
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}
}  // namespace

void AssetBundleManager::LoadAssetFromAssetBundle(AssetRequestTask task) {
    // This works before an AssetLoader exists: task and flag wait until the loop first looks at
    // them.
    assetTaskQueue.push_back(std::move(task));
    hasTaskToFinish = true;
}

void AssetBundleManager::Request(const std::string& name, const std::string& variant,
                                 std::function<void(Engine::AssetPtr)> cb) {
    AssetRequestTask t;
    t.SetAssetBundleName(name, variant);
    t.onAssetLoaded = std::move(cb);
    LoadAssetFromAssetBundle(std::move(t));
}

std::string AssetBundleManager::GetAssetbundleLoadPath() {
    using P = Engine::RuntimePlatform;
    const std::string data = Engine::Paths::DataPath();
    switch (Engine::Platform::Current()) {
        case P::Android:
        case P::OSXEditor:
        case P::WSAPlayerX86:
        case P::WSAPlayerX64:
        case P::WSAPlayerARM: return Engine::Paths::StreamingAssetsPath() + "/QuillPackages/";
        case P::OSXPlayer: return data + "/StreamingAssets/QuillPackages/";
        case P::WindowsPlayer:
        case P::LinuxPlayer: return data + "/../packages/";
        case P::WindowsEditor:
        case P::LinuxEditor: return data + "/../Build/packages/";
        case P::IPhonePlayer: return Engine::Paths::StreamingAssetsPath() + "/packages/";
        case P::Other: return "";
    }
    return "";
}

std::string AssetBundleManager::GetABLoadPath(const std::string& name) {
    // The sizes are compared first because std::equal takes the length from fileName and would
    // read past the end of a shorter name. The casts matter for non-ASCII bytes: tolower is
    // undefined for negative values other than EOF.
    auto sameName = [&name](std::string_view fileName) {
        return fileName.size() == name.size() &&
               std::equal(fileName.begin(), fileName.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (const std::string& dir : modDirs) {
        for (const std::string& f : Engine::FileSystem::GetFiles(dir, "*", Engine::SearchOption::AllDirectories)) {
            auto slash = f.find_last_of('/');
            // Compares the last path component: "mods/sub/Tiger.Data" matches a request for
            // "tiger.data", and the path is returned with its spelling on disk.
            if (sameName(slash == std::string::npos ? std::string_view(f) : std::string_view(f).substr(slash + 1)))
                return f;
        }
    }
    // With data path "/game/data" on a Linux player and no mod match, "a.x" gives
    // "/game/data/../packages/a.x".
    return GetAssetbundleLoadPath() + name;
}

// The arguments are taken by value because the coroutine lives on after the calling statement.
// Each path ends by calling onFinish, since the queue loop waits for it before going on.
Engine::Routine AssetBundleManager::LoadAsset(std::string name, std::function<void()> onFinish) {
    if (LoadedAssets.count(name)) {
        Call(onFinish);
        co_return;
    }
    const std::string path = GetABLoadPath(name);
    if (!Engine::FileSystem::FileExists(path)) {
        Debug::LogError(name + " " + path + " Fail to load assetbundle");
        // The null entry ends the retries. Without it the loop would find no entry on the task's
        // next turn, try the load again and send the task to the tail forever.
        LoadedAssets[name] = nullptr;
        Call(onFinish);
        co_return;
    }
    auto request = Engine::AssetBundle::LoadFromFileAsync(path);
    while (!request->isDone()) co_await Engine::NextFrame();
    // The name enters the map when the load is done, not when it starts. Two overlapping calls for
    // one name would both load it; the loop prevents this by waiting for one load before it starts
    // the next.
    LoadedAssets[name] = request->result();
    Call(onFinish);
}

Engine::Routine AssetBundleManager::GetAssetBundleInfos(std::function<void()> onFinish) {
    // The manifest always comes from the game's own folder, never from a mod.
    const std::string path = GetAssetbundleLoadPath() + "packages";
    std::shared_ptr<Engine::AssetBundle> bundle;
    if (Engine::FileSystem::FileExists(path)) {
        auto request = Engine::AssetBundle::LoadFromFileAsync(path);
        while (!request->isDone()) co_await Engine::NextFrame();
        bundle = request->result();
    }
    if (bundle) {
        auto manifest = bundle->LoadAsset<Engine::AssetBundleManifest>("AssetBundleManifest");
        if (manifest) assetBundleManifestList.push_back(manifest);
        else Debug::LogError("The bundle manifest " + path + " holds no asset \"AssetBundleManifest\"");
        // Passing false releases the bundle but keeps the manifest object, which the list goes on
        // using.
        bundle->Unload(false);
    } else {
        // Without the manifest bundles load without their dependencies; start-up must not wait for it forever.
        Debug::LogError("Fail to load the bundle manifest " + path + "; bundles load without their dependencies");
    }
    Call(onFinish);
}

Engine::Routine AssetBundleManager::AssetBundleLoop() {
    for (;;) {
        while (!hasTaskToFinish) co_await Engine::WaitForEndOfFrame();
        while (!assetTaskQueue.empty()) {
            // The name is held separately because it is needed after waits and after the task has
            // been moved out of the queue.
            const std::string name = assetTaskQueue.front().GetABName();
            auto it = LoadedAssets.find(name);
            if (it == LoadedAssets.end()) {
                for (const auto& manifest : assetBundleManifestList) {
                    for (const std::string& dep : manifest->GetAllDependencies(name)) {
                        // A dependency that failed earlier counts as present through its null
                        // entry, so it is not retried and does not stop the bundle itself from
                        // loading.
                        if (LoadedAssets.count(dep)) continue;
                        // The flag is shared with the callback, so it stays valid even if one of
                        // the two routines ends before the other.
                        auto done = std::make_shared<bool>(false);
                        MonoActiveObject->StartRoutine(LoadAsset(dep, [done] { *done = true; }));
                        while (!*done) co_await Engine::NextFrame();
                    }
                }
                auto done = std::make_shared<bool>(false);
                MonoActiveObject->StartRoutine(LoadAsset(name, [done] { *done = true; }));
                while (!*done) co_await Engine::NextFrame();
                // New requests join at the back, so the front is still the task examined before
                // the waits. With a.x loaded and b.x not, the queue b.x, a.x becomes a.x, b.x
                // here, and a.x is served first.
                AssetRequestTask again = std::move(assetTaskQueue.front());
                assetTaskQueue.pop_front();
                assetTaskQueue.push_back(std::move(again));
                co_await Engine::WaitForEndOfFrame();
                continue;
            }
            AssetRequestTask task = std::move(assetTaskQueue.front());
            assetTaskQueue.pop_front();
            // Owning the bundle here keeps the object alive through the wait below, even if
            // LoadedAssets is cleared meanwhile; the iterator is not used after this line.
            std::shared_ptr<Engine::AssetBundle> bundle = it->second;
            if (bundle && !bundle->GetAllAssetNames().empty()) {
                // A request names a bundle, not an asset, so the first listed asset is the one
                // delivered and others in the bundle are not reachable this way.
                auto request = bundle->LoadAssetAsync(bundle->GetAllAssetNames().front());
                while (!request->isDone()) co_await Engine::NextFrame();
                Deliver(task, request->result());
            } else {
                // A failed bundle, or one that holds no asset.
                Deliver(task, nullptr);
                Debug::LogError("Fail to load " + name);
            }
        }
        // There is no wait between finding the queue empty and this line, so no request can slip
        // in and have its wake-up erased. One made inside a callback is picked up by the inner
        // loop.
        hasTaskToFinish = false;
        co_await Engine::WaitForEndOfFrame();
    }
}

// Goes around the queue and LoadedAssets, so its result has no fixed order relative to bundle
// requests.
Engine::Routine AssetBundleManager::LoadAssetFromResources(std::function<void(Engine::AssetPtr)> ReturnObject,
                                                           std::string AssetName) {
    auto request = Engine::Resources::LoadAsync(AssetName);
    while (!request->isDone()) co_await Engine::NextFrame();
    if (ReturnObject) {
        try {
            ReturnObject(request->result());
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

void AssetBundleManager::UnloadAllBundles() {
    for (auto& [name, bundle] : LoadedAssets)
        if (bundle) bundle->Unload(false);
    LoadedAssets.clear();
}

void AssetBundleManager::ResetStatics() {
    UnloadAllBundles();
    tips.clear();
    // These values repeat the initialisers at the top of the file; change both together.
    vehicleABVariant = "clientextramesh";
    sceneABVariant = "client";
    hasGraphicCrad = true;
    modDirs.clear();
    MonoActiveObject = nullptr;
    assetTaskQueue.clear();
    assetBundleManifestList.clear();
    hasTaskToFinish = false;
    isLoadingScene = false;
    SceneLoadEffect = nullptr;
    AssetLoader::Instance = nullptr;
    AssetLoader::OnInitialized.Clear();
    ResetModStatics();
}

void AssetLoader::Awake() { Instance = this; }

void AssetLoader::OnDestroy() {
    // The comparison keeps a loader that has been replaced from clearing the pointer to its
    // successor.
    if (Instance == this) Instance = nullptr;
    if (AssetBundleManager::MonoActiveObject == this) AssetBundleManager::MonoActiveObject = nullptr;
}

void AssetLoader::Init() {
    // Must come first: it sets MonoActiveObject, on which the queue loop starts its loads, and
    // registers the mod folders.
    AssetBundleManager::Init(this);
    Engine::Ref<AssetLoader> self(this);
    StartRoutine(AssetBundleManager::GetAssetBundleInfos([self] {
        // The manifest can finish frames after Init has returned, so the loader is checked again
        // before a routine is started on it.
        if (!self) return;
        self->StartRoutine(AssetBundleManager::AssetBundleLoop());
        AssetLoader::OnInitialized.Invoke();
    }));
}

namespace {
const Engine::GameStateRegistrar kAssetBundleManagerState{"AssetBundleManager", {kFoundationStateLayer, 0},
                                                          &AssetBundleManager::ResetStatics};
}

}  // namespace Halvorn::Core
