// The two store files byte for byte: a known record saved by each store gives exactly the text that players'
// devices already hold, and that text reads back into the same record. Whatever changes in how the stores load
// and save, their files must stay readable both ways between game versions.
#include "foundation/stores/AchievementManager.h"
#include "foundation/stores/CommonDataManager.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/serial/Json.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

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

// What a settled first run holds (build identifier, version and the gift), plus an entry in every list.
constexpr const char* kProgressJson =
    R"({"guid":"5d0b8e3c9a7f41f2b6e1c4a8d2f7e903","version":"2020.3p2","sentDefaultEquipment":true,"coin":61234,)"
    R"("gold":17,"camoDataList":[{"vehicleName":"Panzer IV","springCamo":"Spring Leaf","summerCamo":"undefined",)"
    R"("winterCamo":"Winter Wash"}],"infiniteBattleResultList":[],"equipmentStorageDataList":[{"equipmentName":)"
    R"("Coated Optics","mountedVehicleName":"undefined"},{"equipmentName":"Cyclone Filter","mountedVehicleName":)"
    R"("undefined"},{"equipmentName":"Fill Tank with CO2","mountedVehicleName":"undefined"},{"equipmentName":)"
    R"("Spall Liner","mountedVehicleName":"Panzer IV"},{"equipmentName":"Tank Gun Rammer","mountedVehicleName":)"
    R"("undefined"},{"equipmentName":"Tool Box","mountedVehicleName":"undefined"}],"vehicleExpList":[)"
    R"({"vehicleName":"Panzer IV","exp":1200}],"researchedVehicleList":["Tiger I"],"bounsVehicleData":)"
    R"({"unlockVehicles":["IS-2"]},"rewardStorage":{"achievedDailyReward":[1,7],"lastTimestamp":1714557600123,)"
    R"("lastingDays":3},"customizeHistoricalMatchDataList":[{"data":"{}","teamAData":"","teamBData":""}],)"
    R"("vehicleDecalPlacementDataList":[{"vehicleName":"Panzer IV","vehicleDecals":[{"slotID":1,"atlasName":)"
    R"("User Customize","texID":2,"localDir":{"x":0,"y":0,"z":1},"localPos":{"x":0.5,"y":1.25,"z":-0.25},)"
    R"("scale":{"x":1,"y":1,"z":1},"selfRot":15}]}],"isCommunityFollower":true,"isMPFollower":false})";

// The files those records are saved as with the shipped cipher settings.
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
// This is kProgressJson encrypted, so the two literals belong together: a change to one without
// the other fails the write check or the read check. An exact comparison is possible because the
// key text and the vector are fixed, so the same JSON gives the same text at each save.
constexpr const char* kProgressFile =
    "C5UIL8T7GA++CUwhy5BG/NLZEQ12Xn9OpRZo6FiNCS+fjyZnGsVXSrC4T5wW7XN/D8ot9H/XQNRZ0EgMohJa5PrQBAC1ZcGuBc1oSkyu"
    "THknMwGMRWbx/GHHnpNY9PJXcOY+TkDK81g3ftPH6RPCMh19xfcwCGg9Z2dchoitkbtkT0PhIMa8xUE4vx83dsT2eq8iGTFcBO01vzQN"
    "gR50BiMKcjUkkOKHvDHmJ1MHJEpjAtiN05eVEiwCVGuawJ82Q8Ysg9EVo28Ghj9C6ixRmIXV2SaQnMFOpeG37m1of7kdS7/3nwyn7ODT"
    "OmNlcAt1uWG6hG4xIg3D88t06ziLDL56YRg4ZZ6b9J9IvKnJm9FETKrOkUPA1lnR9EaqVtpdV1pA75jHNrajb9n2CaGsl5GjSswebPgz"
    "hXZ+hDIVABktnKqON0IDNL0wYFECkg1LMUeCdC3GHUmreKKWXDgZ6dal9TeKwmyz8tFdDhihdu2aEHHW2Oz/AUCBnhLpfL0719XjaB7h"
    "6m/CvtoyXKrjzx8tUpaYaz4RgepvH2l9gbSmE86VlK9VJfvHRNbcbmBQ21GLCumV9sgC/JHi9/q7ARxTcMMwJPABuO/W01BKbMSifQHG"
    "4ti4/Rh/BkVWfulyCw2wUo3kjXHx0xH2CUVux7WeuYmsXsy0F4B8WGx5hMMfi83uoc1NR8Q2s1eI7pj+qRYt0SqfD5sYaPEkjs+afxbn"
    "ywZjpGwSQCznF7zRe85aGU/sSU9aIDyIVzcn4lNs+6lIQgLk6TVwVKVzPUELLNhyKpmtv5veFsSpESm1C73SZqGwuHxMze2gmW+AmyK8"
    "Nj8Hr65sUzQm6tY+opxvvj3iziBkCT0tZUu95HrvSI9kvEQ7crg9GNX1Us7EcBDsZARgN75KwV85lbMeRK98YprJIw5cUJbPcRHLiJkf"
    "Qcul8jVouGyOXunNMMZPtHzwUL4v7Kw6whrS3Dbotp0DJDAKZFN3ndQbVjjqsutbFj7AeT1/07JPIHLxzRmXtAQ5gWXBqSMEnm59KOMo"
    "8U11l7KeMtdgim8nssNRJ//5NzMp21kLneUv3EsVBIMo0NSTGWuCtreH4mVmcyY5a5e9OGJBdW3GGgGm1VF6rEaoK+RwtEJkNpyBbkBe"
    "BnUeEGbh7BaU/Lzt72srdwWa/16MZXyUmpTWXDKBvJuPWz9TUcIrg4SJdc6nNgZoRdD/kVDApTGqYYN+HPBR8wy+F6VLEPSnRu1VoqZc"
    "7Ywh07akf6BrlMHd1xze0T+c8udP2cMKNP7nJYrUROWqu8vvwCCGycfkMqcx3xai/JqOWLgCfG4tP3lmWjbGsS5RqMsuqMQwAktZAArw"
    "nvdp66elIIMLoE4ISlv64IARHQvnywDH4vjJoYIwF2wi8nydeyAu7HpuSZP2iWXbC+YPcMpwKs5GB6qIVkofwNzmujVPPG/QAAcb5Xiq"
    "b2ILVDz0vo++NxLm7PtVFDrSqGjyrxJFE8NcqZyvUL5wwL80buNi0Hy+eYImDnvFz7cg7PyvYoK4I4slmTq6d5Ws0Kebwphw8Aj2EyuB"
    "eobNVGyvvphUJPzebBDCcRn8XOXZHMonnIRiqBHaIZBFf/ShLoaRkH5P0DV5AKDArLJCughp0gce6YUP6kIxr37xpadoRbInsKo/1ELN"
    "LRqk9G61/8XKeqi2vCBUmPs4NADN7J6U7vUvXcN1M6gvBaUBNRL/3wDRIP6hNuPqUW8WXDrkjihcrH5KkpQb+g==";

// Gives each test its own temporary folder laid out like an installed game, so the stores run with
// their real paths and never meet another test's files.
struct StoreFormatTest : ::testing::Test {
    TestSupport::TempDir dir;
    // EncryptedStore::Storage builds the data path + "/../saves/" here, and from halvorn_Data that
    // leads to this folder.
    fs::path saves() const { return dir / "saves"; }

    void SetUp() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        // The expected files were made with the shipped key text and vector; values left by an
        // earlier test in the same process would change every byte.
        StoreCipherSettings::Reset();
        // Selects the branch of EncryptedStore::Storage that works from the data path; on Android
        // or iOS the files would go under the persistent data path instead.
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        // The folder has to exist although nothing is stored in it: the system resolves
        // "halvorn_Data/../saves" through it, and the path fails when it is missing.
        fs::create_directories(dir / "halvorn_Data");
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
    }
    // Puts back the process-wide state that SetUp changed. The cipher settings need no step here,
    // as neither test moves them from the shipped values.
    void TearDown() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }

    // Undoes a store's encryption with the current settings: the vector goes into the DES object,
    // the key text into the call. With it a wrong field shows up in a failure as readable JSON,
    // not just as differing Base64.
    static std::string Decrypted(const std::string& stored) {
        const auto& cipher = StoreCipherSettings::Current();
        return DES(cipher.keyVector).DesDecrypt(stored, cipher.keyText);
    }
    // Adds the store to a new entity and runs one frame before returning, so the tests find the
    // file's content already in the record. The tests call it again after Runtime::Reset and use
    // the new pointer from then on.
    template <class Store>
    static Store* StartStore(const char* name) {
        auto* store = Engine::Entity::Create(name)->AddComponent<Store>();
        Engine::Runtime::Frame(1.0f / 60.0f);
        return store;
    }
    // Steps the runtime until the store's save routine has cleared isSaving. It returns void
    // because a fatal gtest assertion needs that; such a failure leaves this helper, not the test
    // that called it.
    template <class Store>
    static void FinishSaves(const Store* store) {
        // The limit is 1000 frames of 1/60 s, about 16.7 s of game time, so a save that never ends
        // fails the test instead of hanging it.
        for (int i = 0; i < 1000 && store->isSaving; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
        // A save queued behind the finished one may take isSaving only in the next frame. This
        // frame gives it the chance, and the assertion then reports it before the file is read.
        Engine::Runtime::Frame(1.0f / 60.0f);
        ASSERT_FALSE(store->isSaving);
    }
};

}  // namespace

TEST_F(StoreFormatTest, TheSettingsFileIsWrittenAndReadAsPlayersHaveIt) {
    CommonDataManager* store = StartStore<CommonDataManager>("CommonDataManager");
    // Fills the live record directly, which does not go through the store's own methods; the call
    // on the next line is what brings it to the file.
    ASSERT_TRUE(Engine::Json::FromJsonOverwrite(kSettingsJson, store->commonData));
    // Used for the save it starts. The flag it concerns, hasEnterTutorial, is already true in
    // kSettingsJson, so the record should still match that text afterwards.
    store->SetEnterTutorial();
    FinishSaves(store);
    const std::string written = TestSupport::ReadFile(saves() / "common.json");
    // The JSON is compared first because its differences can be read; the second check adds the
    // cipher and the Base64 form.
    EXPECT_EQ(Decrypted(written), kSettingsJson);
    EXPECT_EQ(written, kSettingsFile);

    // The second half starts from a clean runtime and an emptied folder, so the record can come
    // only from the literal. The folder is made by hand because the file must be there before the
    // store starts and creates it itself.
    Engine::Runtime::Reset();
    fs::remove_all(saves());
    fs::create_directories(saves());
    TestSupport::WriteFile(saves() / "common.json", kSettingsFile);
    store = StartStore<CommonDataManager>("CommonDataManager");
    // Loading begins with defaults and reads the file over them, so a field that was not read
    // shows its default here: playerCameraDistance would be 10 instead of 12.5, uiScale 1.25
    // instead of 1.
    EXPECT_EQ(Engine::Json::ToJson(store->commonData), kSettingsJson);
    // An unusable file is moved to this name before the defaults are used, so its absence shows
    // that the store accepted the file.
    EXPECT_FALSE(fs::exists(saves() / "common.json.bad"));
}

TEST_F(StoreFormatTest, TheProgressFileIsWrittenAndReadAsPlayersHaveIt) {
    AchievementManager* store = StartStore<AchievementManager>("AchievementManager");
    // The gift has to be in the record before the edits below, as kProgressJson lists its six
    // items and one of them is picked by position.
    Engine::Runtime::RunSeconds(4.1f);  // the first-run gift
    FinishSaves(store);
    // A reference to the live record: the assignments below change memory only and start no save.
    AchievementData& d = store->achievementData;
    d.coin = 61234;
    d.gold = 17;
    // The test never adds to camoDataList itself, so this call must create the vehicle's entry.
    // summerCamo is left alone on purpose: the expected text holds the "undefined" that a new
    // entry starts with.
    VehicleCamoData& camo = store->GetVehicleCamoData("Panzer IV");
    camo.springCamo = "Spring Leaf";
    camo.winterCamo = "Winter Wash";
    // Position 3 counts from 0: Coated Optics, Cyclone Filter, Fill Tank with CO2, then Spall
    // Liner, the one item that kProgressJson shows as mounted. A different order of the gifts
    // would mount another item and fail the comparison.
    std::next(d.equipmentStorageDataList.begin(), 3)->mountedVehicleName = "Panzer IV";
    d.vehicleExpList.push_back({"Panzer IV", 1200});
    d.researchedVehicleList.push_back("Tiger I");
    d.bounsVehicleData.unlockVehicles.push_back("IS-2");
    d.rewardStorage.achievedDailyReward = {1, 7};
    // Milliseconds kept in a double. The value is far below 2^53, so it is held exactly and must
    // come out with all its digits, without an exponent.
    d.rewardStorage.lastTimestamp = 1714557600123.0;
    d.rewardStorage.lastingDays = 3;
    // The line-up is stored as text inside the record, so "{}" must appear in the file as a quoted
    // string and not as a nested object.
    d.customizeHistoricalMatchDataList.push_back({"{}", "", ""});
    // The values go in by position: slotID, atlasName, texID, localDir, localPos, scale, selfRot.
    // The fractions 0.5, 1.25 and -0.25 are exact in binary, so their text has no rounding digits.
    store->GetVehicleDecalPlacementData("Panzer IV")
        .vehicleDecals.push_back({1, "User Customize", 2, {0, 0, 1}, {0.5f, 1.25f, -0.25f}, {1, 1, 1}, 15});
    // Sets the last expected field, isCommunityFollower, and starts the save. The routine writes
    // the whole record as it stands at the end of the frame, so the direct edits above reach the
    // file with it.
    store->ApplyPlatformFollowed("Community");
    FinishSaves(store);
    const std::string written = TestSupport::ReadFile(saves() / "achievements.json");
    EXPECT_EQ(Decrypted(written), kProgressJson);
    EXPECT_EQ(written, kProgressFile);

    Engine::Runtime::Reset();
    fs::remove_all(saves());
    fs::create_directories(saves());
    TestSupport::WriteFile(saves() / "achievements.json", kProgressFile);
    store = StartStore<AchievementManager>("AchievementManager");
    // The file says sentDefaultEquipment is true and already holds the gift, so starting from it
    // must add nothing: a second set of items would show up here.
    EXPECT_EQ(Engine::Json::ToJson(store->achievementData), kProgressJson);
    EXPECT_FALSE(fs::exists(saves() / "achievements.json.bad"));
}
