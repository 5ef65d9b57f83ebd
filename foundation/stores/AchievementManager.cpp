// The player-progress store: one encrypted file, read once, written whole after every change.
#include "foundation/stores/AchievementManager.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/serial/Json.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/stores/HistoricalMatchingData.h"
#include "foundation/stores/EncryptedStoreRecord.h"

#include <algorithm>
#include <climits>

namespace Halvorn::Core {

// Keeps the player's progress in memory as one record, achievementData. Start publishes the
// instance, loads the record and launches StartUpRoutine for the work that has to wait a while.
// Methods that change the record generally finish with StartSave, while lookups never ask for a
// save. Camouflage and decal entries are handed out by reference and edited in place, so the
// caller must then call the matching Save method. Vehicle catalogue code learns what is researched
// through a query function that Start installs and OnDestroy withdraws.
AchievementManager* AchievementManager::Instance = nullptr;
const std::string AchievementManager::BuildIdentifier = "5d0b8e3c9a7f41f2b6e1c4a8d2f7e903";

namespace {

// Progress saves show the saving indicator and hold it for a second, so it can be seen.
constexpr EncryptedStore::Kind kProgressStore{.fileName = "achievements.json",
                                              .what = "progress",
                                              .whatIs = "progress is",
                                              .showPrompt = true,
                                              .holdSeconds = 1.0f,
                                              .writtenLog = "SaveStorage"};

// Sums are taken in 64 bits, which two ints can never overflow, then held to the stored int's range.
int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Looks the store up through Instance on each call, so it holds no pointer that could dangle; with
// no store present, a vehicle counts as not researched.
bool ResearchedByStore(const std::string& vehicleName) {
    return AchievementManager::Instance && AchievementManager::Instance->IsVehicleResearched(vehicleName);
}

// Reads one stored line-up text into a fresh record. The stored text is left as it is whatever happens, so a
// line-up that reads badly is not lost.
template <class T>
void ReadLineUpText(const std::string& text, T& out, std::size_t index, const char* part) {
    if (text.empty()) return;  // a line-up stored without that template
    // A failed read still leaves in the record whatever fields were read, so the caller gets a
    // usable line-up and only a warning is logged.
    if (!Engine::Json::FromJsonOverwrite(text, out))
        Engine::Debug::LogWarning("Player-made line-up " + std::to_string(index) + ": its " + part +
                                  " text cannot be read whole; what could be read is used");
}

}  // namespace

AchievementManager::AchievementManager() : store_(kProgressStore) {}

std::string AchievementManager::Storage() { return EncryptedStore::Storage(kProgressStore.fileName); }

void AchievementManager::Start() {
    Instance = this;
    VehicleInfo::researchedQuery = &ResearchedByStore;

    // An unusable file is moved aside before anything can save, so the first-run gift a few seconds from
    // now cannot overwrite progress that might still be recovered.
    store_.Load(achievementData, encrypter, encypterKey);
    // An empty guid marks a record that has never been stamped. The stamp is made in memory only
    // and reaches the file with the next save.
    if (achievementData.guid.empty()) {
        achievementData.guid = BuildIdentifier;
        achievementData.version = GameDataManager::LocalVersion;
    }
    StartRoutine(StartUpRoutine());
}

void AchievementManager::OnDestroy() {
    // If a later store has taken over Instance, the query function now serves that one, so this
    // store leaves both alone.
    if (Instance != this) return;
    Instance = nullptr;
    if (VehicleInfo::researchedQuery == &ResearchedByStore) VehicleInfo::researchedQuery = nullptr;
}

// Runs once per start: requests the saving indicator, applies bonus unlocks, gives the first-run
// equipment, turns negative gold into coins, then waits for the asset queue to drain.
Engine::Routine AchievementManager::StartUpRoutine() {
    co_await Engine::WaitForSeconds(4.0f);

    // The callback may run after this component is destroyed, so it holds a Ref that it can test
    // rather than a bare this.
    Engine::Ref<AchievementManager> self(this);
    AssetBundleManager::Request("savingeffect", "ui", [self](Engine::AssetPtr asset) {
        if (self) self->OnSavingEffectLoaded(asset);
    });

    ApplyBonusUnlocks();

    if (!achievementData.sentDefaultEquipment) {
        // Pieces are added without saving, so the whole gift and its flag go out in a single save.
        for (const char* name : DefaultEquipment) AddEquipmentStorage(name, false);
        achievementData.sentDefaultEquipment = true;
        StartSave();
    }

    // Gold debt is paid out as coins: with gold at -3, coin grows by three times
    // CoinsPerNegativeGold and gold becomes 0, so the next start finds nothing to convert.
    if (achievementData.gold < 0) {
        // Widened before the minus sign is applied, because negating INT_MIN as an int would
        // overflow.
        const long long owed =
            static_cast<long long>(CoinsPerNegativeGold) * -static_cast<long long>(achievementData.gold);
        achievementData.coin = ClampToInt(static_cast<long long>(achievementData.coin) + owed);
        achievementData.gold = 0;
        StartSave();
    }

    // Mod vehicles still on their way through the asset queue would otherwise stay locked for the whole run:
    // once every queued request has been served, the bonus list is applied again.
    co_await Engine::WaitUntil(
        [] { return AssetBundleManager::assetTaskQueue.empty() && !AssetBundleManager::hasTaskToFinish; });
    ApplyBonusUnlocks();
}

// A null asset returns silently and one of the wrong type logs a warning; in both cases
// savingPrompt is left unset.
void AchievementManager::OnSavingEffectLoaded(const Engine::AssetPtr& asset) {
    auto prompt = Engine::AssetCast<Engine::EntityTemplate>(asset);
    if (!prompt) {
        if (asset) Engine::Debug::LogWarning("The bundle savingeffect holds no template; saves show no indicator");
        return;
    }
    Engine::Entity* e = prompt->Instantiate();
    Engine::DontDestroyOnLoad(e);
    // The indicator is created hidden and survives scene changes, so a single instance serves the
    // whole run.
    e->SetActive(false);
    savingPrompt = e;
}

// Names the catalogue does not know yet are skipped but stay in the list, which is why a later
// pass can still unlock them. Repeating it is harmless, as it only sets isUnlock to true.
void AchievementManager::ApplyBonusUnlocks() const {
    if (!VehicleInfoManager::Instance) return;
    for (const std::string& name : achievementData.bounsVehicleData.unlockVehicles)
        if (auto info = VehicleInfoManager::Instance->GetVehicleInfo(name)) info->isUnlock = true;
}

// Each total stops at the int limits instead of wrapping: 2147483000 coins plus 1000 is stored as
// 2147483647.
void AchievementManager::AddEco(int coin, int gold) {
    achievementData.coin = ClampToInt(static_cast<long long>(achievementData.coin) + coin);
    achievementData.gold = ClampToInt(static_cast<long long>(achievementData.gold) + gold);
    StartSave();
}

void AchievementManager::EarnEco(std::pair<int, int> eco) { AddEco(eco.first, eco.second); }

// The pair is coins, then gold. Gold may go below zero here: 100 less 300 stores -200, which the
// next StartUpRoutine turns into coins. The subtraction is done directly because negating an
// amount of INT_MIN for AddEco would overflow.
void AchievementManager::SpendEco(std::pair<int, int> eco) {
    achievementData.coin = ClampToInt(static_cast<long long>(achievementData.coin) - eco.first);
    achievementData.gold = ClampToInt(static_cast<long long>(achievementData.gold) - eco.second);
    StartSave();
}

void AchievementManager::AddVehicleExp(int exp, const std::string& vehicleName) {
    auto& list = achievementData.vehicleExpList;
    auto it = std::find_if(list.begin(), list.end(), [&](const VehicleExp& e) { return e.vehicleName == vehicleName; });
    if (it == list.end()) {
        list.push_back(VehicleExp{vehicleName, 0});
        // The push_back may have reallocated the vector, so the iterator is taken afresh.
        it = list.end() - 1;
    }
    it->exp = ClampToInt(static_cast<long long>(it->exp) + exp);
    StartSave();
}

// A vehicle without a record reads as 0, and asking does not create one.
int AchievementManager::GetVehicleExp(const std::string& vehicleName) const {
    for (const auto& e : achievementData.vehicleExpList)
        if (e.vehicleName == vehicleName) return e.exp;
    return 0;
}

bool AchievementManager::IsVehicleResearched(const std::string& vehicleName) const {
    const auto& list = achievementData.researchedVehicleList;
    return std::find(list.begin(), list.end(), vehicleName) != list.end();
}

// The cost is taken from the experience of the vehicle that the target depends on, not from the
// target's own. If that vehicle has no experience record, nothing is changed or saved.
void AchievementManager::ResearchVehicle(const VehicleInfo& target) {
    for (auto& e : achievementData.vehicleExpList) {
        if (e.vehicleName != target.researchDependVehicle) continue;
        e.exp = ClampToInt(static_cast<long long>(e.exp) - target.GetResearchExp());
        achievementData.researchedVehicleList.push_back(target.vehicleName);
        StartSave();
        return;
    }
}

// Each call adds a separate, unmounted piece, so owning two of the same item means two entries.
// Pass save as false when adding several, then save once.
void AchievementManager::AddEquipmentStorage(const std::string& equipmentName, bool save) {
    EquipmentStorageData piece;
    piece.equipmentName = equipmentName;
    achievementData.equipmentStorageDataList.push_back(std::move(piece));
    if (save) StartSave();
}

void AchievementManager::SaveEquipmentStorageDataList() { StartSave(); }

// The first request for a vehicle adds an entry with all three seasons undefined, without saving
// it. The reference stays valid as more entries are added, because the container is a list.
VehicleCamoData& AchievementManager::GetVehicleCamoData(const std::string& vehicleName) {
    for (auto& c : achievementData.camoDataList)
        if (c.vehicleName == vehicleName) return c;
    VehicleCamoData fresh;
    fresh.vehicleName = vehicleName;
    return achievementData.camoDataList.emplace_back(std::move(fresh));
}

void AchievementManager::SaveVehicleData() { StartSave(); }

// Works like GetVehicleCamoData: an unknown vehicle gets an entry with no decals, which is kept in
// memory until something saves.
VehicleDecalPlacementData& AchievementManager::GetVehicleDecalPlacementData(const std::string& vehicleName) {
    for (auto& d : achievementData.vehicleDecalPlacementDataList)
        if (d.vehicleName == vehicleName) return d;
    VehicleDecalPlacementData fresh;
    fresh.vehicleName = vehicleName;
    return achievementData.vehicleDecalPlacementDataList.emplace_back(std::move(fresh));
}

void AchievementManager::SaveVehicleDecalPlacementData() { StartSave(); }

void AchievementManager::AddInfiniteBattleResult(const InfiniteBattleResult& result) {
    achievementData.infiniteBattleResultList.push_back(result);
    StartSave();
}

void AchievementManager::SaveRewardStorage(const RewardStorage& storage) {
    achievementData.rewardStorage = storage;
    StartSave();
}

// Only records the name; the catalogue's isUnlock flag is set when ApplyBonusUnlocks runs.
void AchievementManager::AddBounsVehicle(const std::string& vehicleName) {
    achievementData.bounsVehicleData.unlockVehicles.push_back(vehicleName);
    StartSave();
}

void AchievementManager::AddCustomizedHistoricalMatchingData(const HistoricalMatchingData& lineUp) {
    auto templateText = [](const std::shared_ptr<VehicleTemplateAsset>& t) {
        // The cast limits the text to the VehicleTemplate part of the asset. A missing template
        // becomes an empty string, which ReadLineUpText later skips.
        return t ? Engine::Json::ToJson(static_cast<const VehicleTemplate&>(*t)) : std::string();
    };
    HistoricalMatchingStruct stored;
    stored.data = Engine::Json::ToJson(lineUp);
    stored.teamAData = templateText(lineUp.teamATemplate);
    stored.teamBData = templateText(lineUp.teamBTemplate);
    achievementData.customizeHistoricalMatchDataList.push_back(std::move(stored));
    StartSave();
}

// The index is the position in the list that GetCustomizedHistoricalMatchingDataList returns.
// Later line-ups move down by one, so after removing 1 the former 2 is 1, and indexes held from
// before must be refreshed.
void AchievementManager::RemoveCustomizedHistoricalMatchingData(int index) {
    auto& list = achievementData.customizeHistoricalMatchDataList;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        Engine::Debug::LogError("There is no player-made line-up " + std::to_string(index) + " to remove (" +
                                std::to_string(list.size()) + " stored)");
        return;
    }
    list.erase(list.begin() + index);
    StartSave();
}

// Builds new objects on each call, so editing them does not alter the store. Both team templates
// are always set: one stored as empty text comes back as a default template, not as null.
std::vector<std::shared_ptr<HistoricalMatchingData>> AchievementManager::GetCustomizedHistoricalMatchingDataList()
    const {
    std::vector<std::shared_ptr<HistoricalMatchingData>> out;
    const auto& list = achievementData.customizeHistoricalMatchDataList;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto lineUp = std::make_shared<HistoricalMatchingData>();
        auto teamA = std::make_shared<VehicleTemplateAsset>();
        auto teamB = std::make_shared<VehicleTemplateAsset>();
        ReadLineUpText(list[i].data, *lineUp, i, "line-up");
        ReadLineUpText(list[i].teamAData, *teamA, i, "team A");
        ReadLineUpText(list[i].teamBData, *teamB, i, "team B");
        lineUp->teamATemplate = std::move(teamA);
        lineUp->teamBTemplate = std::move(teamB);
        out.push_back(std::move(lineUp));
    }
    return out;
}

void AchievementManager::ApplyPlatformFollowed(const std::string& platform) {
    if (platform == "Community") achievementData.isCommunityFollower = true;
    else if (platform == "MP") achievementData.isMPFollower = true;
    StartSave();
}

// A name other than these two counts as followed, while ApplyPlatformFollowed sets no flag for it.
bool AchievementManager::IsPlatformFolowed(const std::string& platform) const {
    if (platform == "Community") return achievementData.isCommunityFollower;
    if (platform == "MP") return achievementData.isMPFollower;
    return true;
}

// Must use the same encrypter and key fields as the Load in Start, or the next run could not read
// the file.
bool AchievementManager::WriteStorage() {
    return store_.Write(achievementData, encrypter, encypterKey);
}

}  // namespace Halvorn::Core
