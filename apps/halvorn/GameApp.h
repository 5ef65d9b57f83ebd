// Start-up and frame loop of the desktop program (and of headless runs).
#pragma once

#include <optional>
#include <string>

namespace Halvorn {

struct GameOptions {
    bool headless = false;
    bool help = false;
    std::optional<std::string> dataDir;
    std::optional<int> frames;
    std::optional<double> seconds;
    // A built-in scene to start in instead of the first one.
    std::optional<std::string> scene;
    std::string error;  // set when the command line cannot be understood
};

class GameApp {
public:
    static GameOptions ParseOptions(int argc, const char* const* argv);
    static const char* Usage();
    static int Main(int argc, char** argv);
    // Registers the game's types and serves built-in resources and scenes from dataDir.
    static void PrepareContent(const std::string& dataDir);
    // Loads the named built-in scene, or the first of the list when none is named (it opens at the end of the
    // next frame). False, with a log line listing the built-in scenes, when the name is not one of them.
    static bool OpenStartScene(const std::optional<std::string>& scene);
    // Makes the player-data folder when it is missing and checks that the game can write in it; false with the
    // reason when it cannot be used (a file of that name, no rights, a read-only disk).
    static bool CheckPlayerDataFolder(const std::string& path, std::string& why);
};

}  // namespace Halvorn
