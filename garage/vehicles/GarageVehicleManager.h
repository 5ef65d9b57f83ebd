// The garage's central component: the catalogue as a grid sorted by rank with a rank filter and a name
// search, thumbnails fetched as entries scroll into view, the one vehicle shown on the stand (assembled like a
// battle vehicle and hosted as an idle bot), its data panel, and research of the vehicles that need it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/serial/Reflect.h"
#include "garage/vehicles/GarageManagerUI.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Entity;
class Sprite;
}  // namespace Engine

namespace Halvorn::Core {

class GarageTouchBar;
class TankInitSystem;
class VehicleInfo;
class VehicleTextData;

class GarageVehicleManager : public Engine::Component {
public:
    // Set when the component starts; null once it is gone.
    static GarageVehicleManager* Instance;
    // The turn of the shown vehicle per unit of horizontal drag and second, degrees.
    static constexpr float kDragTurn = -15.0f;
    // A load that has not filled its panel after this many seconds (real time) is given up, so a vehicle whose
    // model never arrives does not lock the garage.
    static constexpr float kLoadTimeout = 15.0f;

    // Raised when a shown ground vehicle has been assembled.
    Engine::Event<TankInitSystem*> onVehicleLoaded;
    // The vehicle shown; empty before the first load.
    std::string currentSelectedVehicle;
    Engine::Ref<Engine::Entity> VehicleTemplate;
    Engine::Ref<Engine::Entity> VehicleDestroyTemplate;
    GarageManagerUI managerUI;
    Engine::Ref<GarageTouchBar> touchBar;
    // Where the mod-download button leads on desktop and on phones.
    std::string modWorkshopUrl = "https://workshop.halvorn.example/";
    std::string modHubUrl = "https://mods.halvorn.example/";

    HALVORN_REFLECT(GarageVehicleManager, currentSelectedVehicle, VehicleTemplate, VehicleDestroyTemplate, managerUI,
                    touchBar, modWorkshopUrl, modHubUrl)

    void Start() override;
    void OnDestroy() override;

    // Shows a vehicle: ignored while a load runs, and for the vehicle already shown unless forced.
    void LoadVehicle(const std::string& vehicleName, bool force);
    // Another garage screen that wants its vehicle shown when the garage opens asks here, before or after
    // this component starts: before, the vehicle replaces the random first pick; after, it is shown as soon
    // as the load under way ends. Either way the asking screen's choice is the one that stays.
    static void RequestStartVehicle(const std::string& vehicleName);
    // The research button's action for the vehicle shown.
    void ResearchCurrentVehicle();
    // The list's filters; each sets the visibility of every entry, the last one used wins.
    void ApplyRankFilter(int optionIndex);
    void ApplySearch(const std::string& text);

    bool isLoading() const { return isLoadingVehicle; }
    Engine::Entity* currentVehicleObject() const { return currentSelectedVehicleObj.get(); }
    const std::vector<std::shared_ptr<VehicleInfo>>& listedVehicles() const { return vehicleList; }
    Engine::Entity* entryOf(const std::string& vehicleName) const;
    const std::vector<std::string>& thumbnailsRequested() const { return vehicleThumbnailLoadedList; }
    const std::shared_ptr<VehicleTextData>& shownTextData() const { return vehicleTextData; }

private:
    Engine::Routine ThumbnailLoop();
    Engine::Routine LoadWatchdog(int loadNumber);
    void BuildRankFilter();
    void BuildEntries();
    void ShowGroundVehicle(const std::string& vehicleName);
    void OnVehicleAssembled(Engine::Ref<TankInitSystem> vehicle, int loadNumber);
    void FillGroundPanel(const std::shared_ptr<VehicleTextData>& data, int loadNumber);
    void FillResearchPanel(const VehicleInfo& info);
    void PickGunSight(const std::string& vehicleName, const VehicleTextData& data);
    void EndLoad(int loadNumber);
    void ShowOpeningButtons(bool groundVehicle);

    static std::string& StartRequest();

    std::vector<std::shared_ptr<VehicleInfo>> vehicleList;
    Engine::Ref<Engine::Entity> currentSelectedVehicleObj;
    bool isLoadingVehicle = false;
    std::vector<std::string> vehicleThumbnailLoadedList;
    std::map<std::string, Engine::Ref<Engine::Entity>> vehicleUIList;
    std::shared_ptr<VehicleTextData> vehicleTextData;
    std::shared_ptr<Engine::Sprite> defaultThumbnail;
    // Counts loads, so the answers of an abandoned load are told apart from the current one's.
    int loadCounter = 0;
    std::string pendingRequest;
};

}  // namespace Halvorn::Core
