// Artillery aiming: the aim object above the chosen ground point, the impact prediction, the obstacle
// warning and the overhead aiming view.
#include "vehicles/fire/TurretActionData.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/KeyAxisMapper.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Routine.h"
#include "engine/serial/ReflectCopy.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleRemoveManagerModule.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/camera/VehicleControlEvents.h"
#include "vehicles/drive/TankTracksController.h"
#include "vehicles/fire/SPGCamera.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"

#include <cmath>

namespace Halvorn::Core {

using Engine::Vector3;
namespace Math = Engine::Math;

namespace {

bool SameAction(const Engine::Ref<TurretController>& controller, const SPGTurretAction* action) {
    return controller && controller->turretParams.actionData.get() == action;
}

// Runs the artillery aim point from the vehicle camera after every frame, for good.
Engine::Routine AimCircleLoop(Engine::Ref<TankFire> gun) {
    for (;;) {
        co_await Engine::WaitForEndOfFrame();
        if (TankFire* g = gun.get()) g->SetSPGAimCircleTarget();
    }
}

// The player's aiming panel and camera, set up once the battle display has made the panel.
Engine::Routine DisplaySetUp(SPGTurretAction* action, Engine::Ref<TurretController> controller,
                             Engine::Ref<TankInitSystem> vehicle) {
    co_await Engine::WaitForSeconds(0.5f);
    Engine::Entity* panel = nullptr;
    for (;;) {
        if (!SameAction(controller, action) || !vehicle) co_return;
        if ((panel = FindBattleDisplayPanel(vehicle.get(), "SPGData"))) break;
        co_await Engine::WaitForSeconds(1.0f);
    }

    PlayerCamera* own = vehicle->vehicleComponents.vehicleCamera.get();
    action->m_VehicleCamera = own;
    if (own) {
        Engine::Entity* cameraObject = own->entity();
        // Off until the player switches to the overhead view.
        SPGCamera* overhead = cameraObject->AddComponent<SPGCamera>();
        overhead->SetEnabled(false);
        action->m_SPGCamera = overhead;
        cameraObject->transform().SetParent(&vehicle->transform());
        action->mainCamera = cameraObject->GetComponent<Engine::Camera>();
    }
    if (Engine::Transform* warning = panel->transform().Find("ObstaclesWarning"))
        action->spgObstcaleWarning = warning->entity()->GetComponent<Engine::Text>();
    panel->SetActive(true);

    if (Engine::Transform* bar = panel->transform().Find("MobileActionBar")) {
        if (vehicle->IsMobile()) {
            if (Engine::Entity* fireCross = FindBattleDisplayPanel(vehicle.get(), "Middle/Android/OpenFireCross"))
                if (auto* button = fireCross->GetComponent<Engine::Button>())
                    button->onClick.Add([action, controller] {
                        if (SameAction(controller, action)) action->ToggleView();
                    });
            VehicleControlEvents::cameraInput.Add([action, controller](Engine::Vector2 v) {
                if (!SameAction(controller, action)) return;
                SPGCamera::CameraMovement(Engine::Vector2(v.x, -v.y) * uGUI_ControllorSetting::controlSetting.NormalSensity);
            });
            bar->entity()->SetActive(true);
            if (Engine::Transform* god = bar->Find("GodView"))
                if (auto* button = god->entity()->GetComponent<Engine::Button>())
                    button->onClick.Add([action, controller] {
                        if (SameAction(controller, action)) action->ToggleGodView();
                    });
            if (Engine::Transform* slider = bar->Find("Slider"))
                if (auto* drag = slider->entity()->GetComponent<SPGSlider>())
                    drag->ElevationChanged.Add([](float delta) { SPGCamera::CameraScrollDeltaChanged(delta * 0.1f); });
        } else {
            bar->entity()->SetActive(false);
        }
    }
    action->isPlayerUILoaded = true;
}

}  // namespace

std::shared_ptr<TurretActionData> SPGTurretAction::Clone() const {
    auto copy = std::make_shared<SPGTurretAction>();
    copy->name = name;
    Engine::CopyReflectedFields(*this, *copy);
    return copy;
}

void SPGTurretAction::OnIntialized(TurretController& controller) {
    TDTurretAction::OnIntialized(controller);
    m_TurretController = &controller;
    TankInitSystem* vehicle = tankInitSystem.get();
    isPlayer = vehicle && BaseInitSystem::IsLocalPlayer(vehicle->_InstanceNetType);
    if (isPlayer) SPGCamera::CleanAction();
    if (!vehicle) return;
    Engine::Ref<TurretController> self = &controller;
    loadedToken_ = vehicle->onVehicleLoaded.Add([this, self] {
        if (SameAction(self, this)) OnVehicleLoaded();
    });
}

void SPGTurretAction::OnVehicleLoaded() {
    TankInitSystem* vehicle = tankInitSystem.get();
    TurretController* controller = m_TurretController.get();
    if (!vehicle || !controller) return;
    m_TankFire = vehicle->vehicleComponents.mainTankFire();
    dumpObject = Engine::Entity::Create("SPGDumpObject");
    controller->target = dumpObject;
    if (!isPlayer) return;

    // The aim point follows the vehicle camera from now on; it needs no display, so it does not wait for one.
    controller->StartRoutine(AimCircleLoop(m_TankFire));
    controller->StartRoutine(DisplaySetUp(this, controller, vehicle));
    if (TankTracksController* drive = DriveOf()) {
        auto* listener = drive->entity()->AddComponent<Engine::AudioListener>();
        listener->SetEnabled(false);
        spgListener = listener;
    }
    if (Engine::Camera* main = Engine::Camera::main()) commonListener = main->GetComponent<Engine::AudioListener>();

    // The impact marker; without its bundle the marker simply stays empty.
    Engine::Ref<TankInitSystem> owner = vehicle;
    Engine::Ref<TurretController> self = controller;
    AssetBundleManager::Request("SPGIndicate", "Effect", [this, owner, self](Engine::AssetPtr asset) {
        if (!owner || !SameAction(self, this)) return;
        auto templ = Engine::AssetCast<Engine::EntityTemplate>(asset);
        if (!templ) return;
        Engine::Entity* marker = templ->Instantiate();
        if (!marker) return;
        SPGIndicate = marker;
        if (owner->vehicleRemoveManagerModule) owner->vehicleRemoveManagerModule->Add(marker);
    });
}

void SPGTurretAction::OnUpdated() {
    HullAim();
    TankFire* gun = m_TankFire.get();
    if (!gun || !gun->FFPoint || !dumpObject) return;
    const Engine::Transform& muzzle = gun->FFPoint->transform();

    const TankFire::CalibratedData a = gun->GetCalibrateData(true, false);
    const TankFire::CalibratedData b = gun->GetCalibrateData(false, true);

    // The elevation for the range, from the drop over the straight distance. Past the gun's reach (the
    // arcsine's argument at 1 or more) the gun is held at 45 degrees, its farthest shot, and the aim reads as
    // out of range.
    const float velocity = gun->projectile.Velocity;
    const float d = Math::Distance(muzzle.position(), a.endPos);
    const float argument = velocity > 0.0f ? d * gun->projectile.Gravity * 0.5f / (velocity * velocity) : 1.0f;
    isOutOfRange = !(argument < 1.0f);
    const float angle = isOutOfRange ? 45.0f * Math::Deg2Rad : std::asin(argument);
    dumpObject->transform().SetPosition(a.endPos + Math::Up * (std::tan(angle) * d));

    // Obstacles along the predicted path: the player's warning shows them every frame; a bot only asks before
    // it fires, so its gun keeps the path for then.
    path_ = b.passPoints;
    pathUnchecked_ = true;

    if (isPlayer) {
        CheckPath();
        if (SPGIndicate) {
            const Vector3 heading = b.finalPos - muzzle.position();
            SPGIndicate->transform().SetPosition(hasObstacles ? blockPoint_ : b.finalPos);
            SPGIndicate->transform().SetRotation(Math::Euler(0.0f, Math::EulerAngles(Math::LookRotation(heading)).y, 0.0f));
        }
        if (isPlayerUILoaded) {
            TankInitSystem* vehicle = tankInitSystem.get();
            if (vehicle && !vehicle->IsMobile()) {
                const Engine::Keyboard& keys = Engine::Keyboard::current();
                if (keys.wasPressedThisFrame(Engine::Key::H)) ToggleGodView();
                if (keys.wasPressedThisFrame(Engine::Key::LeftShift)) ToggleView();
                SPGCamera::CameraScrollDeltaChanged(Engine::KeyAxisMapper::GetAxis("CameraZoom"));
                SPGCamera::CameraMovement(Engine::Vector2(Engine::KeyAxisMapper::GetAxis("Camera Horizontal"),
                                                          Engine::KeyAxisMapper::GetAxis("Camera Vertical")));
            }
            if (spgObstcaleWarning) spgObstcaleWarning->entity()->SetActive(hasObstacles || isOutOfRange);
        }
        // Only the player's own gun places the overhead view; other artillery must not move it.
        SPGCamera::OnUpdatePlayerPos(muzzle.position(), maxDistance);
    }
}

// The last blocked segment's hit point is where the path ends.
void SPGTurretAction::CheckPath() {
    pathUnchecked_ = false;
    const int blockers = Engine::LayerMask::GetMask({"Building", "Terrian"});
    bool blocked = false;
    for (std::size_t i = 0; i + 1 < path_.size(); ++i) {
        const Vector3 from = path_[i];
        const Vector3 step = path_[i + 1] - from;
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(from, step, hit, Math::Magnitude(step), blockers)) {
            blocked = true;
            blockPoint_ = hit.point;
        }
    }
    hasObstacles = blocked;
}

bool SPGTurretAction::ObstaclesOnPath() {
    if (pathUnchecked_) CheckPath();
    return hasObstacles;
}

void SPGTurretAction::ToggleGodView() {
    isGodView = !isGodView;
    SPGCamera::CameraToggleGodView(isGodView);
}

void SPGTurretAction::ToggleView() {
    isSPGView = !isSPGView;
    if (PlayerCamera* own = m_VehicleCamera.get()) own->SetEnabled(!isSPGView);
    if (SPGCamera* overhead = m_SPGCamera.get()) overhead->SetEnabled(isSPGView);
    if (Engine::AudioListener* common = commonListener.get()) common->SetEnabled(!isSPGView);
    if (Engine::AudioListener* spg = spgListener.get()) spg->SetEnabled(isSPGView);
}

// FindBattleDisplayPanel lives with the battle display (vehicles/player/PlayerStateDisplay.cpp).

}  // namespace Halvorn::Core
