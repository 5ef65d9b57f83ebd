// The local player's battle display: built from the "TankUISystem" template when it arrives, then kept up to
// date from the vehicle's state, its guns and its camera.
#include "vehicles/player/PlayerState.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/sights/UserSightDataManager.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/touch/Joystick.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleRemoveManagerModule.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/camera/VehicleFireCrossEffect.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/GunElevationController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/look/CrewVoiceManager.h"
#include "vehicles/player/PointerEventTrigger.h"
#include "vehicles/sights/UserSightBar.h"
#include "vehicles/sights/UserSightManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Halvorn::Core {

namespace {

// Looks a component up by path and gives null when the root, the entity or the component is
// missing. The set-up code relies on this: a widget absent from the template becomes a null field,
// and the code that uses the field tests it first.
template <class T>
T* Widget(Engine::Entity* root, std::string_view path) {
    Engine::Entity* e = root ? root->Find(path) : nullptr;
    return e ? e->GetComponent<T>() : nullptr;
}

// Accepts null, so callers can pass the result of a lookup straight in without testing it.
void SetShown(Engine::Entity* e, bool shown) {
    if (e) e->SetActive(shown);
}

// Hides the whole entity that carries the component, so everything else on that entity and beneath
// it goes with it.
void SetShown(const Engine::Component* c, bool shown) {
    if (c) c->entity()->SetActive(shown);
}

// Gives thousands with two decimals and leaves the "k" to the caller: 1250 becomes "1.25" and 200
// becomes "0.20".
std::string Thousands(int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value) / 1000.0);
    return buffer;
}

// Succeeds only if the entire string is one number that fits an int. "12" gives 12, while "12a", "
// 12", "1.5", an empty string and an overflowing value all give nullopt.
std::optional<int> ParseInt(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

// ---- Set-up -----------------------------------------------------------------------------------------------

void PlayerState::OnDisplayArrived(const std::shared_ptr<Engine::EntityTemplate>& display) {
    // Set-up continues only with a template in hand. The null case falls through to the code
    // below, which readies the guns that InitializeUISystem would otherwise have readied.
    if (display) {
        SetUpDisplay(display);
        return;
    }
    // Without the display the vehicle must still fight: the guns are readied all the same.
    Engine::Debug::LogError("PlayerState: the battle display \"TankUISystem\" did not load; the vehicle has no display");
    // Guns already initialised are passed over, so Initialize is not run on them a second time
    // from here.
    if (tankInitSystem)
        for (const FireSystemConfigure& entry : tankInitSystem->vehicleComponents.fireSystemList)
            if (TankFire* gun = entry.tankFire.get(); gun && !gun->HasInitedSystem) gun->Initialize();
}

// Builds the display once. The order matters: uiRoot is stored first, then the widgets are found
// beneath it, then the health read-out is filled through those widgets.
void PlayerState::SetUpDisplay(const std::shared_ptr<Engine::EntityTemplate>& display) {
    // A second arrival of the template does nothing once the display is wired. The flag is set
    // only after a successful Instantiate, so a failed one leaves a later call free to try again.
    if (!display || displayWired) return;
    Engine::Entity* root = display->Instantiate();
    if (!root) return;
    // InitializeUISystem reads the root back from this field and uses it without a null test, so
    // it has to be set before that call.
    uiRoot = root;
    // The display is a separate entity tree, so it is registered with the vehicle's removal
    // module. Without a direct reference to the module, the vehicle's hierarchy is searched for
    // one.
    if (tankInitSystem && tankInitSystem->vehicleRemoveManagerModule) tankInitSystem->vehicleRemoveManagerModule->Add(root);
    else if (auto* removal = transform().root()->entity()->GetComponentInChildren<VehicleRemoveManagerModule>(true))
        removal->Add(root);
    InitializeUISystem();
    // Has to follow the wiring, because it writes through userUI, which is filled there.
    UpdateHealthBar();
}

// Finds the widgets, then wires buttons, camera and guns to them. It expects uiRoot to be set. A
// vehicle without a main gun is allowed: the steps that need one are skipped and the rest of the
// display still works.
void PlayerState::InitializeUISystem() {
    // UpdateUISystem does nothing until this is set, and SetUpDisplay uses it to refuse a second
    // set-up.
    displayWired = true;
    Engine::Entity* root = uiRoot.get();
    TankInitSystem* vehicle = tankInitSystem.get();
    TankFire* main = MainGun();

    // 2. The widgets.
    UserUI ui;
    // The paths must match the entity names in the template exactly. A mismatch raises no error
    // here; it only leaves that field null.
    ui.HealthUI = Widget<Engine::Text>(root, "BottomInfo/HealthText");
    ui.FireState = Widget<Engine::Text>(root, "Middle/FireState");
    ui.CrossHair = Widget<Engine::RectTransform>(root, "CrossHair");
    ui.FFCenter = Widget<Engine::RectTransform>(root, "Middle/FFCenter");
    ui.DamageToolBar = Widget<Engine::Text>(root, "BottomInfo/DamageTool/Data/Damage");
    ui.DestroyToolBar = Widget<Engine::Text>(root, "BottomInfo/DamageTool/Data/Destroy");
    ui.ReloadBar = Widget<Engine::Slider>(root, "BottomInfo/ReloadBar");
    ui.HealthFillBar = Widget<Engine::Slider>(root, "BottomInfo/Health");
    ui.EventCapture = root->Find("BottomInfo/EventState/Capture");
    ui.CaptureProgress = Widget<Engine::Text>(root, "BottomInfo/EventState/Capture/Progress");
    ui.EventRestore = root->Find("BottomInfo/EventState/Restore");
    ui.RestoreProgress = Widget<Engine::Text>(root, "BottomInfo/EventState/Restore/Progress");
    ui.EventRepair = root->Find("BottomInfo/EventState/Repair");
    ui.RepairProgress = Widget<Engine::Text>(root, "BottomInfo/EventState/Repair/Progress");
    ui.Message = root->Find("BottomInfo/EventState/Message");
    ui.MessageContent = Widget<Engine::Text>(root, "BottomInfo/EventState/Message/Content");
    ui.vehicleSpeed = Widget<Engine::Text>(root, "BottomInfo/Speed");
    ui.TemplateDrumShell = Widget<Engine::Image>(root, "Middle/Drum/TemplateShell");
    ui.SuspensionAttackingSwitch = Widget<Engine::RectTransform>(root, "SuspensionAttackingSwitch");
    ui.GearState = Widget<Engine::Text>(root, "Middle/Android/KeyBoardControllor/GearState");
    ui.NotPierced = root->Find("Indicator/NotPierced");
    ui.Pierced = root->Find("Indicator/Pierced");
    ui.OpenFireCross = Widget<Engine::Button>(root, "Middle/Android/OpenFireCross");
    ui.SPGData = Widget<Engine::RectTransform>(root, "SPGData");
    ui.sight = Widget<Engine::RectTransform>(root, "Sight");
    ui.sightRect = Widget<Engine::RectTransform>(root, "Sight/SightRect");
    ui.gunElevate = Widget<UserSightBar>(root, "Middle/Android/Elevation/Elevate");
    ui.gunDepress = Widget<UserSightBar>(root, "Middle/Android/Elevation/Depress");
    ui.gunElevationReset = Widget<Engine::Button>(root, "Middle/Android/Elevation/Reset");
    ui.gunElevationValue = Widget<Engine::InputField>(root, "Middle/Android/Elevation/Value");
    ui.autoAim = Widget<Engine::Button>(root, "Middle/Android/AutoAim/");
    ui.autoAimActive = Widget<Engine::Button>(root, "Middle/Android/AutoAim/AutoAimActive");
    ui.lockAim = Widget<Engine::Button>(root, "Middle/Android/Lock/");
    ui.lockAimActive = Widget<Engine::Button>(root, "Middle/Android/Lock/LockActive");
    // The local copy is published in one go, so the steps below must read userUI and come after
    // this line.
    userUI = ui;
    normalReloadText = Widget<Engine::Text>(root, "Middle/Reloading");
    sightReloadText = Widget<Engine::Text>(root, "Sight/Reloading");
    // OnZoomState points userUI.FireState at either the normal or the sight text, so the original
    // is kept here to switch back to.
    normalFireState = userUI.FireState;
    sightFireState = Widget<Engine::Text>(root, "Sight/FireState");
    touchLayer = root->Find("Middle/Android/");
    elevationTip = root->Find("Middle/ElevationTip/");
    zoomPanel = root->Find("Middle/Android/Zoom");
    elevationPanel = root->Find("Middle/Android/Elevation");

    // 3. Our canvas hit-testing only ever looks at graphics marked as pointer targets, so there is nothing to
    // take out of it here.

    // 4. One ammunition button per kind of the main gun.
    if (Engine::Entity* ammoTemplate = root->Find("Buttom/AmmoTemplate")) {
        // With no main gun no buttons are made, but the template is still hidden below.
        if (main) {
            for (std::size_t i = 0; i < main->tankFireParams.bulletData.size(); ++i) {
                // The copy goes under the template's own parent, so it lands in the same container
                // as the other ammunition buttons.
                Engine::Entity* button = Engine::Instantiate(*ammoTemplate, ammoTemplate->transform().parent());
                if (!button) continue;
                // Each copy is switched on by itself, so it shows even if the template was
                // inactive when copied.
                button->SetActive(true);
                auto* count = Widget<Engine::Text>(button, "AmmoCount");
                auto* image = Widget<Engine::Image>(button, "AmmoImage");
                // A missing text or image is still appended as null, which keeps these two lists
                // the same length as each other.
                main->AmmoInfos.emplace_back(count);
                main->AmmoTextures.emplace_back(image);
                const auto& kind = main->tankFireParams.bulletData[i];
                if (image && kind && kind->bulletVFX) image->sprite = kind->bulletVFX->bulletSprite;
                if (auto* click = button->GetComponent<Engine::Button>()) {
                    Engine::Ref<TankFire> gun(main);
                    // The index is captured by value, so each button keeps its own kind: the
                    // button made for the third entry calls SelectAmmo(2) long after the loop has
                    // ended.
                    const int index = static_cast<int>(i);
                    click->onClick += [gun, index] {
                        if (gun) gun->SelectAmmo(index);
                    };
                }
            }
        }
        // Hidden only after the loop, so that the template itself never appears as an extra button
        // beside its copies.
        ammoTemplate->SetActive(false);
    }

    // 5. The reload read-out, the crosshair and magazine templates.
    if (main) {
        // This starts on the normal read-out; OnZoomState moves it to the sight's text and back.
        main->ReloadTimeText = normalReloadText;
        if (Engine::Entity* bar = root->Find("BottomInfo/ReloadBar")) main->ReloadBar = bar->GetComponent<Engine::Image>();
        main->DrumShellTemplate = userUI.TemplateDrumShell;
    }
    // Only the template is hidden. AddCrossHair copies it for each gun and switches the copies on.
    SetShown(userUI.CrossHair.get(), false);
    if (Engine::Image* shell = userUI.TemplateDrumShell.get()) {
        SetShown(shell, false);
        // The reload button is looked for on the shell template's parent, so hiding the template
        // does not hide the button.
        if (Engine::Transform* parent = shell->transform().parent())
            if (auto* reload = parent->entity()->GetComponent<Engine::Button>()) {
                Engine::Ref<TankFire> gun(main);
                reload->onClick += [gun] {
                    if (gun) gun->ReloadMaga();
                };
            }
    }

    // 6. The gun-sight view swaps the sight in and the read-outs over.
    if (PlayerCamera* camera = tankCamera.get()) {
        // The handler holds a reference to this object and tests it on each call, rather than
        // capturing a bare this pointer.
        Engine::Ref<PlayerState> self(this);
        camera->OnZoomStateChanged += [self](bool inZoom) {
            if (self) self->OnZoomState(inZoom);
        };
        // The event reports later changes only, so the camera's present state is read once here
        // for the lines that follow.
        inZoomView = camera->inZoomState;
    }
    SetShown(userUI.sight.get(), inZoomView);
    SetShown(userUI.FFCenter.get(), !inZoomView);

    // 7-8. Touch controls, or the desktop's elevation tip.
    if (IsMobile) {
        SetUpTouchControls(main);
    } else {
        // This hides the gear read-out too, since it sits inside the touch layer.
        // ShowGearOnDesktop then moves it out.
        SetShown(touchLayer.get(), false);
        SetShown(elevationTip.get(), inZoomView);
        ShowGearOnDesktop();
    }

    // 9. The guns: hit texts on their targets, ready, counted, and one crosshair each.
    if (vehicle) {
        const auto& guns = vehicle->vehicleComponents.fireSystemList;
        // Null entries are skipped but still use up an index, so a gun's crosshair label matches
        // its place in the list.
        for (std::size_t i = 0; i < guns.size(); ++i) {
            TankFire* gun = guns[i].tankFire.get();
            if (!gun) continue;
            gun->isShowHitDamage = true;
            // Initialisation comes before the ammunition count and the crosshair, both of which
            // work on a readied gun.
            if (!gun->HasInitedSystem) gun->Initialize();
            gun->CheckAmmoCount();
            AddCrossHair(static_cast<int>(i), guns[i]);
        }
    }
    // The ammunition buttons start with their counts and the loaded kind marked.
    if (main) main->ReSetAmmoSprits();

    // 10. The enemy tag under the aim.
    StartRoutine(EnemyTagRoutine());

    // 11-12. Gun sight, gun elevation and the crew.
    SetUpGunSight(main);
    // The battle-start line is handed over as a callback instead of being played here, which
    // leaves the moment to Initialize.
    if (CrewVoiceManager::Instance)
        CrewVoiceManager::Instance->Initialize(playerStateParameter.nationType, [] {
            CrewVoiceManager::PlayVoice(CrewVoiceManager::CrewVoiceType::StartBattle);
        });
}

// Wires the touch layer to the drive, the main gun and the camera. Any of these may be missing:
// the handlers hold references and test them at each press, so an orphaned button simply does
// nothing.
void PlayerState::SetUpTouchControls(TankFire* main) {
    Engine::Entity* root = uiRoot.get();
    PlayerTracksController* drive =
        tankInitSystem ? tankInitSystem->vehicleComponents.playerTracksController.get() : nullptr;
    Engine::Ref<PlayerTracksController> driveRef(drive);
    Engine::Ref<TankFire> mainRef(main);
    Engine::Ref<PlayerState> self(this);

    // Drive buttons act while held.
    struct Hold {
        const char* name;
        // Press and release are member pointers, so one loop can wire all four buttons. A new
        // button needs both, since the release call is what ends the movement.
        void (PlayerTracksController::*press)();
        void (PlayerTracksController::*release)();
    };
    const Hold holds[] = {{"Forward", &PlayerTracksController::Forward, &PlayerTracksController::CancelForward},
                          {"Back", &PlayerTracksController::Back, &PlayerTracksController::CancelBack},
                          {"Left", &PlayerTracksController::Left, &PlayerTracksController::CancelLeft},
                          {"Right", &PlayerTracksController::Right, &PlayerTracksController::CancelRight}};
    const std::string pad = "Middle/Android/KeyBoardControllor/";
    for (const Hold& h : holds) {
        auto* trigger = Widget<PointerEventTrigger>(root, pad + h.name);
        if (!trigger) continue;
        // The member pointer is copied into the handler. The holds array is local and gone when
        // this function returns, so capturing h by reference would leave a dangling reference.
        trigger->onPointerDown += [driveRef, press = h.press](Engine::PointerEventData*) {
            if (driveRef) (driveRef.get()->*press)();
        };
        trigger->onPointerUp += [driveRef, release = h.release](Engine::PointerEventData*) {
            if (driveRef) (driveRef.get()->*release)();
        };
    }
    if (auto* add = Widget<Engine::Button>(root, pad + "AddRPM"))
        add->onClick += [driveRef] {
            if (driveRef) driveRef->AddRPM();
        };
    if (auto* down = Widget<Engine::Button>(root, pad + "DownRPM"))
        down->onClick += [driveRef] {
            if (driveRef) driveRef->DownRPM();
        };
    // The drive writes the gear text itself; the display only tells it where.
    if (drive) drive->GearState = userUI.GearState;

    // Zoom buttons set the sight's zoom level.
    const char* zooms[] = {"X1", "X4", "X8", "X16", "X32"};
    // The camera is given the position in the list, not the magnification: "X8" sends 2. The loop
    // bound has to change with the array.
    for (int level = 0; level < 5; ++level)
        if (auto* button = Widget<Engine::Button>(root, std::string("Middle/Android/Zoom/") + zooms[level]))
            button->onClick += [self, level] {
                if (self && self->tankCamera) self->tankCamera->ZoomChange(level);
            };
    // Both panels start hidden and are brought up by OnZoomState when the sight opens.
    SetShown(zoomPanel.get(), false);
    SetShown(elevationPanel.get(), false);

    // The sight button (never for artillery); the zoom and elevation panels go with the sight.
    if (Engine::Button* open = userUI.OpenFireCross.get())
        open->onClick += [self] {
            // The vehicle type is read at each press. OnZoomState applies the same test to the
            // panels, so the two should be kept in step.
            if (self && self->tankCamera && self->playerStateParameter.vehicleType != VehicleType::SPG)
                self->tankCamera->ToggleZoomState();
        };

    // The extra guns' button.
    if (Engine::Entity* sub = root->Find("Middle/Android/SubTurret")) {
        // A missing vehicle counts as having one gun, which hides the button.
        const bool oneGun = !tankInitSystem || tankInitSystem->vehicleComponents.fireSystemList.size() <= 1;
        if (oneGun) {
            sub->SetActive(false);
        } else if (auto* button = sub->GetComponent<Engine::Button>()) {
            button->onClick += [self] {
                if (!self || !self->tankInitSystem) return;
                // The list is read again at each press, and entry 0 is left out: with three guns,
                // one press fires entries 1 and 2.
                const auto& guns = self->tankInitSystem->vehicleComponents.fireSystemList;
                for (std::size_t i = 1; i < guns.size(); ++i)
                    if (TankFire* gun = guns[i].tankFire.get()) gun->Fire();
            };
        }
    }

    // The fire buttons.
    const char* fires[] = {"Middle/Android/Fire01", "Middle/Android/Fire02"};
    for (int i = 0; i < 2; ++i) {
        Engine::Entity* e = root->Find(fires[i]);
        if (!e) continue;
        auto* trigger = e->GetComponent<PointerEventTrigger>();
        // A fire button without a trigger component is given one, so the template need not carry
        // it.
        if (!trigger) trigger = e->AddComponent<PointerEventTrigger>();
        // The pointer data is passed on to the gun with the click, which is why a trigger is used
        // here and not the button's plain onClick.
        trigger->onPointerClick += [mainRef](Engine::PointerEventData* data) {
            if (mainRef) mainRef->Fire(data);
        };
        // The gun is also given the button components, the first path as FireButton01 and the
        // second as FireButton02.
        if (main) (i == 0 ? main->FireButton01 : main->FireButton02) = e->GetComponent<Engine::Button>();
    }

    // Buttons or stick, as the player chose.
    Engine::Entity* buttons = root->Find("Middle/Android/KeyBoardControllor");
    Engine::Entity* stickObject = root->Find("Middle/Android/MoveJoystick");
    if (uGUI_ControllorSetting::controlSetting.ControlType == MobileControllerType::Key) {
        SetShown(buttons, true);
        SetShown(stickObject, false);
    } else if (auto* stick = stickObject ? stickObject->GetComponent<Joystick>() : nullptr) {
        // The stick is wired only when key control is not chosen. Start, move and end are all
        // forwarded, so the drive also learns when the stick is let go.
        stick->OnStartJoystickMovement += [driveRef](Joystick* s, Engine::Vector2 v) {
            if (driveRef) driveRef->OnJoystickMoveStart(s, v);
        };
        stick->OnJoystickMovement += [driveRef](Joystick* s, Engine::Vector2 v) {
            if (driveRef) driveRef->OnJoystickMove(s, v);
        };
        stick->OnEndJoystickMovement += [driveRef](Joystick* s) {
            if (driveRef) driveRef->OnJoystickMoveEnd(s);
        };
    }

    // Turret lock and aim lock.
    SetShown(userUI.lockAimActive.get(), false);
    if (Engine::Button* lock = userUI.lockAim.get())
        lock->onClick += [self] {
            if (!self) return;
            // The marker is switched directly by the press, because the lock is this object's own
            // action. The auto-aim marker below instead follows what the gun reports.
            SetShown(self->userUI.lockAimActive.get(), true);
            self->ToggleTurretLockState(true);
        };
    if (Engine::Button* unlock = userUI.lockAimActive.get())
        unlock->onClick += [self] {
            if (!self) return;
            SetShown(self->userUI.lockAimActive.get(), false);
            self->ToggleTurretLockState(false);
        };
    SetShown(userUI.autoAimActive.get(), false);
    if (main) {
        // The marker appears only when the gun says it has a target. Pressing auto-aim alone does
        // not show it, as LockTarget may find nothing to lock.
        main->OnToggleLockTargetState += [self](bool locked) {
            if (self) SetShown(self->userUI.autoAimActive.get(), locked);
        };
    }
    if (Engine::Button* aim = userUI.autoAim.get())
        aim->onClick += [mainRef] {
            if (mainRef) mainRef->LockTarget();
        };
    if (Engine::Button* release = userUI.autoAimActive.get())
        release->onClick += [self, mainRef] {
            // The marker goes at once, without waiting for the gun's own event.
            if (self) SetShown(self->userUI.autoAimActive.get(), false);
            if (mainRef) mainRef->UnlockTarget();
        };
}

// The cruise step (R / F) belongs to the touch drive pad, which the desktop hides; there the read-out moves out
// of the pad to sit just above the speed, and the drive writes to it as it does on touch devices.
void PlayerState::ShowGearOnDesktop() {
    Engine::Text* gear = userUI.GearState.get();
    Engine::Text* speed = userUI.vehicleSpeed.get();
    // Nothing has been changed by this point, so a template without either text keeps its layout
    // as it was.
    if (!gear || !speed) return;
    auto* gearRect = Engine::RectTransform::Of(gear->entity());
    auto* speedRect = Engine::RectTransform::Of(speed->entity());
    if (!gearRect || !speedRect) return;
    // Both texts need the same parent before the anchors and position are copied, since those
    // values are relative to the parent.
    gear->transform().SetParent(speed->transform().parent(), false);
    gearRect->anchorMin = speedRect->anchorMin;
    gearRect->anchorMax = speedRect->anchorMax;
    gearRect->pivot = speedRect->pivot;
    gearRect->sizeDelta = speedRect->sizeDelta;
    // With equal anchors and pivot, one height plus 4 puts the gear just clear of the speed: for a
    // speed text at y 20 with height 30, the gear goes to y 54.
    gearRect->anchoredPosition = speedRect->anchoredPosition + Engine::Vector2(0.0f, speedRect->sizeDelta.y + 4.0f);
    gear->alignment = speed->alignment;
    // The text is switched on explicitly, so it shows even if it was inactive in the drive pad.
    gear->entity()->SetActive(true);
    if (tankInitSystem)
        if (PlayerTracksController* drive = tankInitSystem->vehicleComponents.playerTracksController.get()) {
            drive->GearState = gear;
            // Refreshes the text straight away, so it need not wait for the next gear change.
            drive->UpdateGearUI();
        }
}

// Creates the sight and elevation components on this entity and connects them to the main gun, the
// display and the player's sight settings. Without a main gun the sight is still set up, only
// without a shell velocity from here.
void PlayerState::SetUpGunSight(TankFire* main) {
    auto* sight = entity()->AddComponent<UserSightManager>();
    sight->vehicleCamera = mainCamera;
    if (main) {
        const auto& kinds = main->tankFireParams.bulletData;
        const int current = main->currentBulletId;
        // The current index is checked against the list and the entry against null. If either
        // fails, the sight keeps the velocity it was created with.
        if (current >= 0 && current < static_cast<int>(kinds.size()) && kinds[static_cast<std::size_t>(current)])
            sight->velocity = kinds[static_cast<std::size_t>(current)]->velocity;
        Engine::Ref<UserSightManager> sightRef(sight);
        Engine::Ref<TankFire> gun(main);
        // The new velocity is stored before the recalculation is requested, so the sight works
        // with the shell just chosen. An index out of range leaves the old velocity but still asks
        // for a recalculation.
        main->OnToggleBulletID += [sightRef, gun](int i) {
            if (!sightRef || !gun) return;
            const auto& list = gun->tankFireParams.bulletData;
            if (i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<std::size_t>(i)])
                sightRef->velocity = list[static_cast<std::size_t>(i)]->velocity;
            sightRef->OnRequestRecaculate();
        };
    }
    // The first source that yields data wins: the sight stored for this vehicle name, then the
    // gun's own sight, then the shared default. If all three fail, data stays null and is passed
    // on like that.
    std::shared_ptr<UserSightData> data;
    if (UserSightDataManager::Instance) data = UserSightDataManager::Instance->GetSightData(vehicleName);
    if (!data && main) data = main->tankFireParams.customSightData;
    if (!data && StaticResourcesReferences::Instance)
        data = Engine::AssetCast<UserSightData>(StaticResourcesReferences::Instance->UserSightData);
    // The choice is also published with the vehicle's name, so the settings side refers to the
    // same sight data object as this display.
    uGUI_QualitySetting::CurrentSightData = {vehicleName, data};
    sight->sightRect = userUI.sightRect;
    sight->userSightData = data;
    // Called last, once the camera, velocity, rectangle and data have been assigned.
    sight->Initialize();
    if (tankInitSystem)
        if (VehicleFireCrossEffect* cross = tankInitSystem->vehicleComponents.vehicleFireCrossEffect.get()) {
            // The cross effect is given the same rectangle as the sight, so both work on one
            // widget.
            cross->sightRect = userUI.sightRect;
            cross->updateSightRect = true;
        }

    auto* elevation = entity()->AddComponent<GunElevationController>();
    elevation->userSightManager = sight;
    elevation->turretController = tankInitSystem ? tankInitSystem->vehicleComponents.mainTurretController() : nullptr;
    Engine::Ref<GunElevationController> elevationRef(elevation);
    Engine::Ref<PlayerState> self(this);
    // Set before the bars are wired, so they work at normal strength until the player enters
    // another ratio.
    elevationRatio = 1.0f;
    if (UserSightBar* up = userUI.gunElevate.get())
        up->OnValueChanged += [self, elevationRef](float v) {
            // The step is ratio times bar value times 0.015. With a ratio of 2 and a bar value of
            // 1 it is 0.03 here, and -0.03 on the depress bar. The ratio is read at each change,
            // so a new entry takes effect at once.
            if (self && elevationRef) elevationRef->ElevationChange(self->elevationRatio * v * 0.015f);
        };
    if (UserSightBar* down = userUI.gunDepress.get())
        down->OnValueChanged += [self, elevationRef](float v) {
            if (self && elevationRef) elevationRef->ElevationChange(self->elevationRatio * v * -0.015f);
        };
    if (Engine::Button* reset = userUI.gunElevationReset.get())
        reset->onClick += [elevationRef] {
            if (elevationRef) elevationRef->ElevationReset();
        };
    if (Engine::InputField* ratio = userUI.gunElevationValue.get())
        ratio->onEndEdit += [self](const std::string& text) {
            if (!self) return;
            // Text that is not a whole number is ignored and the earlier ratio stays in force.
            if (auto v = ParseInt(text)) self->elevationRatio = static_cast<float>(*v);
        };
}

// Runs on each zoom change reported by the camera. Besides showing and hiding widgets it redirects
// the reload and range texts, so the code that writes them needs no knowledge of the view.
void PlayerState::OnZoomState(bool inZoom) {
    inZoomView = inZoom;
    SetShown(userUI.sight.get(), inZoom);
    SetShown(userUI.FFCenter.get(), !inZoom);
    if (TankFire* main = MainGun()) main->ReloadTimeText = inZoom ? sightReloadText : normalReloadText;
    // UpdateUISystem writes the range through this field, so from here on the range appears in the
    // view now in use.
    userUI.FireState = inZoom ? sightFireState : normalFireState;
    SetShown(normalReloadText.get(), !inZoom);
    SetShown(normalFireState.get(), !inZoom);
    if (IsMobile) {
        // The sight button refuses artillery, but the camera can report a zoom from elsewhere, so
        // the type is tested again here.
        const bool panels = inZoom && playerStateParameter.vehicleType != VehicleType::SPG;
        SetShown(zoomPanel.get(), panels);
        SetShown(elevationPanel.get(), panels);
    } else {
        SetShown(elevationTip.get(), inZoom);
    }
}

// ---- Crosshairs -------------------------------------------------------------------------------------------

void PlayerState::AddCrossHair(int index, const FireSystemConfigure& gun) {
    Engine::RectTransform* templ = userUI.CrossHair.get();
    TankFire* fire = gun.tankFire.get();
    // A missing template or gun means no crosshair for this entry; the caller carries on with the
    // next.
    if (!templ || !fire) return;
    Engine::Entity* copy = Engine::Instantiate(*templ->entity(), templ->transform().parent());
    if (!copy) return;
    // The copy takes the template's position until the first UpdateCrossHairs pass moves it to the
    // gun's aim.
    copy->transform().SetPosition(templ->transform().position());
    copy->SetActive(true);
    CrossHairInfo info;
    info.ffPoint = fire->FFPoint;
    info.fireCrossTrans = copy->GetComponent<Engine::RectTransform>();
    info.fireCrossImg = copy->GetComponent<Engine::Image>();
    info.tankFire = fire;
    info.fireCrossText = Widget<Engine::Text>(copy, "Text");
    // Extra guns get a black crosshair at half the template's size, which tells them apart from
    // the main gun's.
    if (fire->isExtraTurret) {
        if (Engine::Image* img = info.fireCrossImg.get()) img->color = Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        if (Engine::RectTransform* r = info.fireCrossTrans.get()) r->sizeDelta = templ->sizeDelta * 0.5f;
        // Labels count from one: the gun at index 1 shows "F2". Touch devices keep the template's
        // text.
        if (!IsMobile && info.fireCrossText) info.fireCrossText->text = "F" + std::to_string(index + 1);
    }
    CrossHairList.push_back(info);
}

// Gives the share of the reload that is done, with 1 for a loaded gun. A reload time of zero
// counts as finished, which avoids a division by zero.
float PlayerState::ReloadFill(const TankFire& gun) {
    if (gun.IsReloaded()) return 1.0f;
    auto ratio = [](float a, float b) { return b > 0.0f ? a / b : 1.0f; };
    const TankFireParameter& p = gun.tankFireParams;
    // The simple case has one timer: 2 seconds into an 8 second reload gives 0.25.
    if (p.fireState == TankFireParameter::FireState::Simple) return ratio(gun.nowTime, p.ReloadTime);
    const auto& a = p.advanceFireClass;
    // The large timer comes first. At 5 of 10 it gives 0.5 whatever the small one says; once it
    // reaches 10 of 10, the small timer takes over, and 1 of 4 gives 0.25.
    if (a.LargeNowTime >= a.LargeReloadTime) return ratio(a.smallNowTime, a.SmallReloadTime);
    return ratio(a.LargeNowTime, a.LargeReloadTime);
}

void PlayerState::LateUpdate() { UpdateCrossHairs(); }

// Places each gun's crosshair where its barrel points, not where the camera looks, so a turret
// still turning shows its crosshair away from the screen centre.
void PlayerState::UpdateCrossHairs() {
    Engine::Camera* camera = mainCamera.get();
    const bool sightView = tankCamera && tankCamera->inZoomState;
    for (CrossHairInfo& info : CrossHairList) {
        Engine::RectTransform* rect = info.fireCrossTrans.get();
        if (!rect) break;
        TankFire* gun = info.tankFire.get();
        Engine::Entity* muzzle = info.ffPoint.get();
        if (!gun || !muzzle) continue;
        // The fill is set before the camera test below, so the reload progress keeps moving even
        // with no camera.
        if (Engine::Image* img = info.fireCrossImg.get()) img->SetFillAmount(ReloadFill(*gun));

        const Engine::Vector3 forward = muzzle->transform().forward();
        // Starting 2 units ahead keeps colliders right at the muzzle from stopping the ray.
        const Engine::Vector3 from = muzzle->transform().position() + forward * 2.0f;
        // The fallback when the ray hits nothing is a point 100 units along the barrel.
        Engine::Vector3 aim = muzzle->transform().position() + forward * 100.0f;
        // In the sight view the main gun skips the ray and keeps the fixed point, so its crosshair
        // does not jump as objects pass under it. Extra guns still use the ray.
        const bool fixedAhead = sightView && !gun->isExtraTurret;
        Engine::RaycastHit hit;
        if (!fixedAhead && Engine::Physics::Raycast(from, forward, hit, 1000.0f)) aim = hit.point;

        if (!camera) continue;
        const Engine::Vector3 screen = camera->WorldToScreenPoint(aim);
        // A negative depth means the point lies behind the camera, where its projected position is
        // meaningless, so the crosshair is hidden until the point is in front again.
        if (screen.z < 0.0f) {
            rect->entity()->SetActive(false);
        } else {
            rect->entity()->SetActive(true);
            rect->SetPosition(Engine::Vector3(screen.x, screen.y, 0.0f));
        }
    }
}

// ---- The GUI pass -----------------------------------------------------------------------------------------

void PlayerState::OnGUI() { UpdateUISystem(); }

// Looks along the hit direction with the camera's forward as the up hint, so the remaining roll
// gives the hit's bearing relative to the view. A roll of 180 gives 0, and a roll of 90 gives 90.
float PlayerState::IndicatorAngle(const Engine::Vector3& inDir, const Engine::Vector3& cameraForward) {
    const Engine::Quaternion look = Engine::Math::LookRotation(inDir, cameraForward);
    return 180.0f - Engine::Math::EulerAngles(look).z;
}

void PlayerState::UpdateUISystem() {
    if (!displayWired) return;
    // 1. Speed.
    if (Engine::Text* speed = userUI.vehicleSpeed.get()) {
        const TankTracksController* drive =
            tankInitSystem ? tankInitSystem->vehicleComponents.playerTracksController.get() : nullptr;
        // The fraction is cut off, not rounded: 37.9 shows as 37. Without a drive the read-out
        // shows 0.
        const int kmh = drive ? static_cast<int>(drive->currentSpeed) : 0;
        speed->text = std::to_string(kmh) + " KM/H";
    }

    // 2. Hit indicators, newest first.
    Engine::Camera* camera = mainCamera.get();
    const Engine::Vector3 cameraForward = camera ? camera->transform().forward() : Engine::Vector3(0.0f, 0.0f, 1.0f);
    // Going from the end means that erasing an entry shifts only those already handled, so none is
    // skipped.
    for (int i = static_cast<int>(indicatorInfos.size()) - 1; i >= 0; --i) {
        IndicatorInfo& info = indicatorInfos[static_cast<std::size_t>(i)];
        if (info.T > kIndicatorLife) {
            // The entity is destroyed together with its entry; erasing the entry alone would leave
            // the indicator on screen.
            if (Engine::RectTransform* r = info.IndicatorTrans.get()) Engine::Destroy(r->entity());
            indicatorInfos.erase(indicatorInfos.begin() + i);
            continue;
        }
        // The angle is worked out anew on each pass, so an indicator keeps pointing at the source
        // of the hit while the camera turns.
        if (Engine::RectTransform* r = info.IndicatorTrans.get())
            r->transform().SetLocalEulerAngles(Engine::Vector3(0.0f, 0.0f, IndicatorAngle(info.InDir, cameraForward)));
        info.T += Engine::Time::deltaTime();
    }

    // 3. Range to what the camera looks at.
    Engine::Text* range = userUI.FireState.get();
    if (camera && range) {
        // Layers are looked up by name, so these strings must match the project's layer names
        // letter for letter.
        const int mask = Engine::LayerMask::GetMask({"Terrian", "Building", "HitBox"});
        Engine::RaycastHit hit;
        const Engine::Vector3 origin = camera->transform().position();
        // If nothing lies within 1000 units the text is left alone and shows the last range
        // measured.
        if (Engine::Physics::Raycast(origin, camera->transform().forward(), hit, 1000.0f, mask)) {
            TankFire* main = MainGun();
            // The camera picks the point but the distance runs from the main gun's muzzle, or from
            // the camera if there is none. It is cut to whole units: 152.8 shows as "152 M".
            const Engine::Vector3 from = main && main->FFPoint ? main->FFPoint->transform().position() : origin;
            range->text = std::to_string(static_cast<int>(Engine::Math::Distance(from, hit.point))) + " M";
        }
    }
}

// ---- Read-outs --------------------------------------------------------------------------------------------

void PlayerState::UpdateHealthBar() {
    if (Engine::Text* text = userUI.HealthUI.get()) {
        text->text = std::to_string(HP) + "/" + std::to_string(DefaultHP);
        // The casts keep this from being an integer division: 450 of 600 gives 0.75, not 0. A full
        // health of zero gives an empty bar.
        if (Engine::Slider* bar = userUI.HealthFillBar.get())
            bar->SetValue(DefaultHP != 0 ? static_cast<float>(HP) / static_cast<float>(DefaultHP) : 0.0f);
    }
    // This stands outside the text test, so the vehicle's Identity learns the new HP even when
    // there is no display.
    if (Identity* identity = OwnIdentity()) identity->UpdateHP(HP);
}

void PlayerState::UpdataGameNote(const std::string& text) {
    lastGameNote = text;
    // The earlier closing routine is stopped first. Otherwise its timer would run out during the
    // new note and hide it too soon.
    if (noteClose) StopRoutine(noteClose);
    SetShown(userUI.Message.get(), true);
    if (Engine::Text* content = userUI.MessageContent.get()) content->text = text;
    // The handle is kept so that the next note can cancel this one's timer.
    noteClose = StartRoutine(CloseGameNote());
}

Engine::Routine PlayerState::CloseGameNote() {
    co_await Engine::WaitForSeconds(kNoteTime);
    SetShown(userUI.Message.get(), false);
}

Engine::Entity* PlayerState::EventBarRoot(UIEvent bar) const {
    switch (bar) {
        case UIEvent::Repair: return userUI.EventRepair.get();
        case UIEvent::Capture: return userUI.EventCapture.get();
        case UIEvent::Restore: return userUI.EventRestore.get();
        case UIEvent::Message: return userUI.Message.get();
    }
    // Reached only by a value outside the enum. The null is harmless, as SetShown and the text
    // update both test for it.
    return nullptr;
}

Engine::Text* PlayerState::EventBarText(UIEvent bar) const {
    switch (bar) {
        case UIEvent::Repair: return userUI.RepairProgress.get();
        case UIEvent::Capture: return userUI.CaptureProgress.get();
        case UIEvent::Restore: return userUI.RestoreProgress.get();
        case UIEvent::Message: return userUI.MessageContent.get();
    }
    return nullptr;
}

void PlayerState::UpdateEventMessage(UIEvent bar, const std::string& text) {
    // Once the vehicle is destroyed the event bars stay as they are; late messages are dropped.
    if (isDestroyed) return;
    SetShown(EventBarRoot(bar), true);
    if (Engine::Text* t = EventBarText(bar)) t->text = text;
}

void PlayerState::ActiveEventMessage(UIEvent bar, bool shown) {
    if (isDestroyed) return;
    // Changes visibility only. The text stays as UpdateEventMessage last set it.
    SetShown(EventBarRoot(bar), shown);
}

void PlayerState::NotifyIndicator(const Engine::Vector3& direction, bool pierced) {
    if (isDestroyed) return;
    Engine::Entity* templ = pierced ? userUI.Pierced.get() : userUI.NotPierced.get();
    // Both kinds of indicator go under the parent of the Pierced template, so that template is
    // needed even for a hit that did not pierce.
    Engine::Entity* placeBeside = userUI.Pierced.get();
    if (!templ || !placeBeside) return;
    Engine::Entity* copy = Engine::Instantiate(*templ, placeBeside->transform().parent());
    if (!copy) return;
    // The copy is given the template's local position and rotation, so it starts in the same place
    // under the shared parent.
    copy->transform().SetLocalPosition(templ->transform().localPosition());
    copy->transform().SetLocalRotation(templ->transform().localRotation());
    copy->transform().SetLocalScale(Engine::Vector3(1.0f));
    copy->SetActive(true);
    // Only the direction and an age of 0 are recorded. UpdateUISystem turns the indicator, ages it
    // and removes it when its time is up.
    indicatorInfos.push_back({direction, copy->GetComponent<Engine::RectTransform>(), 0.0f});
}

std::string PlayerState::DamageBarText(int caused, int blocked) {
    // One figure above 1000 switches both to thousands, so they share a unit: 1500 and 200 give
    // "1.50k/ 0.20k". Exactly 1000 is still written in full.
    if (caused > 1000 || blocked > 1000) return Thousands(caused) + "k/ " + Thousands(blocked) + "k";
    return std::to_string(caused) + "/ " + std::to_string(blocked);
}

void PlayerState::UpdateDamageBar(int damage, int destroyed, int blocked) {
    if (isDestroyed) return;
    // The arguments are increments, not totals: calls with 400 and then 700 show 1100. The sums
    // are kept even if the text widgets are missing.
    playerCausedDamage += damage;
    playerDestroyed += destroyed;
    playerBlockedDamage += blocked;
    if (Engine::Text* bar = userUI.DamageToolBar.get()) bar->text = DamageBarText(playerCausedDamage, playerBlockedDamage);
    if (Engine::Text* kills = userUI.DestroyToolBar.get()) kills->text = std::to_string(playerDestroyed);
}

// ---- Panels for the turret actions ------------------------------------------------------------------------

Engine::Entity* FindBattleDisplayPanel(TankInitSystem* vehicle, const std::string& name) {
    // Gives null until SetUpDisplay has stored the root, so callers must expect null early in the
    // battle or when the display did not load.
    PlayerState* state = vehicle ? vehicle->vehicleComponents.playerState.get() : nullptr;
    Engine::Entity* root = state ? state->uiRoot.get() : nullptr;
    return root ? root->Find(name) : nullptr;
}

// ---- Enemy tag --------------------------------------------------------------------------------------------

Engine::Routine PlayerState::EnemyTagRoutine() {
    // The loop has no end of its own. It is started once, from InitializeUISystem, and the wait in
    // it spaces out the ray casts.
    while (true) {
        FindEnemyUnderAim();
        co_await Engine::WaitForSeconds(kEnemyTagPeriod);
    }
}

// Keeps at most one enemy tag showing, the one under the centre of the view, and remembers it in
// targetIdentity so that it can be hidden later.
void PlayerState::FindEnemyUnderAim() {
    Engine::Camera* camera = mainCamera.get();
    Identity* found = nullptr;
    if (camera) {
        // Buildings and terrain are in the mask so that they stop the ray: an enemy behind a wall
        // gets no tag.
        const int mask = Engine::LayerMask::GetMask({"Building", "Terrian", "HitBox"});
        const int hitBoxLayer = Engine::LayerMask::NameToLayer("HitBox");
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(camera->transform().position(), camera->transform().forward(), hit, 500.0f, mask) &&
            hit.collider && hit.collider->entity()->layer == hitBoxLayer) {
            Engine::Entity* root = hit.collider->transform().root()->entity();
            Identity* them = root->GetComponentInChildren<Identity>(true);
            // The own team comes from the vehicle, failing that from the player's Identity,
            // failing that it is none. With none, a vehicle of any real team counts as an enemy.
            const TeamManager::Team own = tankInitSystem ? tankInitSystem->ownerTeam
                                          : OwnIdentity()  ? OwnIdentity()->ownerTeam
                                                           : TeamManager::Team::none;
            if (them && them->ownerTeam != own) found = them;
        }
    }
    Identity* shown = targetIdentity.get();
    if (found) {
        // When the aim moves straight from one enemy to another, the old tag is hidden before the
        // new one is shown. For an unchanged target, Show is simply called again.
        if (shown && shown != found) shown->Hide();
        found->Show();
        targetIdentity = found;
    } else {
        if (shown) shown->Hide();
        // Cleared when no enemy is under the aim, so the next pass does not hide the same tag
        // again.
        targetIdentity = nullptr;
    }
}

}  // namespace Halvorn::Core
