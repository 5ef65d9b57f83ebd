// The game's start-up and frame loop, shared by the desktop program and the dedicated server.
#include "apps/game/GameApp.h"

#include "apps/game/EngineHooks.h"
#include "apps/game/FrontEnd.h"
#include "apps/game/GameTypes.h"
#include "engine/assets/LoaderPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/FileSystem.h"
#include "foundation/log/LogSystem.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

namespace Halvorn {

namespace fs = std::filesystem;

namespace {
std::atomic<bool> gSignalled{false};
void OnSignal(int) { gSignalled = true; }

bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < 0 || v > 1000000000L) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseSeconds(const std::string& s, double& out) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !(v >= 0.0) || v > 1e9) return false;
    out = v;
    return true;
}

}  // namespace

void GameApp::PrepareContent(const std::string& dataDir) {
    RegisterGameTypes();
    // A configuration may replace the stores' shipped cipher values; without the file the shipped ones apply.
    const std::string cipher = dataDir + "/StoreCipher.json";
    if (Engine::FileSystem::FileExists(cipher)) Halvorn::Core::StoreCipherSettings::LoadFile(cipher);
    Engine::Resources::SetDataPath(dataDir);
    // Built-in scenes load by name.
    Engine::SceneManager::SetFallbackBuilder(
        [](const std::string& name, Engine::Scene& scene) { return Engine::Resources::BuildScene(name, scene); });
}

bool GameApp::OpenStartScene(const std::optional<std::string>& scene) {
    auto names = Engine::Resources::SceneNames();
    if (names.empty()) {
        Engine::Debug::LogError("No built-in scenes in " + Engine::Paths::DataPath() + "/Scenes/SceneList.json");
        return false;
    }
    if (!scene) {
        Engine::SceneManager::LoadScene(names.front());
        return true;
    }
    if (std::find(names.begin(), names.end(), *scene) == names.end()) {
        std::string known;
        for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
        Engine::Debug::LogError("--scene: there is no built-in scene '" + *scene + "'; the built-in scenes are: " + known);
        return false;
    }
    Engine::SceneManager::LoadScene(*scene);
    return true;
}

const char* GameApp::Usage() {
    static const std::string text = UsageOf("halvorn", true);
    return text.c_str();
}

std::string GameApp::UsageOf(const std::string& program, bool windowed) {
    std::string u = "Usage: " + program + " [options]\n";
    if (windowed) u += "  --headless       run without a window or audio device\n";
    u += "  --data-dir DIR   player-data folder (log, preferences); it must be a folder the game can write\n"
         "  --frames N       quit after N frames\n";
    if (windowed)
        u += "  --seconds S      quit after S seconds of game time (in the window game time keeps real time;\n"
             "                   headless runs step 1/60 s frames as fast as they can)\n";
    else
        u += "  --seconds S      quit after S seconds of game time (stepped in 1/60 s frames as fast as they can)\n";
    u += "  --scene NAME     start in that built-in scene instead of the first one\n"
         "  --help           show this text\n";
    if (windowed)
        u += "Dedicated server (each name is followed by its value):\n"
             "  -clientType Server       host a network game instead of starting the normal game\n";
    else
        u += "Without a window or audio device, as a dedicated server (\"-clientType Server\" is implied).\n"
             "Server arguments (each name is followed by its value):\n";
    u += "  -gameMap NAME|RAND       the room's map; RAND picks one at random at every hosting\n"
         "  -port N                  the port players connect to (0..65535)\n"
         "  -playerCount N           how many players may connect\n"
         "  -battleRank N            the room's battle rank\n"
         "  -battleRankRange N       how far from that rank a player's vehicle may be\n"
         "  -battleLength N          match length in seconds (-1: no limit)\n"
         "  -modSupport Allow        allow mod vehicles in the room\n";
    return u;
}

bool GameApp::CheckPlayerDataFolder(const std::string& path, std::string& why) {
    std::error_code ec;
    const fs::path dir(path);
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        why = "it is a file, not a folder";
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir)) {
            why = "it cannot be made" + (ec ? ": " + ec.message() : std::string());
            return false;
        }
    }
    // Writing is the only sure test (permissions, read-only mounts, quotas all show here).
    const std::string probe = (dir / ".halvorn-write-test").string();
    std::error_code wec;
    const bool wrote = Engine::FileSystem::WriteAllText(probe, "", &wec);
    std::remove(probe.c_str());
    if (!wrote) {
        why = "the game cannot write in it" + (wec ? ": " + wec.message() : std::string());
        return false;
    }
    return true;
}

GameOptions GameApp::ParseOptions(int argc, const char* const* argv) {
    GameOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The next argument is the flag's value, unless it is missing or is itself a flag: "--scene --headless"
        // names no scene.
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).rfind("--", 0) == 0) {
                o.error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (const char* v = value("--data-dir")) {
                if (*v) o.dataDir = v;
                else o.error = "--data-dir needs a folder";
            }
        } else if (a == "--frames") {
            int n = 0;
            if (const char* v = value("--frames")) {
                if (ParseInt(v, n)) o.frames = n;
                else o.error = "--frames needs a whole number, got '" + std::string(v) + "'";
            }
        } else if (a == "--seconds") {
            double s = 0;
            if (const char* v = value("--seconds")) {
                if (ParseSeconds(v, s)) o.seconds = s;
                else o.error = "--seconds needs a number of seconds, got '" + std::string(v) + "'";
            }
        } else if (a == "--scene") {
            if (const char* v = value("--scene")) {
                if (*v) o.scene = v;
                else o.error = "--scene needs a scene name";
            }
        } else if (!a.empty() && a[0] == '-' && a.rfind("--", 0) != 0) {
            // Single-dash arguments ("-clientType Server", "-port 7777", "-battleLength -1") belong to the game's
            // own start-up; each is followed by its value.
            if (i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0) ++i;
        } else {
            o.error = "unknown option '" + a + "'";
        }
        if (!o.error.empty()) break;
    }
    return o;
}

int GameApp::Run(FrontEnd& frontEnd, int argc, char** argv) {
    const char* program = frontEnd.programName();
    GameOptions opt = ParseOptions(argc, argv);
    if (!opt.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program, opt.error.c_str(), frontEnd.Usage().c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(frontEnd.Usage().c_str(), stdout);
        return 0;
    }
    Engine::CommandLine::Set(argc, argv);
    if (opt.dataDir) Engine::Paths::SetPersistentDataPath(*opt.dataDir);
    {
        // A player-data folder the game cannot use is said once, before anything else tries (and fails) to
        // write there; the default folder is made here when it is missing.
        const bool echo = Engine::Debug::ConsoleEcho();
        Engine::Debug::SetConsoleEcho(false);
        const std::string playerData = Engine::Paths::PersistentDataPath();
        std::string why;
        const bool usable = CheckPlayerDataFolder(playerData, why);
        Engine::Debug::SetConsoleEcho(echo);
        if (!usable) {
            std::fprintf(stderr, "%s: the player-data folder %s cannot be used: %s\n", program, playerData.c_str(),
                         why.c_str());
            return 1;
        }
    }
    // Lines logged before the log file opens (the mod scan of a test scene, the community service) are kept
    // and written once it is open.
    Halvorn::Core::LogSystem::BeginEarlyCapture();

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    PrepareContent(Engine::Paths::DataPath());

    // The front-end's window (if it has one and it opens) shows the frames; otherwise the loop steps them.
    const bool windowed = frontEnd.Open(opt);
    InstallEngineHooks(windowed);
    if (!OpenStartScene(opt.scene)) {
        frontEnd.Close();
        Halvorn::Core::LogSystem::EndEarlyCapture();
        return 1;
    }

    // Headless bounded runs step 1/60 s frames as fast as they go, so they repeat exactly; windowed runs and
    // open-ended runs keep real time (the window paces its frames, so fixed steps there would run game time
    // ahead of the clock). A stepped run also waits for the loader threads after each frame: what a frame
    // started loading is handed over at the start of the next one, instead of racing frames that take
    // microseconds (twenty seconds of game time would otherwise be over before the first bundle is read).
    const bool bounded = (opt.frames || opt.seconds) && !windowed;
    const float dt = 1.0f / 60.0f;
    const double endTime = opt.seconds ? *opt.seconds : 0.0;
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; !Engine::Runtime::quitRequested() && !gSignalled; ++frame) {
        if (opt.frames && frame >= *opt.frames) break;
        if (opt.seconds && Engine::Time::timeAsDouble() + 1e-9 >= endTime) break;
        if (windowed) {
            // The window paces open-ended runs itself (vertical sync or the target frame rate).
            if (!frontEnd.Frame()) break;
        } else {
            Engine::Runtime::Frame(dt);
            if (!bounded) {
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
            }
        }
        if (bounded) Engine::LoaderPool::WaitIdle();
    }
    int code = Engine::Runtime::exitCode();
    Engine::Runtime::Reset();
    frontEnd.Close();
    Halvorn::Core::LogSystem::EndEarlyCapture();
    return code;
}

}  // namespace Halvorn
