// The widgets of the battle screen's template, set in the template "UI/BattleUIModule/Main": the menu, the
// vehicle picker, the respawn count-down, the loading curtain, the money, the read-outs and the panels of the
// modes. The screen binds and drives them; this component only points at them.
#pragma once

#include "battles/ui/ModePanels.h"
#include "battles/ui/SkirmishMode.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {
class Button;
class Entity;
class Image;
class InputField;
class Slider;
class Text;
}  // namespace Engine

namespace Halvorn::Core {

class Joystick;

class BattleMainUIReferenceModule : public Engine::Component {
public:
    // The camera that shows the map while the picker is open.
    Engine::Ref<Engine::Entity> BGCamera;
    // The menu: leave the battle, close the menu.
    Engine::Ref<Engine::Button> ExitGame;
    Engine::Ref<Engine::Button> CloseMenu;
    // The picker's current vehicle.
    Engine::Ref<Engine::Image> VehicleThumbnail;
    Engine::Ref<Engine::Text> VehicleNameText;
    Engine::Ref<Engine::Text> VehicleRankText;
    Engine::Ref<Engine::Text> AmmunitionCount;
    Engine::Ref<Engine::Button> JoinBattleButton;
    // The respawn count-down.
    Engine::Ref<Engine::Entity> RespanPanel;
    Engine::Ref<Engine::Text> RespawnText;
    Engine::Ref<Engine::Entity> SelectVehiclePanel;
    // One ammunition row of the picker, copied per shell kind.
    Engine::Ref<Engine::Entity> AmmunitionTemplate;
    Engine::Ref<Engine::Text> FrameAndLegacy;
    Engine::Ref<Engine::Entity> Menu;
    // The network game's chat and team panel.
    Engine::Ref<Engine::Entity> Chat;
    Engine::Ref<Engine::Entity> Team;
    Engine::Ref<Engine::Text> teamAText;
    Engine::Ref<Engine::Text> teamBText;
    Engine::Ref<Engine::Text> coinText;
    Engine::Ref<Engine::Text> goldText;
    Engine::Ref<Engine::Text> VehicleRepairCostText;
    Engine::Ref<Engine::InputField> SearchVehicle;
    // One vehicle row of the picker, copied per vehicle.
    Engine::Ref<Engine::Entity> VehicleTemplate;
    // The ammunition rows of the vehicle shown; empty when the component is made.
    std::vector<Engine::Ref<Engine::Entity>> AmmunitionList;
    // The free observer's controls (placement editor, historical battle): the touch surface, the stick and
    // their bar.
    Engine::Ref<Engine::Entity> observeTouchBar;
    Engine::Ref<Joystick> observeJoystick;
    Engine::Ref<Engine::Entity> observeBar;
    Engine::Ref<Engine::Entity> loadingBar;
    Engine::Ref<Engine::Entity> PlaceableModuleUI;
    // The wave defence panel.
    Engine::Ref<Engine::Entity> WaveContent;
    Engine::Ref<Engine::Text> WaveText;
    Engine::Ref<Engine::Slider> WaveProgress;
    Engine::Ref<Engine::Text> WawveTime;
    Engine::Ref<Engine::Entity> WaveEnd;
    Engine::Ref<Engine::Button> WaveEndBtn;
    Engine::Ref<Engine::Text> WaveHPText;
    Engine::Ref<Engine::Slider> WaveHPProgress;
    SkirmishUI skirmishUI;
    CommonHistoricalUI historicalUI;
    ConquerModeUI conquerModeUI;
    // The picker's coin offer.
    Engine::Ref<Engine::Entity> ADBar;
    Engine::Ref<Engine::Text> ADText;
    Engine::Ref<Engine::Button> PlayADBtn;
    Engine::Ref<Engine::Button> CancelADBtn;

    HALVORN_REFLECT(BattleMainUIReferenceModule, BGCamera, ExitGame, CloseMenu, VehicleThumbnail, VehicleNameText,
                    VehicleRankText, AmmunitionCount, JoinBattleButton, RespanPanel, RespawnText, SelectVehiclePanel,
                    AmmunitionTemplate, FrameAndLegacy, Menu, Chat, Team, teamAText, teamBText, coinText, goldText,
                    VehicleRepairCostText, SearchVehicle, VehicleTemplate, AmmunitionList, observeTouchBar,
                    observeJoystick, observeBar, loadingBar, PlaceableModuleUI, WaveContent, WaveText, WaveProgress,
                    WawveTime, WaveEnd, WaveEndBtn, WaveHPText, WaveHPProgress, skirmishUI, historicalUI,
                    conquerModeUI, ADBar, ADText, PlayADBtn, CancelADBtn)
};

}  // namespace Halvorn::Core
