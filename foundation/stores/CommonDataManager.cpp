// The settings store: one encrypted file, read once, written whole after every change.
#include "foundation/stores/CommonDataManager.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/serial/Json.h"
#include "foundation/stores/AchievementManager.h"
#include "foundation/stores/StoreCipherSettings.h"
#include "foundation/stores/StoreFile.h"

namespace Halvorn::Core {

CommonDataManager* CommonDataManager::Instance = nullptr;

namespace {

constexpr const char* kNamelessNick = "Nameless";
constexpr std::size_t kNickLengthLimit = 25;

std::size_t CharacterCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

CommonDataManager::CommonDataManager()
    : encrypter(StoreCipherSettings::Current().keyVector), encypterKey(StoreCipherSettings::Current().keyText) {}

std::string CommonDataManager::Storage() {
    if (Engine::Platform::Current() == Engine::RuntimePlatform::Android ||
        Engine::Platform::Current() == Engine::RuntimePlatform::IPhonePlayer)
        return Engine::Paths::PersistentDataPath() + "/saves/common.json";
    return Engine::Paths::DataPath() + "/../saves/common.json";
}

void CommonDataManager::Start() {
    Instance = this;
    const std::string path = Storage();
    Engine::FileSystem::CreateDirectory(StoreFile::Folder(path));
    commonData = CommonData{};
    // Nothing is written until the first change, so a first run leaves no file behind.
    mayWrite_ = StoreFile::Load(path, encrypter, encypterKey, "settings", [this](std::string_view json) {
        if (Engine::Json::FromJsonOverwrite(json, commonData)) return true;
        commonData = CommonData{};
        return false;
    });
}

void CommonDataManager::OnDestroy() {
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

void CommonDataManager::StartSave() { StartRoutine(SaveStorage()); }

bool CommonDataManager::WriteStorage() {
    if (!mayWrite_) {
        Engine::Debug::LogError("The settings are not saved in this run: " + Storage() +
                                " could not be read and could not be moved aside");
        return false;
    }
    return StoreFile::Write(Storage(), encrypter, encypterKey, Engine::Json::ToJson(commonData), "settings");
}

Engine::Routine CommonDataManager::SaveStorage() {
    while (isSaving) co_await Engine::WaitForEndOfFrame();
    isSaving = true;
    co_await Engine::WaitForEndOfFrame();
    // The state written is the state now, so several changes in one frame give several writes of the last one.
    // A failed write ends the save at once; the next change tries again.
    if (WriteStorage()) co_await Engine::WaitForEndOfFrame();
    if (savingPrompt) savingPrompt->SetActive(false);
    isSaving = false;
}

}  // namespace Halvorn::Core
