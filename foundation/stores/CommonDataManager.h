// The settings store: reads "saves/common.json" once when it starts, hands out the live settings record and
// writes the whole file again after every change. A service component that lives for the whole run.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/serial/Reflect.h"
#include "foundation/stores/CommonData.h"
#include "foundation/stores/DES.h"
#include "foundation/stores/EncryptedStore.h"
#include "foundation/stores/StoreCipherSettings.h"

#include <list>
#include <string>
#include <vector>

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

struct EquipmentStorageData;
struct VehicleCamoData;

class CommonDataManager : public Engine::Component {
public:
    // Set when the component starts.
    static CommonDataManager* Instance;

    // The live record. Callers get references to its parts and change them in place, then call the matching
    // Save operation.
    CommonData commonData;
    // Hidden at the end of every save when set; comes with the content.
    Engine::Ref<Engine::Entity> savingPrompt;
    DES encrypter{StoreCipherSettings::Current().keyVector};
    // The key text (a configured value, StoreCipherSettings).
    std::string encypterKey = StoreCipherSettings::Current().keyText;
    // True while a save runs; one save writes at a time.
    bool isSaving = false;

    HALVORN_REFLECT(CommonDataManager, savingPrompt)

    CommonDataManager();

    void Start() override;
    void OnDestroy() override;

    // Android and iOS: the player-data folder + "/saves/common.json"; elsewhere the game-data folder +
    // "/../saves/common.json".
    static std::string Storage();

    // The nickname when it is shorter than 25 characters, else "Nameless" (the stored text is kept).
    std::string GetNickName() const;
    void SetNickName(const std::string& name);
    ControlSetting& GetControlSetting() { return commonData.controlSetting; }
    void SetControlSetting(const ControlSetting& setting);
    GraphicSetting& GetGraphicSetting() { return commonData.graphicSetting; }
    void SetGraphicSetting(const GraphicSetting& setting);
    // The first entry of that exact button name, or null. Valid until the layout list changes.
    UICustom* GetUICustom(const std::string& buttonName);
    // Copies the position and scale into the entry of the same name, or appends the entry; saves.
    void SetUICustom(const UICustom& custom);
    void ResetUICustom();
    bool GetEnterTutorial() const { return commonData.hasEnterTutorial; }
    void SetEnterTutorial();
    std::vector<CommonData::CameraHeight>& GetCameraHeightList() { return commonData.cameraHeightList; }
    void SaveCameraHeightList();
    std::vector<std::string>& GetBPVehicleList() { return commonData.bpVehicleList; }
    void SaveBPVehicle();
    std::vector<CommonData::PlaceablePreset>& GetPlaceablePresets() { return commonData.placeablePresets; }
    void SavePlaceablePresets();
    // Forwarded to the progress store; null while it is not running.
    std::list<EquipmentStorageData>* GetEquipmentStorageDataList();
    VehicleCamoData* GetVehicleCamoData(const std::string& vehicleName);

    // The save routine; each run writes the file once with the record as it is when it writes. The setters
    // and Save operations start it.
    Engine::Routine SaveStorage() {
        return store_.Save(isSaving, savingPrompt, [this] { return WriteStorage(); });
    }
    // Writes the live record now (the routine's write step); false, logged, when it could not.
    bool WriteStorage();

private:
    void StartSave() { StartRoutine(SaveStorage()); }
    EncryptedStore store_;
};

}  // namespace Halvorn::Core
