// The local player's ground vehicle: its hit points and damage intake (shells, ramming, falls), spawn
// protection, supply, death, the player's desktop keys (screenshot, display toggle, turret lock, gun keys), and
// the battle display it builds from the "TankUISystem" template and keeps up to date (health, damage totals,
// notes, event bars, crosshairs, hit indicators, speed, range, enemy tag, touch controls, gun sight).
// The display half lives in PlayerStateDisplay.cpp.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/serial/Reflect.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/player/PlayerStateParameter.h"
#include "vehicles/state/ISupplyable.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Camera;
class Entity;
class EntityTemplate;
class Image;
class InputField;
class RectTransform;
class Slider;
class Text;
struct Collision;
}  // namespace Engine

namespace Halvorn::Core {

class Identity;
class PlayerCamera;
class PointerEventTrigger;
class TankFire;
class TankInitSystem;
class UserSightBar;
struct FireSystemConfigure;

class PlayerState : public BasePlayerState, public ISupplyable {
public:
    // The display's event bars.
    enum class UIEvent : int { Repair = 0, Capture = 1, Restore = 2, Message = 3 };

    // The display's widgets, found by path when the display arrives; any of them may stay empty.
    struct UserUI {
        Engine::Ref<Engine::Text> HealthUI;
        Engine::Ref<Engine::Text> GameNote;  // not bound
        Engine::Ref<Engine::Text> FireState;
        Engine::Ref<Engine::Text> vehicleSpeed;
        Engine::Ref<Engine::Text> DamageToolBar;
        Engine::Ref<Engine::Text> DestroyToolBar;
        Engine::Ref<Engine::Text> CaptureProgress;
        Engine::Ref<Engine::Text> RestoreProgress;
        Engine::Ref<Engine::Text> RepairProgress;
        Engine::Ref<Engine::Text> MessageContent;
        Engine::Ref<Engine::RectTransform> FFCenter;
        Engine::Ref<Engine::Image> TemplateDrumShell;
        Engine::Ref<Engine::Slider> HealthFillBar;
        Engine::Ref<PointerEventTrigger> MachineGun;  // not bound
        Engine::Ref<Engine::Entity> EventCapture;
        Engine::Ref<Engine::Entity> EventRestore;
        Engine::Ref<Engine::Entity> EventRepair;
        Engine::Ref<Engine::Entity> Message;
        Engine::Ref<Engine::RectTransform> CrossHair;
        Engine::Ref<Engine::RectTransform> SuspensionAttackingSwitch;
        Engine::Ref<Engine::Text> GearState;
        Engine::Ref<Engine::Entity> NotPierced;
        Engine::Ref<Engine::Entity> Pierced;
        Engine::Ref<Engine::Button> OpenFireCross;
        Engine::Ref<Engine::RectTransform> SPGData;
        Engine::Ref<Engine::RectTransform> sight;
        Engine::Ref<Engine::RectTransform> sightRect;
        Engine::Ref<UserSightBar> gunElevate;
        Engine::Ref<UserSightBar> gunDepress;
        Engine::Ref<Engine::Button> gunElevationReset;
        Engine::Ref<Engine::InputField> gunElevationValue;
        Engine::Ref<Engine::Button> autoAim;
        Engine::Ref<Engine::Button> autoAimActive;
        Engine::Ref<Engine::Button> lockAim;
        Engine::Ref<Engine::Button> lockAimActive;
        Engine::Ref<Engine::Slider> ReloadBar;
    };

    // One crosshair per gun.
    struct CrossHairInfo {
        Engine::Ref<Engine::Entity> ffPoint;
        Engine::Ref<Engine::RectTransform> fireCrossTrans;
        Engine::Ref<Engine::Image> fireCrossImg;
        Engine::Ref<TankFire> tankFire;
        Engine::Ref<Engine::Text> fireCrossText;
    };

    // One hit indicator: where the hit came from (player position - attacker position) and its age.
    struct IndicatorInfo {
        Engine::Vector3 InDir{0.0f};
        Engine::Ref<Engine::RectTransform> IndicatorTrans;
        float T = 0.0f;
    };

    static constexpr float kGodModeTime = 5.0f;      // spawn protection after Initialized, s
    static constexpr float kWreckTime = 5.0f;        // the wreck stays this long offline, s
    static constexpr float kObstacleDrift = 10.0f;   // the obstacle agent is pulled back beyond this, m
    static constexpr float kNoteTime = 1.2f;         // a note's time on screen, s
    static constexpr float kIndicatorLife = 5.0f;    // a hit indicator's time on screen, s
    static constexpr float kEnemyTagPeriod = 0.25f;  // the enemy-tag ray's period, s
    static constexpr float kVoiceDelay = 0.6f;       // hit-report voices follow the hit by this, s
    static constexpr float kRamMinSpeed = 15.0f;     // km/h of relative speed before a contact hurts
    static constexpr float kFallMinSpeed = 10.0f;    // km/h of vertical relative speed before a landing hurts

    // Set by the assembly.
    PlayerStateParameter playerStateParameter;
    UserUI userUI;
    Engine::Ref<TankInitSystem> tankInitSystem;
    // Touch controls.
    bool IsMobile = true;
    // The kill has been reported to the attacker.
    bool SendDeadMesssageToTankFire = false;
    // Spawn protection.
    bool GodMode = true;
    Engine::Ref<PlayerCamera> tankCamera;
    Engine::Ref<Engine::Camera> mainCamera;
    // The child that carries the navigation obstacle agent, so bots path around the player.
    Engine::Ref<Engine::Entity> obstacleNav;
    // This life's totals.
    int playerCausedDamage = 0;
    int playerDestroyed = 0;
    int playerBlockedDamage = 0;
    std::vector<CrossHairInfo> CrossHairList;
    std::vector<IndicatorInfo> indicatorInfos;
    bool isDestroyed = false;
    bool isCollisionEffect = false;
    float hitTime = 0.2f;
    // The enemy whose name tag is shown.
    Engine::Ref<Identity> targetIdentity;
    bool ShowUIRoot = true;
    // Canvas roots hidden by the display toggle; shared by every vehicle of the run.
    static inline std::vector<Engine::Ref<Engine::Entity>> UIs;

    // The instantiated display, once it has arrived.
    Engine::Ref<Engine::Entity> uiRoot;

    HALVORN_REFLECT_DERIVED(PlayerState, BasePlayerState, IsMobile, SendDeadMesssageToTankFire, GodMode,
                            playerCausedDamage, playerDestroyed, playerBlockedDamage, isDestroyed, isCollisionEffect,
                            hitTime, ShowUIRoot)

    // ---- Life (PlayerState.cpp) ----

    // Once, by the assembly, after the parts, camera, armour boxes and identity exist.
    void Initialized();
    // Shells, rams and falls. More than the hit points from no gun and no armour box is the modes' abandon: it
    // destroys the vehicle even during the spawn protection and with damage resistance fitted.
    void ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) override;
    void OnRicochet(BaseFireSystem* attacker, HitBox* box) override;
    void OnNotBreakDown(BaseFireSystem* attacker, HitBox* box) override;
    // Raises the main gun's OnBlockedDamage, which the damage bar listens to.
    void OnArmourBlockedDamage(int damage) override;
    void OnDeadActionCalled() override;
    void SupplyAmmuniton(SupplyState state, float timeLeft) override;
    void SupplyHP(SupplyState state, float timeLeft) override;
    // The hit's pooled sound and sparks, by how hard it was; the network game calls it on clients too.
    void ApplyOnHitSound(float damage);
    // Ends spawn protection.
    void SwtichToNormalMode();
    // Holds (or frees) every gun's turret where it points.
    void ToggleTurretLockState(bool locked);

    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    // Ramming: what each side of a contact between two ground vehicles takes at relative speed v (m/s), with
    // the player's and the other's masses and hit points. Both are capped by the smaller hit points, and by the
    // player's (as the game has always done).
    struct RamDamage {
        int toPlayer = 0;
        int toOther = 0;
    };
    static RamDamage RammingDamage(float v, float playerMass, float otherMass, int playerHP, int otherHP);
    // Fall damage of a landing on terrain with the contact's relative velocity (the ground's velocity minus
    // the vehicle's, so a landing reads upward); 0 when it does not hurt.
    static int FallDamage(const Engine::Vector3& relativeVelocity);

    // ---- Display (PlayerStateDisplay.cpp) ----

    // The arrival of the display template: instantiated, tied to the vehicle's removal list, wired.
    void SetUpDisplay(const std::shared_ptr<Engine::EntityTemplate>& display);
    void UpdateHealthBar();
    // A short note for the player, already localized; shown on the message bar for a moment.
    void UpdataGameNote(const std::string& text);
    // The text of the last note.
    const std::string& LastGameNote() const { return lastGameNote; }
    void UpdateEventMessage(UIEvent bar, const std::string& text);
    void ActiveEventMessage(UIEvent bar, bool shown);
    // A hit-direction marker for a hit from `direction` (this vehicle's position minus the attacker's, as
    // OnDamaged carries it and the network game passes it on), not a world position; nothing once destroyed.
    void NotifyIndicator(const Engine::Vector3& direction, bool pierced);
    void UpdateDamageBar(int damage, int destroyed, int blocked);
    void AddCrossHair(int index, const FireSystemConfigure& gun);

    // The damage bar's text for the two totals.
    static std::string DamageBarText(int caused, int blocked);
    // The screen angle (degrees about the screen's normal) of a hit indicator for a hit from direction
    // `inDir` seen by a camera looking along `cameraForward`.
    static float IndicatorAngle(const Engine::Vector3& inDir, const Engine::Vector3& cameraForward);
    // The crosshair fill of a gun: 1 when loaded, else the share of its running reload.
    static float ReloadFill(const TankFire& gun);

    void LateUpdate() override;
    void OnGUI() override;

private:
    // Life.
    void SubscribeGun(TankFire& gun);
    void KillEffect();
    Engine::Routine PlayVoiceLater(int type, float delay);
    Engine::Routine EndProtection();
    Engine::Routine OutCollsionEffect();
    void TakeScreenshot();
    void ToggleUIRoots();
    void ShakeCamera(float strength);
    TankFire* MainGun() const;
    Identity* OwnIdentity() const;
    static Identity* AttackerIdentity(BaseFireSystem* attacker);
    Engine::Transform& Vehicle() const;

    // Display.
    void OnDisplayArrived(const std::shared_ptr<Engine::EntityTemplate>& display);
    void InitializeUISystem();
    void SetUpTouchControls(TankFire* main);
    void ShowGearOnDesktop();
    void SetUpGunSight(TankFire* main);
    void UpdateUISystem();
    void UpdateCrossHairs();
    void OnZoomState(bool inZoom);
    Engine::Routine CloseGameNote();
    Engine::Routine EnemyTagRoutine();
    void FindEnemyUnderAim();
    Engine::Entity* EventBarRoot(UIEvent bar) const;
    Engine::Text* EventBarText(UIEvent bar) const;

    std::string lastGameNote;
    Engine::RoutineHandle noteClose;
    bool displayWired = false;
    bool inZoomView = false;
    float elevationRatio = 1.0f;
    Engine::Ref<Engine::Text> normalReloadText, sightReloadText, normalFireState, sightFireState;
    Engine::Ref<Engine::Entity> touchLayer, elevationTip, zoomPanel, elevationPanel;
};

// The local ground vehicle's display widgets, as the battle screens and modes name them.
using UserUI = PlayerState::UserUI;

}  // namespace Halvorn::Core
