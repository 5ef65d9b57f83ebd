// The one-time choice of touch controls for a new player on a phone or tablet, remembered in the preferences.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class Button;
class Dropdown;
class Entity;
class Toggle;
}  // namespace Engine

namespace Halvorn::Core {

class GarageBeginnerControlGuidance : public Engine::Component {
public:
    // Present (as 1) once the player has confirmed the choice.
    static constexpr const char* kPreference = "GarageUserControl";

    struct SettingUI {
        Engine::Ref<Engine::Dropdown> ControlType;
        Engine::Ref<Engine::Toggle> Assistance;
        Engine::Ref<Engine::Toggle> DynamicJoystick;
        HALVORN_REFLECT(SettingUI, ControlType, Assistance, DynamicJoystick)
    };
    SettingUI settingUI;
    Engine::Ref<Engine::Button> confirmBtn;
    Engine::Ref<Engine::Entity> controlSettingBar;
    HALVORN_REFLECT(GarageBeginnerControlGuidance, settingUI, confirmBtn, controlSettingBar)

    void Start() override;
};

}  // namespace Halvorn::Core
