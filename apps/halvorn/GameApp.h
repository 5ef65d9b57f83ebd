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
    std::string error;  // set when the command line cannot be understood
};

class GameApp {
public:
    static GameOptions ParseOptions(int argc, const char* const* argv);
    static const char* Usage();
    static int Main(int argc, char** argv);
    // Registers the game's types and serves built-in resources and scenes from dataDir.
    static void PrepareContent(const std::string& dataDir);
};

}  // namespace Halvorn
