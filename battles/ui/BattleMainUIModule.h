// The battle screen every mode shows on its map: one live instance at a time, made by the mode once its
// map is in and registered with it, removed when the mode leaves.
#pragma once

#include "battles/IGameModule.h"
#include "battles/ui/SkirmishMode.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class VehicleInfo;

class BattleMainUIModule : public Engine::Component {
public:
    // Fills the vehicle picker.
    std::function<void(const std::vector<std::shared_ptr<VehicleInfo>>&)> onUpdateVehicleList;
    // Set by the mode: the picker's choice and its ammunition counts per shell slot.
    std::function<void(std::shared_ptr<VehicleInfo>, std::vector<int>)> onVehicleSelected;
    // Shows or hides the picker.
    std::function<void(bool)> onToggleSelectVehicleUIObject;

    static Engine::Ref<BattleMainUIModule> instance;

    Engine::Ref<Engine::Entity> mainUIObject;
    std::shared_ptr<VehicleInfo> currentSelectedVehicle;
    IGameModule* registeredGameModule = nullptr;
    SkirmishMode skirmishMode;
    std::pair<int, int> CurrentEco{0, 0};
    int adTryPopTimer = 0;

    // Makes the screen unless a live one exists (then the module is not registered).
    static BattleMainUIModule* Init(IGameModule* module);
    static void RemoveInstance();

    // The loading curtain: shown until the asset queue is empty.
    Engine::Routine DoPending(bool hideCursor);
    // The respawn count-down; runs onFinish when it reaches zero.
    Engine::Routine ShowDeadCountDown(float seconds, std::function<void()> onFinish);
    void ToggleCamera(bool show);
    void UpdateEco(bool animate);
};

}  // namespace Halvorn::Core
