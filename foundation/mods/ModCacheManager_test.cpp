// The mod vehicle cache: its file format, hits that skip the bundle, updates, removed files, a damaged file,
// and the setting that switches it off.
#include "foundation/mods/ModCacheManager.h"

#include "engine/platform/Crypto.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Sprite.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "testing/foundation/ModTestFixture.h"

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

// Plays whole starts of the game against a mod folder: vehicle files are made, StartWithCache
// reads the cache and scans, RunUntilIdle lets the requested bundles load, and RunSeconds gives
// the save routine time to write. The outcome is read from the log, the request queue, the
// catalogue and the cache file. The cache under test is a static of AssetBundleManager, so a
// second start in one test has to go through Restart.
VehicleInfoCache TwoEntries() {
    VehicleInfoCache c;
    c.fileMd5 = {{"/mods/A Linux/a.vehicleinfo", std::string(32, 'a'), R"({"vehicleName":"A"})"},
                 {"/mods/A Linux/b.vehicleinfo", std::string(32, 'b'), ""}};
    return c;
}

struct ModCacheTest : ModTest::ModTestFixture {
    fs::path cacheFile() const { return player() / "vehicle_mods.pack"; }
    void SetUp() override {
        ModTestFixture::SetUp();
        // The cache is used only while this is on; the tests of the off state switch it back
        // themselves.
        uGUI_QualitySetting::graphic.isQuickMod = true;
    }
    ModCacheManager& cache() { return AssetBundleManager::modCacheManager; }
    // A restart of the game: the player's graphic settings come back from their store, everything else is new.
    void Restart() {
        // Copied before Fresh and put back after it, so the switch a test has chosen survives the
        // restart.
        const GraphicSetting settings = uGUI_QualitySetting::graphic;
        Fresh();
        uGUI_QualitySetting::graphic = settings;
    }
    // A start as the game makes it: the cache file first, then the scan.
    void StartWithCache() {
        Restart();
        // Has to come before Start: the scan looks entries up as it lists the files, and with an
        // empty cache it would request a bundle for each vehicle.
        if (uGUI_QualitySetting::graphic.IsCompressVehicleMods()) cache().LoadFile();
        Start();
    }
    VehicleInfoCache OnDisk() const {
        std::string error;
        auto read = VehicleInfoCache::Deserialize(TestSupport::ReadFile(cacheFile()), error);
        EXPECT_TRUE(read) << error;
        // An unreadable file has already failed the test with its reason; the empty cache lets the
        // caller go on to its own checks instead of touching an empty optional.
        return read.value_or(VehicleInfoCache{});
    }
};

}  // namespace

TEST(VehicleInfoCache, ReadsBackWhatItWrote) {
    const VehicleInfoCache c = TwoEntries();
    std::string error;
    auto back = VehicleInfoCache::Deserialize(c.Serialize(), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->fileMd5.size(), 2u);
    EXPECT_EQ(back->fileMd5[0].src, c.fileMd5[0].src);
    EXPECT_EQ(back->fileMd5[0].vehicleInfo, c.fileMd5[0].vehicleInfo);
    EXPECT_EQ(back->fileMd5[1].md5, c.fileMd5[1].md5);
    // The second entry has no JSON at all, so this covers a string of length zero.
    EXPECT_EQ(back->fileMd5[1].vehicleInfo, "");
}

TEST(VehicleInfoCache, RefusesDamagedBytes) {
    const std::string good = TwoEntries().Serialize();
    std::string flipped = good;
    // Changes one bit past the 12 bytes that end with the entry count, and leaves the MD5 at the
    // end as it was, so the two no longer match.
    flipped[20] ^= 0x01;
    // The last 32 characters are the MD5 of all before them. It is cut off and made anew after the
    // version byte is changed, so the refusal must come from the version and not from the
    // checksum.
    std::string otherVersion = good.substr(0, good.size() - 32);
    otherVersion[4] = 2;
    otherVersion += Engine::Crypto::Md5Hex(otherVersion);
    // Bytes 8 to 11 hold the entry count, here 0x7fffffff in little-endian order, over the data of
    // two entries. The 44 taken off is the 12 bytes in front plus the 32 of the MD5, which is then
    // made anew so that the count itself is what gets tested.
    std::string hugeCount = good.substr(0, 8) + std::string("\xff\xff\xff\x7f", 4) + good.substr(12, good.size() - 44);
    hugeCount += Engine::Crypto::Md5Hex(hugeCount);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 5)},
        {"flipped byte", flipped},
        {"trailing bytes", good + "x"},
        {"another format", "PK\x03\x04" + good.substr(4)},
        {"another version", otherVersion},
        {"an entry count past the end", hugeCount},
    };
    for (const auto& [what, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(VehicleInfoCache::Deserialize(bytes, error)) << what;
        // LoadFile puts this text in its warning, so a refusal without a reason would leave the
        // log useless.
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST_F(ModCacheTest, UnchangedVehicleFilesJoinFromTheCacheWithoutABundleRequest) {
    MakeVehicle(mods() / "Tanks Linux/a.vehicleinfo", "Mod A", R"(,"rank":3)");
    MakeVehicle(mods() / "Tanks Linux/b.vehicleinfo", "Mod B");
    StartWithCache();
    RunUntilIdle();
    EXPECT_EQ(VehicleNames(), (std::vector<std::string>{"Mod A", "Mod B"}));
    Engine::Runtime::RunSeconds(1.5f);  // the save routine writes once
    ASSERT_EQ(OnDisk().fileMd5.size(), 2u);

    TestSupport::LogCapture log;
    StartWithCache();
    EXPECT_TRUE(log.Contains("Load Mod Cache File"));
    // Looked at straight after the scan, before the queue could be worked off, so an empty queue
    // means that no bundle was asked for.
    EXPECT_TRUE(AssetBundleManager::assetTaskQueue.empty());
    EXPECT_EQ(VehicleNames(), (std::vector<std::string>{"Mod A", "Mod B"}));
    auto a = VehicleInfoManager::Instance->GetVehicleInfo("Mod A");
    // No bundle was opened in this start, so the rank can only have come from the cached JSON.
    EXPECT_EQ(a->rank, 3);
    EXPECT_TRUE(a->isExtraFile);
}

TEST_F(ModCacheTest, AChangedFileIsLoadedAgainAndADeletedFileLeavesTheCache) {
    const fs::path a = mods() / "Tanks Linux/a.vehicleinfo";
    const fs::path b = mods() / "Tanks Linux/b.vehicleinfo";
    MakeVehicle(a, "Mod A");
    MakeVehicle(b, "Mod B");
    StartWithCache();
    RunUntilIdle();
    Engine::Runtime::RunSeconds(1.5f);

    fs::remove(a);
    // The new rank changes the file's MD5, so the cached entry no longer matches and the bundle is
    // requested.
    MakeVehicle(b, "Mod B", R"(,"rank":5)");
    TestSupport::LogCapture log;
    StartWithCache();
    // The one request is for b; a is gone from the folder, so the scan does not list it.
    EXPECT_EQ(AssetBundleManager::assetTaskQueue.size(), 1u);
    RunUntilIdle();
    EXPECT_TRUE(log.Contains("File Updated Mod B"));
    EXPECT_EQ(VehicleInfoManager::Instance->GetVehicleInfo("Mod B")->rank, 5);
    Engine::Runtime::RunSeconds(1.5f);
    // The entry of a was read back from the cache file and stays until a write is asked for; the
    // update of b asks for it, and that write drops a.
    EXPECT_TRUE(log.Contains("Folder changed: " + ModDirOf("Tanks Linux") + "a.vehicleinfo"));
    EXPECT_EQ(log.Count("Save Mod Cache File"), 1);
    const VehicleInfoCache disk = OnDisk();
    ASSERT_EQ(disk.fileMd5.size(), 1u);
    EXPECT_EQ(disk.fileMd5[0].md5, AssetBundleManager::CreateFileMd5(b.string()));
    EXPECT_NE(disk.fileMd5[0].vehicleInfo.find("\"rank\":5"), std::string::npos);
}

TEST_F(ModCacheTest, ManyChangesInOneSecondEndInOneWrite) {
    auto* loader = Start();
    ASSERT_TRUE(loader);
    TestSupport::LogCapture log;
    for (int i = 0; i < 3; ++i) cache().SaveFile();
    // Long enough for two passes of the routine: the first writes and clears the count, the second
    // finds nothing to do.
    Engine::Runtime::RunSeconds(2.5f);
    EXPECT_EQ(log.Count("Save Mod Cache File"), 1);
}

TEST_F(ModCacheTest, ADamagedCacheIsSetAsideAndRebuilt) {
    MakeVehicle(mods() / "Tanks Linux/a.vehicleinfo", "Mod A");
    TestSupport::WriteFile(cacheFile(), "HVMC garbage that is not a cache");
    TestSupport::LogCapture log;
    StartWithCache();
    EXPECT_TRUE(log.Contains("Serialize Error"));
    EXPECT_TRUE(fs::exists(player() / "vehicle_mods.pack.bad"));
    RunUntilIdle();
    // "Added" and not "Updated" shows that no entry was taken over from the damaged file.
    EXPECT_TRUE(log.Contains("File Added Mod A"));
    Engine::Runtime::RunSeconds(1.5f);
    EXPECT_EQ(OnDisk().fileMd5.size(), 1u);
}

TEST_F(ModCacheTest, WithTheSettingOffTheCacheIsNeitherReadNorWritten) {
    uGUI_QualitySetting::graphic.isQuickMod = false;
    MakeVehicle(mods() / "Tanks Linux/a.vehicleinfo", "Mod A");
    // A valid cache, so reading it would succeed and show in memory. Its vehicle files are not in
    // the mod folder, so a write would change the bytes as well.
    const std::string before = TwoEntries().Serialize();
    TestSupport::WriteFile(cacheFile(), before);
    StartWithCache();
    RunUntilIdle();
    Engine::Runtime::RunSeconds(1.5f);
    EXPECT_TRUE(VehicleInfoManager::Instance->GetVehicleInfo("Mod A"));
    EXPECT_TRUE(cache().vehicleInfoCache.fileMd5.empty());
    EXPECT_EQ(TestSupport::ReadFile(cacheFile()), before);
}

TEST_F(ModCacheTest, OnlyACachedVehicleLosesItsThumbnail) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "setting on" : "setting off");
        uGUI_QualitySetting::graphic.isQuickMod = on;
        // Comes after the setting is chosen, since Restart carries it over, and clears the
        // catalogue, cache and request count left by the pass before.
        Restart();
        auto info = std::make_shared<VehicleInfo>();
        info->vehicleName = "Mod A";
        info->thumbnail = std::make_shared<Engine::Sprite>();
        cache().OnVehicleInfoLoaded(info, "/m/a.vehicleinfo", std::string(32, '0'), "a.vehicleinfo");
        auto added = VehicleInfoManager::Instance->GetVehicleInfo("Mod A");
        ASSERT_TRUE(added);
        EXPECT_TRUE(added->isExtraFile);
        EXPECT_EQ(added->thumbnail == nullptr, on);
        EXPECT_EQ(cache().vehicleInfoCache.fileMd5.size(), on ? 1u : 0u);
        // No game time runs between the call and this check, so the save routine has not yet
        // cleared the count.
        EXPECT_EQ(cache().fileRequestCount, on ? 1 : 0);
    }
}

TEST_F(ModCacheTest, AnAssetThatIsNotAVehicleIsLoggedByFileName) {
    TestSupport::LogCapture log;
    // A null asset stands for a bundle that gave nothing; the call returns before the path or the
    // empty MD5 is used.
    cache().OnVehicleInfoLoaded(nullptr, "/m/x.vehicleinfo", "", "x.vehicleinfo");
    EXPECT_TRUE(log.Contains("Failed to load x.vehicleinfo"));
    EXPECT_TRUE(VehicleInfoManager::Instance->vehicleList.empty());
}
