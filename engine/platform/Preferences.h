// Key-value preferences of the player, kept in one JSON file in the player-data folder.
#pragma once

#include <string>

namespace Engine {

// Values are typed: a key set as an int reads as the default through GetString or GetFloat.
// The file ("prefs.json" in the player-data folder unless set) is read on first use and written atomically
// after every change, not only on Save, so a value set just before a crash is still there at the next start;
// preferences change rarely, so one small write per change costs nothing worth batching.
// A file that cannot be read or parsed is moved aside to "<file>.bad" and the defaults are used.
class Preferences {
public:
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    // Infinite and NaN values cannot be stored in JSON; they are refused with a warning.
    static void SetFloat(const std::string& key, float value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now; false when it could not be written (the error is logged).
    static bool Save();

    // Chooses the file and forgets what is in memory; the next call reads the file again, as after a restart.
    static void SetFilePath(const std::string& path);
    static std::string FilePath();
};

}  // namespace Engine
