// The cache of mod vehicles' catalogue entries and its save routine.
#include "foundation/mods/ModCacheManager.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/serial/Json.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"

namespace Halvorn::Core {

using Engine::Debug;

// Holds the vehicle cache in memory and writes it back later: OnVehicleInfoLoaded changes an entry
// and raises fileRequestCount through SaveFile, and the routine started by Init looks at that
// count about once a second and writes the whole cache. LoadFile replaces the cache in memory, so
// it has to run before the scan that looks entries up and adds new ones.
std::string ModCacheManager::FilePath() { return Engine::Paths::PersistentDataPath() + "/vehicle_mods.pack"; }

// With a null host no routine runs, and requests just add up until WriteIfRequested is called
// directly.
void ModCacheManager::Init(AssetLoader* host) {
    if (host) host->StartRoutine(SaveRoutine());
}

Engine::Routine ModCacheManager::SaveRoutine() {
    for (;;) {
        co_await Engine::WaitForSeconds(1.0f);
        WriteIfRequested();
    }
}

void ModCacheManager::LoadFile() {
    const std::string path = FilePath();
    if (!Engine::FileSystem::FileExists(path)) return;
    std::optional<std::vector<std::uint8_t>> bytes = Engine::FileSystem::ReadAllBytes(path);
    // Preset for the case where the bytes cannot be read and Deserialize, which gives its own
    // reason, is not called.
    std::string error = "the file cannot be read";
    std::optional<VehicleInfoCache> read;
    if (bytes) read = VehicleInfoCache::Deserialize(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!read) {
        Debug::LogWarning("Serialize Error: " + path + ": " + error + "; the mod vehicle cache is rebuilt");
        // Kept aside rather than trusted or destroyed; the next write starts a fresh file.
        Engine::FileSystem::MoveAsideBad(path);
        return;
    }
    vehicleInfoCache = std::move(*read);
    Debug::Log("Load Mod Cache File");
}

void ModCacheManager::SaveFile() { ++fileRequestCount; }

void ModCacheManager::WriteIfRequested() {
    if (fileRequestCount <= 0) return;
    // Cleared before the write, so any number of requests become one write, and a failed write
    // waits for the next SaveFile instead of being repeated every second.
    fileRequestCount = 0;
    auto& entries = vehicleInfoCache.fileMd5;
    // Runs backwards so that an erase shifts only entries already checked. The test comes before
    // the decrement, so three entries give 2, 1, 0 and an empty list gives no pass, without the
    // unsigned index wrapping.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (Engine::FileSystem::FileExists(entries[i].src)) continue;
        Debug::Log("Folder changed: " + entries[i].src);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const std::string bytes = vehicleInfoCache.Serialize();
    if (!Engine::FileSystem::WriteAllBytes(FilePath(), bytes.data(), bytes.size())) {
        Debug::LogWarning("The mod vehicle cache " + FilePath() + " could not be written; it is tried again at the next change");
        return;
    }
    Debug::Log("Save Mod Cache File");
}

// The pointer leads into the vector: adding or erasing entries, or LoadFile, can leave it
// dangling, so use it at once.
const VehicleInfoCache::FileMd5* ModCacheManager::Find(const std::string& src) const {
    for (const auto& e : vehicleInfoCache.fileMd5)
        if (e.src == src) return &e;
    return nullptr;
}

void ModCacheManager::OnVehicleInfoLoaded(const Engine::AssetPtr& asset, const std::string& src,
                                          const std::string& md5, const std::string& fileName) {
    std::shared_ptr<VehicleInfo> info = Engine::AssetCast<VehicleInfo>(asset);
    if (!info) {
        Debug::LogError("Failed to load " + fileName);
        return;
    }
    if (info->vehicleName.empty()) {
        Debug::LogError("Failed to load " + fileName + ": its field 'vehicleName' is empty");
        return;
    }
    VehicleInfoManager* catalogue = VehicleInfoManager::Instance;
    if (!catalogue) {
        Debug::LogError("Failed to load " + fileName + ": there is no vehicle catalogue to add it to");
        return;
    }
    // Set on the shared object before it is added or turned into JSON, so the catalogue and the
    // cached entry both carry the mark.
    info->isExtraFile = true;
    if (!uGUI_QualitySetting::graphic.IsCompressVehicleMods()) {
        catalogue->AddVehicle(info);
        return;
    }
    // Dropped before the JSON is made. The same object goes to the catalogue, so with the setting
    // on a vehicle has no thumbnail even in the start that loaded its bundle.
    info->thumbnail = nullptr;
    std::string json = Engine::Json::ToJson(*info);
    bool updated = false;
    for (auto& e : vehicleInfoCache.fileMd5) {
        if (e.src != src) continue;
        e.vehicleInfo = json;
        e.md5 = md5;
        updated = true;
        break;
    }
    if (updated) {
        Debug::Log("File Updated " + info->vehicleName);
    } else {
        // Moving the JSON is fine here, as the update branch, which copies it, was not taken.
        vehicleInfoCache.fileMd5.push_back({src, md5, std::move(json)});
        Debug::Log("File Added " + info->vehicleName);
    }
    catalogue->AddVehicle(info);
    SaveFile();
}

}  // namespace Halvorn::Core
