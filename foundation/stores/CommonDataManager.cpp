// The settings store: one encrypted file, read once, written whole after every change.
#include "foundation/stores/CommonDataManager.h"

#include "foundation/stores/AchievementManager.h"
#include "foundation/stores/EncryptedStoreRecord.h"

namespace Halvorn::Core {

// Holds one settings record in memory and keeps its encrypted file in step with it. Start loads
// the record; each setter changes it first and then starts a save routine, whose write step is
// WriteStorage. The three Save operations only start that routine, because their callers have
// already edited the lists in place through the getters. Requests for equipment and camouflage
// data go on to AchievementManager.
CommonDataManager* CommonDataManager::Instance = nullptr;

namespace {

// Settings saves show no indicator (the prompt is only hidden) and hold to the end of the frame.
constexpr EncryptedStore::Kind kSettingsStore{
    .fileName = "common.json", .what = "settings", .whatIs = "settings are"};

// Equal to the record's default nickname, so a name that is too long shows the same text as one
// that was never set.
constexpr const char* kNamelessNick = "Nameless";
constexpr std::size_t kNickLengthLimit = 25;

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10: the two bytes
// C3 A9 count as one.
std::size_t CharacterCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

CommonDataManager::CommonDataManager() : store_(kSettingsStore) {}

std::string CommonDataManager::Storage() { return EncryptedStore::Storage(kSettingsStore.fileName); }

void CommonDataManager::Start() {
    Instance = this;
    // Nothing is written until the first change, so a first run leaves no file behind.
    store_.Load(commonData, encrypter, encypterKey);
}

void CommonDataManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so destroying an older store does not
    // unhook one that started later.
    if (Instance == this) Instance = nullptr;
}

std::string CommonDataManager::GetNickName() const {
    return CharacterCount(commonData.nickName) < kNickLengthLimit ? commonData.nickName : kNamelessNick;
}

void CommonDataManager::SetNickName(const std::string& name) {
    commonData.nickName = name;
    StartSave();
}

void CommonDataManager::SetControlSetting(const ControlSetting& setting) {
    commonData.controlSetting = setting;
    StartSave();
}

void CommonDataManager::SetGraphicSetting(const GraphicSetting& setting) {
    commonData.graphicSetting = setting;
    StartSave();
}

UICustom* CommonDataManager::GetUICustom(const std::string& buttonName) {
    for (auto& c : commonData.uiCustomList)
        if (c.buttonName == buttonName) return &c;
    return nullptr;
}

void CommonDataManager::SetUICustom(const UICustom& custom) {
    if (UICustom* stored = GetUICustom(custom.buttonName)) {
        // Writing through the pointer keeps the entry's place in the list and leaves one entry per
        // name; appending happens only when the lookup found nothing.
        stored->pos = custom.pos;
        stored->scale = custom.scale;
    } else {
        commonData.uiCustomList.push_back(custom);
    }
    StartSave();
}

void CommonDataManager::ResetUICustom() {
    commonData.uiCustomList = {};
    StartSave();
}

void CommonDataManager::SetEnterTutorial() {
    commonData.hasEnterTutorial = true;
    StartSave();
}

void CommonDataManager::SaveCameraHeightList() { StartSave(); }
void CommonDataManager::SaveBPVehicle() { StartSave(); }
void CommonDataManager::SavePlaceablePresets() { StartSave(); }

std::list<EquipmentStorageData>* CommonDataManager::GetEquipmentStorageDataList() {
    return AchievementManager::Instance ? &AchievementManager::Instance->GetEquipmentStorageDataList() : nullptr;
}

VehicleCamoData* CommonDataManager::GetVehicleCamoData(const std::string& vehicleName) {
    return AchievementManager::Instance ? &AchievementManager::Instance->GetVehicleCamoData(vehicleName) : nullptr;
}

bool CommonDataManager::WriteStorage() {
    return store_.Write(commonData, encrypter, encypterKey);
}

}  // namespace Halvorn::Core
