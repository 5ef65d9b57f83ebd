// One gun of a ground vehicle: its ammunition counts, one of three reload models run every frame (single shot
// or salvo, magazine, drum), the shot itself (a shell with its own copy of the shell kind, muzzle effects,
// sound, recoil push and barrel recoil), the hit reports back to the shooter, the player's aim lock on the
// enemy nearest the view, and the impact prediction used by artillery aiming.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputAction.h"
#include "vehicles/base/BaseFireSystem.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/base/RTSHideable.h"
#include "vehicles/fire/ProjectileManager.h"
#include "vehicles/fire/TankFireParameter.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Entity;
class Text;
class Image;
class Button;
struct PointerEventData;
}  // namespace Engine

namespace Halvorn::Core {

class BasePlayerState;
class GameControl;
class PlayerState;
class PlayerCamera;
class TankInitSystem;
class TurretController;

class TankFire : public BaseFireSystem, public RTSHideable {
public:
    // The impact prediction of the gun.
    struct CalibratedData {
        float gunAngle = 0.0f;       // elevation above the horizontal, degrees
        float time2Target = 0.0f;    // s
        Engine::Vector3 endPos{0.0f};    // the aim point
        Engine::Vector3 finalPos{0.0f};  // predicted impact
        bool isCalibrated = false;
        float distance = 0.0f;       // horizontal distance to the aim point, m
        // Ten points along the predicted path (all zero when not asked for).
        std::vector<Engine::Vector3> passPoints;
    };

    // Events.
    Engine::Event<> OnFired;
    Engine::Event<bool> OnToggleLockTargetState;
    Engine::Event<int, Engine::Vector3> OnDamaged;
    Engine::Event<> OnDestroyed;
    Engine::Event<int> OnNotPierced;
    // Raised by the player's state when armour blocks damage, never by this class.
    Engine::Event<int> OnBlockedDamage;
    Engine::Event<int> OnToggleBulletID;
    Engine::Event<> OnRicochet;

    // A value copy of the gun's parameter block.
    TankFireParameter tankFireParams;
    Engine::Ref<TankInitSystem> tankInitSystem;
    bool HasInitedSystem = false;

    // Set by the assembly.
    Engine::Ref<Engine::Entity> MainBody;         // vehicle model root; its rigid body takes the recoil
    Engine::Ref<Engine::Entity> FFPoint;          // muzzle: shells start here
    Engine::Ref<Engine::Entity> FireEffectPoint;  // muzzle effects
    Engine::Ref<Engine::Entity> FireRecoilPoint;  // recoil direction (forward) and point
    Engine::Ref<Engine::Entity> GunDym;           // barrel part moved by the recoil

    // Set by the battle display; may stay empty.
    Engine::Ref<Engine::Text> ReloadTimeText;
    std::vector<Engine::Ref<Engine::Text>> AmmoInfos;
    std::vector<Engine::Ref<Engine::Image>> AmmoTextures;
    Engine::Ref<Engine::Button> FireButton01;
    Engine::Ref<Engine::Button> FireButton02;
    std::vector<Engine::Ref<Engine::Image>> MagShellImgs;
    // The display's reload bar and the magazine / drum slot template image; may stay empty.
    Engine::Ref<Engine::Image> ReloadBar;
    Engine::Ref<Engine::Image> DrumShellTemplate;

    int currentBulletId = 0;
    float nowTime = 0.0f;
    std::vector<int> bulletCountList = std::vector<int>(3, 0);
    std::vector<int> defaultBulletCountList;
    Engine::Ref<TurretController> turretController;
    int nationType = 0;
    InstanceNetType netType = InstanceNetType::None;
    bool isLockTarget = false;
    bool isBotControl = false;
    bool isExtraTurret = false;
    Engine::Ref<PlayerState> playerState;
    Engine::Ref<BasePlayerState> basePlayerState;
    bool useGravity = true;
    // Set by the assembly on self-propelled guns.
    bool isAutoCaclulateGravity = false;
    ProjectileManager projectile;
    float currentBulletVelocity = 0.0f;
    Engine::Vector3 SPGCalibratedPoint{0.0f};
    bool isFakeFire = false;
    Engine::Ref<PlayerCamera> vehicleCamera;
    bool isPlayVFX = true;
    CalibratedData commonCalibrateData;
    Engine::Ref<Engine::Entity> originalTurretTarget;
    bool isShellReloadSound = false;
    // The shared input map; taken from the shared resources at Initialize when not set before.
    std::shared_ptr<GameControl> gameControl;

    // Base slots.
    void AddDamage(int damage, const std::string& victim, const Engine::Vector3& point) override;
    void KillFriend(const std::string& victim) override;
    void DestroyVehicle(const std::string& victim) override;
    void NotPierced(int armor) override;
    void Ricochet() override;
    // Fog of war: a hidden gun fires without flash, smoke, sound, recoil push or recoil animation.
    void OnHide() override;
    void OnShow() override;

    void SetBotMode();
    void Initialize();
    void LoadBulletData();
    // Touch fire buttons: offline only.
    void Fire(const Engine::PointerEventData* data = nullptr);
    // The one fire path of players, bots, twin guns and the network game.
    void FireActionToClient();
    bool IsReloaded() const;
    void SelectAmmo(int index);
    void OnAmmoOut();
    void CheckAmmoCount();
    void RestoreAmmunition(bool refresh);
    void ReSetAmmoSprits();
    void ReloadMaga();
    void UpdateMagaGUI(bool shown);
    void ActiveFireButton();
    void DisActiveFireButton();

    // Aim lock and impact prediction.
    void ToggleLockTarget();
    void LockTarget();
    void UnlockTarget();
    Engine::Entity* MinDegreeTarget() const;
    void SetSPGAimCircleTarget();
    CalibratedData GetCalibrateData(bool level, bool withPassPoints) const;

    // The local player: a gun on the player's own vehicle (offline or network client).
    bool IsLocalPlayer() const { return BaseInitSystem::IsLocalPlayer(netType); }
    // The vehicle's hit points are gone.
    bool IsVehicleDead() const;

    // The barrel's rest position the recoil animation returns to (kept once per gun).
    bool HasRecoilRest() const { return hasRecoilRest; }
    const Engine::Vector3& RecoilRest() const { return recoilRest; }

    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine SalvoRoutine();
    Engine::Routine SmokeRoutine();
    Engine::Routine RecoilRoutine();
    void AdvanceShot();
    void DrumShot();
    void SimpleReload(float dt);
    void AdvanceReload(float dt);
    void DrumReload(float dt);
    void CreateBullet();
    void CreateMuzzleFire();
    bool HasRounds() const;
    void TakeRound();
    void ShowNote(const std::string& key);
    bool IsLocalMainGun() const { return IsLocalPlayer() && !isExtraTurret; }
    void SubscribeInput();
    void UnsubscribeInput();

    std::vector<std::pair<Engine::InputAction*, Engine::EventToken>> inputTokens;
    Engine::Vector3 recoilRest{0.0f};
    bool hasRecoilRest = false;
    Engine::RoutineHandle recoilRoutine;
};

}  // namespace Halvorn::Core
