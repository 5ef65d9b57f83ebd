// The player's drive input and cruise control.
#include "vehicles/drive/PlayerTracksController.h"

#include "engine/render/Camera.h"

#include "engine/input/InputAction.h"
#include "engine/ui/Text.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/input/GameControl.h"
#include "foundation/startup/StaticResourcesReferences.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

void PlayerTracksController::Start() {
    // A map that is already set is kept. Without the shared resources it stays null, so each read
    // of it is guarded.
    if (!gameControl && StaticResourcesReferences::Instance)
        gameControl = StaticResourcesReferences::Instance->gameControl;
}

void PlayerTracksController::AddRPM() {
    // The step stops at either end: from 3 another press stays at 3. Going down from 1 passes
    // through 0, which means no cruise, before reverse.
    gearState = std::clamp(gearState + 1, -3, 3);
    UpdateGearUI();
}

void PlayerTracksController::DownRPM() {
    gearState = std::clamp(gearState - 1, -3, 3);
    UpdateGearUI();
}

void PlayerTracksController::UpdateGearUI() {
    if (GearState) GearState->text = "Gear " + std::to_string(gearState) + "/3";
}

void PlayerTracksController::Forward() {
    if (!enableUserInput) return;
    // A held button replaces the cruise step; left non-zero, the step would overwrite the throttle
    // below at the next InputStep.
    gearState = 0;
    mobileAccelG = 1.0f;
    UpdateGearUI();
}

void PlayerTracksController::Back() {
    if (!enableUserInput) return;
    gearState = 0;
    mobileAccelG = -1.0f;
    UpdateGearUI();
}

void PlayerTracksController::CancelForward() {
    if (enableUserInput) mobileAccelG = 0.0f;
}
void PlayerTracksController::CancelBack() {
    if (enableUserInput) mobileAccelG = 0.0f;
}
void PlayerTracksController::Right() {
    if (enableUserInput) mobileSteerG = 1.0f;
}
void PlayerTracksController::Left() {
    if (enableUserInput) mobileSteerG = -1.0f;
}
void PlayerTracksController::CancelRight() {
    if (enableUserInput) mobileSteerG = 0.0f;
}
void PlayerTracksController::CancelLeft() {
    if (enableUserInput) mobileSteerG = 0.0f;
}

void PlayerTracksController::OnJoystickMove(Joystick*, Engine::Vector2 v) {
    if (!enableUserInput || !IsMobile) return;
    // Near the vertical the stick snaps to pure throttle: (0.3, 0.95) becomes (0, 1). This test
    // comes first and clears x, so the sideways snap below can't fire as well. Smaller deflections
    // on both axes pass through unchanged.
    if (std::fabs(v.y) > 0.9f) {
        v.y = Engine::Math::Sign(v.y);  // straight ahead or back
        v.x = 0.0f;
    }
    if (std::fabs(v.x) > 0.85f) {
        // (0.9, 0.2) becomes (1, 0), or (-1, 0) while reversing.
        v.x = Engine::Math::Sign(v.x) * (reversing ? -1.0f : 1.0f);  // turn on the spot
        v.y = 0.0f;
    }
    mobileAccelG = v.y;
    mobileSteerG = v.x;
}

void PlayerTracksController::OnJoystickMoveEnd(Joystick*) {
    // Not tied to enableUserInput, so letting go of the stick clears both values even after input
    // was switched off.
    mobileAccelG = 0.0f;
    mobileSteerG = 0.0f;
}

bool PlayerTracksController::TouchButtonsControl() const {
    return uGUI_ControllorSetting::controlSetting.ControlType == MobileControllerType::Key;  // on-screen buttons
}

bool PlayerTracksController::WheelVisualsWanted() const {
    // With user input on, the camera search is skipped.
    return enableUserInput || Engine::Camera::AnyWithin(transform().position(), kWheelVisualRange);
}

void PlayerTracksController::UpdateStep() {
    // Runs for bots too, hence ahead of the input check. It also precedes InputStep, so the
    // throttle and steering read below reach it on the next call.
    TankTracksController::UpdateStep();
    if (!enableUserInput) return;
    if (gameControl && gameControl->m_Ground_Gear && gameControl->m_Ground_Gear->triggered()) {
        if (gameControl->m_Ground_Gear->ReadValue<float>() > 0.0f) AddRPM();
        else DownRPM();
    }
    InputStep();
}

void PlayerTracksController::InputStep() {
    if (IsMobile) {
        // Each step is worth 0.33 of throttle: 2 gives 0.66 and -3 gives -0.99. With the touch
        // stick chosen, the cruise step has no effect here.
        if (TouchButtonsControl() && gearState != 0) mobileAccelG = static_cast<float>(gearState) * 0.33f;
        accelG = mobileAccelG;
        steerG = mobileSteerG;
        return;
    }
    // Stays zero without an input map, which leaves the cruise step as the only source of
    // throttle.
    Engine::Vector2 v(0.0f);
    if (gameControl && gameControl->m_Ground_Move) v = gameControl->m_Ground_Move->ReadValue<Engine::Vector2>();
    accelG = v.y;
    steerG = v.x;
    if (v.y != 0.0f) gearState = 0;  // throttle input ends the cruise step; the read-out keeps its text
    else if (gearState != 0) accelG = static_cast<float>(gearState) * 0.33f;
}

}  // namespace Halvorn::Core
