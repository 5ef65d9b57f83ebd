// The catalogue of vehicle parameter overrides and the parameter export.
#include "vehicles/assembly/VehicleExternalTextDataManager.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/serial/Json.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/settings/SafeFileName.h"
#include "vehicles/assembly/VehicleDataValidator.h"
#include "vehicles/assembly/VehicleExternalTextData.h"
#include "vehicles/assembly/VehicleTextData.h"

#include <filesystem>

namespace Halvorn::Core {

// Turns override files into catalogue records and vehicle data back into files. Files reach the
// list by two routes, ReadFolder and the reader hook that Awake installs for the mod scan. Both go
// through ReadFile and Parse, which return null for a refused file, so these routes append only
// records that passed the check. GetVehicleData searches the list from the front, which lets
// reading order decide between duplicates. Export writes the same record type, so its output can
// come back by the same path.
VehicleExternalTextDataManager* VehicleExternalTextDataManager::Instance = nullptr;

namespace {
// Override files are a few kilobytes; anything this large is not one and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
}  // namespace

void VehicleExternalTextDataManager::Awake() {
    Instance = this;
    // The mod-folder scan lives below the vehicles layer; it hands "External Data" files to this catalogue.
    AssetBundleManager::externalDataReader = [](const std::string& path) {
        // Looked up at each call instead of captured, so the hook follows the current Instance and
        // does nothing when there is none.
        if (VehicleExternalTextDataManager* m = Instance)
            if (auto data = ReadFile(path)) m->externalDataList.push_back(std::move(data));
    };
}

// A manager that is no longer Instance leaves the pointer and the hook alone; clearing them would
// cut off the one that took its place.
void VehicleExternalTextDataManager::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    AssetBundleManager::externalDataReader = nullptr;
}

std::shared_ptr<VehicleExternalTextData> VehicleExternalTextDataManager::GetVehicleData(
    const std::string& vehicleName) const {
    for (const auto& e : externalDataList)
        if (e && e->vehicleName == vehicleName) return e;
    return nullptr;
}

std::shared_ptr<VehicleExternalTextData> VehicleExternalTextDataManager::Parse(std::string_view text,
                                                                               const std::string& source) {
    auto record = std::make_shared<VehicleExternalTextData>();
    // No resolver: a file cannot point at the game's objects, so every reference in it reads as none.
    Engine::Json::Result read = Engine::Json::FromJsonOverwrite(text, *record);
    // The validator sees the record only after a clean read; an empty string means no problem.
    std::string problem = read.ok ? VehicleDataValidator::Check(*record) : read.error;
    if (!problem.empty()) {
        Engine::Debug::LogError("External Data " + source + ": " + problem + "; the file is not used");
        return nullptr;
    }
    // The asset name is not a reflected field, so the JSON read does not fill it.
    record->name = record->vehicleName;
    return record;
}

std::shared_ptr<VehicleExternalTextData> VehicleExternalTextDataManager::ReadFile(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A failed size query refuses nothing here: the read below is still tried and reports its own
    // failure. A file of exactly 4194304 bytes passes, one byte more does not.
    if (!ec && size > kMaxFileBytes) {
        Engine::Debug::LogError("External Data " + path + ": is " + std::to_string(size) +
                                " bytes, too large for a parameter file; the file is not used");
        return nullptr;
    }
    std::optional<std::string> text = Engine::FileSystem::ReadAllText(path);
    if (!text) {
        Engine::Debug::LogError("External Data " + path + ": cannot be read; the file is not used");
        return nullptr;
    }
    return Parse(*text, path);
}

int VehicleExternalTextDataManager::ReadFolder(const std::string& folder) {
    if (!Engine::FileSystem::DirectoryExists(folder)) return 0;
    int added = 0;
    // The pattern order matters: a text file comes before a JSON file for the same vehicle and so
    // wins in GetVehicleData.
    for (const char* pattern : {"*.txt", "*.json"}) {
        for (const std::string& path : Engine::FileSystem::GetFiles(folder, pattern)) {
            if (auto record = ReadFile(path)) {
                externalDataList.push_back(std::move(record));
                ++added;
            }
        }
    }
    return added;
}

std::string VehicleExternalTextDataManager::ExportPath(const std::string& folder, const std::string& vehicleName) {
    return folder + "/" + SafeFileName(vehicleName) + ".json";
}

std::string VehicleExternalTextDataManager::Export(const std::string& folder, const std::string& vehicleName,
                                                   const VehicleTextData& data) {
    VehicleExternalTextData record;
    record.vehicleName = vehicleName;
    // Both blocks are written whole, although ApplyTo takes only part of the drive block when the
    // file is read back.
    record.PTCParameter = data.PTCParameter;
    record.MTParameter = data.MTParameter;
    const std::string path = ExportPath(folder, vehicleName);
    if (!Engine::FileSystem::CreateDirectory(folder) ||
        !Engine::FileSystem::WriteAllText(path, Engine::Json::ToJson(record))) {
        Engine::Debug::LogError("External Data: the parameters of " + vehicleName + " could not be written to " + path);
        return "";
    }
    return path;
}

}  // namespace Halvorn::Core
