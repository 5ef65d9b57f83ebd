// File helpers: atomic replace, sorted listings by pattern, moving unreadable files aside.
#include "engine/platform/FileSystem.h"

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using Engine::FileSystem;
using Engine::SearchOption;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

// The names in a folder, to see that no temporary file was left behind.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // Directory iteration order is unspecified, so the names are sorted before tests compare them
    // with a literal list.
    std::sort(out.begin(), out.end());
    return out;
}

// Cuts the base folder and the one "/" after it from each path: with base "/tmp/x" (6 characters),
// "/tmp/x/sub/a.zip" is cut at 7 and gives "sub/a.zip". Every path must start with base, and base
// must have no trailing slash, or the cut lands one character too far.
std::vector<std::string> Relative(const std::vector<std::string>& full, const std::string& base) {
    std::vector<std::string> out;
    for (const auto& f : full) out.push_back(f.substr(base.size() + 1));
    return out;
}

// The fault hook is static, so it would outlive the test that set it. Clearing it in a destructor
// also covers a test that returns early from a failed ASSERT.
struct FaultReset {
    ~FaultReset() { FileSystem::SetWriteFaultForTests(nullptr); }
};

}  // namespace

TEST(FileSystemWrite, ReplacesTheFileAndReadsItBack) {
    TestSupport::TempDir dir;
    const std::string path = (dir / "common.json").string();
    ASSERT_TRUE(FileSystem::WriteAllText(path, "first"));
    ASSERT_TRUE(FileSystem::WriteAllText(path, "second, longer"));
    EXPECT_EQ(FileSystem::ReadAllText(path), "second, longer");
    // The 0 and 255 show that size alone decides how much is written: a zero byte does not end the
    // data, and high bytes come back unchanged.
    const std::uint8_t bytes[] = {0, 1, 2, 255};
    ASSERT_TRUE(FileSystem::WriteAllBytes(path, bytes, sizeof bytes));
    EXPECT_EQ(FileSystem::ReadAllBytes(path), std::vector<std::uint8_t>(bytes, bytes + 4));
    // Three writes went to the same path, so a single name here means each temporary file was
    // renamed or removed.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"common.json"});
}

TEST(FileSystemWrite, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TestSupport::TempDir dir;
    const std::string path = (dir / "achievements.json").string();
    WriteFile(path, "last good");
    // Declared after path, so it is destroyed first: the hook holds a reference to path and must
    // be gone before the string is.
    FaultReset reset;
    FileSystem::SetWriteFaultForTests([&](const std::string& p) { return p == path; });

    TestSupport::LogCapture log;
    std::error_code ec;
    EXPECT_FALSE(FileSystem::WriteAllText(path, "half-written new content", &ec));
    // The injected fault reaches the caller as a full disk, the same code a real shortage of space
    // would give.
    EXPECT_EQ(ec, std::errc::no_space_on_device);
    EXPECT_TRUE(log.Contains(path));
    // Read with the test helper rather than FileSystem, so the check does not rest on the class
    // under test.
    EXPECT_EQ(ReadFile(path), "last good");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"achievements.json"});
}

TEST(FileSystemWrite, MissingFolderIsAnErrorNamingTheFile) {
    TestSupport::TempDir dir;
    // Only the temporary folder exists; "saves" is never made, and a write does not create it.
    const std::string path = (dir / "saves/common.json").string();
    TestSupport::LogCapture log;
    std::error_code ec;
    EXPECT_FALSE(FileSystem::WriteAllText(path, "x", &ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(log.Contains(path));
}

TEST(FileSystemWrite, ReplacingKeepsPermissionsAndWritesThroughALink) {
    TestSupport::TempDir dir;
    const auto real = dir / "real.json";
    WriteFile(real, "old");
    // Owner-only access is narrower than a new file usually gets, so a replacement that kept its
    // own default mode would show up in the last check.
    std::filesystem::permissions(real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(real, dir / "link.json");

    ASSERT_TRUE(FileSystem::WriteAllText((dir / "link.json").string(), "new"));
    // Renaming over the link's own path would turn the link into a plain file and leave real.json
    // old. The write has to follow the link and replace its target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.json"));
    EXPECT_EQ(ReadFile(real), "new");
    EXPECT_EQ(std::filesystem::status(real).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(FileSystemRead, TextDropsAByteOrderMarkAndMissingFilesAreLogged) {
    TestSupport::TempDir dir;
    // Five bytes: the three-byte mark and "{}". The hex escape ends at "{" because that is not a
    // hex digit.
    WriteFile(dir / "a.json", "\xEF\xBB\xBF{}");
    EXPECT_EQ(FileSystem::ReadAllText((dir / "a.json").string()), "{}");
    // The raw read keeps the mark, so all 5 bytes are counted; only the text read drops it.
    EXPECT_EQ(FileSystem::ReadAllBytes((dir / "a.json").string())->size(), 5u);

    TestSupport::LogCapture log;
    std::error_code ec;
    EXPECT_FALSE(FileSystem::ReadAllText((dir / "none.json").string(), &ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(log.Contains("none.json"));
    // The same ec still holds the previous error, so the next check also shows that a new failure
    // overwrites it.
    EXPECT_FALSE(FileSystem::ReadAllBytes(dir.str(), &ec));  // a folder
    EXPECT_EQ(ec, std::errc::is_a_directory);
}

TEST(FileSystemAppend, CreatesThenAppends) {
    TestSupport::TempDir dir;
    const std::string path = (dir / "log.txt").string();
    ASSERT_TRUE(FileSystem::AppendAllText(path, "one\n"));
    ASSERT_TRUE(FileSystem::AppendAllText(path, "two\n"));
    EXPECT_EQ(ReadFile(path), "one\ntwo\n");
}

TEST(FileSystemFolders, CreateMoveDelete) {
    TestSupport::TempDir dir;
    // Neither "mods" nor "mods/Installs" exists yet, so one call has to make three levels.
    const std::string deep = (dir / "mods/Installs/x").string();
    EXPECT_TRUE(FileSystem::CreateDirectory(deep));
    EXPECT_TRUE(FileSystem::DirectoryExists(deep));
    EXPECT_FALSE(FileSystem::FileExists(deep));

    WriteFile(dir / "a.zip", "A");
    WriteFile(dir / "b.zip", "B");
    EXPECT_TRUE(FileSystem::Move((dir / "a.zip").string(), (dir / "a.installed").string()));
    EXPECT_TRUE(FileSystem::FileExists((dir / "a.installed").string()));
    {
        // The inner scope ends this capture before another one starts further down.
        TestSupport::LogCapture log;
        EXPECT_FALSE(FileSystem::Move((dir / "b.zip").string(), (dir / "a.installed").string()));  // never replaces
        EXPECT_TRUE(log.Contains("a.installed"));
    }
    // Still "A", not the "B" of the refused move.
    EXPECT_EQ(ReadFile(dir / "a.installed"), "A");

    EXPECT_TRUE(FileSystem::DeleteFile((dir / "b.zip").string()));
    EXPECT_TRUE(FileSystem::DeleteFile((dir / "b.zip").string()));  // already gone
    EXPECT_FALSE(FileSystem::Exists((dir / "b.zip").string()));
    // The folder still holds Installs/x, so this needs a recursive delete.
    EXPECT_TRUE(FileSystem::DeleteDirectory((dir / "mods").string()));
    EXPECT_FALSE(FileSystem::Exists((dir / "mods").string()));

    // A plain file already has the wanted name, so no folder can exist there afterwards and the
    // call must report failure.
    WriteFile(dir / "file", "");
    TestSupport::LogCapture log;
    EXPECT_FALSE(FileSystem::CreateDirectory((dir / "file").string()));
    EXPECT_TRUE(log.Contains("file"));
}

TEST(FileSystemList, TopLevelFilesByPatternInOrdinalOrder) {
    TestSupport::TempDir dir;
    // Eleven files. "zip" has no dot and "a.zip.part" goes on after the extension, so both fall
    // outside "*.zip"; "UPPER.ZIP" matches because case is ignored.
    for (const char* n : {"b.zip", "B.zip", "a10.zip", "a2.zip", "_x.zip", "Z.zip", "\xC3\xA4.zip", "UPPER.ZIP",
                          "c.txt", "zip", "a.zip.part"})
        WriteFile(dir / n, "");
    // A folder whose name fits the pattern, and below it a matching file one level down: neither
    // belongs in a top-level file listing.
    std::filesystem::create_directory(dir / "folder.zip");
    WriteFile(dir / "sub/deep.zip", "");

    // Byte order puts capitals before "_" (0x5F), then small letters, then the UTF-8 name starting
    // with 0xC3, which requires bytes to compare as unsigned. "a10" precedes "a2" because '1' is
    // below '2'; digits are not read as numbers.
    EXPECT_EQ(Relative(FileSystem::GetFiles(dir.str(), "*.zip"), dir.str()),
              (std::vector<std::string>{"B.zip", "UPPER.ZIP", "Z.zip", "_x.zip", "a10.zip", "a2.zip", "b.zip",
                                        "\xC3\xA4.zip"}));
    // A trailing slash on the folder must not be doubled in the results.
    EXPECT_EQ(FileSystem::GetFiles(dir.str() + "/", "c.*"), std::vector<std::string>{dir.str() + "/c.txt"});
    // The default pattern takes all eleven files, still without the two folders.
    EXPECT_EQ(FileSystem::GetFiles(dir.str()).size(), 11u);
}

TEST(FileSystemList, RecursiveFilesAreGroupedByFolder) {
    TestSupport::TempDir dir;
    // "Tanks-Old" is there because '-' (0x2D) sorts below '/' (0x2F). Comparing whole strings
    // would put "Tanks-Old/a" ahead of "Tanks/T1"; comparing by component puts "Tanks" first, as
    // the shorter name.
    for (const char* n : {"Tanks/t2.vehicleinfo", "Tanks/T1.VehicleInfo", "Tanks/sub/z.vehicleinfo",
                          "Tanks-Old/a.vehicleinfo", "root.vehicleinfo", "Tanks/readme.txt"})
        WriteFile(dir / n, "");
    // Inside Tanks, files and subfolders share one order: "T1" before "sub" before "t2", so the
    // subfolder's file lands between the two.
    EXPECT_EQ(Relative(FileSystem::GetFiles(dir.str(), "*.vehicleinfo", SearchOption::AllDirectories), dir.str()),
              (std::vector<std::string>{"Tanks/T1.VehicleInfo", "Tanks/sub/z.vehicleinfo", "Tanks/t2.vehicleinfo",
                                        "Tanks-Old/a.vehicleinfo", "root.vehicleinfo"}));
}

TEST(FileSystemList, SubFoldersInOrdinalOrder) {
    TestSupport::TempDir dir;
    for (const char* n : {"tanks", "Tanks Windows", "10 Pack", "2 Pack", "Installs"})
        std::filesystem::create_directory(dir / n);
    // A file among the folders, which the folder listing has to leave out.
    WriteFile(dir / "file.txt", "");
    EXPECT_EQ(Relative(FileSystem::GetDirectories(dir.str()), dir.str()),
              (std::vector<std::string>{"10 Pack", "2 Pack", "Installs", "Tanks Windows", "tanks"}));

    TestSupport::LogCapture log;
    // A missing folder gives an empty list, the same as an empty folder; only the log tells them
    // apart.
    EXPECT_TRUE(FileSystem::GetDirectories((dir / "missing").string()).empty());
    EXPECT_TRUE(log.Contains("missing"));
}

TEST(FileSystemList, PatternTable) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // Patterns must cover the whole name, so "a.zip.bak" fails "*.zip". A star may match nothing,
    // which lets ".zip" pass, while "?" needs exactly one character. In "a*a*a" each letter needs
    // its own "a": "aaa" has three, "aa" only two.
    const Case cases[] = {
        {"a.zip", "*.zip", true},          {"A.ZIP", "*.zip", true},     {"a.zip.bak", "*.zip", false},
        {".zip", "*.zip", true},           {"a.zip", "*", true},         {"", "*", true},
        {"map.mapdata", "*.mapdata", true}, {"a.b.c", "*.c", true},      {"abc", "a?c", true},
        {"ac", "a?c", false},              {"abc", "*b*", true},         {"abc", "*d*", false},
        {"x.modpack", "*.zip", false},     {"aaa", "a*a*a", true},       {"aa", "a*a*a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSystem::MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(FileSystemTimes, CreationAndLastWriteTimes) {
    TestSupport::TempDir dir;
    const std::string path = (dir / "a.zip").string();
    WriteFile(path, "x");
    auto created = FileSystem::GetCreationTime(path);
    auto written = FileSystem::GetLastWriteTime(path);
    ASSERT_TRUE(created && written);
    // Equal times are allowed, since creation time falls back to the last write where none is
    // recorded.
    EXPECT_LE(*created, *written);
    // The wide margin tolerates coarse file times but still catches a wrong conversion between the
    // file clock and the system clock, whose epochs can lie many years apart.
    EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - *written), std::chrono::hours(1));

    TestSupport::LogCapture log;
    EXPECT_FALSE(FileSystem::GetCreationTime(path + ".none"));
    EXPECT_FALSE(FileSystem::GetLastWriteTime(path + ".none"));
    // One entry from each of the two calls.
    EXPECT_EQ(log.Count("a.zip.none"), 2);
}

TEST(FileSystemMoveAside, KeepsEveryEarlierBadCopy) {
    TestSupport::TempDir dir;
    const std::string path = (dir / "prefs.json").string();
    for (const char* content : {"first", "second", "third"}) {
        // The previous round moved the file away, so it is written afresh each time.
        WriteFile(path, content);
        // A new capture per round, so each move has to log the path itself.
        TestSupport::LogCapture log;
        auto moved = FileSystem::MoveAsideBad(path);
        ASSERT_TRUE(moved);
        EXPECT_TRUE(log.Contains(path));
    }
    EXPECT_FALSE(FileSystem::Exists(path));
    // The first move finds ".bad" free. The second finds it taken and uses ".bad1", the third
    // ".bad2", so the contents stay in order of arrival.
    EXPECT_EQ(ReadFile(path + ".bad"), "first");
    EXPECT_EQ(ReadFile(path + ".bad1"), "second");
    EXPECT_EQ(ReadFile(path + ".bad2"), "third");
}
