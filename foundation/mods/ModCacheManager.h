// The cache of mod vehicles' catalogue entries, keyed by vehicle file path and MD5 ("vehicle_mods.pack").
#pragma once

namespace Halvorn::Core {

class AssetLoader;

class ModCacheManager {
public:
    // Starts the routine that writes the cache back after changes.
    void Init(AssetLoader* host);
    // Reads the cache file when it exists.
    void LoadFile();
    bool loaded = false;
};

}  // namespace Halvorn::Core
