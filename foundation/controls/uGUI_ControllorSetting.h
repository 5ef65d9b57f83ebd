// The control settings screen: camera sensitivities, touch layout, phone-monitor mode, tilt control and flight
// assist, the list of every input action with its bindings, and interactive rebinding. Every change is saved at
// once in the settings store. Also the live control settings the rest of the game reads.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/stores/ControlSetting.h"

#include <memory>
#include <vector>

namespace Engine {
class Button;
class Dropdown;
class Entity;
class InputAction;
class InputField;
class InputRebindingOperation;
class Text;
class Toggle;
}  // namespace Engine

namespace Halvorn::Core {

class GameControl;

class uGUI_ControllorSetting : public Engine::Component {
public:
    using ControlSetting = ::Halvorn::Core::ControlSetting;
    using OverrideKey = ::Halvorn::Core::OverrideKey;

    // The screen's widgets (content). KeyTemplate is the row template, with the children "Action/Button" (the
    // binding button template, whose child "Key" shows the binding) and "Event" (the action's name).
    struct SettingUI {
        Engine::Ref<Engine::InputField> NormalCameraSpeed;
        Engine::Ref<Engine::InputField> FireCrossCameraSpeed;
        Engine::Ref<Engine::Dropdown> ControlType;
        Engine::Ref<Engine::Button> resetUIBtn;
        Engine::Ref<Engine::Toggle> Monitor;
        Engine::Ref<Engine::Toggle> FlightAssist;
        Engine::Ref<Engine::Toggle> GravityControl;
        Engine::Ref<Engine::Button> resetBinding;
        Engine::Ref<Engine::Entity> KeyTemplate;
        Engine::Ref<Engine::Entity> RebindOverlay;
        Engine::Ref<Engine::Text> RebindText;
        HALVORN_REFLECT(SettingUI, NormalCameraSpeed, FireCrossCameraSpeed, ControlType, resetUIBtn, Monitor,
                        FlightAssist, GravityControl, resetBinding, KeyTemplate, RebindOverlay, RebindText)
    };

    // The live control settings: defaults at program start, the stored ones once the settings store runs.
    static ControlSetting controlSetting;
    static uGUI_ControllorSetting* instance;

    SettingUI settingUI;
    HALVORN_REFLECT(uGUI_ControllorSetting, settingUI)

    // The running interactive rebinding, or none.
    std::unique_ptr<Engine::InputRebindingOperation> m_RebindOperation;
    // Refreshes the key text of every binding in the list.
    Engine::Event<> UpdateBindingDisplay;

    uGUI_ControllorSetting();
    ~uGUI_ControllorSetting() override;

    // controlSetting = the store's; the widgets show it without raising their change handlers (so showing the
    // settings never saves them).
    void Read();
    // Writes controlSetting to the settings store (which saves its file).
    void Save();
    // Waits for the player's press for binding `bindingIndex` of the action; with allCompositeParts the
    // following parts of the same composite are rebound one after the other.
    void PerformInteractiveRebind(Engine::InputAction* action, int bindingIndex, bool allCompositeParts);

    // Applies stored overrides to the input map, in list order; unknown action ids and unusable entries are
    // skipped with a log line. Returns how many took effect.
    static int ApplyOverrides(GameControl& control, const std::vector<OverrideKey>& overrides);
    // At start-up: once the settings store runs, takes its control settings as the live ones and applies their
    // overrides. False while the store is not running yet.
    static bool ApplyStoredSettings(GameControl& control);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Rows and binding buttons made from the template (tests, and the screen itself).
    const std::vector<Engine::Ref<Engine::Entity>>& rows() const { return rows_; }

private:
    void BindWidgets();
    void BuildList(GameControl& control);
    void ResetBindings();
    void OnRebindFinished(Engine::InputRebindingOperation& op, bool completed, bool allCompositeParts);

    bool widgetsBound_ = false;
    std::vector<Engine::Ref<Engine::Entity>> rows_;
    std::weak_ptr<GameControl> listedControl_;
};

}  // namespace Halvorn::Core
