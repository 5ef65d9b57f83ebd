// The settings window and the live graphics settings, applied to the engine whenever they are read or changed.
// Made once from the built-in resource "UI/Settings" and kept across scenes; every change is saved in the
// settings store at once, re-applied and reloads the language table.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/settings/GraphicSetting.h"

#include <memory>
#include <string>
#include <utility>

namespace Engine {
class Button;
class Dropdown;
class Entity;
class InputField;
class Slider;
class Text;
class Toggle;
}  // namespace Engine

namespace Halvorn::Core {

class UserSightData;

class uGUI_QualitySetting : public Engine::Component {
public:
    using GraphicSetting = ::Halvorn::Core::GraphicSetting;

    // The window entity, once made.
    static Engine::Ref<Engine::Entity> Settings;
    static uGUI_QualitySetting* Instance;
    // The live graphics settings, read wherever graphics choices matter.
    static GraphicSetting graphic;
    // Raised when the window has read the settings and bound its widgets.
    static Engine::Event<> OnInitialized;
    // The vehicle shown at the time and its gun sight, for the camera-height field and the sight export; set
    // by the screens that show a vehicle. An empty name means none.
    static std::pair<std::string, std::shared_ptr<UserSightData>> CurrentSightData;
    // Raised after the camera height of the current vehicle changed.
    static Engine::Event<> OnCameraHeightChanged;

    // Widgets (content).
    Engine::Ref<Engine::Toggle> FullResoultion;
    Engine::Ref<Engine::Toggle> HighTextureQuality;
    Engine::Ref<Engine::Toggle> PostProcessing;
    Engine::Ref<Engine::Toggle> MotionBlur;
    Engine::Ref<Engine::Toggle> Shadow;
    Engine::Ref<Engine::Toggle> VSync;
    Engine::Ref<Engine::Toggle> AdvanceTrack;
    Engine::Ref<Engine::Toggle> Antialiasing;
    Engine::Ref<Engine::Toggle> Blooming;
    Engine::Ref<Engine::Toggle> Anisotropic;
    Engine::Ref<Engine::Toggle> PlayBGM;
    Engine::Ref<Engine::Toggle> DisableChat;
    Engine::Ref<Engine::Toggle> QuickMod;
    Engine::Ref<Engine::Toggle> HDR;
    Engine::Ref<Engine::Dropdown> RendererType;
    Engine::Ref<Engine::Dropdown> LangOption;
    Engine::Ref<Engine::Slider> ShadowDistanceLevel;
    Engine::Ref<Engine::Slider> CameraDistance;
    Engine::Ref<Engine::Slider> UIScale;
    Engine::Ref<Engine::Button> ExportSight;
    Engine::Ref<Engine::Text> ExportSightPath;
    Engine::Ref<Engine::InputField> cameraHeight;

    HALVORN_REFLECT(uGUI_QualitySetting, FullResoultion, HighTextureQuality, PostProcessing, MotionBlur, Shadow,
                    VSync, AdvanceTrack, Antialiasing, Blooming, Anisotropic, PlayBGM, DisableChat, QuickMod, HDR,
                    RendererType, LangOption, ShadowDistanceLevel, CameraDistance, UIScale, ExportSight,
                    ExportSightPath, cameraHeight)

    // Called at start-up (and by offline modes and test scenes): opens the window, takes its component as
    // Instance and hides its panel.
    static void Init();
    // Makes the window if there is none yet (kept across scenes), then shows its panel.
    static void Open();

    // Takes the store's graphics record as the live one, resolves the device language, reloads the language
    // table, shows every field in its widget and applies the settings to the engine.
    void ReadSetting();
    // Stores the live record in the settings store, then reads it back (which applies it).
    void SaveSetting();
    // Renders at the stored screen size (full) or at 0.75 of it, full screen, and records the choice.
    void SetResolution(bool isFullResolution);

    // The camera-height field's edit: a number becomes the current vehicle's camera height.
    void SetCameraHeight(const std::string& text);
    // Writes the current gun sight, as the current vehicle's, into the mod folder's "User Sights".
    void ExportCurrentSight();

    void Start() override;
    void OnDestroy() override;

    // Back to the state at program start (tests).
    static void ResetStatics();

private:
    void ShowFields();
    void BindWidgets();
    void OnShaderTargetChosen(int option);
};

}  // namespace Halvorn::Core
