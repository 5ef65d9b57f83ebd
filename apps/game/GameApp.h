// The game's start-up and frame loop, shared by the desktop program and the dedicated server; each brings its
// own front-end (window or none). Nothing here needs the desktop library.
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

class FrontEnd;

class GameApp {
public:
    static GameOptions ParseOptions(int argc, const char* const* argv);
    // The desktop program's help text.
    static const char* Usage();
    // The help text of a program: its options (the headless flag only where a window could open) and the
    // dedicated server's arguments (without "-clientType Server" where the program always is one).
    static std::string UsageOf(const std::string& program, bool windowed);
    // The desktop program: Run with the desktop front-end. It is defined beside that front-end
    // (apps/halvorn/DesktopFrontEnd.cpp), so a program linked without the desktop library cannot call it.
    static int Main(int argc, char** argv);
    // Reads the command line, sets up the paths and the content, lets the front-end open, opens the start scene
    // and runs frames until the game quits; returns the exit code.
    static int Run(FrontEnd& frontEnd, int argc, char** argv);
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
