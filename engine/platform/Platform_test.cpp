// Running platform value, its derived names and the device facts for the log.
#include "engine/platform/Platform.h"

#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using Engine::Platform;
using Engine::RuntimePlatform;

namespace {
// These tests set the process-wide platform value, check the names and mobile state that follow
// from it, and check the device record. The state is static, so each test first declares a
// PlatformReset, whose destructor calls Platform::Reset and keeps a set platform, override or
// record from reaching the next test.
struct PlatformReset {
    ~PlatformReset() { Platform::Reset(); }
};
}  // namespace

TEST(Platform, LinuxPlayerByDefault) {
    PlatformReset reset;
    // The guard only cleans up at the end; resetting here as well makes the defaults independent
    // of whatever ran earlier.
    Platform::Reset();
    EXPECT_EQ(Platform::Current(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Platform::OSName(), "Linux");
    EXPECT_FALSE(Platform::IsMobile());
}

TEST(Platform, NamesAndMobileStateFollowTheSetPlatform) {
    PlatformReset reset;
    struct Case {
        RuntimePlatform p;
        const char* os;
        bool mobile;
    };
    const Case cases[] = {
        {RuntimePlatform::WindowsPlayer, "Windows", false}, {RuntimePlatform::WindowsEditor, "Windows", false},
        {RuntimePlatform::WSAPlayerX64, "Windows", false},  {RuntimePlatform::LinuxEditor, "Linux", false},
        {RuntimePlatform::OSXPlayer, "OSX", false},         {RuntimePlatform::Android, "Android", true},
        {RuntimePlatform::IPhonePlayer, "iOS", true},       {RuntimePlatform::Other, "Other", false},
    };
    // The loop sets no override, so IsMobile has to follow each platform: Android and IPhonePlayer
    // give true, the others false.
    for (const auto& c : cases) {
        Platform::SetCurrent(c.p);
        EXPECT_EQ(Platform::Current(), c.p);
        EXPECT_EQ(Platform::OSName(), c.os) << Engine::RuntimePlatformName(c.p);
        EXPECT_EQ(Platform::IsMobile(), c.mobile) << Engine::RuntimePlatformName(c.p);
    }
    // The override beats the platform both ways: Android reads as not mobile, then WindowsPlayer
    // as mobile. With nullopt the answer comes from WindowsPlayer again, so it is false.
    Platform::SetCurrent(RuntimePlatform::Android);
    Platform::SetMobileOverride(false);
    EXPECT_FALSE(Platform::IsMobile());
    Platform::SetCurrent(RuntimePlatform::WindowsPlayer);
    Platform::SetMobileOverride(true);
    EXPECT_TRUE(Platform::IsMobile());
    Platform::SetMobileOverride(std::nullopt);
    EXPECT_FALSE(Platform::IsMobile());
}

TEST(Platform, SystemInfoDescribesTheMachineWithoutIdentifyingIt) {
    PlatformReset reset;
    Platform::Reset();
    const auto info = Platform::SystemInfo();
    EXPECT_GT(info.processorCount, 0);
    EXPECT_GT(info.systemMemorySize, 0);
    EXPECT_FALSE(info.operatingSystem.empty());
    EXPECT_FALSE(info.processorType.empty());
    EXPECT_EQ(info.deviceType, "Desktop");
    EXPECT_EQ(info.graphicsDeviceName, "Null Device");

    // Neither the machine-id nor any network card's hardware address may appear anywhere in the record.
    std::vector<std::string> identifiers;
    for (const char* f : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = TestSupport::ReadFile(f);
        if (!id.empty() && id.back() == '\n') id.pop_back();
        // An empty identifier would be found at position 0 of the joined text and fail the check
        // below, so very short content is left out.
        if (id.size() >= 8) identifiers.push_back(id);
    }
    std::error_code ec;
    // With the error_code overload a missing directory gives an empty range instead of an
    // exception, so a system without this folder still runs the test.
    for (const auto& e : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        std::string mac = TestSupport::ReadFile(e.path() / "address");
        if (!mac.empty() && mac.back() == '\n') mac.pop_back();
        if (!mac.empty() && mac != "00:00:00:00:00:00") identifiers.push_back(mac);
    }
    // The separator keeps the end of one field and the start of the next from forming a match
    // together.
    const std::string all = info.deviceModel + "|" + info.deviceName + "|" + info.operatingSystem + "|" +
                            info.processorType + "|" + info.graphicsDeviceName + "|" + info.graphicsDeviceVendor +
                            "|" + info.graphicsDeviceVersion;
    for (const auto& id : identifiers) EXPECT_EQ(all.find(id), std::string::npos) << id;
}

TEST(Platform, SystemInfoCanBeReplaced) {
    PlatformReset reset;
    Engine::DeviceInfo d;
    d.graphicsDeviceName = "Test GPU";
    d.processorCount = 3;
    Platform::SetSystemInfo(d);
    EXPECT_EQ(Platform::SystemInfo().graphicsDeviceName, "Test GPU");
    EXPECT_EQ(Platform::SystemInfo().processorCount, 3);
}
