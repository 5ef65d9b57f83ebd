// The settings window: reading, showing, applying and saving the graphics settings; camera height and gun-sight
// export.
#include "foundation/settings/uGUI_QualitySetting.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/serial/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/settings/SafeFileName.h"
#include "foundation/shaders/AssetShaderManager.h"
#include "foundation/sights/UserSightData.h"
#include "foundation/state/StateLayers.h"
#include "foundation/stores/CommonDataManager.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace Halvorn::Core {

// Keeps the live graphics settings in the static `graphic` and carries changes between the
// window's widgets, the settings store and the engine. Init or Open creates the window; its Start
// then reads the settings, binds the widgets and raises OnInitialized. After that a changed
// setting is written to `graphic` and passed to SaveSetting, which stores it and runs ReadSetting
// again, so start-up and later changes are applied by the same code. Camera height and sight
// export work on CurrentSightData instead and stop early while it names no vehicle.
Engine::Ref<Engine::Entity> uGUI_QualitySetting::Settings;
uGUI_QualitySetting* uGUI_QualitySetting::Instance = nullptr;
GraphicSetting uGUI_QualitySetting::graphic;
Engine::Event<> uGUI_QualitySetting::OnInitialized;
std::pair<std::string, std::shared_ptr<UserSightData>> uGUI_QualitySetting::CurrentSightData;
Engine::Event<> uGUI_QualitySetting::OnCameraHeightChanged;

namespace {

constexpr const char* kResource = "UI/Settings";
constexpr const char* kPrefResolution = "Resolution";
constexpr const char* kPrefScreenWidth = "ScreenWidth";
constexpr const char* kPrefScreenHeight = "ScreenHeight";

// The panel is the first child of the window's first child.
Engine::Entity* Panel(Engine::Entity* window) {
    if (!window || window->transform().childCount() == 0) return nullptr;
    Engine::Transform* first = window->transform().GetChild(0);
    if (first->childCount() == 0) return nullptr;
    return first->GetChild(0)->entity();
}

void ShowPanel(bool on) {
    // A missing window is not reported here, because Open has already logged why it could not be
    // made; a window without the expected two levels is.
    if (Engine::Entity* panel = Panel(uGUI_QualitySetting::Settings.get())) panel->SetActive(on);
    else if (uGUI_QualitySetting::Settings)
        Engine::Debug::LogError(std::string("The settings window \"") + kResource +
                                "\" has no panel (the first child of its first child)");
}

void Hide(const Engine::Ref<Engine::Toggle>& t) {
    if (t) t->entity()->SetActive(false);
}

void Show(const Engine::Ref<Engine::Toggle>& t, bool on) {
    if (t) t->SetIsOnWithoutNotify(on);
}

// A whole number, or nothing (a slider's value can be anything a float holds).
int WholeNumber(float v) {
    // NaN and infinity become 0, and other values are limited to a range that fits an int before
    // the cast, since converting a float that does not fit is undefined. 1.6 becomes 2.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::fmax(std::fmin(v, 1e9f), -1e9f)));
}

}  // namespace

void uGUI_QualitySetting::Init() {
    Open();
    // The component sits on the window's root entity, while hiding affects the panel two levels
    // below, so the component's own entity stays active when the panel is closed.
    Instance = Settings ? Settings->GetComponent<uGUI_QualitySetting>() : nullptr;
    if (Settings && !Instance)
        Engine::Debug::LogError(std::string("The settings window \"") + kResource + "\" has no uGUI_QualitySetting");
    ShowPanel(false);
}

void uGUI_QualitySetting::Open() {
    // The window is created once and reused; a later call just shows its panel again.
    if (!Settings) {
        auto tpl = Engine::Resources::Load<Engine::EntityTemplate>(kResource);
        if (!tpl) {
            Engine::Debug::LogError(std::string("The built-in resource \"") + kResource +
                                    "\" is missing or is not a template; the settings cannot be shown");
            return;
        }
        Engine::Entity* window = tpl->Instantiate();
        // Keeps the window, and the handlers bound to it, across scene changes.
        Engine::DontDestroyOnLoad(window);
        Settings = window;
    }
    ShowPanel(true);
}

void uGUI_QualitySetting::Start() {
    ReadSetting();
    // Only the presence of this key matters here. On the first run it is missing, so the game
    // starts at the reduced resolution, whatever ReadSetting found in the store.
    if (!Engine::Preferences::HasKey(kPrefResolution)) {
        SetResolution(false);
        Engine::Preferences::SetInt(kPrefResolution, 0);
    }
    BindWidgets();
    // Raised last, so listeners find the settings read and the widgets bound.
    OnInitialized.Invoke();
}

void uGUI_QualitySetting::OnDestroy() {
    // Destroying another copy of the window must not clear the pointer to the current one.
    if (Instance == this) Instance = nullptr;
}

// Loads the stored settings, adjusts them to the platform and the device's language, shows them
// and applies them to the engine. It runs at start and again after each save, so its steps must
// tolerate being repeated.
void uGUI_QualitySetting::ReadSetting() {
    // The assignment copies values only, so listeners registered on `graphic` survive each read.
    if (CommonDataManager::Instance) graphic = CommonDataManager::Instance->GetGraphicSetting();
    else Engine::Debug::LogWarning("The settings store is not running; the graphics settings stay as they are");

    const auto platform = Engine::Platform::Current();
    if (platform == Engine::RuntimePlatform::Android) {
        // Phones cannot afford these; the player does not get to choose them.
        graphic.isAntialiasing = false;
        graphic.isMotionBlur = false;
        graphic.isPostProcess = false;
        graphic.isBlooming = false;
        graphic.isHDR = false;
        Hide(Antialiasing);
        Hide(MotionBlur);
        Hide(PostProcessing);
        Hide(Blooming);
        Hide(HDR);
    } else if (platform == Engine::RuntimePlatform::IPhonePlayer) {
        Engine::Application::SetTargetFrameRate(60);
    }

    // From here on the option is a concrete language, and the next save stores it in place of -1.
    if (graphic.langOption == -1)
        graphic.langOption = uGUI_Localization::DeviceLanguageOption(Engine::DeviceLanguage::Current());
    uGUI_Localization::ChangeLanguage(graphic.langOption);

    // Comes after the platform and language adjustments, so the widgets show the values in effect
    // and not the raw stored ones.
    ShowFields();

    using Q = Engine::QualitySettings;
    Q::SetMasterTextureLimit(graphic.isHDTexture ? 0 : 1);
    Q::SetShadows(graphic.isShadow ? Q::ShadowQuality::All : Q::ShadowQuality::Disable);
    if (platform != Engine::RuntimePlatform::LinuxPlayer) Q::SetVSyncCount(graphic.isHighFrameRate ? 1 : 2);
    // Only the reduced size is applied here; switching to full resolution is done by the toggle's
    // handler.
    if (!graphic.isFullResoultion) SetResolution(false);
    if (graphic.isAnisotropic) Q::SetAnisotropicFiltering(Q::AnisotropicFiltering::ForceEnable);
    // A level outside 0 to 2 leaves the engine's shadow distance as it is.
    switch (graphic.shadowDistanceLevel) {
        case 0: Q::SetShadowDistance(30.0f); break;
        case 1: Q::SetShadowDistance(50.0f); break;
        case 2: Q::SetShadowDistance(100.0f); break;
        default: break;
    }
    if (AssetShaderManager::Instance) {
        const int option = graphic.shaderOptions;
        TargetShader target = TargetShader::Desktop;
        // The range is checked before the cast, because the stored number may match no enumerator.
        // A stored 5, for example, logs a warning and selects the desktop shaders.
        if (option >= 0 && option <= 2) target = static_cast<TargetShader>(option);
        else
            Engine::Debug::LogWarning("Graphics settings: shader target " + std::to_string(graphic.shaderOptions) +
                                      " is unknown; the desktop shaders are used");
        AssetShaderManager::Instance->targetShader = target;
    }
}

void uGUI_QualitySetting::ShowFields() {
    // Without notifying: a widget that reported this would save, which reads, which sets the widget again.
    Show(FullResoultion, graphic.isFullResoultion);
    Show(HighTextureQuality, graphic.isHDTexture);
    Show(PostProcessing, graphic.isPostProcess);
    Show(MotionBlur, graphic.isMotionBlur);
    Show(Shadow, graphic.isShadow);
    Show(VSync, graphic.isHighFrameRate);
    Show(AdvanceTrack, graphic.isAdvanceTrack);
    Show(Antialiasing, graphic.isAntialiasing);
    Show(Blooming, graphic.isBlooming);
    Show(Anisotropic, graphic.isAnisotropic);
    Show(PlayBGM, graphic.isPlayBGM);
    Show(DisableChat, graphic.isDisableChat);
    Show(QuickMod, graphic.isQuickMod);
    Show(HDR, graphic.isHDR);
    if (RendererType) RendererType->SetValueWithoutNotify(graphic.shaderOptions);
    if (LangOption) LangOption->SetValueWithoutNotify(graphic.langOption);
    if (ShadowDistanceLevel)
        ShadowDistanceLevel->SetValueWithoutNotify(static_cast<float>(graphic.shadowDistanceLevel));
    if (CameraDistance) CameraDistance->SetValueWithoutNotify(graphic.playerCameraDistance);
    if (UIScale) UIScale->SetValueWithoutNotify(graphic.uiScale);
}

// The store must be written before ReadSetting, which copies the store's record back over
// `graphic` and would otherwise undo the change. Without a store the change still takes effect for
// this run, but is not kept.
void uGUI_QualitySetting::SaveSetting() {
    if (CommonDataManager::Instance) CommonDataManager::Instance->SetGraphicSetting(graphic);
    else Engine::Debug::LogError("The settings store is not running; the graphics settings are not saved");
    ReadSetting();
}

void uGUI_QualitySetting::SetResolution(bool isFullResolution) {
    // The screen size is recorded once, before this method first changes it, and later calls scale
    // from that record. A 1920x1080 screen thus gives 1440x810 each time; scaling the current size
    // would shrink it to 1080x608 on the second call.
    if (!Engine::Preferences::HasKey(kPrefScreenWidth)) {
        Engine::Preferences::SetInt(kPrefScreenWidth, Engine::Screen::width());
        Engine::Preferences::SetInt(kPrefScreenHeight, Engine::Screen::height());
    }
    int width = Engine::Preferences::GetInt(kPrefScreenWidth, Engine::Screen::width());
    int height = Engine::Preferences::GetInt(kPrefScreenHeight, Engine::Screen::height());
    if (!isFullResolution) {
        width = static_cast<int>(std::lround(width * 0.75));
        height = static_cast<int>(std::lround(height * 0.75));
    }
    Engine::Screen::SetResolution(width, height, true);
    // Updates only the live settings; the caller has to save them.
    graphic.isFullResoultion = isFullResolution;
}

// Adds one handler for each widget that is present. It must run once per window, since a second
// call would add the handlers again and save twice per change. The handlers hold a Ref to the
// component and do nothing once it is gone.
void uGUI_QualitySetting::BindWidgets() {
    Engine::Ref<uGUI_QualitySetting> self(this);
    auto bindToggle = [&](const Engine::Ref<Engine::Toggle>& toggle, bool GraphicSetting::*field) {
        if (!toggle) return;
        // The Ref and the member pointer are captured by value, because the handler outlives this
        // call and its local variables.
        toggle->onValueChanged.Add([self, field](bool on) {
            if (!self) return;
            graphic.*field = on;
            self->SaveSetting();
        });
    };
    if (FullResoultion)
        FullResoultion->onValueChanged.Add([self](bool on) {
            if (!self) return;
            // Needed before the save: it records the choice in `graphic`, and it is the step that
            // applies full resolution, which ReadSetting does not do.
            self->SetResolution(on);
            self->SaveSetting();
        });
    bindToggle(HighTextureQuality, &GraphicSetting::isHDTexture);
    bindToggle(PostProcessing, &GraphicSetting::isPostProcess);
    bindToggle(MotionBlur, &GraphicSetting::isMotionBlur);
    bindToggle(Shadow, &GraphicSetting::isShadow);
    bindToggle(VSync, &GraphicSetting::isHighFrameRate);
    bindToggle(AdvanceTrack, &GraphicSetting::isAdvanceTrack);
    bindToggle(Antialiasing, &GraphicSetting::isAntialiasing);
    bindToggle(Blooming, &GraphicSetting::isBlooming);
    bindToggle(Anisotropic, &GraphicSetting::isAnisotropic);
    bindToggle(PlayBGM, &GraphicSetting::isPlayBGM);
    bindToggle(DisableChat, &GraphicSetting::isDisableChat);
    bindToggle(QuickMod, &GraphicSetting::isQuickMod);
    bindToggle(HDR, &GraphicSetting::isHDR);

    if (CameraDistance)
        CameraDistance->onValueChanged.Add([self](float v) {
            if (!self) return;
            graphic.playerCameraDistance = v;
            // The field is set first, so a listener that reads `graphic` sees the same value it is
            // passed.
            graphic.onCameraDistanceChanged.Invoke(v);
            self->SaveSetting();
        });
    if (ShadowDistanceLevel)
        ShadowDistanceLevel->onValueChanged.Add([self](float v) {
            if (!self) return;
            // The slider reports a float, and the level is rounded to the nearest whole number:
            // 1.6 is stored as 2, which ReadSetting turns into 100 m.
            graphic.shadowDistanceLevel = WholeNumber(v);
            self->SaveSetting();
        });
    if (UIScale)
        UIScale->onValueChanged.Add([self](float v) {
            if (!self) return;
            graphic.uiScale = v;
            graphic.onUIScaleChanged.Invoke(v);
            self->SaveSetting();
        });
    if (LangOption)
        LangOption->onValueChanged.Add([self](int option) {
            if (!self) return;
            // The save below goes through ReadSetting, which switches the language at once.
            graphic.langOption = option;
            self->SaveSetting();
        });
    if (RendererType)
        RendererType->onValueChanged.Add([self](int option) {
            if (self) self->OnShaderTargetChosen(option);
        });
    if (cameraHeight)
        cameraHeight->onEndEdit.Add([self](const std::string& text) {
            if (self) self->SetCameraHeight(text);
        });
    if (ExportSight)
        ExportSight->onClick.Add([self] {
            if (self) self->ExportCurrentSight();
        });
}

void uGUI_QualitySetting::OnShaderTargetChosen(int option) {
    // The choice is saved before the question is asked, so it is kept even if the player declines
    // the restart.
    graphic.shaderOptions = option;
    SaveSetting();
    // Models already converted keep their shaders, so the new family needs a fresh start.
    if (PopMessageManager::Instance)
        PopMessageManager::Instance->PushPopup(
            "Require Restart Game", [](bool confirmed) { if (confirmed) Engine::Runtime::Quit(); }, true);
    else
        Engine::Debug::LogWarning("No pop-up service: the new shader target takes effect at the next start");
}

// Stores the typed height for the vehicle on show, replacing its entry or adding one, and then
// tells the listeners. Text that is not entirely a number changes nothing.
void uGUI_QualitySetting::SetCameraHeight(const std::string& text) {
    const std::string& vehicle = CurrentSightData.first;
    if (vehicle.empty()) return;
    float height = 0.0f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, height);
    // from_chars ignores the locale and stops at the first character it cannot use, so "2,5" or
    // "2.5m" ends before the end of the text and is refused. It does accept "inf" and "nan", which
    // is why the finite check is needed.
    if (ec != std::errc() || ptr != end || !std::isfinite(height)) {
        Engine::Debug::LogError("Camera height: \"" + text + "\" is not a number");
        return;
    }
    if (!CommonDataManager::Instance) {
        Engine::Debug::LogError("The settings store is not running; the camera height is not saved");
        return;
    }
    // Taken by reference, so the edits below reach the store's own list before it is saved.
    auto& list = CommonDataManager::Instance->GetCameraHeightList();
    bool found = false;
    for (auto& entry : list) {
        if (entry.vehicleName != vehicle) continue;
        entry.height = height;
        found = true;
        break;
    }
    if (!found) list.push_back(CommonData::CameraHeight{vehicle, height});
    CommonDataManager::Instance->SaveCameraHeightList();
    // Raised after the list is updated, so listeners that look up the height find the new one.
    OnCameraHeightChanged.Invoke();
}

// Writes the sight on show as JSON to a text file named after the vehicle. The target folder is
// not created here: if it is missing, the export ends with an error.
void uGUI_QualitySetting::ExportCurrentSight() {
    const auto& [vehicle, sight] = CurrentSightData;
    if (vehicle.empty() || !sight) {
        Engine::Debug::LogError("Gun-sight export: no vehicle with a gun sight is shown");
        return;
    }
    const std::string modDir = AssetBundleManager::GetModDir();
    // The name is appended without a separator, so the mod folder's path has to end in one.
    const std::string folder = modDir + "User Sights";
    if (modDir.empty() || !Engine::FileSystem::DirectoryExists(folder)) {
        Engine::Debug::LogError("Gun-sight export: the folder \"" + folder + "\" does not exist");
        return;
    }
    // The vehicle name may come from a mod: it must not lead the file out of the folder.
    const std::string path =
        std::filesystem::path(folder + "/" + SafeFileName(vehicle) + ".txt").lexically_normal().generic_string();
    // Works on a copy, so that tying the exported sight to this vehicle does not alter the one in
    // use.
    std::shared_ptr<UserSightData> copy = sight->Copy();
    // The file's contents carry the vehicle's real name; only the file name uses the cleaned form,
    // so "a/b" is stored in a_b.txt but still names "a/b".
    copy->specificVehicle = vehicle;
    if (!Engine::FileSystem::WriteAllText(path, Engine::Json::ToJson(*copy))) {
        Engine::Debug::LogError("Gun-sight export: \"" + path + "\" could not be written");
        return;
    }
    if (ExportSightPath) ExportSightPath->text = "Exported at " + path;
}

void uGUI_QualitySetting::ResetStatics() {
    Settings.reset();
    Instance = nullptr;
    graphic = GraphicSetting{};
    // Assigning a fresh GraphicSetting resets the values but leaves the listeners, so both events
    // are cleared separately.
    graphic.onCameraDistanceChanged.Clear();
    graphic.onUIScaleChanged.Clear();
    OnInitialized.Clear();
    CurrentSightData = {};
    OnCameraHeightChanged.Clear();
}

namespace {
const Engine::GameStateRegistrar kuGUI_QualitySettingState{"uGUI_QualitySetting", {kFoundationStateLayer, 0},
                                                           &uGUI_QualitySetting::ResetStatics};
}

}  // namespace Halvorn::Core
