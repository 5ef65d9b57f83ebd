// The progress store on real files in a temporary game folder: the start-up gift and gold fix, the wallet's
// limits, research, entries made on demand, line-ups, bonus unlocks, the saving indicator and damaged files.
#include "foundation/stores/AchievementManager.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/serial/Json.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/stores/HistoricalMatchingData.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

// Runs the progress store against real files in a temporary game folder, with engine time advanced
// by hand. A test may put a record on disk with WriteStored, starts the store, steps frames until
// its saves are done and then compares the live record with what StoredRecord decrypts from disk.
// Encrypted files on both paths use the configured key vector and key text, so the fixture and the
// store can read each other's output. The engine runtime, bundle queue and write hook are static
// state shared by the tests, which is why they are reset around each one.
struct ProgressStoreTest : ::testing::Test {
    TestSupport::TempDir dir;
    fs::path saves() const { return dir / "saves"; }
    fs::path file() const { return saves() / "achievements.json"; }
    DES des{StoreCipherSettings::Current().keyVector};
    // Counts attempted writes of the progress file alone. Tests set it back to 0 when they want to
    // count just the saves that follow.
    int writes = 0;

    // The Linux player makes Storage() take its "/../saves" branch. With the data path at
    // halvorn_Data inside the temporary folder, that resolves to the same file that file() names,
    // and the test and the store must agree on this.
    void SetUp() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        StoreCipherSettings::Reset();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        fs::create_directories(dir / "halvorn_Data");
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
        // The fault hook serves as a counter here: it sees the path of a write, and returning
        // false lets that write go ahead.
        Engine::FileSystem::SetWriteFaultForTests([this](const std::string& path) {
            if (path == AchievementManager::Storage()) ++writes;
            return false;
        });
    }
    // The write hook goes first because it captures the fixture, or in some tests locals of a body
    // that has already ended. Nothing that runs during the later resets may call into those.
    void TearDown() override {
        Engine::FileSystem::SetWriteFaultForTests(nullptr);
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }

    AchievementManager* StartStore() {
        auto* store = Engine::Entity::Create("AchievementManager")->AddComponent<AchievementManager>();
        // One frame is enough for Start to read the file, so the record can be inspected at once.
        // The start-up steps that wait about 4 s have not run yet.
        Engine::Runtime::Frame(1.0f / 60.0f);
        return store;
    }
    // A store whose start-up routine has run (gift given and saved).
    AchievementManager* StartStoreAndSettle() {
        // The store comes back with 50000 coins, no gold, the six gift pieces and a write count of
        // 0. The request for the indicator is not answered here, so savingPrompt stays empty.
        AchievementManager* store = StartStore();
        Engine::Runtime::RunSeconds(4.1f);
        FinishSaves(store);
        writes = 0;
        return store;
    }
    // The loop is bounded at 1000 frames, about 16.7 s of engine time, so a save that never ends
    // fails the test instead of hanging it. Saves run one after another at about a second each,
    // which limits a test to roughly sixteen queued saves per call. The extra frame would expose a
    // save that starts late. A failed ASSERT leaves only this helper; the calling test goes on.
    static void FinishSaves(const AchievementManager* store) {
        for (int i = 0; i < 1000 && store->isSaving; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
        Engine::Runtime::Frame(1.0f / 60.0f);
        ASSERT_FALSE(store->isSaving);
    }
    // Must run before StartStore, because the store reads its file once, when it starts.
    void WriteStored(const AchievementData& data) {
        TestSupport::WriteFile(file(),
                               des.DesEncrypt(Engine::Json::ToJson(data), StoreCipherSettings::Current().keyText));
    }
    // Parses into a fresh record, so nothing can leak in from the live one. The check is an EXPECT
    // because the ASSERT macros cannot be used in a function that returns a value.
    AchievementData StoredRecord() const {
        AchievementData d;
        EXPECT_TRUE(Engine::Json::FromJsonOverwrite(
            des.DesDecrypt(TestSupport::ReadFile(file()), StoreCipherSettings::Current().keyText), d));
        return d;
    }
    // Answers the queued request for the saving indicator with a small template.
    static void ServeSavingEffect() {
        auto& queue = AssetBundleManager::assetTaskQueue;
        ASSERT_EQ(queue.size(), 1u);
        ASSERT_EQ(queue.front().GetABName(), "savingeffect.ui");
        // The task is moved out before pop_front destroys its slot, and the queue is already empty
        // when the callback runs. The bonus vehicle test relies on the queue being idle
        // afterwards.
        AssetRequestTask task = std::move(queue.front());
        queue.pop_front();
        AssetBundleManager::hasTaskToFinish = false;
        auto prompt = std::make_shared<Engine::EntityTemplate>();
        prompt->root.name = "SavingEffect";
        task.onAssetLoaded(prompt);
    }
};

// Keeps the stored order and any duplicates, so comparing the result with kGift also catches a
// piece given twice or in another order. The mounted check assumes that nothing in the list has
// been fitted to a vehicle.
std::vector<std::string> EquipmentNames(const std::list<EquipmentStorageData>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) {
        EXPECT_EQ(e.mountedVehicleName, "undefined");
        out.push_back(e.equipmentName);
    }
    return out;
}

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
// That record as a file: what players' devices already hold, so it must stay exactly this.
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

// Spelled out again instead of being taken from DefaultEquipment, so that a change to the store's
// own list makes these tests fail.
const std::vector<std::string> kGift = {"Coated Optics", "Cyclone Filter", "Fill Tank with CO2",
                                        "Spall Liner",   "Tank Gun Rammer", "Tool Box"};

}  // namespace

TEST_F(ProgressStoreTest, FirstRunGivesTheGiftOnceAfterFourSecondsAndSavesIt) {
    AchievementManager* store = StartStore();
    EXPECT_EQ(AchievementManager::Instance, store);
    EXPECT_EQ(store->achievementData.coin, 50000);
    EXPECT_EQ(store->achievementData.guid, AchievementManager::BuildIdentifier);
    EXPECT_EQ(store->achievementData.version, GameDataManager::LocalVersion);

    // With the frame from StartStore this reaches about 3.92 s, just short of the 4 s wait. The
    // 0.2 s further down carries the clock past it.
    Engine::Runtime::RunSeconds(3.9f);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(store->achievementData.equipmentStorageDataList.empty());

    Engine::Runtime::RunSeconds(0.2f);
    FinishSaves(store);
    // Six pieces but one write: the pieces are appended without saving and the whole gift is saved
    // once.
    EXPECT_EQ(writes, 1);
    AchievementData stored = StoredRecord();
    EXPECT_TRUE(stored.sentDefaultEquipment);
    EXPECT_EQ(EquipmentNames(stored.equipmentStorageDataList), kGift);
    EXPECT_EQ(stored.guid, AchievementManager::BuildIdentifier);

    // The next start finds the gift given and adds nothing.
    Engine::Runtime::Reset();
    AssetBundleManager::ResetStatics();
    // The reset drops the running store but leaves the file on disk, so the second start has to
    // learn from sentDefaultEquipment that the gift was given.
    writes = 0;
    AchievementManager* again = StartStore();
    Engine::Runtime::RunSeconds(5.0f);
    EXPECT_EQ(EquipmentNames(again->achievementData.equipmentStorageDataList), kGift);
    EXPECT_EQ(writes, 0);
}

TEST_F(ProgressStoreTest, NegativeGoldBecomesCoinsAtStartAndIsSaved) {
    struct Case {
        int coin, gold, coinAfter;
    };
    // Each missing unit of gold gives 400 coins. 100 coins with -3 gold become 100 + 1200 = 1300,
    // and -5000 with -10 become -5000 + 4000 = -1000, so the result may still be negative. In the
    // third case 400 coins meet room for only 100, and the balance stops at INT_MAX.
    const Case cases[] = {
        {100, -3, 1300},
        {0, INT_MIN, INT_MAX},          // 400 x 2^31 coins would not fit: held at the largest balance
        {INT_MAX - 100, -1, INT_MAX},
        {-5000, -10, -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coin) + " coins, " + std::to_string(c.gold) + " gold");
        // Each case needs a store that starts anew, since the conversion happens only at start,
        // and an empty saves folder, so that no earlier case's file is read.
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        fs::remove_all(saves());
        AchievementData data;
        // Marks the gift as already given, so the save that follows comes from the gold conversion
        // alone.
        data.sentDefaultEquipment = true;
        data.coin = c.coin;
        data.gold = c.gold;
        WriteStored(data);

        AchievementManager* store = StartStore();
        // Right after the first frame the balances are still as stored; the conversion belongs to
        // the delayed start-up step.
        EXPECT_EQ(store->GetEco(), std::make_pair(c.coin, c.gold));
        Engine::Runtime::RunSeconds(4.1f);
        FinishSaves(store);
        EXPECT_EQ(store->GetEco(), std::make_pair(c.coinAfter, 0));
        EXPECT_EQ(StoredRecord().coin, c.coinAfter);
        EXPECT_EQ(StoredRecord().gold, 0);
    }
}

TEST_F(ProgressStoreTest, TheWalletNeverWrapsAround) {
    AchievementManager* store = StartStoreAndSettle();
    struct Step {
        const char* what;
        std::function<void()> apply;
        std::pair<int, int> after;
    };
    // The steps build on one another from 50000 coins and 0 gold, so their order matters. Earning
    // INT_MAX gold on top of -5 fits and gives INT_MAX - 5, while the coins are held at the top.
    // In the last step the gold lands exactly on INT_MIN, since -1 - INT_MAX equals it, whereas
    // the coins would go far below and are held there.
    const Step steps[] = {
        {"add", [&] { store->AddEco(100, 5); }, {50100, 5}},
        {"add negative", [&] { store->AddEco(-200, -10); }, {49900, -5}},
        {"earn past the top", [&] { store->EarnEco({INT_MAX, INT_MAX}); }, {INT_MAX, INT_MAX - 5}},
        {"earn more", [&] { store->EarnEco({1, 10}); }, {INT_MAX, INT_MAX}},
        {"spend", [&] { store->SpendEco({INT_MAX, 1}); }, {0, INT_MAX - 1}},
        {"spend past the bottom", [&] { store->SpendEco({INT_MAX, INT_MAX}); }, {-INT_MAX, -1}},
        {"spend past the bottom again", [&] { store->SpendEco({INT_MAX, INT_MAX}); }, {INT_MIN, INT_MIN}},
    };
    // Balances change at once, before any of the seven saves has finished, so each step can be
    // checked without waiting.
    for (const Step& s : steps) {
        s.apply();
        EXPECT_EQ(store->GetEco(), s.after) << s.what;
    }
    FinishSaves(store);
    EXPECT_EQ(StoredRecord().coin, INT_MIN);
    // Saves that overlap are queued, not merged: seven calls give seven writes.
    EXPECT_EQ(writes, 7);
}

TEST_F(ProgressStoreTest, ExperienceAndResearch) {
    AchievementManager* store = StartStoreAndSettle();
    store->AddVehicleExp(5000, "Pz_III_E");
    store->AddVehicleExp(2500, "Pz_III_E");
    EXPECT_EQ(store->GetVehicleExp("Pz_III_E"), 7500);
    EXPECT_EQ(store->GetVehicleExp("Unknown"), 0);
    FinishSaves(store);
    writes = 0;

    VehicleInfo target;
    target.vehicleName = "Pz_IV_H";
    target.rank = 2;
    target.isRequireResearch = true;
    target.extraResearchExp = -500;  // 3700 to research
    EXPECT_FALSE(target.IsResearched());

    // Paid by a vehicle without experience: nothing happens and nothing is saved.
    target.researchDependVehicle = "Tiger";
    // The caller is expected to check the experience. What the store itself guards against is a
    // paying vehicle with no entry, and then the target must not be listed as researched either.
    store->ResearchVehicle(target);
    FinishSaves(store);
    EXPECT_FALSE(store->IsVehicleResearched("Pz_IV_H"));
    EXPECT_EQ(writes, 0);

    target.researchDependVehicle = "Pz_III_E";
    store->ResearchVehicle(target);
    FinishSaves(store);
    // 7500 earned less the 3700 cost leaves 3800.
    EXPECT_EQ(store->GetVehicleExp("Pz_III_E"), 3800);
    EXPECT_TRUE(store->IsVehicleResearched("Pz_IV_H"));
    // The target is passed as const, so the changed answer comes from the store's list of
    // researched vehicles and not from a flag set on this object.
    EXPECT_TRUE(target.IsResearched());
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(StoredRecord().researchedVehicleList, std::vector<std::string>{"Pz_IV_H"});
}

TEST_F(ProgressStoreTest, EntriesMadeOnDemandAreSavedWithTheNextSaveAndStayWhereTheyAre) {
    AchievementManager* store = StartStoreAndSettle();
    VehicleCamoData& first = store->GetVehicleCamoData("T-34");
    EXPECT_EQ(first.springCamo, "undefined");
    EXPECT_EQ(first.summerCamo, "undefined");
    EXPECT_EQ(first.winterCamo, "undefined");
    first.winterCamo = "Winter Wash";
    // Fifty appends would make a container that relocates its elements, such as std::vector, move
    // them and leave `first` dangling. Callers edit the entry through that reference and save
    // later, so its address must hold.
    for (int i = 0; i < 50; ++i) store->GetVehicleCamoData("Other" + std::to_string(i));
    EXPECT_EQ(&store->GetVehicleCamoData("T-34"), &first);  // the entry handed out did not move
    VehicleDecalPlacementData& decals = store->GetVehicleDecalPlacementData("T-34");
    decals.vehicleDecals.push_back({});
    // With false the piece joins the live list only. It has to wait for some other operation to
    // save it, just like the entries made on demand above.
    store->AddEquipmentStorage("Spall Liner", false);
    FinishSaves(store);
    EXPECT_EQ(writes, 0);

    // Named after the vehicle data, yet it writes the whole record, so the decals and the extra
    // piece of equipment reach the file too.
    store->SaveVehicleData();
    FinishSaves(store);
    AchievementData stored = StoredRecord();
    EXPECT_EQ(stored.camoDataList.front().winterCamo, "Winter Wash");
    // The entry for "T-34" plus the fifty others. Asking for "T-34" a second time added no
    // duplicate.
    EXPECT_EQ(stored.camoDataList.size(), 51u);
    ASSERT_EQ(stored.vehicleDecalPlacementDataList.size(), 1u);
    // The decal was pushed with no values given, so this is its default scale of one on each axis.
    EXPECT_EQ(stored.vehicleDecalPlacementDataList.front().vehicleDecals[0].scale, Engine::Vector3(1, 1, 1));
    EXPECT_EQ(stored.equipmentStorageDataList.size(), kGift.size() + 1);
}

TEST_F(ProgressStoreTest, FollowFlags) {
    AchievementManager* store = StartStoreAndSettle();
    // An unknown name counts as followed. Applying it below sets no flag but still costs a save.
    EXPECT_TRUE(store->IsPlatformFolowed("Forum"));
    EXPECT_FALSE(store->IsPlatformFolowed("Community"));
    EXPECT_FALSE(store->IsPlatformFolowed("MP"));
    store->ApplyPlatformFollowed("Forum");
    store->ApplyPlatformFollowed("MP");
    FinishSaves(store);
    EXPECT_EQ(writes, 2);  // saved in every case
    EXPECT_FALSE(store->IsPlatformFolowed("Community"));
    EXPECT_TRUE(store->IsPlatformFolowed("MP"));
    EXPECT_TRUE(StoredRecord().isMPFollower);
}

TEST_F(ProgressStoreTest, ResultsRewardsAndBonusVehiclesAreKept) {
    AchievementManager* store = StartStoreAndSettle();
    InfiniteBattleResult result;
    result.vehicleName = "T-34";
    result.damage = 1200;
    result.blockDamage = 300;
    result.destroyCount = 2;
    result.startDate = "2024-05-01 10:00:00";
    result.usedSeconds = 95;
    store->AddInfiniteBattleResult(result);
    RewardStorage reward;
    reward.achievedDailyReward = {1, 7};
    // The timestamp is a double, and the JSON must show it as a plain whole number, with no
    // exponent and no fraction. The text comparison below checks that.
    reward.lastTimestamp = 1714557600123.0;
    reward.lastingDays = 7;
    store->SaveRewardStorage(reward);
    store->AddBounsVehicle("IS-2");
    FinishSaves(store);

    const std::string json = des.DesDecrypt(TestSupport::ReadFile(file()), StoreCipherSettings::Current().keyText);
    // Compares the decrypted text instead of a parsed record. This pins field names, their order
    // and the number format, which reading back through the same reflection would not reveal if
    // writer and reader changed together.
    EXPECT_NE(json.find(R"("infiniteBattleResultList":[{"vehicleName":"T-34","damage":1200,"blockDamage":300,)"
                        R"("destroyCount":2,"startDate":"2024-05-01 10:00:00","usedSeconds":95}])"),
              std::string::npos);
    EXPECT_NE(json.find(R"("bounsVehicleData":{"unlockVehicles":["IS-2"]},"rewardStorage":{"achievedDailyReward":)"
                        R"([1,7],"lastTimestamp":1714557600123,"lastingDays":7})"),
              std::string::npos);
    EXPECT_EQ(store->GetBounsVehicle(), std::vector<std::string>{"IS-2"});
    EXPECT_EQ(store->GetRewardStorage().lastingDays, 7);
}

TEST_F(ProgressStoreTest, PlayerMadeLineUpsAreStoredAsTextsAndRebuilt) {
    AchievementManager* store = StartStoreAndSettle();
    HistoricalMatchingData lineUp;
    lineUp.briefDescription = "Kursk, July";
    lineUp.teamATemplate = std::make_shared<VehicleTemplateAsset>();
    lineUp.teamATemplate->teamName = "Red";
    lineUp.teamATemplate->vehicleList = {{"T-34", 3}, {"KV-1", 1}};
    lineUp.teamBTemplate = std::make_shared<VehicleTemplateAsset>();
    lineUp.teamBTemplate->vehicleList = {{"Tiger", 2}};
    store->AddCustomizedHistoricalMatchingData(lineUp);
    // A line-up with neither template set; storing it must not need them.
    store->AddCustomizedHistoricalMatchingData(HistoricalMatchingData{});
    FinishSaves(store);

    // StoredRecord returns a temporary. Binding a const reference directly to one of its members
    // keeps the whole record alive until the end of the test.
    const auto& stored = StoredRecord().customizeHistoricalMatchDataList;
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].teamAData, R"({"vehicleList":[{"vehicleName":"T-34","count":3},{"vehicleName":"KV-1",)"
                                   R"("count":1}],"teamName":"Red"})");
    EXPECT_NE(stored[0].data.find(R"("briefDescription":"Kursk, July")"), std::string::npos);

    auto rebuilt = store->GetCustomizedHistoricalMatchingDataList();
    ASSERT_EQ(rebuilt.size(), 2u);
    // The rebuilt line-ups are separate objects with templates of their own, so editing one does
    // not touch the line-up it was stored from.
    EXPECT_NE(rebuilt[0].get(), &lineUp);
    EXPECT_EQ(rebuilt[0]->briefDescription, "Kursk, July");
    ASSERT_TRUE(rebuilt[0]->teamATemplate && rebuilt[0]->teamBTemplate);
    EXPECT_NE(rebuilt[0]->teamATemplate, lineUp.teamATemplate);
    EXPECT_EQ(rebuilt[0]->teamATemplate->vehicleList.size(), 2u);
    EXPECT_EQ(rebuilt[0]->teamATemplate->vehicleList[1].vehicleName, "KV-1");
    // Team B was never given a name, so the template's default made the trip through the text.
    EXPECT_EQ(rebuilt[0]->teamBTemplate->teamName, "Default Name");
    // A line-up stored without templates comes back with two empty ones.
    ASSERT_TRUE(rebuilt[1]->teamATemplate && rebuilt[1]->teamBTemplate);
    EXPECT_TRUE(rebuilt[1]->teamATemplate->vehicleList.empty());

    writes = 0;
    TestSupport::LogCapture log;
    // Index 2 is one past the last of two entries, the nearest value that must be refused. The
    // call with -1 covers the other end.
    store->RemoveCustomizedHistoricalMatchingData(2);
    store->RemoveCustomizedHistoricalMatchingData(-1);
    FinishSaves(store);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(log.Count("no player-made line-up"), 2);
    store->RemoveCustomizedHistoricalMatchingData(0);
    FinishSaves(store);
    EXPECT_EQ(StoredRecord().customizeHistoricalMatchDataList.size(), 1u);
    // The empty description belongs to the second line-up, which shows that entry 0 was the one
    // removed.
    EXPECT_EQ(store->GetCustomizedHistoricalMatchingDataList()[0]->briefDescription, "");
}

TEST_F(ProgressStoreTest, BonusVehiclesAreUnlockedAlsoWhenTheyArriveLate) {
    // The catalogue is created before the store so that the delayed start-up step finds vehicles
    // to unlock.
    auto* catalogue = Engine::Entity::Create("VehicleInfoManager")->AddComponent<VehicleInfoManager>();
    auto locked = [](const std::string& name) {
        auto v = std::make_shared<VehicleInfo>();
        v->vehicleName = name;
        v->isUnlock = false;
        return v;
    };
    catalogue->vehicleList = {locked("IS-2"), locked("T-34")};
    AchievementData data;
    data.sentDefaultEquipment = true;
    // "Removed Mod Tank" never gets a catalogue entry, so the unlocking must pass over unknown
    // names and still handle the ones after it. "Mod Tank" is missing at start and is added later.
    data.bounsVehicleData.unlockVehicles = {"IS-2", "Removed Mod Tank", "Mod Tank"};
    WriteStored(data);

    StartStore();
    Engine::Runtime::RunSeconds(4.1f);
    EXPECT_TRUE(catalogue->GetVehicleInfo("IS-2")->isUnlock);
    EXPECT_FALSE(catalogue->GetVehicleInfo("T-34")->isUnlock);

    // A mod vehicle that the asset queue delivers after the start-up step is unlocked once the queue is idle.
    catalogue->AddVehicle(locked("Mod Tank"));
    // The store's own request for the indicator is still queued, so the vehicle stays locked
    // however many frames pass. Serving that request empties the queue and lets the second unlock
    // happen.
    Engine::Runtime::RunFrames(5);
    EXPECT_FALSE(catalogue->GetVehicleInfo("Mod Tank")->isUnlock);
    ServeSavingEffect();
    Engine::Runtime::RunFrames(2);
    EXPECT_TRUE(catalogue->GetVehicleInfo("Mod Tank")->isUnlock);
}

TEST_F(ProgressStoreTest, TheIndicatorShowsWhileASaveRunsAndEverySaveHoldsOneSecond) {
    AchievementManager* store = StartStore();
    Engine::Runtime::RunSeconds(4.1f);  // the gift's save is running, with no indicator yet
    ServeSavingEffect();
    ASSERT_TRUE(store->savingPrompt);
    // The prompt must arrive hidden, although it is loaded while the gift's save is running.
    EXPECT_FALSE(store->savingPrompt->activeSelf());
    FinishSaves(store);

    std::vector<float> writeTimes;
    // Replaces the fixture's counter, so `writes` no longer changes in this test. Engine time is
    // recorded for each write instead.
    Engine::FileSystem::SetWriteFaultForTests([&](const std::string&) {
        writeTimes.push_back(Engine::Time::time());
        return false;
    });
    TestSupport::LogCapture log;
    store->AddEco(1, 0);
    // Called while the first save is still running, so this one has to wait its turn. The hold of
    // the first save is what puts at least a second between the two writes.
    store->AddEco(1, 0);
    EXPECT_TRUE(store->savingPrompt->activeSelf());
    FinishSaves(store);
    EXPECT_FALSE(store->savingPrompt->activeSelf());
    ASSERT_EQ(writeTimes.size(), 2u);
    EXPECT_GE(writeTimes[1] - writeTimes[0], 1.0f);
    // A successful save logs this name once. The failed write test expects no such line.
    EXPECT_EQ(log.Count("SaveStorage"), 2);
    EXPECT_EQ(StoredRecord().coin, 50002);
}

TEST_F(ProgressStoreTest, AnUnreadableFileIsKeptAsBadBeforeTheGiftIsSaved) {
    fs::create_directories(saves());
    AchievementData earned;
    earned.coin = 987654;
    const std::string original =
        des.DesEncrypt(Engine::Json::ToJson(earned), "another_key");  // a key change makes it unreadable
    TestSupport::WriteFile(file(), original);

    TestSupport::LogCapture log;
    AchievementManager* store = StartStore();
    // An unreadable file leaves the new record in place, with its 50000 starting coins and none of
    // the stored 987654.
    EXPECT_EQ(store->achievementData.coin, 50000);
    EXPECT_TRUE(log.Contains("achievements.json.bad"));
    // The log may name the file that was set aside but must not reveal the player's balances.
    EXPECT_FALSE(log.Contains("987654"));
    Engine::Runtime::RunSeconds(4.1f);
    FinishSaves(store);
    // The gift's save has by now written a new achievements.json. The old bytes survive unchanged
    // only because they were set aside before that write.
    EXPECT_EQ(TestSupport::ReadFile(saves() / "achievements.json.bad"), original);
    EXPECT_TRUE(StoredRecord().sentDefaultEquipment);
}

TEST_F(ProgressStoreTest, AFailedWriteEndsTheSaveAndLaterSavesStillWork) {
    AchievementManager* store = StartStoreAndSettle();
    const std::string before = TestSupport::ReadFile(file());
    Engine::FileSystem::SetWriteFaultForTests([](const std::string&) { return true; });
    TestSupport::LogCapture log;
    store->AddEco(10, 0);
    // Three frames are enough because a failed write ends the save without the one-second hold.
    // isSaving must be cleared on this path as well, or later saves would wait for ever.
    Engine::Runtime::RunFrames(3);
    EXPECT_FALSE(store->isSaving);
    EXPECT_TRUE(log.Contains("Saving the progress failed"));
    EXPECT_EQ(log.Count("SaveStorage"), 0);
    // The failed write leaves the previous file whole, neither emptied nor cut short.
    EXPECT_EQ(TestSupport::ReadFile(file()), before);

    Engine::FileSystem::SetWriteFaultForTests(nullptr);
    store->AddEco(10, 0);
    FinishSaves(store);
    // 50000 + 10 + 10: the live record kept the first change although its write failed, and the
    // next save carried both.
    EXPECT_EQ(StoredRecord().coin, 50020);
}

TEST_F(ProgressStoreTest, AKnownRecordIsSavedAsTheFilePlayersHaveAndThatFileReadsBackWhole) {
    AchievementManager* store = StartStoreAndSettle();
    AchievementData& d = store->achievementData;
    d.coin = 61234;
    d.gold = 17;
    VehicleCamoData& camo = store->GetVehicleCamoData("Panzer IV");
    camo.springCamo = "Spring Leaf";
    camo.winterCamo = "Winter Wash";
    // Element 3 of the gift is "Spall Liner". The list keeps the gift's order, and the expected
    // JSON relies on it.
    std::next(d.equipmentStorageDataList.begin(), 3)->mountedVehicleName = "Panzer IV";
    d.vehicleExpList.push_back({"Panzer IV", 1200});
    d.researchedVehicleList.push_back("Tiger I");
    d.bounsVehicleData.unlockVehicles.push_back("IS-2");
    d.rewardStorage.achievedDailyReward = {1, 7};
    d.rewardStorage.lastTimestamp = 1714557600123.0;
    d.rewardStorage.lastingDays = 3;
    d.customizeHistoricalMatchDataList.push_back({"{}", "", ""});
    // The fractions 0.5, 1.25 and -0.25 are exact in binary, so their decimal text has no rounding
    // digits that could differ between platforms.
    store->GetVehicleDecalPlacementData("Panzer IV")
        .vehicleDecals.push_back({1, "User Customize", 2, {0, 0, 1}, {0.5f, 1.25f, -0.25f}, {1, 1, 1}, 15});
    // The edits above were made on the live record without saving. This call sets the last flag
    // and starts the one save that writes them all.
    store->ApplyPlatformFollowed("Community");
    FinishSaves(store);
    const std::string written = TestSupport::ReadFile(file());
    // The plain JSON is compared before the encrypted text, so a changed field shows up readably
    // here. If only the next check fails, the difference lies in the encryption or its text
    // encoding.
    EXPECT_EQ(des.DesDecrypt(written, StoreCipherSettings::Current().keyText), kProgressJson);
    EXPECT_EQ(written, kProgressFile);

    Engine::Runtime::Reset();
    fs::remove(file());
    TestSupport::WriteFile(file(), kProgressFile);
    // Starts a new store from the fixed file and turns its record back into JSON, so a field that
    // was dropped or altered in reading would show. One frame has passed, so the delayed start-up
    // steps have not touched the record.
    EXPECT_EQ(Engine::Json::ToJson(StartStore()->achievementData), kProgressJson);
    // No file was set aside, so the store accepted this one as readable.
    EXPECT_FALSE(fs::exists(file().string() + ".bad"));
}
