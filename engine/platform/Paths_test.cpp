// Folder locations: derived from the executable and the environment, and overridable.
#include "engine/platform/Paths.h"

#include "engine/platform/CommandLine.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using Engine::Paths;

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may stop being valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        // Null removes the variable, while "" sets it to an empty value; the table below tests
        // both.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // The pointer is kept, not the text, so the name must outlive the object; string literals do.
    const char* name_;
    // Empty means the variable was not set before, so the destructor removes it rather than
    // setting it to "".
    std::optional<std::string> old_;
};

// Overrides, cached paths and the command line are process-wide, so they are cleared around each
// test to keep one from affecting the next.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { Paths::Reset(); }
    void TearDown() override {
        Paths::Reset();
        Engine::CommandLine::Set(std::vector<std::string>{});
    }
};

}  // namespace

TEST_F(PathsTest, GameFoldersSitBesideTheExecutable) {
    // Resolves the link by another route than the readlink call under test, giving an independent
    // expected value.
    const std::string exeFolder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    EXPECT_EQ(Paths::ExecutableFolder(), exeFolder);
    EXPECT_EQ(Paths::DataPath(), exeFolder + "/halvorn_Data");
    EXPECT_EQ(Paths::InstallPath(), exeFolder);
    EXPECT_EQ(Paths::StreamingAssetsPath(), exeFolder + "/halvorn_Data/StreamingAssets");
}

TEST_F(PathsTest, OverridesMoveTheDerivedFolders) {
    TestSupport::TempDir dir;
    // The trailing slash must vanish, or the install folder would come out wrong.
    Paths::SetDataPath(dir.str() + "/game/halvorn_Data/");
    EXPECT_EQ(Paths::DataPath(), dir.str() + "/game/halvorn_Data");
    EXPECT_EQ(Paths::InstallPath(), dir.str() + "/game");
    EXPECT_EQ(Paths::StreamingAssetsPath(), dir.str() + "/game/halvorn_Data/StreamingAssets");
    Paths::SetStreamingAssetsPath(dir.str() + "/streaming");
    EXPECT_EQ(Paths::StreamingAssetsPath(), dir.str() + "/streaming");

    Paths::SetPersistentDataPath(dir.str() + "/player");
    EXPECT_EQ(Paths::PersistentDataPath(), dir.str() + "/player");
    // The folder exists because of the getter call just above; setting the override creates
    // nothing.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "player"));

    Paths::SetDataPath("");
    EXPECT_EQ(Paths::DataPath(), Paths::ExecutableFolder() + "/halvorn_Data");
}

TEST_F(PathsTest, PlayerDataFolderFromCommandLineOrEnvironment) {
    TestSupport::TempDir dir;
    const std::string d = dir.str();
    struct Case {
        const char* label;
        std::vector<std::string> args;
        // No value means unset, which differs from set but empty.
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", {"halvorn"}, d + "/xdg", d + "/xdg/halvorn"},
        {"home default", {"halvorn"}, std::nullopt, d + "/home/.local/share/halvorn"},
        {"empty XDG_DATA_HOME", {"halvorn"}, "", d + "/home/.local/share/halvorn"},
        {"relative XDG_DATA_HOME is ignored", {"halvorn"}, "rel/xdg", d + "/home/.local/share/halvorn"},
        {"--data-dir wins", {"halvorn", "--data-dir", d + "/cli"}, d + "/xdg", d + "/cli"},
        {"--data-dir without a value", {"halvorn", "--data-dir"}, d + "/xdg", d + "/xdg/halvorn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both variables are scoped to one round, so the old values return before the next case.
        EnvVar xdgVar("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        EnvVar homeVar("HOME", (d + "/home").c_str());
        Engine::CommandLine::Set(c.args);
        // Must come before the getter, which would otherwise return the folder cached in the
        // previous round.
        Paths::Reset();
        EXPECT_EQ(Paths::PersistentDataPath(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));  // made on first use
    }
}

TEST_F(PathsTest, RelativeDataDirIsMadeAbsolute) {
    TestSupport::TempDir dir;
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Engine::CommandLine::Set({"halvorn", "--data-dir", "player"});
    // Resolved while the temporary folder is current. The old working folder is restored before
    // the check, and so before the temporary folder is removed.
    const std::string got = Paths::PersistentDataPath();
    std::filesystem::current_path(old);
    // The working folder is reported with links resolved, so the expected path is made canonical
    // too.
    EXPECT_EQ(got, std::filesystem::canonical(dir.path()).string() + "/player");
}

TEST_F(PathsTest, FolderThatCannotBeMadeIsLogged) {
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir / "file", "");
    TestSupport::LogCapture log;
    // The parent is a plain file, so this folder cannot be made.
    Paths::SetPersistentDataPath(dir.str() + "/file/player");
    Paths::PersistentDataPath();
    // The second call returns the same path but does not try again, hence one log entry.
    Paths::PersistentDataPath();
    EXPECT_EQ(log.Count(dir.str() + "/file/player"), 1);
}
