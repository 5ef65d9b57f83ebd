// The game's input map: the action asset with the maps "Aviation", "Ground" and "Fleet", made from text built
// into the program, and a cached pointer to each action. One per run, made by the shared resources; vehicles and
// aircraft enable it and attach their handlers to the actions.
//
// The stored binding overrides (the control settings) address actions by the ids in the asset text and
// bindings by their index within the action, so those ids and binding orders are part of the settings file.
#pragma once

#include "engine/core/Event.h"

#include <memory>
#include <vector>

namespace Engine {
class InputAction;
class InputActionAsset;
class InputActionMap;
struct InputControlScheme;
}  // namespace Engine

namespace Halvorn::Core {

class GameControl {
public:
    // Builds the asset; a map or action missing from the built-in text throws std::runtime_error. Nothing is
    // enabled. Once the settings store is running, the player's stored control settings and binding overrides
    // are put in force (at the first frame that finds the store), so they hold even if the control settings
    // screen is never opened.
    GameControl();
    ~GameControl();
    GameControl(const GameControl&) = delete;
    GameControl& operator=(const GameControl&) = delete;

    std::unique_ptr<Engine::InputActionAsset> asset;
    Engine::InputActionMap* m_Aviation = nullptr;
    Engine::InputActionMap* m_Ground = nullptr;
    Engine::InputActionMap* m_Fleet = nullptr;

    Engine::InputAction* m_Aviation_Throttle = nullptr;
    Engine::InputAction* m_Aviation_CameraMove = nullptr;
    Engine::InputAction* m_Aviation_Roll = nullptr;
    Engine::InputAction* m_Aviation_Pitch = nullptr;
    Engine::InputAction* m_Aviation_Yaw = nullptr;
    Engine::InputAction* m_Aviation_Gear = nullptr;
    Engine::InputAction* m_Aviation_GearBrake = nullptr;
    Engine::InputAction* m_Aviation_MainFire = nullptr;
    Engine::InputAction* m_Aviation_BombFire = nullptr;
    Engine::InputAction* m_Aviation_RocketFire = nullptr;
    Engine::InputAction* m_Aviation_CameraRestore = nullptr;
    Engine::InputAction* m_Aviation_Ignition = nullptr;
    Engine::InputAction* m_Aviation_Flap = nullptr;
    Engine::InputAction* m_Aviation_LockDirection = nullptr;
    Engine::InputAction* m_Aviation_Zoom = nullptr;
    Engine::InputAction* m_Aviation_Hover = nullptr;
    Engine::InputAction* m_Aviation_FreeOrbit = nullptr;

    Engine::InputAction* m_Ground_Move = nullptr;
    Engine::InputAction* m_Ground_MainGunFire = nullptr;
    Engine::InputAction* m_Ground_MachineGun = nullptr;
    Engine::InputAction* m_Ground_Gear = nullptr;
    Engine::InputAction* m_Ground_ToggleFireCross = nullptr;
    Engine::InputAction* m_Ground_CameraMove = nullptr;
    Engine::InputAction* m_Ground_GunElevation = nullptr;
    Engine::InputAction* m_Ground_GunElevationReset = nullptr;
    Engine::InputAction* m_Ground_SelectFirstAmmo = nullptr;
    Engine::InputAction* m_Ground_SelectSecondAmmo = nullptr;
    Engine::InputAction* m_Ground_SelectThirdAmmo = nullptr;
    Engine::InputAction* m_Ground_ReloadMaga = nullptr;
    Engine::InputAction* m_Ground_Zoom = nullptr;
    Engine::InputAction* m_Ground_LockTarget = nullptr;

    // Indices of the control schemes, looked up on first use.
    int m_KeyboardSchemeIndex = -1;
    int m_GamePadSchemeIndex = -1;
    int m_JoystickSchemeIndex = -1;
    const Engine::InputControlScheme& KeyboardScheme();
    const Engine::InputControlScheme& GamePadScheme();
    const Engine::InputControlScheme& JoystickScheme();

    // Value views of one map each: one accessor per action, named as the action.
    struct AviationActions {
        GameControl* m_Wrapper;
        Engine::InputAction* Throttle() const { return m_Wrapper->m_Aviation_Throttle; }
        Engine::InputAction* CameraMove() const { return m_Wrapper->m_Aviation_CameraMove; }
        Engine::InputAction* Roll() const { return m_Wrapper->m_Aviation_Roll; }
        Engine::InputAction* Pitch() const { return m_Wrapper->m_Aviation_Pitch; }
        Engine::InputAction* Yaw() const { return m_Wrapper->m_Aviation_Yaw; }
        Engine::InputAction* Gear() const { return m_Wrapper->m_Aviation_Gear; }
        Engine::InputAction* GearBrake() const { return m_Wrapper->m_Aviation_GearBrake; }
        Engine::InputAction* MainFire() const { return m_Wrapper->m_Aviation_MainFire; }
        Engine::InputAction* BombFire() const { return m_Wrapper->m_Aviation_BombFire; }
        Engine::InputAction* RocketFire() const { return m_Wrapper->m_Aviation_RocketFire; }
        Engine::InputAction* CameraRestore() const { return m_Wrapper->m_Aviation_CameraRestore; }
        Engine::InputAction* Ignition() const { return m_Wrapper->m_Aviation_Ignition; }
        Engine::InputAction* Flap() const { return m_Wrapper->m_Aviation_Flap; }
        Engine::InputAction* LockDirection() const { return m_Wrapper->m_Aviation_LockDirection; }
        Engine::InputAction* Zoom() const { return m_Wrapper->m_Aviation_Zoom; }
        Engine::InputAction* Hover() const { return m_Wrapper->m_Aviation_Hover; }
        Engine::InputAction* FreeOrbit() const { return m_Wrapper->m_Aviation_FreeOrbit; }
    };
    struct GroundActions {
        GameControl* m_Wrapper;
        Engine::InputAction* Move() const { return m_Wrapper->m_Ground_Move; }
        Engine::InputAction* MainGunFire() const { return m_Wrapper->m_Ground_MainGunFire; }
        Engine::InputAction* MachineGun() const { return m_Wrapper->m_Ground_MachineGun; }
        Engine::InputAction* Gear() const { return m_Wrapper->m_Ground_Gear; }
        Engine::InputAction* ToggleFireCross() const { return m_Wrapper->m_Ground_ToggleFireCross; }
        Engine::InputAction* CameraMove() const { return m_Wrapper->m_Ground_CameraMove; }
        Engine::InputAction* GunElevation() const { return m_Wrapper->m_Ground_GunElevation; }
        Engine::InputAction* GunElevationReset() const { return m_Wrapper->m_Ground_GunElevationReset; }
        Engine::InputAction* SelectFirstAmmo() const { return m_Wrapper->m_Ground_SelectFirstAmmo; }
        Engine::InputAction* SelectSecondAmmo() const { return m_Wrapper->m_Ground_SelectSecondAmmo; }
        Engine::InputAction* SelectThirdAmmo() const { return m_Wrapper->m_Ground_SelectThirdAmmo; }
        Engine::InputAction* ReloadMaga() const { return m_Wrapper->m_Ground_ReloadMaga; }
        Engine::InputAction* Zoom() const { return m_Wrapper->m_Ground_Zoom; }
        Engine::InputAction* LockTarget() const { return m_Wrapper->m_Ground_LockTarget; }
    };
    AviationActions Aviation() { return AviationActions{this}; }
    GroundActions Ground() { return GroundActions{this}; }

    // Every map of the asset at once.
    void Enable();
    void Disable();
    // Destroys the asset; the cached actions and maps read null afterwards.
    void Dispose();

    // Every action of the asset, in order (none after Dispose).
    std::vector<Engine::InputAction*>::const_iterator begin() const { return actions_.begin(); }
    std::vector<Engine::InputAction*>::const_iterator end() const { return actions_.end(); }

    // The built-in action asset text.
    static const char* AssetText();

private:
    void ApplyStoredSettingsWhenReady();

    std::vector<Engine::InputAction*> actions_;
    Engine::EventToken startupToken_ = 0;
    bool startupPending_ = false;
};

}  // namespace Halvorn::Core
