// One gun of a ground vehicle: ammunition, reload models, the shot and the hit reports.
#include "vehicles/fire/TankFire.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/input/GameControl.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/touch/MouseLockModule.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/buffs/BuffManager.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/player/PlayerState.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace Halvorn::Core {

namespace {

// "f1" text of a number of seconds.
std::string F1(float v) {
    // The buffer is far larger than any reload time needs, and snprintf stops at its end. The text
    // is rounded, not cut: 0.96 reads as "1.0" and 0.04 as "0.0".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// part / whole for a fill amount; a zero or negative whole reads as full, so no NaN reaches the display.
float Ratio(float part, float whole) { return whole > 0.0f ? part / whole : 1.0f; }

// Bounds-checked lookup in a list of display references. An index outside the list gives null, and
// SetText, SetFill and SetShown ignore null, so a gun with few or no display parts can run the
// same reload code as the player's.
template <class T>
T* At(const std::vector<Engine::Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void SetText(Engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetFill(Engine::Image* image, float amount) {
    if (image) image->SetFillAmount(amount);
}

void SetShown(Engine::Image* image, bool shown) {
    if (image && image->entity()) image->entity()->SetActive(shown);
}

// The drum: the highest loaded slot, -1 when none is loaded.
int GetActiveID(const TankFireParameter::DrumFire& d) {
    // Slots load upward and empty from the top, so the loaded ones stay in one block starting at
    // slot 0. With slots loaded, loaded, empty the answer is 1, and slot 2 is the next to load.
    for (int i = static_cast<int>(d.reloadState.size()) - 1; i >= 0; --i)
        if (d.reloadState[static_cast<std::size_t>(i)]) return i;
    return -1;
}

// A drum with no slots counts as complete, since -1 + 1 equals 0. DrumReloading relies on this:
// past its check, the next slot index is inside the list.
bool IsReloadComplete(const TankFireParameter::DrumFire& d) {
    return GetActiveID(d) + 1 == static_cast<int>(d.reloadState.size());
}

// Time to load slot i; a slot without its own entry loads at once.
float SlotTime(const TankFireParameter::DrumFire& d, int i) {
    if (i < 0 || i >= static_cast<int>(d.reloadTime.size())) return 0.0f;
    return d.reloadTime[static_cast<std::size_t>(i)];
}

// One frame of the drum's loading: slots load upward one at a time, each after its own time.
void DrumReloading(TankFireParameter::DrumFire& d, float dt) {
    // The pause between shots runs even when the drum is full, so it is counted before the early
    // return. It stops growing once it has passed fireDuration: with 0.5 s and 0.2 s frames it
    // goes 0.2, 0.4, 0.6 and stays there.
    if (d.reloadDurationNowTime <= d.fireDuration) d.reloadDurationNowTime += dt;
    if (IsReloadComplete(d)) return;
    const int next = GetActiveID(d) + 1;
    d.reloadNowTime += dt;
    if (d.reloadNowTime >= SlotTime(d, next)) {
        d.reloadState[static_cast<std::size_t>(next)] = true;
        // Time beyond the slot's own is dropped, and one call loads one slot at most, so even
        // slots that load at once fill one per frame.
        d.reloadNowTime = 0.0f;
    }
}

// The top loaded slot is emptied; the loading timer of the next slot keeps what it has.
void DrumFired(TankFireParameter::DrumFire& d) {
    const int active = GetActiveID(d);
    if (active >= 0) d.reloadState[static_cast<std::size_t>(active)] = false;
    // Restarts the pause that DrumShot and IsReloaded check before the next shot, even if more
    // slots are loaded.
    d.reloadDurationNowTime = 0.0f;
}

// Null when the gun has no vehicle or the vehicle has no buffs; the callers then use a coefficient
// of 1.
const BuffManager* VehicleBuffs(const TankInitSystem* vehicle) {
    return vehicle ? vehicle->vehicleComponents.buffManager.get() : nullptr;
}

// The barrel's travel over its one-second cycle; the shared curve when the resources carry one, else a quick
// kick back and a slow return.
float RecoilCurve(float x) {
    if (StaticResourcesReferences::Instance && StaticResourcesReferences::Instance->FireCurve.length() > 0)
        return StaticResourcesReferences::Instance->FireCurve.Evaluate(x);
    // Keys are placed on the 0 to PI scale that RecoilRoutine passes in, not in seconds. The peak
    // at 0.25 is therefore reached about 0.08 s into the one-second cycle, and the barrel is back
    // at rest at PI.
    static const Engine::AnimationCurve fallback{Engine::Keyframe(0.0f, 0.0f, 0.0f, 0.0f),
                                                 Engine::Keyframe(0.25f, 1.0f, 0.0f, 0.0f),
                                                 Engine::Keyframe(Engine::Math::PI, 0.0f, 0.0f, 0.0f)};
    return fallback.Evaluate(x);
}

// The result is the pool name that CreateMuzzleFire asks for. Custom does not come through here,
// because CreateMuzzleFire takes that name from the override template.
const char* MuzzleFireName(TankFireParameter::MuzzleFire m) {
    switch (m) {
        case TankFireParameter::MuzzleFire::MuzzleFire_Small: return "MuzzleFire_Small";
        case TankFireParameter::MuzzleFire::MuzzleFire_Middle: return "MuzzleFire_Middle";
        case TankFireParameter::MuzzleFire::MuzzleFire_Large: return "MuzzleFire_Large";
        case TankFireParameter::MuzzleFire::Muzzle_Smoke: return "Muzzle_Smoke";
        case TankFireParameter::MuzzleFire::Custom: break;
    }
    return "";
}

}  // namespace

// ---- Hit reports ----

void TankFire::AddDamage(int damage, const std::string&, const Engine::Vector3& point) { OnDamaged(damage, point); }

// The victim's name goes through localization like the message itself. Guns of other players, and
// a gun without a player state, show nothing.
void TankFire::KillFriend(const std::string& victim) {
    if (!IsLocalPlayer() || !playerState) return;
    playerState->UpdataGameNote(uGUI_Localsize::GetContent("FirendFire") + uGUI_Localsize::GetContent(victim));
}

void TankFire::DestroyVehicle(const std::string&) { OnDestroyed(); }
void TankFire::NotPierced(int armor) { OnNotPierced(armor); }
void TankFire::Ricochet() { OnRicochet(); }
// While hidden, shells are still created in full. CreateBullet just stops before the flash, smoke,
// sound, the push on the hull and the barrel's travel.
void TankFire::OnHide() { isPlayVFX = false; }
void TankFire::OnShow() { isPlayVFX = true; }
// Call it before Initialize, which reads the flag to decide on the camera, the slot icons and the
// input handlers. OnDestroy reads it too, and removes handlers only from a gun that is not a
// bot's.
void TankFire::SetBotMode() { isBotControl = true; }

// ---- Set-up ----

void TankFire::Initialize() {
    // Initialize must take effect once per gun. A second run would multiply the reload times by
    // the buff again and add the input and OnFired handlers twice, so one key press would ask for
    // two shots.
    if (HasInitedSystem) {
        Engine::Debug::LogWarning("TankFire: Initialize called again on an initialised gun; ignored");
        return;
    }
    HasInitedSystem = true;
    if (!tankInitSystem) tankInitSystem = GetComponentInParent<TankInitSystem>();
    TankInitSystem* vehicle = tankInitSystem.get();

    // This is the full stock that RestoreAmmunition copies back. The live counts that shots use up
    // are in bulletCountList. An extra gun has one count of its own; a main gun takes the
    // vehicle's list, or its own list when it has no vehicle.
    if (isExtraTurret) defaultBulletCountList = {tankFireParams.AmmoCount};
    else defaultBulletCountList = vehicle ? vehicle->BulletCountList : bulletCountList;

    Engine::Entity* root = vehicle ? vehicle->entity() : entity();
    playerState = root->GetComponentInChildren<PlayerState>();
    basePlayerState = root->GetComponentInChildren<BasePlayerState>();
    if (vehicle && vehicle->vehicleTextData) nationType = static_cast<int>(vehicle->PSParameter().nationType);

    // The vehicle's list pairs guns with turrets, so a turret on another object is still found. A
    // controller on the gun's own object is the fallback.
    if (vehicle)
        for (const auto& pair : vehicle->vehicleComponents.fireSystemList)
            if (pair.tankFire.get() == this && pair.turretController) turretController = pair.turretController;
    if (!turretController) turretController = GetComponent<TurretController>();

    LoadBulletData();

    if (tankFireParams.fireActionData) {
        // Cloned before it is bound to this gun, so that OnIntialized works on the gun's own copy
        // and not on the object the parameters came with.
        tankFireParams.fireActionData = tankFireParams.fireActionData->Clone();
        tankFireParams.fireActionData->OnIntialized(*this);
    }

    if (!isBotControl) {
        // The camera is a child of the model, not on the vehicle's root: take the one the assembly wired.
        PlayerCamera* camera = vehicle ? vehicle->vehicleComponents.vehicleCamera.get() : nullptr;
        vehicleCamera = camera ? camera : root->GetComponentInChildren<PlayerCamera>();
        // Magazine and drum slot icons, copied from the display's template beside it.
        if (DrumShellTemplate && DrumShellTemplate->entity()) {
            // A Simple gun keeps 0 here and gets no slot icons.
            int slots = 0;
            if (tankFireParams.fireState == TankFireParameter::FireState::Advance)
                slots = tankFireParams.advanceFireClass.MaxSmallAmmo;
            else if (tankFireParams.fireState == TankFireParameter::FireState::Drum)
                slots = static_cast<int>(tankFireParams.drumFire.reloadState.size());
            Engine::Entity* templ = DrumShellTemplate->entity();
            for (int i = 0; i < slots; ++i) {
                Engine::Entity* copy = Engine::Instantiate(*templ, templ->transform().parent());
                auto* image = copy ? copy->GetComponent<Engine::Image>() : nullptr;
                if (!image) continue;
                // Drum icons start empty and fill vertically, since DrumReload shows a slot's
                // loading progress as the fill amount. Magazine icons are just shown or hidden.
                if (tankFireParams.fireState == TankFireParameter::FireState::Drum) {
                    image->SetFillAmount(0.0f);
                    image->type = Engine::Image::Type::Filled;
                    image->fillMethod = Engine::Image::FillMethod::Vertical;
                }
                // The position in this list is the slot number; AdvanceShot, UpdateMagaGUI and
                // DrumReload look icons up by it.
                MagShellImgs.emplace_back(image);
            }
        }
        SubscribeInput();
    }

    const BuffManager* buffs = VehicleBuffs(vehicle);
    const float reloadCoff = buffs ? buffs->ReloadSpeedBuffedCoff : 1.0f;
    // The coefficient multiplies the time, so a value below 1 loads faster: 0.8 turns 10 s into 8
    // s. The scaled times replace the gun's parameters. The drum's fireDuration, the pause between
    // its shots, is not scaled.
    tankFireParams.ReloadTime *= reloadCoff;
    tankFireParams.advanceFireClass.SmallReloadTime *= reloadCoff;
    tankFireParams.advanceFireClass.LargeReloadTime *= reloadCoff;
    for (float& t : tankFireParams.drumFire.reloadTime) t *= reloadCoff;

    if (turretController) originalTurretTarget = turretController->target;

    if (tankFireParams.muzzleFire == TankFireParameter::MuzzleFire::Custom) {
        // The template is registered with the pool under its own name, the same name
        // CreateMuzzleFire later asks for, so this has to come before the first shot.
        if (tankFireParams.overrideMuzzleFire) {
            SpawnRes res;
            res.spawnName = tankFireParams.overrideMuzzleFire->name;
            res.spawnObject = tankFireParams.overrideMuzzleFire;
            res.isBuff = false;
            res.instanceCount = 30;
            res.lifeTime = 10.0f;
            PoolManager::AddSpawnRes(res);
        } else {
            Engine::Debug::LogWarning("TankFire: custom muzzle fire without a template; the gun fires without it");
        }
    }

    // Taken before any shot can move the barrel; a position read in the middle of a recoil would
    // become a wrong rest.
    if (GunDym && !hasRecoilRest) {
        recoilRest = GunDym->transform().localPosition();
        hasRecoilRest = true;
    }

    // SimpleReload sets the flag when it plays the loading sound. Clearing it at each shot lets
    // the sound play once in the next reload.
    OnFired += [this] { isShellReloadSound = false; };
}

// Copies the selected shell's flight values into projectile, which aiming code such as
// SPGTurretAction reads for its elevation. Call it after every change of currentBulletId, or the
// gun aims with the previous shell's speed and drop. An index without a shell kind leaves the old
// values in place.
void TankFire::LoadBulletData() {
    if (currentBulletId < 0 || currentBulletId >= static_cast<int>(tankFireParams.bulletData.size())) return;
    const auto& kind = tankFireParams.bulletData[static_cast<std::size_t>(currentBulletId)];
    if (!kind) return;
    projectile.Gravity = kind->gravityDamper;
    projectile.Velocity = kind->velocity;
    currentBulletVelocity = kind->velocity;
}

void TankFire::SubscribeInput() {
    if (!gameControl && StaticResourcesReferences::Instance) gameControl = StaticResourcesReferences::Instance->gameControl;
    if (!gameControl) return;
    auto ground = gameControl->Ground();
    // Adds a handler and keeps its action and token, which UnsubscribeInput needs to remove it
    // again. An action the map does not have is skipped.
    auto add = [this](Engine::InputAction* action, std::function<void()> handler) {
        if (!action) return;
        Engine::EventToken token = action->started.Add([handler](const Engine::InputActionContext&) { handler(); });
        inputTokens.emplace_back(action, token);
    };
    const auto offline = InstanceNetType::GameNetWorkOffline;
    // The main-gun and machine-gun inputs split on isExtraTurret, so one press does not fire both
    // sorts of gun. Like Fire, they act directly only in an offline game.
    add(ground.MainGunFire(), [this, offline] {
        if (MouseLockModule::isLock() && !isExtraTurret && netType == offline) FireActionToClient();
    });
    add(ground.MachineGun(), [this, offline] {
        if (MouseLockModule::isLock() && isExtraTurret && netType == offline) FireActionToClient();
    });
    add(ground.ReloadMaga(), [this] {
        if (MouseLockModule::isLock()) ReloadMaga();
    });
    // The three keys stand for ammunition indices 0 to 2. SelectAmmo ignores an index the gun has
    // no shell kind for, so a gun with fewer kinds needs no special case.
    add(ground.SelectFirstAmmo(), [this] {
        if (MouseLockModule::isLock()) SelectAmmo(0);
    });
    add(ground.SelectSecondAmmo(), [this] {
        if (MouseLockModule::isLock()) SelectAmmo(1);
    });
    add(ground.SelectThirdAmmo(), [this] {
        if (MouseLockModule::isLock()) SelectAmmo(2);
    });
    add(ground.LockTarget(), [this] { ToggleLockTarget(); });
}

void TankFire::UnsubscribeInput() {
    if (gameControl) {
        // The map may have been disposed since; its cached actions then read null and nothing is left to remove.
        auto ground = gameControl->Ground();
        const Engine::InputAction* live[] = {ground.MainGunFire(),     ground.MachineGun(),
                                             ground.ReloadMaga(),      ground.SelectFirstAmmo(),
                                             ground.SelectSecondAmmo(), ground.SelectThirdAmmo(),
                                             ground.LockTarget()};
        // A stored action is only compared until it matches one the map still returns; it is used
        // after that match and not before. Tokens of actions no longer in the map are simply
        // forgotten.
        for (auto& [action, token] : inputTokens)
            for (const Engine::InputAction* a : live)
                if (a && a == action) {
                    action->started.Remove(token);
                    break;
                }
    }
    inputTokens.clear();
}

void TankFire::OnDestroy() {
    if (!isBotControl) UnsubscribeInput();
}

// ---- Firing ----

bool TankFire::IsVehicleDead() const {
    // The gun's own reference comes first, then the two the vehicle keeps. With no state at all
    // the vehicle counts as alive, so a gun without one can still fire and reload.
    const BasePlayerState* state = basePlayerState.get();
    if (!state && tankInitSystem) {
        state = tankInitSystem->vehicleComponents.basePlayerState.get();
        if (!state) state = tankInitSystem->basePlayerState.get();
    }
    return state && state->HP <= 0;
}

// An index outside the counts means no rounds. Code that runs after a true answer may therefore
// index bulletCountList with currentBulletId directly, as TakeRound and AdvanceShot do.
bool TankFire::HasRounds() const {
    if (currentBulletId < 0 || currentBulletId >= static_cast<int>(bulletCountList.size())) return false;
    return bulletCountList[static_cast<std::size_t>(currentBulletId)] > 0;
}

void TankFire::TakeRound() {
    if (HasRounds()) --bulletCountList[static_cast<std::size_t>(currentBulletId)];
}

void TankFire::ShowNote(const std::string& key) {
    if (playerState) playerState->UpdataGameNote(uGUI_Localsize::GetContent(key));
}

void TankFire::Fire(const Engine::PointerEventData*) {
    if (netType == InstanceNetType::GameNetWorkOffline) FireActionToClient();
}

void TankFire::FireActionToClient() {
    // A destroyed vehicle fires nothing, whichever of its guns is asked.
    if (IsVehicleDead()) return;
    switch (tankFireParams.fireState) {
        case TankFireParameter::FireState::Simple: StartRoutine(SalvoRoutine()); break;
        case TankFireParameter::FireState::Advance: AdvanceShot(); break;
        case TankFireParameter::FireState::Drum: DrumShot(); break;
    }
}

// Answers without firing or changing anything. A gun with no round of the selected kind is not
// ready, whatever its timers say.
bool TankFire::IsReloaded() const {
    if (!HasRounds()) return false;
    switch (tankFireParams.fireState) {
        case TankFireParameter::FireState::Drum: {
            const auto& d = tankFireParams.drumFire;
            return GetActiveID(d) >= 0 && d.reloadDurationNowTime >= d.fireDuration;
        }
        case TankFireParameter::FireState::Advance:
            return tankFireParams.advanceFireClass.LargeFinish && tankFireParams.advanceFireClass.SmallAmmoLeft > 0;
        case TankFireParameter::FireState::Simple: break;
    }
    // Reached by the Simple gun alone; the other two models have returned from the switch.
    return nowTime >= tankFireParams.ReloadTime;
}

// A salvo costs one round and one reload however many shells it sends. It runs as a routine
// because the shells are spread over time.
Engine::Routine TankFire::SalvoRoutine() {
    if (nowTime < tankFireParams.ReloadTime || !HasRounds()) {
        if (!isBotControl) ShowNote("OnReloading");
        co_return;
    }
    // With 3 slots and a slotDuration of 1.5 s, three shells leave 0.5 s apart. Without slots it
    // is one shell and no gap.
    const int shells = tankFireParams.hasSlot ? static_cast<int>(tankFireParams.slotCount) : 1;
    const float gap =
        tankFireParams.hasSlot && tankFireParams.slotCount > 0.0f ? tankFireParams.slotDuration / tankFireParams.slotCount
                                                                 : 0.0f;
    // The timer and the round are spent before the first wait. A second trigger pull during the
    // salvo then fails the check above instead of starting another salvo alongside it.
    nowTime = 0.0f;
    TakeRound();
    // The hook keeps its own reference: a hook replaced meanwhile still hears the end of this shot.
    std::shared_ptr<TankFireActionData> hook = tankFireParams.fireActionData;
    if (hook) hook->OnBeforeFired();
    OnFired();
    for (int i = 1; i <= shells; ++i) {
        CreateBullet();
        co_await Engine::WaitForSeconds(gap);
    }
    // The switch to another kind when the last round is gone waits until the salvo is over.
    // CreateBullet reads currentBulletId for each shell, so switching sooner would change the kind
    // halfway through.
    CheckAmmoCount();
    ReSetAmmoSprits();
    if (hook) hook->OnAfterFired();
}

// Two conditions hold the shot back: smallNowTime is the wait between shells of one magazine, and
// LargeFinish tells that a whole magazine has been loaded.
void TankFire::AdvanceShot() {
    auto& a = tankFireParams.advanceFireClass;
    if (HasRounds()) {
        if (a.smallNowTime < a.SmallReloadTime) {
            if (IsLocalPlayer()) ShowNote("OnReloading");
        } else {
            if (tankFireParams.fireActionData) tankFireParams.fireActionData->OnBeforeFired();
            if (a.LargeFinish && a.SmallAmmoLeft > 0) {
                a.SmallAmmoLeft -= 1;
                a.smallNowTime = 0.0f;
                CreateBullet();
                TakeRound();
                if (IsLocalPlayer()) {
                    // The count has already been lowered, so it is the index of the shell just
                    // fired: from 5 left it drops to 4, and icon 4, the last one shown, is hidden.
                    SetShown(At(MagShellImgs, a.SmallAmmoLeft), false);
                    // Must come before CheckAmmoCount, which may move currentBulletId to another
                    // kind; the zero would then not be written beside the kind that ran out.
                    SetText(At(AmmoInfos, currentBulletId),
                            std::to_string(bulletCountList[static_cast<std::size_t>(currentBulletId)]));
                }
                CheckAmmoCount();
                ReSetAmmoSprits();
                if (tankFireParams.fireActionData) tankFireParams.fireActionData->OnAfterFired();
                OnFired();
            }
        }
    }
    // An empty magazine starts loading the next one at once.
    if (a.SmallAmmoLeft <= 0) a.LargeFinish = false;
}

void TankFire::DrumShot() {
    if (!HasRounds()) return;
    auto& d = tankFireParams.drumFire;
    if (GetActiveID(d) < 0 || d.reloadDurationNowTime < d.fireDuration) {
        if (IsLocalPlayer()) ShowNote("OnReloading");
        return;
    }
    if (tankFireParams.fireActionData) tankFireParams.fireActionData->OnBeforeFired();
    CreateBullet();
    TakeRound();
    CheckAmmoCount();
    ReSetAmmoSprits();
    DrumFired(d);
    if (tankFireParams.fireActionData) tankFireParams.fireActionData->OnAfterFired();
    OnFired();
}

// Makes one shell at the muzzle and plays its effects. It neither checks nor counts ammunition;
// the three firing models do that around the call.
void TankFire::CreateBullet() {
    if (!FFPoint) {
        Engine::Debug::LogError("TankFire: the gun has no muzzle point; no shell fired");
        return;
    }
    if (currentBulletId < 0 || currentBulletId >= static_cast<int>(tankFireParams.bulletData.size()) ||
        !tankFireParams.bulletData[static_cast<std::size_t>(currentBulletId)]) {
        Engine::Debug::LogError("TankFire: no shell kind at index " + std::to_string(currentBulletId) +
                                "; no shell fired");
        return;
    }
    const Engine::Transform& muzzle = FFPoint->transform();
    Engine::Entity* e = Engine::Entity::Create("Bullet");
    e->transform().SetPositionAndRotation(muzzle.position(), muzzle.rotation());
    auto* shell = e->AddComponent<Bullet>();
    shell->useGravity = useGravity;
    shell->isFakeBullet = isFakeFire;
    shell->Dispersion = tankFireParams.dispersion;

    // The buffs are applied to a clone. On the gun's own data they would add up from shot to shot:
    // 100 damage at 1.25 would give 125, then 156.
    std::shared_ptr<BulletData> kind = tankFireParams.bulletData[static_cast<std::size_t>(currentBulletId)]->Clone();
    const BuffManager* buffs = VehicleBuffs(tankInitSystem.get());
    const float damageCoff = buffs ? buffs->DamageBuffedCoff : 1.0f;
    const float penetrateCoff = buffs ? buffs->PenetrateBuffededCoff : 1.0f;
    // The fraction is cut off, not rounded: 105 damage at 1.1 is 115.5 and becomes 115. The result
    // must fit 16 bits.
    kind->damage = static_cast<std::int16_t>(static_cast<int>(damageCoff * kind->damage));
    kind->penetration = static_cast<std::int16_t>(static_cast<int>(penetrateCoff * kind->penetration));
    // A guided missile follows the player's sight; a bot's (no camera) follows the bore.
    if (auto* missile = dynamic_cast<ATGMBullet*>(kind.get())) {
        PlayerCamera* sight = tankInitSystem ? tankInitSystem->vehicleComponents.vehicleCamera.get() : nullptr;
        missile->SetAimStartPoint(sight ? &sight->transform() : &FFPoint->transform());
    }
    // Comes last, after the shell's fields, the buffs and the missile's aim point are set, so that
    // the shell starts with their final values.
    shell->Initialize(this, *kind);

    if (!isPlayVFX) return;
    CreateMuzzleFire();
    StartRoutine(SmokeRoutine());
    if (tankFireParams.bulletSound) tankFireParams.bulletSound->playSound(muzzle.position());
    if (FireRecoilPoint && MainBody) {
        if (auto* body = MainBody->GetComponent<Engine::Rigidbody>()) {
            const Engine::Transform& recoil = FireRecoilPoint->transform();
            // Pushes the hull against the recoil point's forward direction. A fireRecoil of 2
            // gives a force of 20000, and because it acts at that point and not at the centre of
            // mass, it can also rock the hull.
            body->AddForceAtPosition(recoil.forward() * (-10000.0f * kind->fireRecoil), recoil.position());
        }
    }
    if (!isExtraTurret || tankFireParams.isFireDymIfExtraTurret) {
        // Two running recoils would both write the barrel's position in the same frame, so the new
        // shot replaces the old one.
        if (recoilRoutine) StopRoutine(recoilRoutine);
        recoilRoutine = StartRoutine(RecoilRoutine());
    }
}

void TankFire::CreateMuzzleFire() {
    if (!FireEffectPoint) return;
    std::string name;
    if (tankFireParams.muzzleFire == TankFireParameter::MuzzleFire::Custom) {
        if (!tankFireParams.overrideMuzzleFire) return;
        name = tankFireParams.overrideMuzzleFire->name;
    } else {
        name = MuzzleFireName(tankFireParams.muzzleFire);
    }
    const Engine::Transform& point = FireEffectPoint->transform();
    Engine::Entity* flash = PoolManager::CreateObject(name, point.position(), point.eulerAngles());
    if (flash) flash->transform().SetRotation(Engine::Math::LookRotation(point.forward(), point.up()));
}

// Keeps the smoke at the muzzle while the gun moves, until the smoke object is switched off or
// destroyed. Its rotation stays as it was at the shot.
Engine::Routine TankFire::SmokeRoutine() {
    if (!isPlayVFX || !FireEffectPoint) co_return;
    const Engine::Transform& point = FireEffectPoint->transform();
    Engine::Ref<Engine::Entity> smoke = PoolManager::CreateObject("FireSmoke", point.position(), point.eulerAngles());
    if (!smoke) co_return;
    while (smoke && smoke->activeSelf() && FireEffectPoint) {
        co_await Engine::WaitForEndOfFrame();
        // Checked again after the wait, because the smoke or the muzzle point may have gone during
        // the frame.
        if (!smoke || !smoke->activeSelf() || !FireEffectPoint) break;
        smoke->transform().SetPosition(FireEffectPoint->transform().position());
    }
}

Engine::Routine TankFire::RecoilRoutine() {
    if (!GunDym) co_return;
    // The rest is the barrel's true rest, kept once per gun, so quick successive shots never shift it.
    if (!hasRecoilRest) {
        recoilRest = GunDym->transform().localPosition();
        hasRecoilRest = true;
    }
    constexpr float kTravel = 0.4f;
    constexpr float kCycle = 1.0f;
    float t = 0.0f;
    while (true) {
        co_await Engine::WaitForEndOfFrame();
        if (!GunDym) co_return;
        t += Engine::Time::deltaTime();
        if (t >= kCycle) {
            // Sets the exact rest at the end, so no remainder of the last frame's offset is left
            // on the barrel.
            GunDym->transform().SetLocalPosition(recoilRest);
            co_return;
        }
        // Negative local z is backwards. At the curve's peak of 1 and a fireDymScale of 1 the
        // barrel sits 0.4 behind its rest.
        const float back = -kTravel * RecoilCurve(t * Engine::Math::PI / kCycle) * tankFireParams.fireDymScale;
        GunDym->transform().SetLocalPosition(recoilRest + Engine::Vector3(0.0f, 0.0f, back));
    }
}

// ---- Ammunition ----

void TankFire::SelectAmmo(int index) {
    // Choosing the current kind again must not restart the reload. This and the checks below come
    // before any change, so a refused choice leaves the gun as it was.
    if (index == currentBulletId) return;
    if (index < 0 || index >= static_cast<int>(tankFireParams.bulletData.size()) ||
        index >= static_cast<int>(bulletCountList.size()))
        return;
    if (bulletCountList[static_cast<std::size_t>(index)] < 1) return;
    currentBulletId = index;
    LoadBulletData();
    // A new kind has to be loaded from the start. For a magazine gun just the wait between shells
    // restarts; the shells left in the magazine stay, and the drum's slots and timers are not
    // touched.
    nowTime = 0.0f;
    tankFireParams.advanceFireClass.smallNowTime = 0.0f;
    if (playerState) {
        const auto& kind = tankFireParams.bulletData[static_cast<std::size_t>(index)];
        if (kind) playerState->UpdataGameNote(uGUI_Localsize::GetContent(kind->GetBulletStr()));
    }
    ReSetAmmoSprits();
    OnToggleBulletID(index);
}

// Takes the lowest index that still has rounds: counts of 0, 0, 7 select index 2. It goes through
// SelectAmmo, so the reload restarts as well. With nothing left the selection stays, and HasRounds
// stops further shots.
void TankFire::OnAmmoOut() {
    const int kinds = std::min(static_cast<int>(tankFireParams.bulletData.size()), static_cast<int>(bulletCountList.size()));
    for (int i = 0; i < kinds; ++i) {
        if (bulletCountList[static_cast<std::size_t>(i)] > 0) {
            SelectAmmo(i);
            return;
        }
    }
}

void TankFire::CheckAmmoCount() {
    if (!HasRounds()) OnAmmoOut();
}

void TankFire::RestoreAmmunition(bool refresh) {
    // The stored counts may list fewer kinds than the gun has entries (an extra gun keeps only its own count);
    // the other entries are kept as empty ones, so the list never shrinks under the ammunition keys.
    const std::size_t size = std::max(bulletCountList.size(), defaultBulletCountList.size());
    // With three live entries and a stored list of just 200, the result is 200, 0, 0.
    bulletCountList = defaultBulletCountList;
    bulletCountList.resize(size, 0);
    if (!refresh) return;
    for (std::size_t i = 0; i < AmmoInfos.size() && i < bulletCountList.size(); ++i)
        SetText(AmmoInfos[i].get(), std::to_string(bulletCountList[i]));
    ReSetAmmoSprits();
}

void TankFire::ReSetAmmoSprits() {
    if (isExtraTurret || isBotControl) return;
    const std::size_t kinds = tankFireParams.bulletData.size();
    // The icons and texts are matched to shell kinds by index, so a display whose lists differ in
    // length from the gun's kinds is left alone.
    if (kinds == 0 || AmmoTextures.size() != kinds || AmmoInfos.size() != kinds) return;
    for (std::size_t i = 0; i < kinds; ++i) {
        if (Engine::Image* icon = AmmoTextures[i].get()) {
            // Clears a partial fill left by a reload of the kind selected before. For the current
            // kind, the reload code writes its progress again while loading.
            icon->SetFillAmount(1.0f);
            Engine::Transform* parent = icon->entity() ? icon->entity()->transform().parent() : nullptr;
            if (auto* background = parent ? parent->entity()->GetComponent<Engine::Image>() : nullptr)
                background->color =
                    Engine::Color(0.51f, 0.576f, 0.639f, static_cast<int>(i) == currentBulletId ? 0.8f : 0.35f);
        }
        if (i < bulletCountList.size()) SetText(AmmoInfos[i].get(), std::to_string(bulletCountList[i]));
    }
}

// Gives up the shells left in the magazine and starts the long load. No rounds are lost, since the
// count drops when a shell is fired and not when the magazine is filled.
void TankFire::ReloadMaga() {
    auto& a = tankFireParams.advanceFireClass;
    a.SmallAmmoLeft = 0;
    a.LargeNowTime = 0.0f;
    a.smallNowTime = 0.0f;
    a.LargeFinish = false;
    UpdateMagaGUI(false);
}

void TankFire::UpdateMagaGUI(bool shown) {
    for (int i = 0; i < tankFireParams.advanceFireClass.MaxSmallAmmo; ++i) SetShown(At(MagShellImgs, i), shown);
}

void TankFire::ActiveFireButton() {
    if (!IsLocalPlayer() || isExtraTurret || !playerState || !playerState->IsMobile) return;
    if (FireButton01) FireButton01->interactable = true;
    if (FireButton02) FireButton02->interactable = true;
}

void TankFire::DisActiveFireButton() {
    if (!IsLocalPlayer() || isExtraTurret || !playerState || !playerState->IsMobile) return;
    if (FireButton01) FireButton01->interactable = false;
    if (FireButton02) FireButton02->interactable = false;
}

// ---- Reload models, every frame ----

void TankFire::Update() {
    // A destroyed vehicle's timers and displays stop where they are.
    if (!HasInitedSystem || IsVehicleDead()) return;
    const float dt = Engine::Time::deltaTime();
    switch (tankFireParams.fireState) {
        case TankFireParameter::FireState::Simple: SimpleReload(dt); break;
        case TankFireParameter::FireState::Advance: AdvanceReload(dt); break;
        case TankFireParameter::FireState::Drum: DrumReload(dt); break;
    }
}

void TankFire::SimpleReload(float dt) {
    const float reload = tankFireParams.ReloadTime;
    if (nowTime >= reload) {
        ActiveFireButton();
        if (IsLocalMainGun()) SetText(ReloadTimeText.get(), F1(reload) + "s");
        return;
    }
    DisActiveFireButton();
    nowTime += dt;
    // The last frame can carry nowTime past the reload time; the clamp keeps the text from showing
    // a negative number.
    const float remaining = Engine::Math::Clamp(reload - nowTime, 0.0f, reload);
    // The timer has already advanced above, so bots' and other players' guns reload too; from here
    // on it is display and sound for the local main gun.
    if (!IsLocalMainGun()) return;
    SetText(ReloadTimeText.get(), F1(remaining) + "s");
    SetFill(At(AmmoTextures, currentBulletId), Ratio(nowTime, reload));
    if (currentBulletId >= 0 && currentBulletId < static_cast<int>(bulletCountList.size()))
        SetText(At(AmmoInfos, currentBulletId), std::to_string(bulletCountList[static_cast<std::size_t>(currentBulletId)]));
    SetFill(ReloadBar.get(), Ratio(nowTime, reload));
    // Plays once in the last second before the gun is ready: with an 8 s reload, at 7.2 s there is
    // 0.8 s left. A gun that reloads in half a second or less does not reach this window.
    if (remaining > 0.5f && remaining < 1.0f && !isShellReloadSound) {
        isShellReloadSound = true;
        if (FFPoint)
            PoolManager::CreateObject("ShellReload", FFPoint->transform().position(), FFPoint->transform().eulerAngles());
    }
}

void TankFire::AdvanceReload(float dt) {
    auto& a = tankFireParams.advanceFireClass;
    // The finished load is noticed on the frame after the timer passes its limit. The same call
    // then goes on to fill the magazine below.
    if (a.LargeNowTime > a.LargeReloadTime) {
        a.LargeFinish = true;
        a.LargeNowTime = 0.0f;
        if (IsLocalMainGun()) SetText(ReloadTimeText.get(), "Reloaded");
    }
    if (!a.LargeFinish) {
        a.LargeNowTime += dt;
        if (IsLocalMainGun()) {
            SetText(ReloadTimeText.get(), F1(a.LargeReloadTime - a.LargeNowTime) + "s");
            SetFill(At(AmmoTextures, currentBulletId), Ratio(a.LargeNowTime, a.LargeReloadTime));
            SetFill(ReloadBar.get(), Ratio(a.LargeNowTime, a.LargeReloadTime));
        }
        return;
    }
    // Reached with an empty magazine only once the long load is done, because AdvanceShot and
    // ReloadMaga clear LargeFinish when they empty it.
    if (a.SmallAmmoLeft <= 0) {
        a.SmallAmmoLeft = a.MaxSmallAmmo;
        if (IsLocalPlayer()) UpdateMagaGUI(true);
    }
    // This wait stands still during the long load, and the last shot set it to zero. The first
    // shell of a new magazine thus comes after both times: 10 s and 2 s make about 12 s.
    if (a.smallNowTime < a.SmallReloadTime) {
        a.smallNowTime += dt;
        if (IsLocalMainGun()) {
            SetText(ReloadTimeText.get(), F1(a.SmallReloadTime - a.smallNowTime));
            SetFill(ReloadBar.get(), Ratio(a.smallNowTime, a.SmallReloadTime));
        }
    }
}

void TankFire::DrumReload(float dt) {
    auto& d = tankFireParams.drumFire;
    DrumReloading(d, dt);
    const int active = GetActiveID(d);
    const bool complete = IsReloadComplete(d);
    if (active >= 0 && d.reloadDurationNowTime >= d.fireDuration) ActiveFireButton();
    else DisActiveFireButton();
    if (!IsLocalPlayer() || isExtraTurret) return;

    // The slot now loading is the one above the highest loaded. If it takes 5 s and has run for 2
    // s, the text reads "3.0 s" and its icon is filled to 0.4.
    const float slotTime = SlotTime(d, active + 1);
    const float nextSlotLeft = complete ? 0.0f : slotTime - d.reloadNowTime;
    const float slotFill = complete ? 1.0f : Ratio(d.reloadNowTime, slotTime);
    const float shotFill = Ratio(d.reloadDurationNowTime, d.fireDuration);
    // An empty drum shows the progress of its first slot, as nothing can be fired before that.
    // With a slot loaded, the bar shows the pause until the next shot instead.
    const float fill = active == -1 ? slotFill : shotFill;
    SetFill(At(AmmoTextures, currentBulletId), fill);
    SetFill(ReloadBar.get(), fill);
    for (int i = 0; i < static_cast<int>(d.reloadState.size()); ++i)
        SetShown(At(MagShellImgs, i), d.reloadState[static_cast<std::size_t>(i)]);
    SetText(ReloadTimeText.get(), F1(nextSlotLeft) + " s");
    // The loop above has just hidden the slot being loaded, so this must follow it to show that
    // icon again with its partial fill.
    if (!complete) {
        Engine::Image* loading = At(MagShellImgs, active + 1);
        SetShown(loading, true);
        SetFill(loading, slotFill);
    }
}

}  // namespace Halvorn::Core
