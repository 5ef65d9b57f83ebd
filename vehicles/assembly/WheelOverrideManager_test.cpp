// The wheel-override choices: answers without a file, updates, the file across runs, and unreadable files.
#include "vehicles/assembly/WheelOverrideManager.h"

#include "engine/platform/Paths.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Type = WheelOverrideManager::WheelOverrideType;
namespace fs = std::filesystem;

namespace {

// Runs the manager against a temporary player folder and checks its answers, its log lines and the
// file it leaves. Each test starts a manager through the fixture's Start, and a runtime reset
// between two starts stands for a new run. The file tests go through the real path, while the last
// one feeds damaged bytes straight to Decode.
struct WheelOverrideTest : ::testing::Test {
    TestSupport::TempDir dir;
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Paths::SetPersistentDataPath((dir / "player").string());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Paths::Reset();
    }
    // A new run's manager, started.
    WheelOverrideManager* Start() {
        auto* m = Engine::Entity::Create("RuntimeSupport")->AddComponent<WheelOverrideManager>();
        // The component's own Start, and with it the load, runs in this frame; before it Instance
        // is not set.
        Engine::Runtime::Frame(1.0f / 60.0f);
        return m;
    }
};

}  // namespace

TEST_F(WheelOverrideTest, WithoutAFileEveryVehicleAnswersNone) {
    TestSupport::LogCapture log;
    auto* m = Start();
    EXPECT_EQ(WheelOverrideManager::Instance, m);
    EXPECT_EQ(WheelOverrideManager::FilePath(), (dir / "player" / "wheel_override.pack").string());
    EXPECT_EQ(m->GetOverrideInfo("T-34"), Type::None);
    // The capture opened before the manager started, so zero entries also proves that a missing
    // file is not reported as an error.
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(WheelOverrideTest, ASecondChoiceForOneVehicleReplacesTheFirst) {
    auto* m = Start();
    TestSupport::LogCapture log;
    m->Save("T-34", Type::Official);
    EXPECT_EQ(m->GetOverrideInfo("T-34"), Type::Official);
    m->Save("T-34", Type::None);
    // One entry shows that the second Save updated in place. A lookup stops at the first match, so
    // an appended duplicate would leave the old answer standing.
    ASSERT_EQ(m->saveData.infos.size(), 1u);
    EXPECT_EQ(m->GetOverrideInfo("T-34"), Type::None);
    EXPECT_EQ(log.Count("Save Wheel Override Info"), 2) << "the file is written at each choice";
}

TEST_F(WheelOverrideTest, ChoicesSurviveTheNextRun) {
    auto* m = Start();
    m->Save("T-26", Type::Official);
    m->Save("EBR-75", Type::None);
    m->Save("Strv-103", Type::Official);
    // Ends the first run, so the next manager can know the choices only from the file.
    Engine::Runtime::Reset();
    TestSupport::LogCapture log;
    auto* next = Start();
    EXPECT_TRUE(log.Contains("Load Wheel Override Info"));
    EXPECT_EQ(next->GetOverrideInfo("T-26"), Type::Official);
    EXPECT_EQ(next->GetOverrideInfo("EBR-75"), Type::None);
    EXPECT_EQ(next->GetOverrideInfo("Strv-103"), Type::Official);
    EXPECT_EQ(next->GetOverrideInfo("M109"), Type::None);
    ASSERT_EQ(next->saveData.infos.size(), 3u);
    // Entries come back in the order they were first saved.
    EXPECT_EQ(next->saveData.infos[1].vehicleName, "EBR-75");
}

TEST_F(WheelOverrideTest, AnUnreadableFileIsKeptAsideAndTheChoicesStartEmpty) {
    TestSupport::WriteFile(dir / "player" / "wheel_override.pack", "not a wheel file");
    TestSupport::LogCapture log;
    auto* m = Start();
    EXPECT_TRUE(log.Contains("Serialize Error"));
    EXPECT_TRUE(m->saveData.infos.empty());
    EXPECT_EQ(TestSupport::ReadFile(dir / "player" / "wheel_override.pack.bad"), "not a wheel file");
    // Saving after the failed load must create a valid file at the usual path, holding the new
    // choice alone.
    m->Save("M109", Type::Official);
    WheelOverrideManager::SaveData read;
    EXPECT_TRUE(WheelOverrideManager::Decode(TestSupport::ReadFile(dir / "player" / "wheel_override.pack"), read));
    ASSERT_EQ(read.infos.size(), 1u);
    EXPECT_EQ(read.infos[0].vehicleName, "M109");
}

TEST_F(WheelOverrideTest, DamagedBytesNeverDecode) {
    WheelOverrideManager::SaveData data;
    data.infos = {{"T-26", Type::Official}, {"M109", Type::None}};
    // Both names have four letters, which fixes the offsets used below: magic at 0, version at 4,
    // count at 8, first name length at 12, name at 16, type at 20, second entry from 24, 36 bytes
    // in all.
    const std::string good = WheelOverrideManager::Encode(data);
    WheelOverrideManager::SaveData read;
    ASSERT_TRUE(WheelOverrideManager::Decode(good, read));
    ASSERT_EQ(read.infos.size(), 2u);
    EXPECT_EQ(read.infos[0].wheelOverrideType, Type::Official);

    // Works on a copy, so each case carries a single damaged byte.
    auto withByte = [&](std::size_t at, char value) {
        std::string s = good;
        s[at] = value;
        return s;
    };
    // Byte 11 is the count's highest, so 0x7F there makes it 2130706434, above the limit of
    // 100000. A name length of 100 at byte 12 meets only 20 remaining bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 1)},
        {"a byte too many", good + "x"},
        {"another magic", withByte(0, 'X')},
        {"another version", withByte(4, 2)},
        {"an absurd count", withByte(11, 0x7F)},
        {"a name running past the end", withByte(12, 100)},
        {"a type that is none of the two", withByte(20, 5)},
    };
    for (const auto& [what, bytes] : cases) {
        WheelOverrideManager::SaveData out;
        // The entry put in beforehand would vanish if Decode wrote to its output before the whole
        // input had passed.
        out.infos = {{"kept", Type::Official}};
        EXPECT_FALSE(WheelOverrideManager::Decode(bytes, out)) << what;
        EXPECT_EQ(out.infos.size(), 1u) << what << ": a failed read leaves the record alone";
    }
}
