// The first-run control choice on phones.
#include "garage/shell/GarageBeginnerControlGuidance.h"

#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/stores/CommonDataManager.h"

namespace Halvorn::Core {

namespace {
// Offers the touch-control choice on Android and iPhone until it is confirmed, and afterwards only
// mirrors the current choice in the widgets. Start takes one of three ways: the key is present,
// the platform is not a phone, or the choice is offered. The choice itself lives in the static
// controlSetting, which the handlers change first and then hand to SaveControls; that saves
// through the uGUI_ControllorSetting instance when there is one, else through the data store.
void SaveControls() {
    if (uGUI_ControllorSetting* setting = uGUI_ControllorSetting::instance) setting->Save();
    else if (CommonDataManager* store = CommonDataManager::Instance)
        store->SetControlSetting(uGUI_ControllorSetting::controlSetting);
}
}  // namespace

void GarageBeginnerControlGuidance::Start() {
    ControlSetting& controls = uGUI_ControllorSetting::controlSetting;
    if (Engine::Preferences::HasKey(kPreference)) {
        // Set without notifying, since showing the current choice is not a new choice to save.
        if (settingUI.ControlType) settingUI.ControlType->SetValueWithoutNotify(static_cast<int>(controls.ControlType));
        if (settingUI.DynamicJoystick) settingUI.DynamicJoystick->SetIsOnWithoutNotify(controls.FlightAssist);
        if (controlSettingBar) controlSettingBar->SetActive(false);
        return;
    }
    const Engine::RuntimePlatform platform = Engine::Platform::Current();
    // On other platforms the bar keeps whatever state the scene gave it.
    if (platform != Engine::RuntimePlatform::Android && platform != Engine::RuntimePlatform::IPhonePlayer) return;
    if (controlSettingBar) controlSettingBar->SetActive(true);
    if (settingUI.ControlType)
        settingUI.ControlType->onValueChanged += [](int index) {
            uGUI_ControllorSetting::controlSetting.ControlType = static_cast<MobileControllerType>(index);
            SaveControls();
        };
    if (settingUI.DynamicJoystick)
        settingUI.DynamicJoystick->onValueChanged += [](bool on) {
            uGUI_ControllorSetting::controlSetting.FlightAssist = on;
            SaveControls();
        };
    Engine::Ref<GarageBeginnerControlGuidance> self(this);
    if (confirmBtn)
        confirmBtn->onClick += [self] {
            // Only this click writes the key, so a choice that was changed but not confirmed is
            // offered again on the next visit.
            Engine::Preferences::SetInt(kPreference, 1);
            if (self && self->controlSettingBar) self->controlSettingBar->SetActive(false);
        };
}

}  // namespace Halvorn::Core
