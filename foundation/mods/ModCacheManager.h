// The cache of mod vehicles' catalogue entries, keyed by vehicle file path and MD5 ("vehicle_mods.pack" in the
// player-data folder), so that an unchanged vehicle file joins the catalogue without opening its bundle.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Routine.h"
#include "foundation/mods/VehicleInfoCache.h"

#include <string>

namespace Halvorn::Core {

class AssetLoader;

class ModCacheManager {
public:
    // Empty until the file is read.
    VehicleInfoCache vehicleInfoCache;
    // Save requests since the last write.
    int fileRequestCount = 0;

    // The persistent data path followed by "/vehicle_mods.pack".
    static std::string FilePath();

    // Starts the routine that writes the cache back, at most once a second, after changes.
    void Init(AssetLoader* host);
    // Reads the cache file when it exists ("Load Mod Cache File"). A file that cannot be read back is logged
    // as "Serialize Error", moved aside and rebuilt; the cache keeps what it held.
    void LoadFile();
    // Asks for a write; the save routine does it.
    void SaveFile();
    // One step of the save routine: when writes were asked for, drops the entries of vehicle files that no
    // longer exist ("Folder changed: ") and writes the whole cache ("Save Mod Cache File").
    void WriteIfRequested();

    // The entry of that vehicle file, or null.
    const VehicleInfoCache::FileMd5* Find(const std::string& src) const;

    // What the scan's request for a ".vehicleinfo" bundle does with the loaded asset: a VehicleInfo joins the
    // catalogue marked as a mod's and, while the compressed mod setting is on, its entry is cached under the
    // file's path and MD5. Anything else is logged as "Failed to load " and the file name.
    void OnVehicleInfoLoaded(const Engine::AssetPtr& asset, const std::string& src, const std::string& md5,
                             const std::string& fileName);

private:
    Engine::Routine SaveRoutine();
};

}  // namespace Halvorn::Core
