// The game's input map and its built-in action asset.
#include "foundation/input/GameControl.h"

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/scene/Runtime.h"
#include "foundation/controls/uGUI_ControllorSetting.h"

#include <stdexcept>

namespace Halvorn::Core {

namespace {

// Ids and binding orders are part of the settings file (stored overrides refer to them): never renumber.
// Some bindings look inverted (Throttle's second keyboard pair); they are kept as the players know them.
const char* const kAssetText = R"json({
"name": "GameControl",
"controlSchemes": [
  {"name": "Keyboard", "devices": [{"device": "Keyboard"}, {"device": "Mouse"}]},
  {"name": "GamePad", "devices": [{"device": "Gamepad"}]},
  {"name": "Joystick", "devices": [{"device": "Joystick", "optional": true}]}
],
"maps": [
{"name": "Aviation", "id": "fa81975e-17b4-4c99-ab0a-3ad939f69ade", "actions": [
  {"name": "Throttle", "id": "2b919cdf-d0a6-49a0-aeea-a15d83e59457", "bindings": [
    {"composite": "1DAxis", "name": "Keyboard", "groups": "Keyboard", "parts": [
      {"part": "negative", "path": "<Keyboard>/ctrl"}, {"part": "positive", "path": "<Keyboard>/shift"}]},
    {"composite": "1DAxis", "name": "Keyboard", "groups": "Keyboard", "parts": [
      {"part": "negative", "path": "<Keyboard>/equals"}, {"part": "positive", "path": "<Keyboard>/minus"}]},
    {"composite": "1DAxis", "name": "Gamepad", "groups": "GamePad", "parts": [
      {"part": "negative", "path": "<Gamepad>/leftTrigger"}, {"part": "positive", "path": "<Gamepad>/rightTrigger"}]},
    {"path": "<Mouse>/scroll/y", "processors": "Scale(factor=0.05)", "groups": "Keyboard"}]},
  {"name": "CameraMove", "id": "a756392c-659a-4e2c-a70b-72974dcb03c7",
   "processors": "InvertVector2(invertX=false),ScaleVector2(x=5,y=5)", "bindings": [
    {"path": "<Mouse>/delta", "groups": "Keyboard"},
    {"composite": "2DVector", "name": "2D Vector", "groups": "GamePad", "parts": [
      {"part": "up", "path": "<Gamepad>/rightStick/up"}, {"part": "down", "path": "<Gamepad>/rightStick/down"},
      {"part": "left", "path": "<Gamepad>/rightStick/left"}, {"part": "right", "path": "<Gamepad>/rightStick/right"}]}]},
  {"name": "Roll", "id": "c1b6b52b-264a-4824-a5b0-0022ba19e360", "expectedControlType": "Button", "bindings": [
    {"composite": "1DAxis", "name": "Keyboard", "groups": "Keyboard", "parts": [
      {"part": "negative", "path": "<Keyboard>/a"}, {"part": "positive", "path": "<Keyboard>/d"}]},
    {"composite": "1DAxis", "name": "1D Axis", "groups": "GamePad", "parts": [
      {"part": "negative", "path": "<Gamepad>/leftStick/left"}, {"part": "positive", "path": "<Gamepad>/leftStick/right"}]},
    {"composite": "1DAxis", "name": "1D Axis", "groups": "Joystick", "parts": [
      {"part": "negative", "path": "<Joystick>/stick/left"}, {"part": "positive", "path": "<Joystick>/stick/right"}]}]},
  {"name": "Pitch", "id": "69d60739-6153-4b5b-88e1-134f2085efbb", "bindings": [
    {"composite": "1DAxis", "name": "Keyboard", "groups": "Keyboard", "parts": [
      {"part": "negative", "path": "<Keyboard>/s"}, {"part": "positive", "path": "<Keyboard>/w"}]},
    {"composite": "1DAxis", "name": "1D Axis", "groups": "GamePad", "parts": [
      {"part": "negative", "path": "<Gamepad>/leftStick/down"}, {"part": "positive", "path": "<Gamepad>/leftStick/up"}]},
    {"composite": "1DAxis", "name": "1D Axis", "groups": "Joystick", "parts": [
      {"part": "Negative", "path": "<Joystick>/stick/down"}, {"part": "Positive", "path": "<Joystick>/stick/up"}]}]},
  {"name": "Yaw", "id": "e83500ae-91f1-4737-a24e-c4f42c078509", "bindings": [
    {"composite": "1DAxis", "name": "Keyboard", "groups": "Keyboard", "parts": [
      {"part": "negative", "path": "<Keyboard>/q"}, {"part": "positive", "path": "<Keyboard>/e"}]},
    {"composite": "1DAxis", "name": "1D Axis", "groups": "GamePad", "parts": [
      {"part": "negative", "path": "<Gamepad>/leftShoulder"}, {"part": "positive", "path": "<Gamepad>/rightShoulder"}]}]},
  {"name": "Gear", "id": "6e222a61-beb5-418e-853e-c93ec4c84b3d", "bindings": [
    {"path": "<Keyboard>/g", "groups": "Keyboard"},
    {"path": "<Gamepad>/leftStickPress", "groups": "GamePad"}]},
  {"name": "GearBrake", "id": "2aa511cc-4152-4a7f-ac76-23b08fdfe253", "bindings": [
    {"path": "<Keyboard>/b", "groups": "Keyboard"},
    {"path": "<Gamepad>/dpad/down", "groups": "GamePad"}]},
  {"name": "MainFire", "id": "00fbc389-650c-4d35-bfcd-3b9cecd56b80", "bindings": [
    {"path": "<Mouse>/leftButton", "groups": "Keyboard"},
    {"path": "<Gamepad>/buttonSouth", "groups": "GamePad"},
    {"path": "<Joystick>/trigger", "groups": "Joystick"}]},
  {"name": "BombFire", "id": "afa370dc-a584-4130-a1fd-ba2cd5416061", "bindings": [
    {"path": "<Keyboard>/space", "groups": "Keyboard"},
    {"path": "<Gamepad>/buttonEast", "groups": "GamePad"}]},
  {"name": "RocketFire", "id": "0565561f-88d0-45c6-9cc5-8b3f14555601", "bindings": [
    {"path": "<Keyboard>/r", "groups": "Keyboard"},
    {"path": "<Gamepad>/buttonWest", "groups": "GamePad"}]},
  {"name": "CameraRestore", "id": "cae99e8b-bf3d-45ef-839c-4f0eebf4e245", "bindings": [
    {"path": "<Mouse>/middleButton", "groups": "Keyboard"}]},
  {"name": "Ignition", "id": "f317b4ea-bc67-45cf-8216-b3a837bde11a", "bindings": [
    {"path": "<Gamepad>/rightStickPress", "groups": "GamePad"},
    {"path": "<Keyboard>/i", "groups": "Keyboard"}]},
  {"name": "Flap", "id": "b3817b3f-ce31-4ad3-88e3-a5b56a15f258", "bindings": [
    {"path": "<Keyboard>/f", "groups": "Keyboard"},
    {"path": "<Gamepad>/dpad/left", "groups": "GamePad"}]},
  {"name": "LockDirection", "id": "da8ef090-8dbb-40dd-b785-1632615774e7", "bindings": [
    {"path": "<Keyboard>/c", "groups": "Keyboard"}]},
  {"name": "Zoom", "id": "005d44fc-0dfe-46d8-bbae-69c498f7237b", "bindings": [
    {"path": "<Keyboard>/z", "groups": "Keyboard"}]},
  {"name": "Hover", "id": "60213e13-603c-4676-8455-dd2ad6a47b6e", "bindings": [
    {"path": "<Keyboard>/h", "groups": "Keyboard"}]},
  {"name": "FreeOrbit", "id": "ace2c80b-236e-45f2-a17c-2b9ac7394731", "bindings": [
    {"path": "<Keyboard>/p", "groups": "Keyboard"}]}
]},
{"name": "Ground", "id": "df93e0df-73bb-4577-bc76-85b05338f322", "actions": [
  {"name": "Move", "id": "6502ab9c-65df-48a3-8b9b-41243a812ccb", "bindings": [
    {"composite": "2DVector", "name": "2D Vector", "groups": "Keyboard", "parts": [
      {"part": "up", "path": "<Keyboard>/w"}, {"part": "down", "path": "<Keyboard>/s"},
      {"part": "left", "path": "<Keyboard>/a"}, {"part": "right", "path": "<Keyboard>/d"}]},
    {"composite": "2DVector", "name": "2D Vector", "groups": "GamePad", "parts": [
      {"part": "up", "path": "<Gamepad>/leftStick/up"}, {"part": "down", "path": "<Gamepad>/leftStick/down"},
      {"part": "left", "path": "<Gamepad>/leftStick/left"}, {"part": "right", "path": "<Gamepad>/leftStick/right"}]}]},
  {"name": "MainGunFire", "id": "fc6dcae8-4875-4a14-80e9-4dfcba8c25f5", "bindings": [
    {"path": "<Mouse>/leftButton", "groups": "Keyboard"},
    {"path": "<Gamepad>/rightShoulder", "groups": "GamePad"}]},
  {"name": "MachineGun", "id": "099c2654-70d1-4baf-be3f-876aa9975d38", "bindings": [
    {"path": "<Keyboard>/q", "groups": "Keyboard"},
    {"path": "<Gamepad>/buttonSouth", "groups": "GamePad"}]},
  {"name": "Gear", "id": "89d31da5-04e4-4e85-9167-74b481f62212", "bindings": [
    {"composite": "1DAxis", "name": "1D Axis", "groups": "Keyboard", "parts": [
      {"part": "negative", "path": "<Keyboard>/f"}, {"part": "positive", "path": "<Keyboard>/r"}]}]},
  {"name": "ToggleFireCross", "id": "cdc25de9-d75d-4b64-a285-89a42e98a6be", "bindings": [
    {"path": "<Keyboard>/e", "groups": "Keyboard"},
    {"path": "<Keyboard>/leftShift", "groups": "Keyboard"},
    {"path": "<Gamepad>/leftShoulder", "groups": "GamePad"}]},
  {"name": "CameraMove", "id": "9fec71bc-1d27-4c8b-bff1-24369f321ff9", "bindings": [
    {"path": "<Mouse>/delta", "groups": "Keyboard"},
    {"composite": "2DVector", "name": "2D Vector", "groups": "GamePad", "processors": "AxisDeadzone,ScaleVector2(x=10,y=10)", "parts": [
      {"part": "up", "path": "<Gamepad>/rightStick/up"}, {"part": "down", "path": "<Gamepad>/rightStick/down"},
      {"part": "left", "path": "<Gamepad>/rightStick/left"}, {"part": "right", "path": "<Gamepad>/rightStick/right"}]}]},
  {"name": "GunElevation", "id": "4f67ff52-c3a7-4e1f-8ef2-df85a385ae8d", "bindings": [
    {"composite": "1DAxis", "name": "1D Axis", "groups": "Keyboard", "parts": [
      {"part": "negative", "path": "<Keyboard>/u"}, {"part": "positive", "path": "<Keyboard>/y"}]},
    {"composite": "1DAxis", "name": "1D Axis", "groups": "GamePad", "parts": [
      {"part": "negative", "path": "<Gamepad>/dpad/down"}, {"part": "positive", "path": "<Gamepad>/dpad/up"}]}]},
  {"name": "GunElevationReset", "id": "5730f30a-b554-4ffb-abc1-100b99fbbe92", "bindings": [
    {"path": "<Keyboard>/i", "groups": "Keyboard"},
    {"path": "<Gamepad>/dpad/left", "groups": "GamePad"}]},
  {"name": "SelectFirstAmmo", "id": "f9d589bf-7ea3-4bb2-ae27-0232d3613ee0", "bindings": [
    {"path": "<Keyboard>/1", "groups": "Keyboard"}]},
  {"name": "SelectSecondAmmo", "id": "e25254a9-78a7-4257-b75b-00b023edda73", "bindings": [
    {"path": "<Keyboard>/2", "groups": "Keyboard"}]},
  {"name": "SelectThirdAmmo", "id": "fbbac67b-abec-4c1d-a82b-af2e81ecff82", "bindings": [
    {"path": "<Keyboard>/3", "groups": "Keyboard"}]},
  {"name": "ReloadMaga", "id": "920a6684-2514-4bb1-8381-2d70436c149a", "bindings": [
    {"path": "<Keyboard>/c", "groups": "Keyboard"},
    {"path": "<Gamepad>/buttonWest", "groups": "GamePad"}]},
  {"name": "Zoom", "id": "ebad05ef-ecdf-46fd-8d43-414bc72c6232", "bindings": [
    {"path": "<Mouse>/scroll/y", "groups": "Keyboard"},
    {"composite": "1DAxis", "name": "1D Axis", "groups": "GamePad", "processors": "Scale(factor=2)", "parts": [
      {"part": "negative", "path": "<Gamepad>/leftTrigger"}, {"part": "positive", "path": "<Gamepad>/rightTrigger"}]}]},
  {"name": "LockTarget", "id": "b3e84bb7-0ec7-404c-b899-07bbe21d99af", "bindings": [
    {"path": "<Keyboard>/x"}]}
]},
{"name": "Fleet", "id": "266e83e6-f7f7-4bb3-ba0f-fffbf2970419", "actions": []}
]
})json";

// Turns a name missing from the asset text into an exception that says which map and action were
// wanted, so a cached pointer is never silently null after construction. Asking "Ground" for
// "Hover", for example, throws with the text: GameControl: the map "Ground" has no action "Hover".
// The map itself is used without a null test, so the caller must pass one that was found.
Engine::InputAction* Find(Engine::InputActionMap* map, const char* name) {
    Engine::InputAction* a = map->FindAction(name);
    if (!a) throw std::runtime_error(std::string("GameControl: the map \"") + map->name() + "\" has no action \"" + name + "\"");
    return a;
}

// Looks a scheme up by name once and keeps its position in the caller's index, which is taken by
// reference for that purpose. "Joystick" is third in the asset text, so its index goes from -1 to
// 2 on the first call, and later calls skip the search. The result refers into the asset and must
// not be kept beyond its life.
const Engine::InputControlScheme& Scheme(const Engine::InputActionAsset& asset, int& index, const char* name) {
    if (index < 0) index = asset.FindControlSchemeIndex(name);
    // A failed search leaves the index negative, so the next call searches again instead of
    // reading the list at a bad position.
    if (index < 0) throw std::runtime_error(std::string("GameControl: no control scheme \"") + name + "\"");
    return asset.controlSchemes()[index];
}

}  // namespace

// The text is a constant of the program, so the pointer stays valid for the whole run, needs no
// freeing and can be had without a GameControl.
const char* GameControl::AssetText() { return kAssetText; }

// Parses the text, caches the maps and actions, and only then subscribes to the frame event. The
// order matters: when a constructor throws, the destructor does not run, so a handler added before
// a failing lookup would stay registered with a pointer to an object that no longer exists.
GameControl::GameControl() {
    std::string error;
    asset = Engine::InputActionAsset::FromJson(kAssetText, error);
    // A mistake in the text stops construction here with the parser's own message, before any
    // lookup uses the asset.
    if (!asset) throw std::runtime_error("GameControl: the built-in action asset does not read: " + error);

    // The map has to be found before its actions, since Find calls straight into it. Looking up
    // within a map also keeps equal names apart: "Gear", "CameraMove" and "Zoom" exist in both
    // "Aviation" and "Ground" as separate actions with their own ids and bindings.
    m_Aviation = asset->FindActionMap("Aviation", true);
    // The cached pointers are not owned; the actions belong to the asset and live as long as it
    // does. The names must match the asset text exactly, and a renamed action shows up as an
    // exception when the object is made, not as a compile error.
    m_Aviation_Throttle = Find(m_Aviation, "Throttle");
    m_Aviation_CameraMove = Find(m_Aviation, "CameraMove");
    m_Aviation_Roll = Find(m_Aviation, "Roll");
    m_Aviation_Pitch = Find(m_Aviation, "Pitch");
    m_Aviation_Yaw = Find(m_Aviation, "Yaw");
    m_Aviation_Gear = Find(m_Aviation, "Gear");
    m_Aviation_GearBrake = Find(m_Aviation, "GearBrake");
    m_Aviation_MainFire = Find(m_Aviation, "MainFire");
    m_Aviation_BombFire = Find(m_Aviation, "BombFire");
    m_Aviation_RocketFire = Find(m_Aviation, "RocketFire");
    m_Aviation_CameraRestore = Find(m_Aviation, "CameraRestore");
    m_Aviation_Ignition = Find(m_Aviation, "Ignition");
    m_Aviation_Flap = Find(m_Aviation, "Flap");
    m_Aviation_LockDirection = Find(m_Aviation, "LockDirection");
    m_Aviation_Zoom = Find(m_Aviation, "Zoom");
    m_Aviation_Hover = Find(m_Aviation, "Hover");
    m_Aviation_FreeOrbit = Find(m_Aviation, "FreeOrbit");

    // A new action needs its entry in the text, a field and an accessor in the header, a lookup
    // here and a place in the list that Dispose clears.
    m_Ground = asset->FindActionMap("Ground", true);
    m_Ground_Move = Find(m_Ground, "Move");
    m_Ground_MainGunFire = Find(m_Ground, "MainGunFire");
    m_Ground_MachineGun = Find(m_Ground, "MachineGun");
    m_Ground_Gear = Find(m_Ground, "Gear");
    m_Ground_ToggleFireCross = Find(m_Ground, "ToggleFireCross");
    m_Ground_CameraMove = Find(m_Ground, "CameraMove");
    m_Ground_GunElevation = Find(m_Ground, "GunElevation");
    m_Ground_GunElevationReset = Find(m_Ground, "GunElevationReset");
    m_Ground_SelectFirstAmmo = Find(m_Ground, "SelectFirstAmmo");
    m_Ground_SelectSecondAmmo = Find(m_Ground, "SelectSecondAmmo");
    m_Ground_SelectThirdAmmo = Find(m_Ground, "SelectThirdAmmo");
    m_Ground_ReloadMaga = Find(m_Ground, "ReloadMaga");
    m_Ground_Zoom = Find(m_Ground, "Zoom");
    m_Ground_LockTarget = Find(m_Ground, "LockTarget");

    // "Fleet" has an empty action list, so only the map itself is cached.
    m_Fleet = asset->FindActionMap("Fleet", true);

    // A negative index means that the scheme has not been looked up yet; Scheme fills it in on
    // first use.
    m_KeyboardSchemeIndex = -1;
    m_GamePadSchemeIndex = -1;
    m_JoystickSchemeIndex = -1;
    // The list that begin and end walk. By the text it holds 17 actions from "Aviation" and 14
    // from "Ground", 31 in all. These are the same objects as the cached pointers above, so it has
    // to be emptied before the asset goes.
    actions_ = asset->actions();

    // The settings store reads its file when it starts, which may be after this; the first frame that finds it
    // running applies the stored settings, and Enable does so at the latest.
    startupPending_ = true;
    // The handler captures this, so the token is kept to remove it before the object dies. Copying
    // is deleted, and with it the implicit move, so the captured address stays right for the
    // object's whole life.
    startupToken_ = Engine::Runtime::onBeginFrame().Add([this] { ApplyStoredSettingsWhenReady(); });
}

// Defined here and not in the header, because destroying the asset needs its full type, which the
// header only declares forward. After Dispose, or once the stored settings are applied, the flag
// is false and there is no handler left to remove.
GameControl::~GameControl() {
    if (startupPending_) Engine::Runtime::onBeginFrame().Remove(startupToken_);
}

// Called from the frame event and from Enable, whichever comes first; the flag makes the settings
// apply once only. startupPending_ is true exactly while the frame handler is registered, and each
// place that ends the wait has to clear the flag and remove the handler together.
void GameControl::ApplyStoredSettingsWhenReady() {
    if (!startupPending_ || !asset) return;
    // False means that the settings could not be applied yet. Flag and handler are then left
    // alone, so the next frame tries again.
    if (!uGUI_ControllorSetting::ApplyStoredSettings(*this)) return;
    startupPending_ = false;
    // When the frame event made this call, the handler removes itself while that event is still
    // being raised.
    Engine::Runtime::onBeginFrame().Remove(startupToken_);
}

// These three need the asset, so they may be called only before Dispose. Each has its own index,
// so looking up one scheme does not affect the others.
const Engine::InputControlScheme& GameControl::KeyboardScheme() { return Scheme(*asset, m_KeyboardSchemeIndex, "Keyboard"); }
const Engine::InputControlScheme& GameControl::GamePadScheme() { return Scheme(*asset, m_GamePadSchemeIndex, "GamePad"); }
const Engine::InputControlScheme& GameControl::JoystickScheme() { return Scheme(*asset, m_JoystickSchemeIndex, "Joystick"); }

// Stored settings are tried first, so that actions start with the player's bindings where these
// can already be read. If they cannot, the asset is enabled with the built-in bindings and the
// frame handler goes on trying. After Dispose this does nothing.
void GameControl::Enable() {
    ApplyStoredSettingsWhenReady();
    if (asset) asset->Enable();
}

// Leaves a pending wait for the stored settings untouched, so they can still be applied while the
// maps are disabled. Does nothing after Dispose.
void GameControl::Disable() {
    if (asset) asset->Disable();
}

// May be called more than once: the second call finds the flag false, the list empty and the
// pointers null. The destructor can follow it for the same reason.
void GameControl::Dispose() {
    // The wait ends first, so no later frame calls back for an asset that is gone.
    if (startupPending_) {
        startupPending_ = false;
        Engine::Runtime::onBeginFrame().Remove(startupToken_);
    }
    // Everything that points into the asset is cleared before the asset is destroyed, so no member
    // is left dangling. Pointers that callers copied out are not reached by this and must be
    // dropped by their holders.
    actions_.clear();
    m_Aviation = m_Ground = m_Fleet = nullptr;
    // The addresses of the fields are listed so that one loop can null them all. The Aviation and
    // Ground views read these fields on each call, so even a view taken earlier returns null from
    // here on, as long as this object exists. An action left out of the list would keep pointing
    // at freed memory.
    for (Engine::InputAction** a :
         {&m_Aviation_Throttle, &m_Aviation_CameraMove, &m_Aviation_Roll, &m_Aviation_Pitch, &m_Aviation_Yaw,
          &m_Aviation_Gear, &m_Aviation_GearBrake, &m_Aviation_MainFire, &m_Aviation_BombFire, &m_Aviation_RocketFire,
          &m_Aviation_CameraRestore, &m_Aviation_Ignition, &m_Aviation_Flap, &m_Aviation_LockDirection,
          &m_Aviation_Zoom, &m_Aviation_Hover, &m_Aviation_FreeOrbit, &m_Ground_Move, &m_Ground_MainGunFire,
          &m_Ground_MachineGun, &m_Ground_Gear, &m_Ground_ToggleFireCross, &m_Ground_CameraMove,
          &m_Ground_GunElevation, &m_Ground_GunElevationReset, &m_Ground_SelectFirstAmmo, &m_Ground_SelectSecondAmmo,
          &m_Ground_SelectThirdAmmo, &m_Ground_ReloadMaga, &m_Ground_Zoom, &m_Ground_LockTarget})
        *a = nullptr;
    // Last, because this frees the maps and actions themselves; a null asset is also what Enable
    // and Disable test for.
    asset.reset();
}

}  // namespace Halvorn::Core
