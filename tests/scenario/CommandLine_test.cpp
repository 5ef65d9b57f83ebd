// The command line of `halvorn` as a player types it: flags that lack their value, player-data folders the game
// cannot use, the help text, and the log file of a run that starts in the vehicle test scene.
#include "apps/game/GameApp.h"
#include "engine/desktop/XvfbServer.h"
#include "engine/platform/FileSystem.h"
#include "foundation/log/LogSystem.h"
#include "tests/scenario/GameFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

using Halvorn::GameApp;
namespace fs = std::filesystem;

namespace {

// Runs the program's entry point with the given arguments; returns its exit code and what it wrote on standard
// error.
struct RunResult {
    int code = 0;
    std::string err;
};

RunResult RunMain(const fs::path& scratch, std::vector<std::string> args) {
    std::vector<char*> argv;
    args.insert(args.begin(), "halvorn");
    for (auto& a : args) argv.push_back(a.data());
    const std::string errFile = (scratch / "stderr.txt").string();
    std::fflush(stderr);
    const int saved = ::dup(2);
    std::FILE* f = std::fopen(errFile.c_str(), "w");
    ::dup2(::fileno(f), 2);
    RunResult r;
    r.code = GameApp::Main(static_cast<int>(argv.size()), argv.data());
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(f);
    r.err = TestSupport::ReadFile(errFile);
    return r;
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

struct CommandLineTest : TestSupport::GameFixture {
    void TearDown() override {
        Engine::FileSystem::SetWriteFaultForTests(nullptr);
        GameFixture::TearDown();
    }
};

}  // namespace

TEST(GameAppCommandLine, AFlagIsNeverTakenAsTheValueOfTheOneBefore) {
    struct Case {
        std::vector<const char*> argv;
        const char* error;
    } cases[] = {
        {{"halvorn", "--scene", "--headless"}, "--scene needs a value"},
        {{"halvorn", "--data-dir", "--headless"}, "--data-dir needs a value"},
        {{"halvorn", "--frames", "--headless"}, "--frames needs a value"},
        {{"halvorn", "--data-dir", ""}, "--data-dir needs a folder"},
    };
    for (auto& c : cases) {
        auto o = GameApp::ParseOptions(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_NE(o.error.find(c.error), std::string::npos) << c.argv[1] << ": " << o.error;
        EXPECT_FALSE(o.scene) << "no scene named " << c.argv[1];
    }
    // The server's own arguments keep their values, a negative number included.
    const char* server[] = {"halvorn", "-clientType", "Server", "-battleLength", "-1", "-port", "7777", "--headless"};
    auto o = GameApp::ParseOptions(8, server);
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_TRUE(o.headless);
}

TEST(GameAppCommandLine, HelpListsTheDedicatedServerArguments) {
    const std::string usage = GameApp::Usage();
    for (const char* arg : {"-clientType Server", "-gameMap", "-port", "-playerCount", "-battleRank ",
                            "-battleRankRange", "-battleLength", "-modSupport Allow"})
        EXPECT_NE(usage.find(arg), std::string::npos) << arg;
    EXPECT_NE(usage.find("real time"), std::string::npos) << "says how --seconds runs in the window";
}

TEST_F(CommandLineTest, APlayerDataFolderTheGameCannotUseIsSaidOnceAndFails) {
    const fs::path file = install / "a-file";
    TestSupport::WriteFile(file, "not a folder");
    const fs::path readOnly = install / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes through permission bits; the write then fails the way a read-only disk makes it fail.
    if (::geteuid() == 0)
        Engine::FileSystem::SetWriteFaultForTests(
            [&](const std::string& path) { return path.rfind(readOnly.string(), 0) == 0; });

    struct Case {
        fs::path dir;
        const char* why;
    } cases[] = {{file, "it is a file, not a folder"}, {readOnly, "the game cannot write in it"}};
    for (const Case& c : cases) {
        RunResult r = RunMain(install.path(), {"--headless", "--data-dir", c.dir.string(), "--frames", "30"});
        EXPECT_EQ(r.code, 1) << c.dir;
        EXPECT_EQ(CountOf(r.err, "cannot be used"), 1) << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("log.txt"), std::string::npos) << "no log path that does not exist: " << r.err;
        EXPECT_EQ(r.err.find("prefs.json"), std::string::npos) << r.err;
    }
    fs::permissions(readOnly, fs::perms::owner_all);

    // A folder that is missing is made, and the run goes on.
    RunResult ok = RunMain(install.path(), {"--headless", "--data-dir", (install / "new" / "player").string(), "--frames", "3"});
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_TRUE(fs::is_directory(install / "new" / "player"));
}

TEST_F(CommandLineTest, AnEmptyDataDirOrAMissingSceneNameStopsBeforeTheGameRuns) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--data-dir", "", "--headless", "--frames", "3"},
                                          std::vector<std::string>{"--scene", "--headless", "--frames", "3"}}) {
        RunResult r = RunMain(install.path(), args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_NE(r.err.find(args[0] + " needs a"), std::string::npos) << r.err;
    }
}

TEST_F(CommandLineTest, TheLogFileNamesTheAddOnsLoadedBeforeItOpened) {
    // The vehicle test scene scans the mod folder (and loads its add-on) before its service set opens the log.
    fs::copy(fs::path(std::getenv("HALVORN_GAME_DIR")) / "extra", install / "extra", fs::copy_options::recursive);
    fs::copy(fs::path(std::getenv("HALVORN_GAME_DIR")) / "mods", install / "mods", fs::copy_options::recursive);
    const fs::path player = install / "player-log";
    RunResult r = RunMain(install.path(), {"--headless", "--data-dir", player.string(), "--scene", "VehicleTestScene",
                                    "--seconds", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string log = TestSupport::ReadFile(player / "log.txt");
    ASSERT_EQ(log.rfind("----\tTitle:", 0), 0u) << "the run's device block comes first";
    const std::size_t loaded = log.find("Msg:Add-on module loaded: ");
    ASSERT_NE(loaded, std::string::npos) << log.substr(0, 2000);
    EXPECT_NE(log.find("sample_addon.so", loaded), std::string::npos);
    EXPECT_EQ(CountOf(log, "Msg:Add-on module loaded: "), 1) << "written once";
    EXPECT_LT(loaded, log.find("Msg:" + (player / "log.txt").string())) << "in the order the lines came";
    EXPECT_EQ(Halvorn::Core::LogSystem::EarlyEntryCount(), 0u) << "nothing kept once the run is over";
}

TEST_F(CommandLineTest, SecondsInTheWindowKeepRealTime) {
    std::string why;
    if (!Engine::XvfbServer::Shared(why)) GTEST_SKIP() << "no display for the window tests: " << why;
    const auto start = std::chrono::steady_clock::now();
    RunResult r = RunMain(install.path(), {"--data-dir", (install / "player-window").string(), "--seconds", "3"});
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.err.find("running headless"), std::string::npos) << "the window opened: " << r.err;
    // Three seconds of game time take three seconds on the clock (the start-up's loads may add a little).
    EXPECT_GE(took, 2.8);
    EXPECT_LT(took, 8.0);
}
