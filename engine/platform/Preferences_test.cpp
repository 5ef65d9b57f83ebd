// Preferences: values survive a restart, keep their types, and a broken file is kept aside.
#include "engine/platform/Preferences.h"

#include "engine/platform/FileSystem.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <limits>

using Engine::Preferences;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

// Runs the static preferences store against a file in a temporary folder of each test. SetUp
// points the store at that file, and Restart points it there again, which drops the memory and
// forces a fresh read. TearDown removes any injected write fault and returns to the default path.
// Loading is lazy, so a test may write the file or start a log capture after choosing the path, as
// long as it does so before the first access.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::SetFilePath(file()); }
    void TearDown() override {
        Engine::FileSystem::SetWriteFaultForTests(nullptr);
        // An empty path selects the default file but does not open it, so the store lets go of the
        // temporary file without reading the player's own.
        Preferences::SetFilePath("");
    }
    // Forgets memory and reads the file again, as a new run of the game would.
    void Restart() { Preferences::SetFilePath(file()); }
    std::string file() const { return (dir_ / "prefs.json").string(); }

    TestSupport::TempDir dir_;
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    Preferences::SetString("Email", "player@example.org");
    Preferences::SetInt("Resolution", 3);
    Preferences::SetFloat("Volume", 0.1f);
    // Setting a key again changes it in place, so Resolution stays second in the file text
    // compared below.
    Preferences::SetInt("Resolution", -7);
    Restart();
    EXPECT_EQ(Preferences::GetString("Email"), "player@example.org");
    EXPECT_EQ(Preferences::GetInt("Resolution"), -7);
    // Exact comparison is intended: the file's 0.1 is read as a double and narrows to the same
    // float as 0.1f.
    EXPECT_EQ(Preferences::GetFloat("Volume"), 0.1f);
    // Written on each change, in the order keys were first set; floats in their short form.
    EXPECT_EQ(ReadFile(file()), R"({"Email":"player@example.org","Resolution":-7,"Volume":0.1})");
}

TEST_F(PreferencesTest, ValuesAreTyped) {
    Preferences::SetInt("GarageUserControl", 5);
    EXPECT_TRUE(Preferences::HasKey("GarageUserControl"));
    // The key exists, yet only the getter of its own type returns the stored 5; the others return
    // the default passed in.
    EXPECT_EQ(Preferences::GetString("GarageUserControl", "none"), "none");
    EXPECT_EQ(Preferences::GetFloat("GarageUserControl", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetInt("GarageUserControl", 9), 5);

    Preferences::SetString("GarageUserControl", "5");  // a new type replaces the old value
    EXPECT_EQ(Preferences::GetInt("GarageUserControl", 9), 9);
    EXPECT_EQ(Preferences::GetInt("Missing", 4), 4);
    EXPECT_FALSE(Preferences::HasKey("Missing"));
}

TEST_F(PreferencesTest, DeletingIsSavedToo) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    Restart();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("b"), 2);
    Preferences::DeleteAll();
    Restart();
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(ReadFile(file()), "{}");
}

TEST_F(PreferencesTest, NothingIsWrittenUntilSomethingChanges) {
    // Reading with a default does not store that default, so no file appears. An explicit Save
    // writes even an empty store.
    EXPECT_EQ(Preferences::GetInt("x", 1), 1);
    EXPECT_FALSE(Engine::FileSystem::Exists(file()));
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(ReadFile(file()), "{}");
}

TEST_F(PreferencesTest, CorruptFileIsMovedAsideAndDefaultsUsed) {
    // Text cut off in the middle, an empty file, and two valid JSON texts whose top level is not
    // an object.
    const char* broken[] = {"{\"Email\":\"a@b", "", "[1,2]", "\"text\""};
    for (const char* content : broken) {
        SCOPED_TRACE(content);
        // A new folder per case, so a ".bad" file left by one case cannot satisfy the check of the
        // next.
        TestSupport::TempDir dir;
        const std::string path = (dir / "prefs.json").string();
        WriteFile(path, content);
        Preferences::SetFilePath(path);
        // SetFilePath has not read anything yet; the load and its error message happen in the
        // GetString below, within the capture.
        TestSupport::LogCapture log;
        EXPECT_EQ(Preferences::GetString("Email", "default"), "default");
        EXPECT_TRUE(log.Contains(path));
        EXPECT_EQ(ReadFile(path + ".bad"), content);

        Preferences::SetInt("Resolution", 1);  // a fresh file; the broken one stays aside
        EXPECT_EQ(ReadFile(path), R"({"Resolution":1})");
        EXPECT_EQ(ReadFile(path + ".bad"), content);
    }
}

TEST_F(PreferencesTest, UnusableEntriesAreSkippedAndTheOriginalKept) {
    // Flag and List have unsupported types, and Big exceeds the int range; the two other keys must
    // still load.
    const std::string original = R"({"Email":"a@b","Flag":true,"Big":99999999999,"Resolution":2,"List":[1]})";
    WriteFile(file(), original);
    Restart();
    TestSupport::LogCapture log;
    EXPECT_EQ(Preferences::GetString("Email"), "a@b");
    EXPECT_EQ(Preferences::GetInt("Resolution"), 2);
    EXPECT_FALSE(Preferences::HasKey("Flag"));
    EXPECT_FALSE(Preferences::HasKey("Big"));
    // Exactly one warning per key, although several reads follow: the file is loaded only once.
    EXPECT_EQ(log.Count("\"Flag\""), 1);
    EXPECT_EQ(log.Count("\"Big\""), 1);
    EXPECT_EQ(ReadFile(file() + ".bad"), original);
}

TEST_F(PreferencesTest, FailedWriteKeepsTheValueInMemoryAndTheOldFile) {
    Preferences::SetInt("Resolution", 1);
    // The fault answers true for whatever path it is given, so each write from here on fails until
    // TearDown removes it.
    Engine::FileSystem::SetWriteFaultForTests([](const std::string&) { return true; });
    TestSupport::LogCapture log;
    Preferences::SetInt("Resolution", 2);
    EXPECT_EQ(Preferences::GetInt("Resolution"), 2);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(log.Contains(file()));
    // The failed writes must leave the earlier file whole, neither emptied nor half written.
    EXPECT_EQ(ReadFile(file()), R"({"Resolution":1})");
}

TEST_F(PreferencesTest, NonFiniteFloatsAreRefused) {
    TestSupport::LogCapture log;
    Preferences::SetFloat("Volume", std::numeric_limits<float>::infinity());
    Preferences::SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(Preferences::HasKey("Volume"));
    // One warning for each refused call, infinity and NaN alike.
    EXPECT_EQ(log.CountType(Engine::LogType::Warning), 2);
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsStillSaved) {
    TestSupport::LogCapture log;
    Preferences::SetString("Nickname", "Pl\xE4yer");  // Latin-1, not UTF-8
    // This change writes the whole file again, including the invalid nickname, and must succeed as
    // well.
    Preferences::SetInt("Resolution", 1);
    EXPECT_TRUE(log.Contains(file()));
    Restart();
    // The single byte E4 came back as EF BF BD, the UTF-8 form of U+FFFD. Before the restart,
    // memory still held the original byte.
    EXPECT_EQ(Preferences::GetString("Nickname"), "Pl\xEF\xBF\xBDyer");
    EXPECT_EQ(Preferences::GetInt("Resolution"), 1);
}
