// The single way the game gets content from bundles: a queue of requests served one at a time by an endless
// routine on the AssetLoader, dependencies from the manifest first. Loaded bundles stay until the next scene
// request unloads them all.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "foundation/bundles/AssetRequestTask.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AssetBundle;
class AssetBundleManifest;
}  // namespace Engine

namespace Halvorn::Core {

class AssetLoader;
class MapData;
class ModCacheManager;
class ScriptableModManager;
struct ModActivationData;

class AssetBundleManager {
public:
    // A message for the start screen's bundle bar.
    struct ABTip {
        std::string tip;
        Engine::Color color;
        float duration = 1.0f;
    };

    static std::deque<ABTip> tips;
    // Variant of vehicle model bundles; a dedicated server uses "masterextramesh".
    static std::string vehicleABVariant;
    // Prefix of the variant of streamed scene pieces; a dedicated server uses "master".
    static std::string sceneABVariant;
    static bool hasGraphicCrad;
    // Registered mod folders, each a full path ending in "/", in scan order.
    static std::vector<std::string> modDirs;
    // Every bundle loaded or tried since the last scene request; null marks a failed load.
    static std::map<std::string, std::shared_ptr<Engine::AssetBundle>> LoadedAssets;
    static AssetLoader* MonoActiveObject;
    static std::deque<AssetRequestTask> assetTaskQueue;
    static std::vector<std::shared_ptr<Engine::AssetBundleManifest>> assetBundleManifestList;
    static bool hasTaskToFinish;
    // The mod-vehicle cache (read during start-up while the compressed mod setting is on).
    static ModCacheManager modCacheManager;
    // The mod folders the player switched off (preferences key "ModActivationData"); the scan reads it at start.
    static ModActivationData activationData;
    // The add-on manager the scan made.
    static Engine::Ref<ScriptableModManager> scriptableMods;
    // Reads one file of the mod folder's "External Data" (vehicle parameter overrides) into the vehicle layer's
    // catalogue; that layer installs it at start-up, since the foundation cannot know its records. The scan
    // calls it for every "*.txt" file, then every "*.json" file, in ordinal name order; the reader logs a file
    // it cannot use. Not cleared by ResetStatics.
    using ExternalDataReader = std::function<void(const std::string& path)>;
    static ExternalDataReader externalDataReader;

    // The mod-folder scan, run once by AssetLoader::Init before the manifest loads; `loader` becomes
    // MonoActiveObject. It always runs to its end: a bad archive, bundle or file is logged and skipped.
    static void Init(AssetLoader* loader);
    // The mod folder of the running platform, or "" where it has none.
    static std::string GetModDir();
    // The per-folder step of the scan for a registered mod folder (full path ending in "/"): its add-on modules
    // and the requests for its map, vehicle, pool and camouflage bundles.
    static void LoadFileData(const std::string& folder);
    // MD5 of the file's bytes as 32 lower-case hexadecimal digits; "" (logged) when it cannot be read.
    static std::string CreateFileMd5(const std::string& path);

    // Queues the task; its callback runs in a later frame, never inside this call.
    static void LoadAssetFromAssetBundle(AssetRequestTask task);
    // Convenience for the usual request by name and variant.
    static void Request(const std::string& name, const std::string& variant, std::function<void(Engine::AssetPtr)> cb);

    // The full path of a bundle file: the first file of that name below a registered mod folder (folders in
    // modDirs order, each searched with its sub-folders in ordinal name order), else the game's bundle folder
    // followed by the name. Mod file names match ignoring ASCII case, since requests use lower-case names
    // and players name their files as they like.
    static std::string GetABLoadPath(const std::string& name);
    // The game's bundle folder for the running platform ("" on platforms it does not know).
    static std::string GetAssetbundleLoadPath();

    // Routines (run on MonoActiveObject).
    static Engine::Routine LoadAsset(std::string name, std::function<void()> onFinish);
    static Engine::Routine GetAssetBundleInfos(std::function<void()> onFinish);
    static Engine::Routine AssetBundleLoop();
    static Engine::Routine LoadAssetFromResources(std::function<void(Engine::AssetPtr)> ReturnObject,
                                                  std::string AssetName);

    // Unloads every loaded bundle (keeping assets already handed out) and forgets failures; scene requests
    // call it.
    static void UnloadAllBundles();

    // Scene requests (foundation/scene/SceneRequest.cpp). Set while a request runs; one runs at a time.
    static bool isLoadingScene;
    // The loading screen, made once at start-up and kept across scenes, hidden when idle. Its children:
    // "Progress" (a slider), "LoadingState" (a text) and "DarkLoading".
    static Engine::Ref<Engine::Entity> SceneLoadEffect;
    // Changes to the map's scene: loading screen up and sound off, the asset queue drained, every bundle
    // unloaded, the scene loaded (built in, cooked with streamed pieces, or from a bundle), then sceneLoaded.
    // sceneBaseLoaded runs for cooked scenes only, before their pieces stream. Start the routine on a component
    // that outlives the scene change. A second request while one runs is refused and never calls back; so is a
    // request for a map that is not there or whose scene cannot be loaded (logged).
    static Engine::Routine RequestScene(std::shared_ptr<MapData> mapData, std::function<void()> sceneBaseLoaded,
                                        std::function<void()> sceneLoaded);
    // Back to the state at program start (tests).
    static void ResetStatics();
    // The mod-folder part of ResetStatics.
    static void ResetModStatics();
};

// The component of the service set that hosts the bundle routines.
class AssetLoader : public Engine::Component {
public:
    static AssetLoader* Instance;
    // Raised once the manifest is loaded and the queue routine runs.
    static Engine::Event<> OnInitialized;

    void Awake() override;
    void OnDestroy() override;
    // Called once by the start-up: the mod-folder scan, then the manifest, then the queue routine.
    void Init();
};

}  // namespace Halvorn::Core
