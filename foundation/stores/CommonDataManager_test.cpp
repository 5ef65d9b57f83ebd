// The settings store on real files in a temporary game folder: first run, saves, reading old and damaged files.
#include "foundation/stores/CommonDataManager.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/serial/Json.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

// Runs the settings store against real files in a temporary game folder and checks what ends up on
// disk. SetUp points the global platform and path settings at that folder, and TearDown puts them
// back, since they outlive a single test. A test usually calls StartStore, changes something,
// calls FinishSaves to let the save routines end, and then reads the file through StoredJson or
// StoredRecord. Those helpers decrypt the file themselves with the store's key and vector, so they
// see the disk and not the live record.
struct SettingsStoreTest : ::testing::Test {
    TestSupport::TempDir dir;
    fs::path saves() const { return dir / "saves"; }
    fs::path file() const { return saves() / "common.json"; }
    DES des{StoreCipherSettings::Current().keyVector};

    void SetUp() override {
        Engine::Runtime::Reset();
        StoreCipherSettings::Reset();
        // A desktop platform makes Storage choose the path beside the game data, which is where
        // file() looks.
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        // The folder has to exist, because the store's path goes through it:
        // "halvorn_Data/../saves" resolves on Linux only when halvorn_Data is a real directory.
        fs::create_directories(dir / "halvorn_Data");
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
    }
    void TearDown() override {
        // The hook goes first: the one set by the two-setters test refers to a local variable of a
        // test body that has already returned, so nothing may call it from here on.
        Engine::FileSystem::SetWriteFaultForTests(nullptr);
        Engine::Runtime::Reset();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }

    // Creates the store and runs the frame in which it starts.
    CommonDataManager* StartStore() {
        auto* store = Engine::Entity::Create("CommonDataManager")->AddComponent<CommonDataManager>();
        Engine::Runtime::Frame(1.0f / 60.0f);
        return store;
    }
    // Runs frames until no save is running.
    static void FinishSaves(const CommonDataManager* store) {
        // The limit of 20 frames turns a save that never ends into a failed assertion below
        // instead of an endless loop.
        for (int i = 0; i < 20 && store->isSaving; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
        // This frame runs even when isSaving was already false, so the check that follows sees the
        // flag after at least one frame has passed since the change.
        Engine::Runtime::Frame(1.0f / 60.0f);
        ASSERT_FALSE(store->isSaving);
    }
    // Puts a file in place that the store can decrypt, so a test decides only what the JSON inside
    // it says.
    void WriteStoredJson(const std::string& json) {
        TestSupport::WriteFile(file(), des.DesEncrypt(json, StoreCipherSettings::Current().keyText));
    }
    std::string StoredJson() const {
        return des.DesDecrypt(TestSupport::ReadFile(file()), StoreCipherSettings::Current().keyText);
    }
    CommonData StoredRecord() const {
        // Starts from the defaults, so a key absent from the file shows up as its default value.
        // The check is an EXPECT because a fatal assertion cannot be used in a function that
        // returns a value.
        CommonData d;
        EXPECT_TRUE(Engine::Json::FromJsonOverwrite(StoredJson(), d));
        return d;
    }
};

// A settings record away from the defaults in every kind of field: a nickname outside ASCII, a binding
// override, a changed graphics value, a moved button, a camera height, a kept-out vehicle and a preset.
constexpr const char* kSettingsJson =
    R"({"nickName":"Pilot )" "\xC3\xA9" R"(","controlSetting":{"NormalSensity":1.5,"InZoomSensity":0.25,)"
    R"("ControlType":1,)"
    R"("Monitor":true,"GravityControl":false,"FlightAssist":false,"overrideKeyList":[{"actionId":)"
    R"("0b7c9e2a-1d3f-4e5a-8b6c-7d8e9f0a1b2c","bindId":2,"overridePath":"<Keyboard>/q"}]},"graphicSetting":)"
    R"({"isFullResoultion":true,"isHDTexture":true,"isPostProcess":false,"isMotionBlur":false,"isHDR":false,)"
    R"("isShadow":true,"isHighFrameRate":false,"isAdvanceTrack":true,"shaderOptions":2,"isAntialiasing":false,)"
    R"("isBlooming":false,"isAnisotropic":false,"isPlayBGM":false,"playerCameraDistance":12.5,)"
    R"("shadowDistanceLevel":2,"uiScale":1,"langOption":1,"isDisableChat":false,"isQuickMod":true},)"
    R"("uiCustomList":[{"buttonName":"FireButton","pos":{"x":-5,"y":7.5},"scale":1.5}],)"
    R"("cameraHeightList":[{"vehicleName":"Panzer IV","height":2.25}],"bpVehicleList":["T-34"],)"
    R"("placeablePresets":[{"presetName":"Ridge","mapName":"Steppe","placeableList":[{"vehicleName":"KV-1",)"
    R"("team":1,"pos":{"x":1,"y":0,"z":-3.5}}]}],"hasEnterTutorial":true})";
// That record as a file: what players' devices already hold, so it must stay exactly this.
constexpr const char* kSettingsFile =
    "Bz6fvQGfhcol5jO1kXxuDzktHABqs3brfQ+QeHtF59WcqbuYeWMnAzBy0A062WHJPHjbgzKNkPiGy2Er6HQ3lIoymwXd+7pSyKAMR66a"
    "7HkjmjTgAXRvr3yAYJ4wGw421Xh3FZ08utfEVkghZR9XKFVQoqOrohHQEY7piFfiEHWxQBjj+j5p3tDCKcIY08v9Au/LKPb45WOrVbkQ"
    "cqSMKFVkLVhsMVGHv9a4i+1wUsrU2OgmJIQtn4uqxStSoGQZWyvIY0b/SO6s1f13uz0a3SKTemgNKUHTfakceG1EnOrAaxreEuZXkTUp"
    "n5UyQim9xcSFepW2dZejGiKzIPUYBPYQsly/cHU3h1XMdjQRKjmuPluUhO5yP7WZ2RpkCzM5W6CHJiauqT6XMwpE4Bx2lDIIwfWCFTzL"
    "jvsXQZVgvDmkFNqhJyTpEwRrayNbBLVfumHJH5KEAQUJlZNvwGQzycl2vbvfAjAKq9fuHxLDQaHboynnZyY8DpF50miF9rFkTTkpFvxJ"
    "m/JumAd73gh0az0czA7Tz82U9SZQk+Dzd6OBYdISbU4XrM2PKb9WoVN07oAnm4NMCYqi5yRU650eYob79pHcqhBUglkEpwpOidSI3ciN"
    "c9qwMGrB8NwB0JxGuiZauVB/Nq+v0amUWBN3S2E3/9z30C8OvkMolrf8jz1tHh1uoKQ3NpzyKhg50JHEw+51PE1cmVxXxgAc28HyV3tv"
    "JHskuppt7jezF1oYeSruJagALVtoFg+yVQpEY26mZugFizNB/X6Iv5iQks2k2g7V90vxTUvzzjT/XJetotgmj0FLU4JjGkiKLXljRoeT"
    "z5EiRzeOBZQlnaPFQaWWWeSicS5fMO4tcDZ2UgoayKYI1Jd4EaryZSVZATmTyACtgM8L3PZcRiD6+xqb0LxaeFF9KWqfhbi1l798w2q6"
    "mELQCRSCx8Ohh/M0YXSIlEs8tTPptxgMTjrDconCWLbwjUFqwbIZ0AbOO6Q08yFTpXQgvnhsFok+HqYKEMc087+Ic0E6IPPwf5zGA6qE"
    "6W4CQdd8ZXfznTiFbuihPx6juo4l407k1BfqGtmg6q44W99TPZGAuOjWoEnkX1QWIWUdq7Rh2kYFeJN3uAW1J232HB8hU+lz145qxD92"
    "F8SNbDFt+lHaiquEzdIffWvSJXarMM4NWoiGr6ICw6HTGs3LaQYofDyViRGVb6Hb1G7fUXCMNR8hh9B0MmvUVlz/y6xU/JdaYVQhOMiS"
    "U1XnXBzz7FuslQL8jLXwy6FVe39iedODG99iWI9uNch2VSjeVbQYaH2zsPf8skIBdjAuqWRljfTZfJSPkKtjhdFwHXSuOFJo";

}  // namespace

TEST_F(SettingsStoreTest, FirstRunCreatesTheFolderUsesDefaultsAndWritesNothingUntilAChange) {
    ASSERT_FALSE(fs::exists(saves()));
    CommonDataManager* store = StartStore();
    EXPECT_EQ(CommonDataManager::Instance, store);
    EXPECT_TRUE(fs::is_directory(saves()));
    // Comparing the JSON texts covers each reflected field at once and needs no equality operator
    // on the record.
    EXPECT_EQ(Engine::Json::ToJson(store->commonData), Engine::Json::ToJson(CommonData{}));
    // Ten idle frames give a write started by loading the time to show itself before the file is
    // checked for.
    Engine::Runtime::RunFrames(10);
    EXPECT_FALSE(fs::exists(file()));

    store->SetEnterTutorial();
    FinishSaves(store);
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_TRUE(StoredRecord().hasEnterTutorial);
    EXPECT_EQ(fs::directory_iterator(saves())->path().filename(), "common.json");  // no temporary file left
}

TEST_F(SettingsStoreTest, TheDesktopFileSitsBesideTheGameDataAndThePhoneFileInThePlayerData) {
    // The path is compared as text, so the "/../" part has to be there unresolved.
    EXPECT_EQ(CommonDataManager::Storage(), (dir / "halvorn_Data").string() + "/../saves/common.json");
    Engine::Paths::SetPersistentDataPath((dir / "player").string());
    // Storage works the path out anew at each call, so switching the platform is enough and no
    // store has to be running.
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Android);
    EXPECT_EQ(CommonDataManager::Storage(), (dir / "player").string() + "/saves/common.json");
}

TEST_F(SettingsStoreTest, TwoSettersInOneFrameGiveTwoWritesEndingInTheLastState) {
    CommonDataManager* store = StartStore();
    int writes = 0;
    // The hook is used here as a counter: returning false lets the write go ahead, and the path
    // test leaves out writes to other files.
    Engine::FileSystem::SetWriteFaultForTests([&](const std::string& path) {
        if (path == CommonDataManager::Storage()) ++writes;
        return false;
    });
    // Each setter starts its own save routine. A routine writes the record as it is at that
    // moment, so the test fixes the number of writes and the final content, but not which name the
    // first write holds.
    store->SetNickName("First");
    store->SetNickName("Second");
    FinishSaves(store);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(StoredRecord().nickName, "Second");
}

TEST_F(SettingsStoreTest, SetUICustomUpdatesTheEntryOfThatNameInPlace) {
    CommonDataManager* store = StartStore();
    store->SetUICustom(UICustom{"FireButton", {10.0f, 20.0f}, 1.0f});
    store->SetUICustom(UICustom{"ZoomButton", {1.0f, 1.0f}, 1.0f});
    // The third call finds the first entry again, so the list stays at two entries, FireButton
    // then ZoomButton, with FireButton moved from (10, 20) to (-5, 7.5) and scaled to 1.5.
    store->SetUICustom(UICustom{"FireButton", {-5.0f, 7.5f}, 1.5f});
    FinishSaves(store);

    ASSERT_EQ(store->commonData.uiCustomList.size(), 2u);
    const UICustom* fire = store->GetUICustom("FireButton");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->pos, Engine::Vector2(-5.0f, 7.5f));
    EXPECT_EQ(fire->scale, 1.5f);
    EXPECT_EQ(store->GetUICustom("firebutton"), nullptr);  // names compare exactly
    // The text from disk also proves the order: the updated button is still in first place and was
    // not removed and appended.
    EXPECT_EQ(Engine::Json::ToJson(StoredRecord().uiCustomList),
              R"([{"buttonName":"FireButton","pos":{"x":-5,"y":7.5},"scale":1.5},)"
              R"({"buttonName":"ZoomButton","pos":{"x":1,"y":1},"scale":1}])");

    store->ResetUICustom();
    FinishSaves(store);
    // Read from the file, so this shows that the reset was saved and not just made in memory.
    EXPECT_TRUE(StoredRecord().uiCustomList.empty());
}

TEST_F(SettingsStoreTest, AFileWithoutNewerKeysReadsThemAtTheirDefaults) {
    fs::create_directories(saves());
    // The graphics object is present but holds only two of its keys, controlSetting is missing
    // altogether, and oldKey belongs to no field. The two graphics values differ from their
    // defaults (false and 1.25), so reading them back proves they came from the file.
    WriteStoredJson(R"({"nickName":"Veteran","graphicSetting":{"isShadow":true,"uiScale":1.5},"oldKey":3,)"
                    R"("bpVehicleList":["T-34"]})");
    CommonDataManager* store = StartStore();
    const CommonData& d = store->commonData;
    EXPECT_EQ(d.nickName, "Veteran");
    EXPECT_TRUE(d.graphicSetting.isShadow);
    EXPECT_EQ(d.graphicSetting.uiScale, 1.5f);
    EXPECT_FALSE(d.graphicSetting.isQuickMod);
    // A default of true is the telling case: if missing keys were read as zero, this and
    // FlightAssist would be false, and langOption would be 0 instead of -1.
    EXPECT_TRUE(d.graphicSetting.isPlayBGM);
    EXPECT_EQ(d.graphicSetting.langOption, -1);
    EXPECT_TRUE(d.controlSetting.FlightAssist);
    EXPECT_EQ(d.bpVehicleList, std::vector<std::string>{"T-34"});
}

TEST_F(SettingsStoreTest, ADamagedFileGivesDefaultsAndIsKeptAsBad) {
    // Cut to 8 Base64 characters below, this gives 6 bytes, less than one 8-byte DES block, so
    // decryption has to fail.
    const std::string good = des.DesEncrypt(R"({"nickName":"Keep me"})", StoreCipherSettings::Current().keyText);
    // The first three cases fail before there is any JSON to read. The last two decrypt properly
    // and fail later: one text breaks off after a key, the other gives a boolean field a string.
    const std::pair<const char*, std::string> cases[] = {
        {"corrupt", "this is not what the store writes"},
        {"truncated", good.substr(0, 8)},
        {"empty", ""},
        {"not a settings record", des.DesEncrypt(R"({"nickName":)", StoreCipherSettings::Current().keyText)},
        {"wrong field type", des.DesEncrypt(R"({"nickName":"x","hasEnterTutorial":"yes"})",
                                            StoreCipherSettings::Current().keyText)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Each case needs a fresh runtime and an empty folder; otherwise the .bad file of the case
        // before would satisfy the checks below.
        Engine::Runtime::Reset();
        fs::remove_all(saves());
        TestSupport::WriteFile(file(), bytes);

        // Capturing has to begin before the store starts, since the message is logged while it
        // loads.
        TestSupport::LogCapture log;
        CommonDataManager* store = StartStore();
        // In the wrong-type case the nickname "x" is valid and comes before the bad field, so this
        // also shows that a half-read record is dropped whole.
        EXPECT_EQ(Engine::Json::ToJson(store->commonData), Engine::Json::ToJson(CommonData{}));
        EXPECT_FALSE(fs::exists(file()));
        // Fatal, because the next check reads this file.
        ASSERT_TRUE(fs::exists(saves() / "common.json.bad"));
        EXPECT_EQ(TestSupport::ReadFile(saves() / "common.json.bad"), bytes);
        EXPECT_TRUE(log.Contains("common.json.bad"));
        // "Keep me" is the nickname inside the truncated file's source text; player data must not
        // reach the log.
        EXPECT_FALSE(log.Contains("Keep me"));

        // Later saves write a new file beside the kept one.
        store->SetNickName("New");
        FinishSaves(store);
        EXPECT_EQ(StoredRecord().nickName, "New");
        // The bytes are compared again after the save, because a kept file that a later save
        // replaced would be of no use for recovery.
        EXPECT_EQ(TestSupport::ReadFile(saves() / "common.json.bad"), bytes);
    }
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsThePreviousFileAndLaterSavesStillWork) {
    CommonDataManager* store = StartStore();
    store->SetNickName("Saved");
    FinishSaves(store);
    // The raw bytes are kept, so the comparison below catches even a rewrite that would decrypt to
    // the same record.
    const std::string before = TestSupport::ReadFile(file());

    // The write stops after the temporary file is written and before it replaces the old one, as a crash or
    // a full disk would.
    Engine::FileSystem::SetWriteFaultForTests([](const std::string&) { return true; });
    TestSupport::LogCapture log;
    store->SetNickName("Lost");
    FinishSaves(store);
    EXPECT_EQ(TestSupport::ReadFile(file()), before);
    EXPECT_TRUE(log.Contains("Saving the settings failed"));
    // A count of one means common.json alone: the temporary of the failed write has been removed
    // as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(saves()), fs::directory_iterator()), 1);

    Engine::FileSystem::SetWriteFaultForTests(nullptr);
    // This works only if the failed save also ended properly. A save flag left set would already
    // have failed in FinishSaves above, and would block the saves that follow.
    store->SetNickName("Again");
    FinishSaves(store);
    EXPECT_EQ(StoredRecord().nickName, "Again");
}

TEST_F(SettingsStoreTest, ANicknameOf25CharactersOrMoreReadsAsNamelessButIsKept) {
    CommonDataManager* store = StartStore();
    std::string accented;  // 24 two-byte letters: counted in characters, still a short name
    for (int i = 0; i < 24; ++i) accented += "\xc3\xa9";
    // 24 and 25 letters sit on either side of the limit. The accented name is 48 bytes long, so it
    // would read as "Nameless" if bytes were counted.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(24, 'a'), std::string(24, 'a')},
        {std::string(25, 'a'), "Nameless"},
        {accented, accented},
    };
    for (const auto& [name, shown] : cases) {
        store->SetNickName(name);
        // No frame has to run first: the setter changes the live record at once and the getter
        // reads that record.
        EXPECT_EQ(store->GetNickName(), shown);
    }
    FinishSaves(store);
    store->SetNickName(std::string(30, 'b'));
    FinishSaves(store);
    // The limit applies on reading only, so the file holds all 30 letters although GetNickName
    // would give "Nameless".
    EXPECT_EQ(StoredRecord().nickName, std::string(30, 'b'));
}

TEST_F(SettingsStoreTest, TheSavedFileReadsBackWholeAtTheNextStart) {
    CommonDataManager* store = StartStore();
    ControlSetting control;
    // The values differ from the defaults (speed 1, JoyStick, no overrides), so a field that was
    // not saved would make the two texts unequal.
    control.NormalSensity = 2.5f;
    control.ControlType = MobileControllerType::Key;
    control.overrideKeyList.push_back({"df93e0df-0000-0000-0000-00000000f322", 3, "<Keyboard>/q"});
    store->SetControlSetting(control);
    // The getter returns a reference, so this changes the live list but saves nothing; the Save
    // call after it starts the write.
    store->GetCameraHeightList().push_back({"Pz_III_E", 2.25f});
    store->SaveCameraHeightList();
    CommonData::PlaceablePreset preset{"Ambush", "Tutorial", {{"T-34", TeamManager::Team::blue, {1, 2, 3}}}};
    store->GetPlaceablePresets().push_back(preset);
    store->SavePlaceablePresets();
    FinishSaves(store);
    // Taken before the reset, since after it the first store is no longer to be used and the text
    // is compared with the second store's record.
    const std::string written = Engine::Json::ToJson(store->commonData);

    Engine::Runtime::Reset();
    CommonDataManager* again = StartStore();
    EXPECT_EQ(Engine::Json::ToJson(again->commonData), written);
    // Blue is not the default team, so an enum value lost on the way would come back as red.
    EXPECT_EQ(again->commonData.placeablePresets[0].placeableList[0].team, TeamManager::Team::blue);
}

TEST_F(SettingsStoreTest, AKnownRecordIsSavedAsTheFilePlayersHaveAndThatFileReadsBackWhole) {
    CommonDataManager* store = StartStore();
    // Fills the live record directly, which starts no save.
    ASSERT_TRUE(Engine::Json::FromJsonOverwrite(kSettingsJson, store->commonData));
    // The flag is already true in this record, so the call changes nothing and serves only to
    // start a save through the normal path.
    store->SetEnterTutorial();
    FinishSaves(store);
    // The plain text is checked before the encrypted bytes, so a failure shows whether the JSON or
    // the cipher step changed.
    EXPECT_EQ(StoredJson(), kSettingsJson);
    EXPECT_EQ(TestSupport::ReadFile(file()), kSettingsFile);

    Engine::Runtime::Reset();
    // The file just written is replaced by the constant, so the second half tests reading on its
    // own and does not lean on the save above.
    fs::remove(file());
    TestSupport::WriteFile(file(), kSettingsFile);
    EXPECT_EQ(Engine::Json::ToJson(StartStore()->commonData), kSettingsJson);
    // Without a .bad file the store accepted the text and did not set it aside as damaged.
    EXPECT_FALSE(fs::exists(file().string() + ".bad"));
}

// A run killed inside a save leaves its hidden temporary beside the store; the next start removes those of
// processes that are gone, and nothing else in the folder.
TEST_F(SettingsStoreTest, StartRemovesTemporariesThatKilledSavesLeft) {
    // The id of a process that has ended.
    pid_t gone = ::fork();
    // The child leaves through _exit, so it runs none of the test program's exit handlers and
    // flushes none of its buffered output a second time.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // The child has been waited for by now. Until then it would remain as a zombie, and its id
    // would still count as an existing process.
    const std::string dead = std::to_string(gone), self = std::to_string(::getpid());
    fs::create_directories(saves());
    // The flag says whether the file must survive the start. Only a leading dot, this store's file
    // name, a dead process id and a numeric ending together make a name that is removed; the other
    // entries each break one of these conditions.
    const std::vector<std::pair<std::string, bool>> files = {
        {".common.json.tmp" + dead + "-0", false},
        {".common.json.tmp" + dead + "-17", false},
        {".common.json.tmp" + self + "-3", true},   // a write of this run
        {".common.json.tmp" + dead + "-x", true},   // not a name we write
        {".common.json.tmp" + dead, true},
        {".achievements.json.tmp" + dead + "-0", true},  // the other store clears its own
        {"common.json.tmp" + dead + "-0", true},
        {"notes.txt", true},
    };
    for (const auto& [name, kept] : files) TestSupport::WriteFile(saves() / name, "partial");
    auto* store = StartStore();
    ASSERT_TRUE(store);
    // The file name is added to the message because the loop checks eight files with the same
    // line.
    for (const auto& [name, kept] : files) EXPECT_EQ(fs::exists(saves() / name), kept) << name;
}
