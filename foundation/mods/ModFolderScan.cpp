// The mod-folder scan run once during start-up, before the bundle manifest loads: archives unpacked, mod
// folders registered and their content requested, gun sights, vehicle parameters and decals read, add-ons
// mounted.
#include "engine/assets/DataAsset.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/serial/Json.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/camo/CamouflageData.h"
#include "foundation/camo/CamouflageManager.h"
#include "foundation/camo/VehicleDecalData.h"
#include "foundation/camo/VehicleDecalDataManager.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/mods/AddOnModule.h"
#include "foundation/mods/ModActivationData.h"
#include "foundation/mods/ModArchive.h"
#include "foundation/mods/ModCacheManager.h"
#include "foundation/mods/ScriptableModManager.h"
#include "foundation/pool/ExternalPoolResourceManager.h"
#include "foundation/pool/PoolResource.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/sights/UserSightData.h"
#include "foundation/sights/UserSightDataManager.h"

#include <algorithm>
#include <set>

namespace Halvorn::Core {

using Engine::Debug;
using Engine::FileSystem;

ModCacheManager AssetBundleManager::modCacheManager;
ModActivationData AssetBundleManager::activationData;
Engine::Ref<ScriptableModManager> AssetBundleManager::scriptableMods;
AssetBundleManager::ExternalDataReader AssetBundleManager::externalDataReader;

namespace {

std::string FileName(const std::string& path) {
    std::string s = path;
    while (!s.empty() && s.back() == '/') s.pop_back();
    const std::size_t slash = s.find_last_of('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

std::string Stem(const std::string& fileName) {
    const std::size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool Contains(const std::string& s, std::string_view word) { return s.find(word) != std::string::npos; }

void Tip(const std::string& text, Engine::Color color, float duration) {
    AssetBundleManager::tips.push_back({text, color, duration});
}

// One step of the scan; an unexpected failure is logged and the scan goes on, since start-up waits for it.
template <class F>
void Step(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("The mod-folder scan could not finish ") + what + ": " + e.what());
    }
}

// The word a mod folder's name must contain on this platform, or "" where any name will do.
std::string PlatformWord() {
    using P = Engine::RuntimePlatform;
    switch (Engine::Platform::Current()) {
        case P::Android: return "Android";
        // Every desktop player follows the Windows player's rule with its own system's name: a mod folder is
        // built for the platform that runs it.
        case P::WindowsPlayer:
        case P::LinuxPlayer:
        case P::OSXPlayer: return Engine::Platform::OSName();
        default: return "";
    }
}

// A record of a registered data type read from a file's JSON; null with the reason in `error`.
template <class T>
std::shared_ptr<T> ReadRecord(const char* type, std::string_view json, std::string& error) {
    if (Engine::DataAssetRegistry::IsRegistered(type))
        return std::dynamic_pointer_cast<T>(Engine::DataAssetRegistry::Create(type, json, nullptr, error));
    auto record = std::make_shared<T>();
    Engine::Json::Result r = Engine::Json::FromJsonOverwrite(json, *record);
    if (!r.ok) {
        error = r.error;
        return nullptr;
    }
    return record;
}

// Renames an unpacked archive to its name without extension followed by ".installed", so the next start leaves
// it alone; a newer archive of the same name later replaces the marker. When an archive of the other kind
// and the same name ("a.zip" and "a.modpack") was marked in this start, the second keeps its extension in
// the marker ("a.modpack.installed"), so neither archive is deleted.
void MarkInstalled(const std::string& archive, std::set<std::string>& markedNow) {
    std::string marker = Folder(archive) + Stem(FileName(archive)) + ".installed";
    if (markedNow.count(marker)) marker = archive + ".installed";
    markedNow.insert(marker);
    if (!FileSystem::DeleteFile(marker) || !FileSystem::Move(archive, marker))
        Debug::LogError("The archive " + archive + " was unpacked but cannot be renamed to " + marker +
                        "; it is unpacked again at the next start");
}

// The folder a ".modpack" is unpacked into is named after the archive; that name must stay one folder name.
bool IsPlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

void InstallArchives(const std::string& modDir) {
    const std::string installs = modDir + "Installs";
    FileSystem::CreateDirectory(installs);
    std::set<std::string> markedNow;
    // A ".zip" holds a piece of the mod folder itself (mod folders, sights, decals), so it is unpacked where the
    // scan reads; unpacked into "Installs", which the scan skips, it would never take effect.
    for (const std::string& zip : FileSystem::GetFiles(installs, "*.zip")) {
        if (ModArchive::Unpack(zip, modDir).complete()) MarkInstalled(zip, markedNow);
    }
    for (const std::string& pack : FileSystem::GetFiles(installs, "*.modpack")) {
        const std::string name = FileName(pack);
        const std::string folderName = Stem(name);
        if (!IsPlainFolderName(folderName)) {
            Debug::LogError("The archive " + pack + " cannot be installed: '" + folderName +
                            "' is not a folder name; rename the archive");
            continue;
        }
        if (!ModArchive::Unpack(pack, modDir + folderName).complete()) continue;
        MarkInstalled(pack, markedNow);
        Tip("Free Mod Installed " + name, Engine::Color::Black(), 1.0f);
    }
}

void ScanModFolders(const std::string& modDir) {
    const std::vector<std::string>& ignored = AssetBundleManager::activationData.ModsIgnoreList;
    const std::string word = PlatformWord();
    for (const std::string& dir : FileSystem::GetDirectories(modDir)) {
        const std::string name = FileName(dir);
        const std::string full = dir + "/";
        if (std::find(ignored.begin(), ignored.end(), full) != ignored.end()) continue;
        if (Contains(name, "User Sights") || Contains(name, "Decal Texture") || Contains(name, "Installs") ||
            Contains(name, "External Data"))
            continue;
        if (!word.empty() && !Contains(name, word)) {
            Tip("Invalid Platform Folder! " + name, Engine::Color::Black(), 1.0f);
            continue;
        }
        if (Contains(name, "(")) {
            Tip("Invalid Folder '(' Detected! " + name, Engine::Color::Black(), 1.0f);
            continue;
        }
        AssetBundleManager::modDirs.push_back(full);
        Step("a mod folder", [&] { AssetBundleManager::LoadFileData(full); });
    }
}

void ReadUserSights(const std::string& folder) {
    FileSystem::CreateDirectory(folder);
    for (const char* pattern : {"*.txt", "*.json", "*.sightJson"}) {
        for (const std::string& file : FileSystem::GetFiles(folder, pattern)) {
            std::optional<std::string> text = FileSystem::ReadAllText(file);
            std::string error = "the file cannot be read";
            std::shared_ptr<UserSightData> sight;
            if (text) sight = ReadRecord<UserSightData>("UserSightData", *text, error);
            if (!sight) {
                Debug::LogError("User Sights " + file + ": " + error + "; the sight is not used");
                continue;
            }
            if (UserSightDataManager::Instance) UserSightDataManager::Instance->userSightDataList.push_back(sight);
        }
    }
}

void ReadExternalData(const std::string& folder) {
    FileSystem::CreateDirectory(folder);
    std::vector<std::string> files = FileSystem::GetFiles(folder, "*.txt");
    for (std::string& f : FileSystem::GetFiles(folder, "*.json")) files.push_back(std::move(f));
    if (files.empty()) return;
    const auto& reader = AssetBundleManager::externalDataReader;
    if (!reader) {
        Debug::LogWarning("External Data: " + std::to_string(files.size()) +
                          " vehicle parameter files are not read: this program has no reader for them");
        return;
    }
    for (const std::string& file : files) {
        try {
            reader(file);
        } catch (const std::exception& e) {
            Debug::LogError("External Data " + file + ": " + e.what() + "; the file is not used");
        }
    }
}

void ReadDecals(const std::string& folder) {
    FileSystem::CreateDirectory(folder);
    // Made through the type registry where it can be, so the set reports its type like the content's sets.
    std::string error;
    std::shared_ptr<VehicleDecalData> set = ReadRecord<VehicleDecalData>("VehicleDecalData", "{}", error);
    if (!set) set = std::make_shared<VehicleDecalData>();
    set->name = "User Customize";

    // Oldest first, so a new picture never changes the index of the ones placed before it; the ordinal listing
    // order settles ties.
    std::vector<std::pair<Engine::FileSystem::TimePoint, std::string>> pictures;
    for (const std::string& file : FileSystem::GetFiles(folder, "*.png"))
        pictures.emplace_back(FileSystem::GetCreationTime(file).value_or(Engine::FileSystem::TimePoint{}), file);
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [created, file] : pictures) {
        std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadAllBytes(file);
        std::string why = "the file cannot be read";
        std::shared_ptr<Engine::Texture> texture;
        if (bytes)
            texture = Engine::Texture::FromImageBytes(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), why);
        if (!texture) {
            Debug::LogError("Decal Texture " + file + ": " + why + "; the picture is left out");
            continue;
        }
        texture->name = FileName(file);
        set->texList.push_back({FileName(file), texture});
    }
    if (VehicleDecalDataManager::Instance) VehicleDecalDataManager::Instance->vehicleDecalDatas.push_back(set);
}

// A cached catalogue entry added without opening its bundle; false when the entry cannot be used.
bool AddCachedVehicle(const VehicleInfoCache::FileMd5& entry) {
    std::string error = "the vehicle has no vehicleName";
    std::shared_ptr<VehicleInfo> info = ReadRecord<VehicleInfo>("VehicleInfo", entry.vehicleInfo, error);
    if (!info || info->vehicleName.empty()) {
        Debug::LogWarning("The cached entry of " + entry.src + " cannot be used (" + error + "); its bundle is loaded");
        return false;
    }
    info->isExtraFile = true;
    if (VehicleInfoManager::Instance) VehicleInfoManager::Instance->AddVehicle(info);
    return true;
}

// Queues the request of a mod bundle file by its plain name; `use` gets the asset when it has the expected type.
template <class T, class F>
void RequestMod(const std::string& file, const char* typeName, F use) {
    const std::string name = FileName(file);
    AssetRequestTask task;
    task.SetAssetBundleName(name);
    task.onAssetLoaded = [name, typeName, use](Engine::AssetPtr asset) {
        if (!asset) return;  // the queue has logged "Fail to load"
        std::shared_ptr<T> typed = Engine::AssetCast<T>(asset);
        if (!typed) {
            Debug::LogWarning(name + ": its first asset is a " + asset->TypeName() + ", not a " + typeName +
                              "; it is not used");
            return;
        }
        use(typed);
    };
    AssetBundleManager::LoadAssetFromAssetBundle(std::move(task));
}

}  // namespace

std::string AssetBundleManager::GetModDir() {
    using P = Engine::RuntimePlatform;
    switch (Engine::Platform::Current()) {
        // Every desktop player keeps its mods beside the game data, as the Windows player does.
        case P::WindowsPlayer:
        case P::WindowsEditor:
        case P::LinuxPlayer:
        case P::OSXPlayer: return Engine::Paths::DataPath() + "/../mods/";
        case P::IPhonePlayer: return Engine::Paths::StreamingAssetsPath() + "/extra/";
        case P::Android: return Engine::Paths::PersistentDataPath() + "/mods/";
        default: return "";
    }
}

std::string AssetBundleManager::CreateFileMd5(const std::string& path) {
    return Engine::Crypto::Md5HexOfFile(path).value_or("");
}

void AssetBundleManager::Init(AssetLoader* loader) {
    MonoActiveObject = loader;
    modCacheManager.Init(loader);

    // The loading screen every scene request shows: made once, kept for the whole run, hidden while idle.
    if (!SceneLoadEffect) {
        if (auto screen = Engine::Resources::Load<Engine::EntityTemplate>("UI/LoadingEffect")) {
            Engine::Entity* effect = screen->Instantiate();
            Engine::DontDestroyOnLoad(effect);
            effect->SetActive(false);
            SceneLoadEffect = effect;
        }
    }

    activationData = ModActivationData();
    activationData.OnLoad();

    scriptableMods = Engine::Entity::Create("ScriptableModManager")->AddComponent<ScriptableModManager>();

    const std::string modDir = GetModDir();
    if (modDir.empty()) return;
    if (!FileSystem::CreateDirectory(modDir)) Debug::LogError("The mod folder " + modDir + " cannot be made");

    Step("the archives in Installs", [&] { InstallArchives(modDir); });
    Step("the mod folders", [&] { ScanModFolders(modDir); });
    Step("the gun sights", [&] { ReadUserSights(modDir + "User Sights"); });
    Step("the vehicle parameters", [&] { ReadExternalData(modDir + "External Data"); });
    Step("the decals", [&] { ReadDecals(modDir + "Decal Texture"); });
    if (scriptableMods) scriptableMods->Mount();
}

void AssetBundleManager::LoadFileData(const std::string& folder) {
    Tip(FileName(folder) + " is loaded!", Engine::Color::Green(), 0.25f);

    if (scriptableMods)
        for (const std::string& module : FileSystem::GetFiles(folder, AddOnModule::FilePattern()))
            scriptableMods->dllDirs.push_back(module);

    const auto all = Engine::SearchOption::AllDirectories;
    for (const std::string& file : FileSystem::GetFiles(folder, "*.mapdata", all)) {
        RequestMod<MapData>(file, "MapData", [file](const std::shared_ptr<MapData>& map) {
            if (map->mapName.empty()) {
                Debug::LogError(FileName(file) + ": the map has no mapName; it is not used");
                return;
            }
            // A mod map always comes as a scene inside a bundle.
            std::shared_ptr<MapData> copy = map->Clone();
            copy->buildInfo.isBuiltIn = false;
            copy->buildInfo.isCooked = false;
            if (MapDataManager::Instance) MapDataManager::Instance->mapDataList.push_back(copy);
        });
    }

    const bool compress = uGUI_QualitySetting::graphic.IsCompressVehicleMods();
    for (const std::string& file : FileSystem::GetFiles(folder, "*.vehicleinfo", all)) {
        std::string md5;
        if (compress) {
            md5 = CreateFileMd5(file);
            const VehicleInfoCache::FileMd5* entry = modCacheManager.Find(file);
            if (entry && !md5.empty() && entry->md5 == md5 && AddCachedVehicle(*entry)) continue;
        }
        const std::string name = FileName(file);
        AssetRequestTask task;
        task.SetAssetBundleName(name);
        task.onAssetLoaded = [file, md5, name](Engine::AssetPtr asset) {
            modCacheManager.OnVehicleInfoLoaded(asset, file, md5, name);
        };
        LoadAssetFromAssetBundle(std::move(task));
    }

    for (const std::string& file : FileSystem::GetFiles(folder, "*.pooldata", all)) {
        RequestMod<PoolResource>(file, "PoolResource", [](const std::shared_ptr<PoolResource>& pool) {
            if (ExternalPoolResourceManager::Instance) ExternalPoolResourceManager::Instance->poolResources.push_back(pool);
        });
    }
    for (const std::string& file : FileSystem::GetFiles(folder, "*.camo", all)) {
        RequestMod<CamouflageData>(file, "CamouflageData", [](const std::shared_ptr<CamouflageData>& camo) {
            if (CamouflageManager::Instance) CamouflageManager::Instance->camouflageList.push_back(camo);
        });
    }
}

void AssetBundleManager::ResetModStatics() {
    modCacheManager = ModCacheManager();
    activationData = ModActivationData();
    scriptableMods = nullptr;
}

}  // namespace Halvorn::Core
