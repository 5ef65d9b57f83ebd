// The player's drive input: keyboard, gamepad or touch turned into the drive's throttle and steering, with a
// three-step cruise control. Bots carry the same component with user input switched off.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "vehicles/drive/TankTracksController.h"

#include <memory>

namespace Engine {
class Text;
}

namespace Halvorn::Core {

class GameControl;
class Joystick;
class TankInitSystem;

class PlayerTracksController : public TankTracksController {
public:
    Engine::Ref<Engine::Component> tankInitSystem;
    bool enableUserInput = true;
    // Beyond this distance from every camera a bot's wheels are not turned (nobody sees them).
    static constexpr float kWheelVisualRange = 250.0f;
    bool IsMobile = false;
    int gearState = 0;  // cruise step, -3..3
    float mobileSteerG = 0.0f;
    float mobileAccelG = 0.0f;
    // The shared input map; taken from the shared resources at the first frame when not set.
    std::shared_ptr<GameControl> gameControl;
    // The battle display's gear read-out, set by the display.
    Engine::Ref<Engine::Text> GearState;

    void AddRPM();
    void DownRPM();
    void UpdateGearUI();

    // Touch buttons; each does nothing while user input is off.
    void Forward();
    void Back();
    void CancelForward();
    void CancelBack();
    void Right();
    void Left();
    void CancelRight();
    void CancelLeft();

    // Touch stick events.
    void OnJoystickMoveStart(Joystick* stick, Engine::Vector2 v) { OnJoystickMove(stick, v); }
    void OnJoystickMove(Joystick* stick, Engine::Vector2 v);
    void OnJoystickMoveEnd(Joystick* stick);

    void Start() override;

protected:
    void UpdateStep() override;
    // A bot's wheels beyond kWheelVisualRange of every camera (or with no camera at all) are not turned.
    bool WheelVisualsWanted() const override;

private:
    void InputStep();
    bool TouchButtonsControl() const;
};

}  // namespace Halvorn::Core
