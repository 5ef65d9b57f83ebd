// The player-progress store: reads "saves/achievements.json" once when it starts, performs every change on the
// live record and writes the whole file after each change, showing the saving indicator while it writes.
// Also gives the first-run equipment gift and turns negative gold into coins. A service component that lives
// for the whole run.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "foundation/stores/AchievementData.h"
#include "foundation/stores/DES.h"
#include "foundation/stores/EncryptedStore.h"
#include "foundation/stores/StoreCipherSettings.h"

#include <array>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Asset;
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class HistoricalMatchingData;
class VehicleInfo;

class AchievementManager : public Engine::Component {
public:
    // Set when the component starts.
    static AchievementManager* Instance;

    // What every new player is given once, one piece each, not mounted.
    static constexpr std::array<const char*, 6> DefaultEquipment = {
        "Coated Optics", "Cyclone Filter", "Fill Tank with CO2", "Spall Liner", "Tank Gun Rammer", "Tool Box"};
    // Coins given for each unit of negative gold found at start.
    static constexpr int CoinsPerNegativeGold = 400;
    // Written into `guid` of a new record: a fixed identifier of this build, never of the device.
    static const std::string BuildIdentifier;

    // The live record; callers change the lists they get in place and then call the matching Save operation.
    AchievementData achievementData;
    // The saving indicator, made from the bundle "savingeffect" about 4 s after start; saves before that
    // show nothing.
    Engine::Ref<Engine::Entity> savingPrompt;
    DES encrypter{StoreCipherSettings::Current().keyVector};
    // The key text (a configured value, StoreCipherSettings; the same as the settings store's).
    std::string encypterKey = StoreCipherSettings::Current().keyText;
    // True while a save runs; one save writes at a time.
    bool isSaving = false;

    AchievementManager();

    void Start() override;
    void OnDestroy() override;

    // Android and iOS: the player-data folder + "/saves/achievements.json"; elsewhere the game-data folder +
    // "/../saves/achievements.json".
    static std::string Storage();

    // Balances never wrap around: every sum is taken in 64 bits and held to the range of the stored int.
    // The store checks no balance; the caller decides whether the player can afford something.
    std::pair<int, int> GetEco() const { return {achievementData.coin, achievementData.gold}; }
    // Either value may be negative. Saves.
    void AddEco(int coin, int gold);
    void EarnEco(std::pair<int, int> eco);
    void SpendEco(std::pair<int, int> eco);

    // Adds to the vehicle's experience (an entry with 0 is made when missing). Saves.
    void AddVehicleExp(int exp, const std::string& vehicleName);
    // 0 when the vehicle has no entry.
    int GetVehicleExp(const std::string& vehicleName) const;
    bool IsVehicleResearched(const std::string& vehicleName) const;
    // Pays the research from the experience of the target's researchDependVehicle and lists the target as
    // researched, then saves; does nothing when that vehicle has no experience entry. The caller checks that
    // the experience suffices.
    void ResearchVehicle(const VehicleInfo& target);

    std::list<EquipmentStorageData>& GetEquipmentStorageDataList() { return achievementData.equipmentStorageDataList; }
    // Appends one piece, not mounted; saves only when asked to.
    void AddEquipmentStorage(const std::string& equipmentName, bool save);
    void SaveEquipmentStorageDataList();

    // The vehicle's entry; a new one (no camouflage for any season) is appended when missing, not saved.
    VehicleCamoData& GetVehicleCamoData(const std::string& vehicleName);
    void SaveVehicleData();
    // The vehicle's entry; a new empty one is appended when missing, not saved.
    VehicleDecalPlacementData& GetVehicleDecalPlacementData(const std::string& vehicleName);
    void SaveVehicleDecalPlacementData();

    void AddInfiniteBattleResult(const InfiniteBattleResult& result);
    std::vector<InfiniteBattleResult>& GetInfiniteBattleResult() { return achievementData.infiniteBattleResultList; }

    RewardStorage& GetRewardStorage() { return achievementData.rewardStorage; }
    // Replaces the record; saves.
    void SaveRewardStorage(const RewardStorage& storage);
    void AddBounsVehicle(const std::string& vehicleName);
    std::vector<std::string>& GetBounsVehicle() { return achievementData.bounsVehicleData.unlockVehicles; }

    // Stores the line-up as the JSON texts of itself and of its two team templates; saves.
    void AddCustomizedHistoricalMatchingData(const HistoricalMatchingData& lineUp);
    // Removes the entry at that index and saves; an index outside the list changes nothing (logged).
    void RemoveCustomizedHistoricalMatchingData(int index);
    // New line-ups rebuilt from the stored texts, in stored order, each with two new team templates.
    std::vector<std::shared_ptr<HistoricalMatchingData>> GetCustomizedHistoricalMatchingDataList() const;

    // "Community" and "MP" set their follow flag; any other name sets nothing. Saves in every case.
    void ApplyPlatformFollowed(const std::string& platform);
    // The follow flag of "Community" or "MP"; true for any other name.
    bool IsPlatformFolowed(const std::string& platform) const;

    // The save routine; each run writes the file once with the record as it is when it writes, then holds
    // for a second. The operations that save start it.
    Engine::Routine SaveStorage() {
        return store_.Save(isSaving, savingPrompt, [this] { return WriteStorage(); });
    }
    // Writes the live record now (the routine's write step); false, logged, when it could not.
    bool WriteStorage();

private:
    Engine::Routine StartUpRoutine();
    void OnSavingEffectLoaded(const std::shared_ptr<Engine::Asset>& asset);
    void ApplyBonusUnlocks() const;
    void StartSave() { StartRoutine(SaveStorage()); }
    EncryptedStore store_;
};

}  // namespace Halvorn::Core
