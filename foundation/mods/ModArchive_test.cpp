// Archive entries that stay inside their folder, and entries that would leave it through links on disk.
#include "foundation/mods/ModArchive.h"

#include "testing/foundation/ModTestFixture.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

TEST(ModArchive, EntryNamesMustStayInsideTheirFolder) {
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
    fs::create_directory_symlink(dir / "elsewhere", dir / "target/door");
    ModTest::WriteZip(dir / "a.zip", {{"door/x.txt", "x", ""}, {"kept.txt", "k", ""}});
    TestSupport::LogCapture log;
    const ModArchive::Result r = ModArchive::Unpack((dir / "a.zip").string(), (dir / "target").string());
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(r.written, 1);
    EXPECT_FALSE(fs::exists(dir / "elsewhere/x.txt"));
    EXPECT_EQ(TestSupport::ReadFile(dir / "target/kept.txt"), "k");
    EXPECT_TRUE(log.Contains("'door/x.txt' leads through a link outside"));
}
