// Archive entries that stay inside their folder, and entries that would leave it through links on disk.
#include "foundation/mods/ModArchive.h"

#include "testing/foundation/ModTestFixture.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

// Checks a table of names against IsSafeEntryName, then writes real zips and unpacks them, judging
// the outcome by the counts in Result, the log and what is on disk. The limits are static state
// shared by all unpacking, so the test that changes them resets them before it starts and again at
// its end.
TEST(ModArchive, EntryNamesMustStayInsideTheirFolder) {
    // Near misses on both sides: "v1..2.txt" passes because its dots are inside a longer part,
    // while "a/.." fails although it would lead back to the folder itself. "c:x.txt" has no
    // separator at all and fails for its drive letter.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a.txt", true},
        {"Tanks Linux/a.vehicleinfo", true},
        {"./a/./b.txt", true},
        {"dir/", true},
        {"v1..2.txt", true},
        {"", false},
        {"/etc/passwd", false},
        {"\\windows\\x", false},
        {"../a.txt", false},
        {"a/../../b", false},
        {"a/..", false},
        {"..\\a.txt", false},
        {"C:/x.txt", false},
        {"c:x.txt", false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(ModArchive::IsSafeEntryName(name), safe) << name;
}

TEST(ModArchive, ALinkAlreadyOnDiskDoesNotLeadEntriesOut) {
    TestSupport::TempDir dir;
    fs::create_directories(dir / "target");
    fs::create_directories(dir / "elsewhere");
    // The name "door/x.txt" is harmless by itself; the way out is seen only by following this link
    // on disk, so a check of names alone would let the entry through.
    fs::create_directory_symlink(dir / "elsewhere", dir / "target/door");
    ModTest::WriteZip(dir / "a.zip", {{"door/x.txt", "x", ""}, {"kept.txt", "k", ""}});
    TestSupport::LogCapture log;
    const ModArchive::Result r = ModArchive::Unpack((dir / "a.zip").string(), (dir / "target").string());
    // A refused entry does not count as failed, so the archive is complete with one refusal.
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(r.written, 1);
    EXPECT_FALSE(fs::exists(dir / "elsewhere/x.txt"));
    EXPECT_EQ(TestSupport::ReadFile(dir / "target/kept.txt"), "k");
    EXPECT_TRUE(log.Contains("'door/x.txt' leads through a link outside"));
}

// Archives over the limits are refused whole before anything is written: too many entries, too much unpacked,
// or an entry that inflates like a bomb. The limits are settings.
TEST(ModArchive, ArchivesOverTheLimitsAreRefusedBeforeAnythingIsWritten) {
    TestSupport::TempDir dir;
    ModArchiveLimits::Reset();
    // 8 MiB of zeros is above the 1 MiB below which the ratio is not applied, and packs far better
    // than 200 to 1. The harmless "first.txt" stands before it, so writing entries while still
    // checking would show up as written == 1.
    ModTest::WriteZip(dir / "bomb.zip", {{"first.txt", "x", ""}, {"zeros.bin", std::string(8u << 20, '\0'), ""}});
    std::vector<ModTest::ZipEntry> many;
    for (int i = 0; i < 30; ++i) many.push_back({"f" + std::to_string(i) + ".txt", std::string(100, char('a' + i % 26)), ""});
    ModTest::WriteZip(dir / "many.zip", many);

    struct Case {
        const char* what;
        const char* archive;
        ModArchiveLimits limits;
        const char* expected;
    };
    // Both "many.zip" cases trip one limit alone: its 30 files of 100 bytes make 3000 bytes, so 30
    // > 20 with the bytes well under 1 MiB, then 3000 > 2000 with 30 under 100 entries.
    const std::vector<Case> cases = {
        {"bomb, default limits", "bomb.zip", {}, "'zeros.bin' inflates"},
        {"entries", "many.zip", {20, 1u << 20, 200}, "it has 30 entries, more than the 20 allowed"},
        {"total size", "many.zip", {100, 2000, 200}, "it unpacks to more than the 2000 bytes allowed"},
    };
    for (const Case& c : cases) {
        ModArchiveLimits::Set(c.limits);
        // A target of its own for each case, so a folder left by one cannot disturb the check of
        // the next.
        const fs::path target = dir / (std::string("target-") + c.what);
        TestSupport::LogCapture log;
        const ModArchive::Result r = ModArchive::Unpack((dir / c.archive).string(), target.string());
        EXPECT_FALSE(r.complete()) << c.what;
        EXPECT_EQ(r.written, 0) << c.what;
        EXPECT_FALSE(fs::exists(target)) << c.what;
        EXPECT_TRUE(log.Contains(c.expected)) << c.what;
    }
    // Within the limits the same archive unpacks.
    ModArchiveLimits::Set({100, 1u << 20, 200});
    EXPECT_TRUE(ModArchive::Unpack((dir / "many.zip").string(), (dir / "fine").string()).complete());
    ModArchiveLimits::Reset();
}
