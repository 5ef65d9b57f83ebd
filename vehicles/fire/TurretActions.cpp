// The turret behaviours: the tank destroyer's hull aim and the turretless tank's adjustable suspension.
#include "vehicles/fire/TurretActionData.h"

#include "engine/input/Keyboard.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "engine/serial/ReflectCopy.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/drive/TankTracksController.h"
#include "vehicles/fire/TurretController.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

using Engine::Vector3;
namespace Math = Engine::Math;

namespace {
// T is the static type of the argument, so each kind needs its own Clone override; without one, a
// derived action would be copied as its base and lose its own fields. Only the name and the
// reflected fields are taken over. Wheels, references and the current mode start at their defaults
// in the copy.
template <class T> std::shared_ptr<TurretActionData> CopyOf(const T& from) {
    auto copy = std::make_shared<T>();
    copy->name = from.name;
    Engine::CopyReflectedFields(from, *copy);
    return copy;
}

// The set-up of the turretless tank, run on its turret controller: the wheels are split once the drive has
// built them, and the player's mode switch is hooked up once the battle display has made it.
Engine::Routine StrvSetUp(StrvTurretAction* action, Engine::Ref<TurretController> controller) {
    co_await Engine::WaitForSeconds(1.0f);
    // The turret may have gone during the wait. The action is held by the controller's
    // turretParams, so the controller is tested before the raw action pointer is used.
    if (!controller) co_return;
    if (TankTracksController* drive = action->DriveOf()) action->SplitWheels(drive->allWheelColliders);
    TankInitSystem* vehicle = controller->tankInitSystem.get();
    action->isPlayerControl = vehicle && BaseInitSystem::IsLocalPlayer(vehicle->_InstanceNetType);
    // Bots stop here with their wheels already split; they need neither the label nor the switch.
    if (!action->isPlayerControl) co_return;
    Engine::Entity* toggle = nullptr;
    while (!(toggle = FindBattleDisplayPanel(vehicle, "SuspensionAttackingSwitch")))
        co_await Engine::WaitForSeconds(1.0f);
    if (Engine::Transform* state = toggle->transform().Find("State")) action->currentState = state->entity()->GetComponent<Engine::Text>();
    if (auto* button = toggle->GetComponent<Engine::Button>())
        button->onClick.Add([action, controller] {
            // The action lives as long as its turret does.
            if (controller && controller->turretParams.actionData.get() == action) action->SwichMode();
        });
    // Shown last, once the label has been looked up and the click handler added.
    toggle->SetActive(true);
}
}  // namespace

std::shared_ptr<TurretActionData> TurretActionData::Clone() const { return CopyOf(*this); }
std::shared_ptr<TurretActionData> TDTurretAction::Clone() const { return CopyOf(*this); }
std::shared_ptr<TurretActionData> StrvTurretAction::Clone() const { return CopyOf(*this); }

// Runs on the turret's own clone. DriveOf finds the drive through the vehicle stored here, so
// overrides call this first.
void TDTurretAction::OnIntialized(TurretController& controller) {
    currentController = &controller;
    tankInitSystem = controller.tankInitSystem;
}

void TDTurretAction::OnUpdated() { HullAim(); }

// Null without a vehicle or a drive, which callers have to check.
TankTracksController* TDTurretAction::DriveOf() const {
    TankInitSystem* vehicle = tankInitSystem.get();
    if (!vehicle) return nullptr;
    if (PlayerTracksController* drive = vehicle->vehicleComponents.playerTracksController.get()) return drive;
    return vehicle->entity()->GetComponentInChildren<TankTracksController>(true);
}

// Runs after the turret's laying step, so targetPos and isTargetWithinRange belong to the current
// frame. It only writes the drive's steering; the turning hull carries the turret along until the
// target comes within the traverse.
void TDTurretAction::HullAim() {
    TurretController* controller = currentController.get();
    if (isBotControl || !controller || controller->isTargetWithinRange || !controller->turretTransform) return;
    // The steering written below is taken for the driver's input if it is still there at the next
    // call, so this relies on the drive setting steerG anew each frame.
    TankTracksController* drive = DriveOf();
    // The driver's own steering or throttle always wins.
    if (!drive || drive->steerG != 0.0f || drive->accelG != 0.0f) return;
    const Engine::Transform& turret = controller->turretTransform->transform();
    // Flattened into the turret's plane, so that a target far above or below does not shrink the
    // sideways part.
    const Vector3 v = Math::ProjectOnPlane(controller->targetPos - turret.position(), turret.up());
    const float s = glm::dot(Math::Normalized(v), turret.right());
    // s is the sine of the angle to the target, positive to the right. At 90 degrees right it is 1
    // and gives full steering; at 2 degrees left it is about -0.035 and gives -0.25, which keeps
    // the hull from swinging past. Within about 0.1 degrees nothing is written and the steering
    // stays 0.
    if (std::abs(s) > 0.002f) drive->steerG = (std::abs(s) < 0.05f ? 0.25f : 1.0f) * Math::Sign(s);
}

void StrvTurretAction::OnIntialized(TurretController& controller) {
    TDTurretAction::OnIntialized(controller);
    controller.StartRoutine(StrvSetUp(this, &controller));
}

// The digit is matched anywhere in the name: "L_RW0" goes to the front, "L_RW3" to the rear, and
// "L_RW1" stays in wheelColliders only. Null entries remain in that list, so its users test each
// wheel.
void StrvTurretAction::SplitWheels(const std::vector<Engine::Ref<Engine::WheelCollider>>& wheels) {
    wheelColliders = wheels;
    frontWheels.clear();
    backWheels.clear();
    // The content names the front axle's wheels with a "0" and the rear axle's with a "3".
    for (const auto& wheel : wheelColliders) {
        if (!wheel) continue;
        const std::string& name = wheel->entity()->name;
        if (name.find('0') != std::string::npos) frontWheels.push_back(wheel);
        if (name.find('3') != std::string::npos) backWheels.push_back(wheel);
    }
}

// Unlike the base, this leaves the hull alone in normal mode. In attacking mode the hull turn
// covers the sideways error and the wheels the vertical one.
void StrvTurretAction::OnUpdated() {
    TurretController* controller = currentController.get();
    if (!controller) return;
    if (isPlayerControl && Engine::Keyboard::current().wasPressedThisFrame(Engine::Key::C)) SwichMode();
    if (!isAttackingMode) return;
    HullAim();
    if (!controller->turretTransform || !controller->gunTransform) return;
    const Engine::Transform& gun = controller->gunTransform->transform();
    const Vector3 v =
        Math::ProjectOnPlane(controller->targetPos - controller->turretTransform->transform().position(), gun.right());
    // The sine of the angle by which the gun points too low, negative when it points too high.
    // Below 0.005, about 0.3 degrees, the tilt rests. With the default limit of 0.1 m/s, an error
    // of 0.0075 tilts at 0.075 m/s and anything from 0.01 up at the full rate.
    const float e = glm::dot(Math::Normalized(v), gun.up());
    if (std::abs(e) > 0.005f)
        ElvateWheels(std::clamp(e * 10.0f, -maxElevateAnglePerSecond, maxElevateAnglePerSecond) *
                     Engine::Time::deltaTime());
}

void StrvTurretAction::SwichMode() {
    std::string text;
    if (isAttackingMode) {
        OnSwitchToNormalMode();
        text = "Normal Mode";
    } else {
        OnSwitchToAttackingMode();
        text = "Sniper Mode";
    }
    if (currentState) currentState->text = text;
    // Raised after the switch, when isAttackingMode already holds the new mode, so listeners
    // receive true on entering normal mode.
    OnUserToggleState(!isAttackingMode);
}

// suspensionDis keeps its last value here; it has no effect until attacking mode, which clears it.
void StrvTurretAction::OnSwitchToNormalMode() {
    for (const auto& wheel : wheelColliders)
        if (wheel) wheel->suspensionDistance = normalSuspension;
    if (TankTracksController* drive = DriveOf()) drive->PtcParameter.maxSpeed = maxNormalSpeed;
    isAttackingMode = false;
}

void StrvTurretAction::OnSwitchToAttackingMode() {
    for (const auto& wheel : wheelColliders)
        if (wheel) wheel->suspensionDistance = attackingSuspension;
    // All wheels have just been set level, so the offset must match; an old one would make the
    // hull jump at the first tilt step.
    suspensionDis = 0.0f;
    if (TankTracksController* drive = DriveOf()) drive->PtcParameter.maxSpeed = maxAttackingSpeed;
    isAttackingMode = true;
}

// A positive offset lengthens the front suspension and shortens the rear by the same amount, and
// the wheels between keep theirs. With the default 0.5 m the limit of 0.45 keeps each distance
// between 0.05 and 0.95 m; a smaller attackingSuspension than 0.45 could make it negative.
void StrvTurretAction::ElvateWheels(float delta) {
    suspensionDis = std::clamp(suspensionDis + delta, -0.45f, 0.45f);
    for (const auto& wheel : frontWheels)
        if (wheel) wheel->suspensionDistance = suspensionDis + attackingSuspension;
    for (const auto& wheel : backWheels)
        if (wheel) wheel->suspensionDistance = attackingSuspension - suspensionDis;
}

}  // namespace Halvorn::Core
