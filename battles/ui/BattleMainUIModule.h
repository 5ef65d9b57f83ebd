// The battle screen every mode shows on its map: one live instance at a time, made by the mode once its
// map is in and registered with it, removed when the mode leaves. It shows the player's coins and gold, the
// menu on Escape (whose exit leaves through the mode), the respawn count-down, the loading curtain, the
// background camera while the vehicle picker is open, the picker itself, the panels of the modes and the
// frames-per-second read-out.
#pragma once

#include "battles/IGameModule.h"
#include "battles/ui/FrameUpdate.h"
#include "battles/ui/ModePanels.h"
#include "battles/ui/SkirmishMode.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Entity;
class Sprite;
}  // namespace Engine

namespace Halvorn::Core {

class BattleMainUIReferenceModule;
class VehicleInfo;
class VehicleTextData;

class BattleMainUIModule : public Engine::Component {
public:
    // The built-in template the screen is made from.
    static constexpr const char* kTemplatePath = "UI/BattleUIModule/Main";
    // The coin animation: this many steps, this far apart in game time.
    static constexpr int kEcoSteps = 10;
    static constexpr float kEcoStepSeconds = 0.1f;
    // The loading curtain stays this long before and after the asset queue is empty, s.
    static constexpr float kCurtainMargin = 0.5f;
    // The rewarded video the picker offers from its second opening on, and what watching it to the end pays.
    static constexpr const char* kCoinPlacement = "GetCoin";
    static constexpr int kAdvertCoins = 150000;

    // Fills the vehicle picker.
    std::function<void(const std::vector<std::shared_ptr<VehicleInfo>>&)> onUpdateVehicleList;
    // Set by the mode: the picker's choice and its ammunition counts per shell slot.
    std::function<void(std::shared_ptr<VehicleInfo>, std::vector<int>)> onVehicleSelected;
    // Shows or hides the picker.
    std::function<void(bool)> onToggleSelectVehicleUIObject;

    static Engine::Ref<BattleMainUIModule> instance;

    Engine::Ref<Engine::Entity> mainUIObject;
    std::shared_ptr<VehicleInfo> currentSelectedVehicle;
    Engine::Ref<BattleMainUIReferenceModule> uiReference;
    IGameModule* registeredGameModule = nullptr;
    WaveMode waveGUIModule;
    SkirmishMode skirmishMode;
    CommonHistoricalMode historicalMode;
    FrameUpdate frameUpdate;
    // The data of the picker's ground vehicle, once its bundle has arrived.
    std::shared_ptr<VehicleTextData> currentVehicleData;
    // What the last coin animation ended on.
    std::pair<int, int> CurrentEco{0, 0};
    // How often the picker has been opened.
    int adTryPopTimer = 0;
    // The picker's rows, one per vehicle listed.
    std::map<std::shared_ptr<VehicleInfo>, Engine::Ref<Engine::Entity>> VehicleBars;
    // The picture the picker's thumbnail had when the screen was made; shown for vehicles without one.
    std::shared_ptr<Engine::Sprite> defaultThumbnail;

    // Makes the screen unless a live one exists (then the module is not registered).
    static BattleMainUIModule* Init(IGameModule* module);
    // Removes the live screen, if there is one.
    static void RemoveInstance();

    // The loading curtain: shown until the asset queue is empty. Started by the mode on its own component.
    Engine::Routine DoPending(bool hideCursor);
    // The respawn count-down; runs onFinish when it reaches zero. Started by the mode on its own component.
    Engine::Routine ShowDeadCountDown(float seconds, std::function<void()> onFinish);
    // The background camera (and the sound off) while the picker is open.
    void ToggleCamera(bool show);
    // Shows the player's coins and gold, counting up to them from the last values when animated.
    void UpdateEco(bool animate);

    // The ammunition a vehicle joins with when the player has chosen none: its whole load in the first shell
    // slot, none in the others.
    static std::vector<int> DefaultAmmunitionCounts(const VehicleTextData& data);
    // The preference that remembers a vehicle's count for one shell slot: the name followed by the slot ("T340").
    static std::string AmmunitionKey(const std::string& vehicleName, std::size_t slot);
    // The count last chosen for the slot, or the fallback when none was stored. A stored value that is no count
    // of shells (not a whole number, or below zero: the file is the player's to edit) is ignored with a warning.
    static int StoredAmmunitionCount(const std::string& vehicleName, std::size_t slot, int fallback);
    // A count as typed into a row: a whole number in the int range, or nothing.
    static std::optional<int> ParseAmmunitionCount(const std::string& text);

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool menuOpenedThisFrame_ = false;
    void Build();
    void FillVehicleList(const std::vector<std::shared_ptr<VehicleInfo>>& list);
    void OnSelectNewVehicle(std::shared_ptr<VehicleInfo> vehicle);
    void ShowAmmunition(std::shared_ptr<VehicleTextData> data);
    void ClearAmmunition();
    void FilterVehicles(const std::string& text);
    void JoinBattle();
    void ToggleSelectVehicle(bool show);
    // The language key of what is wrong with a row's count, or null when the row can join.
    static const char* AmmunitionProblem(const std::string& text);
    void OnAmmunitionCountChanged(Engine::Entity* row, const std::string& vehicleName, std::size_t slot,
                                  const std::string& text);
    void StepAmmunitionCount(Engine::Entity* row, int step);
    bool IsMultiplayer() const;
    void RefuseJoin(const std::string& message, bool inPicker);
    void ShowCoinOffer();
    void CloseCoinOffer();
    void PlayCoinAdvert();
    void ShowEco(double coin, double gold, bool coloured);
    Engine::Routine AnimateEco(std::pair<int, int> from, std::pair<int, int> to);

    // Liveness of the registered mode, when it is a component: the menu never calls into a mode that is gone.
    Engine::Ref<Engine::Object> registeredObject_;
    Engine::RoutineHandle ecoRoutine_;
    // The coin offer stopped the battle's clock, and must start it again when it closes.
    bool pausedForOffer_ = false;
    // A coin advert is on screen; its result has not come yet.
    bool advertShowing_ = false;
};

}  // namespace Halvorn::Core
