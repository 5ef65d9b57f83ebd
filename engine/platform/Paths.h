// Where the game's folders are: the shipped game data, the install folder and the player's own data.
#pragma once

#include <string>

namespace Engine {

// All paths use "/" separators and have no trailing separator.
class Paths {
public:
    // The folder holding the running executable (from /proc/self/exe).
    static std::string ExecutableFolder();
    // The game-data folder: "<install>/halvorn_Data", the install folder being the executable's folder.
    static std::string DataPath();
    // The folder above the game-data folder; bundles, saves and mods sit beside the game data in it.
    static std::string InstallPath();
    // Shipped files read as they are: "<data>/StreamingAssets".
    static std::string StreamingAssetsPath();
    // The player's own data (log, preferences): the folder given by "--data-dir DIR" on the command line,
    // else "$XDG_DATA_HOME/halvorn", else "~/.local/share/halvorn". Created on first use.
    static std::string PersistentDataPath();

    // Overrides (tests, tools). An empty string returns to the default.
    static void SetDataPath(const std::string& path);
    static void SetStreamingAssetsPath(const std::string& path);
    static void SetPersistentDataPath(const std::string& path);
    // Drops every override and cached value.
    static void Reset();
};

}  // namespace Engine
