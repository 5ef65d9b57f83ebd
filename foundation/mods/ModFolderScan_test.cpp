// The mod-folder scan on real mod trees: folder rules per platform, archives, the content of a mod folder,
// gun sights, vehicle parameters and decals, and a scan that always runs to its end.
#include "testing/foundation/ModTestFixture.h"

#include "engine/EngineTypes.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/camo/CamouflageData.h"
#include "foundation/camo/CamouflageManager.h"
#include "foundation/camo/VehicleDecalData.h"
#include "foundation/camo/VehicleDecalDataManager.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/mods/ModActivationData.h"
#include "foundation/mods/ScriptableModManager.h"
#include "foundation/pool/ExternalPoolResourceManager.h"
#include "foundation/pool/PoolResource.h"
#include "foundation/sights/UserSightData.h"
#include "foundation/sights/UserSightDataManager.h"
#include "testing/engine/TestImage.h"

#include <algorithm>

using namespace Halvorn::Core;
using ModTest::ZipEntry;
namespace fs = std::filesystem;

namespace {

// Cases lay out files in a temporary install, run a game start over them, and check what the scan
// left in the statics of AssetBundleManager, in the catalogue managers, in the log and on disk.
// SetUp has already called Fresh, so a case can place its files and go straight to Start. Restart
// clears the run's state but keeps the files, which is how a second start over the same install is
// tested. Folders, tips, sights and decals can be checked right after Start; assets from bundles
// need RunUntilIdle first, because bundles open on loader threads.
struct ModFolderScanTest : ModTest::ModTestFixture {
    // Compares whole strings, case and trailing slash included. ModDirOf builds the desktop
    // location with its "/../mods/" part left unresolved, so this helper suits the desktop layout;
    // the platform case below builds its paths from GetModDir instead.
    bool Registered(const std::string& name) const {
        const auto& dirs = AssetBundleManager::modDirs;
        return std::find(dirs.begin(), dirs.end(), ModDirOf(name)) != dirs.end();
    }
    // Directory iteration has no fixed order, hence the sort. The iterator does not descend into
    // symbolic links to directories, so a link appears as a single entry and nothing behind it is
    // listed.
    std::vector<std::string> Listing(const fs::path& root) const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(e.path(), root).string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace

// The platform word, "(" and the fixed folders, on the platform each case runs as.
TEST_F(ModFolderScanTest, FolderRulesFollowThePlatform) {
    using P = Engine::RuntimePlatform;
    struct Case {
        P platform;
        std::string folder;
        std::string tip;  // "" when the folder is registered, "-" when it is skipped without a word
    };
    // The rows also fix the order of the rules. "Tanks (Android)" on Windows breaks two of them,
    // and the platform tip wins; on Android the word fits, so the "(" is what gets reported. "Old
    // Installs Linux" shows that a fixed folder's name counts even as part of a longer name, and
    // that such a folder stays silent although its platform word is right. The iPhone row needs no
    // platform word.
    const std::vector<Case> cases = {
        {P::WindowsPlayer, "Tanks Windows", ""},
        {P::Android, "Tanks Windows", "Invalid Platform Folder! Tanks Windows"},
        {P::Android, "Tanks (Android)", "Invalid Folder '(' Detected! Tanks (Android)"},
        {P::WindowsPlayer, "Tanks (Android)", "Invalid Platform Folder! Tanks (Android)"},
        {P::LinuxPlayer, "Tanks Linux", ""},
        {P::LinuxPlayer, "Tanks Windows", "Invalid Platform Folder! Tanks Windows"},
        {P::LinuxPlayer, "Old Installs Linux", "-"},
        {P::LinuxPlayer, "My User Sights Linux", "-"},
        {P::IPhonePlayer, "Tanks", ""},
    };
    // SetUp sets the data and player paths but not this one. Giving it a place here keeps whatever
    // is derived from it inside the temporary install.
    Engine::Paths::SetStreamingAssetsPath((install / "streaming").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " on " + Engine::RuntimePlatformName(c.platform));
        // The platform has to be set before GetModDir is asked and before Start, since both the
        // mod folder and the folder rules are taken for the current platform.
        Engine::Platform::SetCurrent(c.platform);
        const std::string modDir = AssetBundleManager::GetModDir();
        // Rows that share a mod folder, such as the Linux ones, would otherwise find the folder of
        // the row before and add its tip. The folder name is appended directly below, so
        // GetModDir's result must end in a separator.
        fs::remove_all(modDir);
        fs::create_directories(modDir + c.folder);
        // Drops the tips and registered folders of the previous row; the folder just created stays
        // on disk for Start to find.
        Fresh();
        Start();
        const std::string full = modDir + c.folder + "/";
        const bool registered = std::find(AssetBundleManager::modDirs.begin(), AssetBundleManager::modDirs.end(),
                                          full) != AssetBundleManager::modDirs.end();
        if (c.tip.empty()) {
            EXPECT_TRUE(registered);
            // The complete list is compared, so a duplicate tip, or one about the fixed folders
            // the scan creates for itself, fails the row too.
            EXPECT_EQ(TipTexts(), std::vector<std::string>{c.folder + " is loaded!"});
        } else {
            EXPECT_FALSE(registered);
            EXPECT_EQ(TipTexts(), c.tip == "-" ? std::vector<std::string>{} : std::vector<std::string>{c.tip});
        }
    }
}

TEST_F(ModFolderScanTest, WithoutAModFolderTheLoadingScreenAndAddOnManagerExistButAddOnsNeverStart) {
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Other);
    Start();
    ASSERT_TRUE(AssetBundleManager::scriptableMods);
    EXPECT_FALSE(AssetBundleManager::scriptableMods->mounted());
    EXPECT_FALSE(fs::exists(mods()));

    // The platform changes before Restart because the scan runs inside it. The same install now
    // gets its mod folder and a mounted manager, so the difference comes from the platform alone.
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
    Restart();
    EXPECT_TRUE(AssetBundleManager::scriptableMods->mounted());
    for (const char* fixed : {"Installs", "User Sights", "External Data", "Decal Texture"})
        EXPECT_TRUE(fs::is_directory(mods() / fixed)) << fixed;
}

TEST_F(ModFolderScanTest, SwitchedOffFoldersAreSkippedAndFoldersRegisterInNameOrder) {
    // The order is by character code: 'A' (65), 'a' (97), 'b' (98), although "b Linux" is created
    // first. "A Linux" and "a Linux" are two folders, so this needs a file system that tells case
    // apart.
    for (const char* f : {"b Linux", "A Linux", "Off Linux", "a Linux"}) fs::create_directories(mods() / f);
    ModActivationData off;
    // The ignore list holds full folder paths in the form the scan registers, trailing slash
    // included, not bare folder names.
    off.ModsIgnoreList = {ModDirOf("Off Linux")};
    // The list reaches the next run through storage, as `off` is not handed to it, so it must be
    // saved before Restart.
    off.OnSave();
    Restart();
    EXPECT_EQ(AssetBundleManager::modDirs,
              (std::vector<std::string>{ModDirOf("A Linux"), ModDirOf("a Linux"), ModDirOf("b Linux")}));
}

// A .zip unpacks into the mod folder itself, so its entries choose their own top folders and can
// also fill fixed ones such as "User Sights".
TEST_F(ModFolderScanTest, AZipIsUnpackedWhereTheScanReadsAndALaterZipReplacesItsMarker) {
    const fs::path installs = mods() / "Installs";
    ModTest::WriteZip(installs / "a.zip", {{"Zip Tanks Linux/readme.txt", "first", ""},
                                           {"User Sights/zip sight.json", R"({"specificVehicle":"Z"})", ""}});
    Start();
    EXPECT_EQ(TestSupport::ReadFile(mods() / "Zip Tanks Linux/readme.txt"), "first");
    EXPECT_TRUE(fs::exists(installs / "a.installed"));
    EXPECT_FALSE(fs::exists(installs / "a.zip"));
    // It takes effect in the same start: its folder is registered and its sight read.
    EXPECT_TRUE(Registered("Zip Tanks Linux"));
    EXPECT_TRUE(UserSightDataManager::Instance->GetSightData("Z"));

    ModTest::WriteZip(installs / "a.zip", {{"Zip Tanks Linux/readme.txt", "second", ""}});
    // Read before the restart, because the archive is gone from its place afterwards. The marker
    // must then hold these very bytes, which proves that the one left by the first run was
    // replaced.
    const std::string newZip = TestSupport::ReadFile(installs / "a.zip");
    Restart();
    EXPECT_EQ(TestSupport::ReadFile(mods() / "Zip Tanks Linux/readme.txt"), "second");
    EXPECT_EQ(TestSupport::ReadFile(installs / "a.installed"), newZip);
    EXPECT_FALSE(fs::exists(installs / "a.zip"));
}

TEST_F(ModFolderScanTest, AModpackGetsAFolderOfItsNameAndATip) {
    // The entry has no folder of its own; the archive's name without the extension supplies it.
    // That name therefore carries the platform word, or the new folder would be refused by the
    // scan that follows. The install tip comes before the loading tip for the same reason:
    // unpacking precedes registration.
    ModTest::WriteZip(mods() / "Installs/Desert Pack Linux.modpack", {{"desert.txt", "sand", ""}});
    Start();
    EXPECT_EQ(TestSupport::ReadFile(mods() / "Desert Pack Linux/desert.txt"), "sand");
    EXPECT_TRUE(fs::exists(mods() / "Installs/Desert Pack Linux.installed"));
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{"Free Mod Installed Desert Pack Linux.modpack",
                                                    "Desert Pack Linux is loaded!"}));
}

TEST_F(ModFolderScanTest, ACraftedArchiveWritesNothingOutsideItsFolder) {
    const fs::path installs = mods() / "Installs";
    const std::string absolute = (install / "abs.txt").string();
    // Taken from mods/evil, "../escape.txt" and "sub/../../climb.txt" both resolve to the mods
    // folder, and the backslash name does so if '\' is read as a separator. The link "up" to
    // "../.." would point at the install root, so it stands before "up/through.txt", which would
    // then land at install/through.txt. "alias" is the counterpart that must keep working.
    ModTest::WriteZip(installs / "evil.modpack", {
                                                     {"../escape.txt", "x", ""},
                                                     {"sub/../../climb.txt", "x", ""},
                                                     {"..\\backslash.txt", "x", ""},
                                                     {absolute, "x", ""},
                                                     {"up", "", "../.."},
                                                     {"rooted", "", "/tmp"},
                                                     {"up/through.txt", "x", ""},
                                                     {"ok/inside.txt", "fine", ""},
                                                     {"alias", "", "ok"},
                                                 });
    // Taken after the archive is written and before the scan, so the later comparison sees just
    // what the scan added.
    const std::vector<std::string> outsideBefore = Listing(install.path());
    TestSupport::LogCapture log;
    Start();

    const fs::path target = mods() / "evil";
    EXPECT_EQ(TestSupport::ReadFile(target / "ok/inside.txt"), "fine");
    // A link that stays inside is kept; the ones that lead out are not made.
    EXPECT_EQ(TestSupport::ReadFile(target / "alias/inside.txt"), "fine");
    // Tests for a link, not for existence: an ordinary folder "up" holding through.txt would still
    // lie inside the target.
    EXPECT_FALSE(fs::is_symlink(target / "up"));
    // exists() follows links, so a link to the existing /tmp would be noticed here.
    EXPECT_FALSE(fs::exists(target / "rooted"));
    for (const fs::path& escaped : {mods() / "escape.txt", mods() / "climb.txt", mods() / "backslash.txt",
                                    install / "abs.txt", install / "through.txt"})
        EXPECT_FALSE(fs::exists(escaped)) << escaped;
    // Everything new is inside the target folder, or is the archive's marker and the scan's own folders.
    for (const std::string& p : Listing(install.path())) {
        if (std::find(outsideBefore.begin(), outsideBefore.end(), p) != outsideBefore.end()) continue;
        // rfind with position 0 is a prefix test. Paths under "player" are let through because the
        // run keeps its preferences there.
        const bool allowed = p.rfind("mods/evil", 0) == 0 || p == "mods/Installs/evil.installed" ||
                             p == "mods/User Sights" || p == "mods/External Data" || p == "mods/Decal Texture" ||
                             p.rfind("player", 0) == 0;
        EXPECT_TRUE(allowed) << p;
    }
    // Each refusal names the archive and the entry; the safe part is installed, so the archive is marked done.
    for (const std::string& entry : std::vector<std::string>{"../escape.txt", "sub/../../climb.txt",
                                                             "..\\backslash.txt", absolute, "'up'", "'rooted'"})
        EXPECT_TRUE(log.Contains(entry)) << entry;
    EXPECT_TRUE(log.Contains("evil.modpack"));
    EXPECT_TRUE(fs::exists(installs / "evil.installed"));
}

TEST_F(ModFolderScanTest, ABrokenArchiveIsLoggedAndLeftInPlaceAndTheScanGoesOn) {
    TestSupport::WriteFile(mods() / "Installs/broken.zip", "this is not an archive");
    // The last dot splits this name into the stem ".." and the extension ".modpack".
    TestSupport::WriteFile(mods() / "Installs/...modpack", "");  // its folder would be "..", the mod folder's parent
    fs::create_directories(mods() / "Fine Linux");
    TestSupport::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("broken.zip cannot be unpacked"));
    EXPECT_TRUE(log.Contains("...modpack cannot be installed"));
    EXPECT_TRUE(fs::exists(mods() / "Installs/broken.zip"));
    EXPECT_FALSE(fs::exists(mods() / "Installs/broken.installed"));
    EXPECT_TRUE(Registered("Fine Linux"));
    EXPECT_TRUE(AssetBundleManager::scriptableMods->mounted());
}

// MakeVehicle lowers the name written inside the bundle but leaves the file name as given, so
// "Tiger Mod.VehicleInfo" is mixed case on disk alone.
TEST_F(ModFolderScanTest, AModFolderAddsItsVehiclesMapsEffectsAndCamouflages) {
    const fs::path mod = mods() / "Big Pack Linux";
    // Upper case in a file name must not hide it: requests use lower-case names.
    MakeVehicle(mod / "vehicles/Tiger Mod.VehicleInfo", "Tiger Mod");
    // Both flags are packed as true on purpose: finding them false later shows that loading
    // overrides what the mod's data says.
    MakeBundle(mod / "maps/dunes.mapdata", "dunes.mapdata",
               R"({"name":"Dunes","type":"MapData","payload":{"mapName":"Dunes","buildInfo":{"isBuiltIn":true,"isCooked":true,"sceneName":"Dunes","assetBundleName":"dunes.client"}}})");
    MakeBundle(mod / "fx.pooldata", "fx.pooldata",
               R"({"name":"Fx","type":"PoolResource","payload":{"spawnReses":[{"spawnName":"ModSmoke"}]}})");
    MakeBundle(mod / "sand.camo", "sand.camo", R"({"name":"Sand","type":"CamouflageData","payload":{"season":1}})");
    MakeBundle(mod / "wrong.camo", "wrong.camo", R"({"name":"Note","type":"Text","payload":"not a camouflage"})");
    TestSupport::LogCapture log;
    Start();
    // Start just fills the queue for these files; without stepping frames the managers would be
    // checked before the bundles are read.
    RunUntilIdle();

    auto tiger = VehicleInfoManager::Instance->GetVehicleInfo("Tiger Mod");
    ASSERT_TRUE(tiger);
    EXPECT_TRUE(tiger->isExtraFile);
    auto dunes = MapDataManager::Instance->GetMapData("Dunes");
    ASSERT_TRUE(dunes);
    // A mod map is always a scene inside a bundle.
    EXPECT_FALSE(dunes->buildInfo.isBuiltIn);
    EXPECT_FALSE(dunes->buildInfo.isCooked);
    ASSERT_EQ(ExternalPoolResourceManager::Instance->poolResources.size(), 1u);
    EXPECT_EQ(ExternalPoolResourceManager::Instance->poolResources[0]->spawnReses[0].spawnName, "ModSmoke");
    // A count of one also shows that wrong.camo, a readable bundle with an unsuitable first asset,
    // added no entry, not even an empty one.
    ASSERT_EQ(CamouflageManager::Instance->camouflageList.size(), 1u);
    EXPECT_EQ(CamouflageManager::Instance->camouflageList[0]->name, "Sand");
    EXPECT_TRUE(log.Contains("wrong.camo: its first asset is a Text, not a CamouflageData"));
}

// The winning file differs from the game's in letter case and lies in a subfolder, so the match is
// by lower-cased file name at any depth. "B Linux" is written first, yet "A Linux" wins, as
// folders are taken in name order.
TEST_F(ModFolderScanTest, AModBundleReplacesTheGameBundleOfItsNameAndTheFirstFolderWins) {
    MakeBundle(packages() / "garage.client", "garage.client", R"({"name":"T","type":"Text","payload":"game"})");
    MakeBundle(mods() / "B Linux/garage.client", "garage.client", R"({"name":"T","type":"Text","payload":"mod B"})");
    MakeBundle(mods() / "A Linux/deep/Garage.Client", "garage.client", R"({"name":"T","type":"Text","payload":"mod A"})");
    // SetUp wrote the manifest while the packages folder was still empty. It is written again
    // after garage.client is packed and before Start reads it.
    ASSERT_TRUE(Engine::BundlePacker::WriteManifest((packages() / "packages").string(), packages().string()));
    Start();
    std::string got;
    AssetBundleManager::Request("garage", "client", [&got](Engine::AssetPtr a) {
        auto t = Engine::AssetCast<Engine::TextAsset>(a);
        got = t ? t->text : "<none>";
    });
    RunUntilIdle();
    EXPECT_EQ(got, "mod A");
}

TEST_F(ModFolderScanTest, SightParameterAndDecalFilesThatCannotBeUsedAreSkippedByName) {
    TestSupport::WriteFile(mods() / "User Sights/good.txt", R"({"specificVehicle":"Panzer"})");
    TestSupport::WriteFile(mods() / "User Sights/broken.json", "{\"specificVehicle\":");
    // Well-formed JSON with text in a field that does not take it, as opposed to broken.json,
    // which is cut off in the middle.
    TestSupport::WriteFile(mods() / "User Sights/typed.sightJson", R"({"specificVehicle":"T","radialStretch":"wide"})");
    TestSupport::WriteFile(mods() / "External Data/b.json", "{}");
    TestSupport::WriteFile(mods() / "External Data/a.txt", "{}");
    TestSupport::WriteFile(mods() / "External Data/c.json", "{}");
    TestSupport::WriteFile(mods() / "Decal Texture/first.png", TestImage::Png(2, 2, 255, 0, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // creation times that differ on any file system
    TestSupport::WriteFile(mods() / "Decal Texture/broken.png", "no picture");
    TestSupport::WriteFile(mods() / "Decal Texture/Another.PNG", TestImage::Png(4, 2, 0, 0, 255));
    std::vector<std::string> read;
    // The reader is static and holds a reference to the local `read`, so it must not be called
    // once this test has ended; TearDown sets it back to null. It has to be in place before Start,
    // which calls it.
    AssetBundleManager::externalDataReader = [&read](const std::string& path) {
        read.push_back(fs::path(path).filename().string());
        // The name is recorded before the throw, so b.json still shows up in `read`, and c.json
        // after it proves that the scan went on.
        if (path.find("b.json") != std::string::npos) throw std::runtime_error("bad block");
    };
    TestSupport::LogCapture log;
    Start();

    ASSERT_EQ(UserSightDataManager::Instance->userSightDataList.size(), 1u);
    EXPECT_TRUE(UserSightDataManager::Instance->GetSightData("Panzer"));
    EXPECT_TRUE(log.Contains("broken.json"));
    EXPECT_TRUE(log.Contains("typed.sightJson"));
    // Text files first, then JSON files, each kind in name order; a reader that fails stops nothing.
    EXPECT_EQ(read, (std::vector<std::string>{"a.txt", "b.json", "c.json"}));
    EXPECT_TRUE(log.Contains("b.json: bad block"));

    const auto& sets = VehicleDecalDataManager::Instance->vehicleDecalDatas;
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->name, "User Customize");
    // Two of three files: broken.png is left out without a gap. By name, "Another.PNG" would sort
    // before "first.png", so the order checked below can come only from the file times.
    ASSERT_EQ(sets[0]->texList.size(), 2u);
    // Oldest first, whatever the names say.
    EXPECT_EQ(sets[0]->texList[0].name, "first.png");
    EXPECT_EQ(sets[0]->texList[1].name, "Another.PNG");
    EXPECT_EQ(sets[0]->texList[1].tex->width, 4);
    EXPECT_TRUE(log.Contains("broken.png"));
    EXPECT_TRUE(AssetBundleManager::scriptableMods->mounted());
}

// Start creates the decal folder itself. Code that uses the set must therefore cope with an empty
// texList.
TEST_F(ModFolderScanTest, AnEmptyDecalFolderStillAddsItsSet) {
    Start();
    ASSERT_EQ(VehicleDecalDataManager::Instance->vehicleDecalDatas.size(), 1u);
    EXPECT_TRUE(VehicleDecalDataManager::Instance->vehicleDecalDatas[0]->texList.empty());
}

// one.so sits directly in the mod folder and is listed with its full path; deeper/two.so is not
// collected. Both files are empty, so this checks the hand-over of paths, not the loading of
// modules.
TEST_F(ModFolderScanTest, AddOnModulesAtAFoldersTopAreHandedToTheManager) {
    TestSupport::WriteFile(mods() / "Scripts Linux/one.so", "");
    TestSupport::WriteFile(mods() / "Scripts Linux/deeper/two.so", "");
    Start();
    EXPECT_EQ(AssetBundleManager::scriptableMods->dllDirs,
              std::vector<std::string>{ModDirOf("Scripts Linux") + "one.so"});
}

// An archive's marker never deletes another archive made into the same marker in the same start.
TEST_F(ModFolderScanTest, AZipAndAModpackOfOneNameKeepDistinctMarkers) {
    const fs::path installs = mods() / "Installs";
    ModTest::WriteZip(installs / "a.zip", {{"Zip Tanks Linux/readme.txt", "zip", ""}});
    ModTest::WriteZip(installs / "a.modpack", {{"pack.txt", "pack", ""}});
    // Both archives leave their places during Start, so their bytes are kept now to tell
    // afterwards which marker came from which.
    const std::string zipBytes = TestSupport::ReadFile(installs / "a.zip");
    const std::string packBytes = TestSupport::ReadFile(installs / "a.modpack");
    Start();
    EXPECT_EQ(TestSupport::ReadFile(mods() / "Zip Tanks Linux/readme.txt"), "zip");
    EXPECT_EQ(TestSupport::ReadFile(mods() / "a/pack.txt"), "pack");
    EXPECT_EQ(TestSupport::ReadFile(installs / "a.installed"), zipBytes);
    // A modpack on its own is marked with its stem, as in "Desert Pack Linux.installed". Here
    // a.installed already belongs to the zip of this start, so the modpack's marker keeps its full
    // file name. A marker from an earlier start is replaced instead.
    EXPECT_EQ(TestSupport::ReadFile(installs / "a.modpack.installed"), packBytes);
}
