// The local player's vehicle: set-up, damage intake, ramming and falls, death, supply and the desktop keys.
#include "vehicles/player/PlayerState.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/core/Random.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/music/BattleBackGroundMusic.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/base/BaseFireSystem.h"
#include "vehicles/buffs/BuffManager.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/look/CrewVoiceManager.h"
#include "vehicles/state/VehiclesStateLayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace Halvorn::Core {

namespace {

// Metres per second to kilometres per hour: 5 m/s reads as 18 km/h. Velocities arrive in m/s,
// while the speed limits in the header are in km/h.
constexpr float kKmh = 3.6f;

// "Time Left:{0}" with the seconds in the shortest form that reads back the same (3.5, 12, 0.25).
std::string TimeLeftText(float seconds) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    // to_chars writes no terminating zero, so the string is built from the range it filled. If the
    // conversion fails, std::to_string stands in with its fixed six decimals.
    return "Time Left:" + (ec == std::errc() ? std::string(buffer, end) : std::to_string(seconds));
}

}  // namespace

// ---- Helpers ----------------------------------------------------------------------------------------------

Engine::Transform& PlayerState::Vehicle() const { return transform(); }

// Null until the assembly has set tankInitSystem, and also when the vehicle has no main gun, so
// callers test the result.
TankFire* PlayerState::MainGun() const {
    return tankInitSystem ? tankInitSystem->vehicleComponents.mainTankFire() : nullptr;
}

// The assembled identity comes first. The search from the root covers a vehicle whose component
// table has none, and it can still return null.
Identity* PlayerState::OwnIdentity() const {
    if (tankInitSystem && tankInitSystem->vehicleComponents.identity) return tankInitSystem->vehicleComponents.identity;
    return transform().root()->entity()->GetComponentInChildren<Identity>(true);
}

// The shooter's side: the identity of the vehicle (or aircraft) the weapon belongs to.
Identity* PlayerState::AttackerIdentity(BaseFireSystem* attacker) {
    // No attacker means a fall or an abandon. The null result makes ApplyHitBoxDamage skip its
    // whole friend-or-foe test.
    if (!attacker || !attacker->entity()) return nullptr;
    // A tank gun knows its vehicle, so the identity is read from there. Other weapons, and guns
    // whose vehicle lists no identity, go on to the search from the root below.
    if (auto* gun = dynamic_cast<TankFire*>(attacker); gun && gun->tankInitSystem)
        if (Identity* id = gun->tankInitSystem->vehicleComponents.identity) return id;
    return attacker->transform().root()->entity()->GetComponentInChildren<Identity>(true);
}

void PlayerState::ShakeCamera(float strength) {
    if (PlayerCamera* camera = tankCamera.get()) camera->ShakeCamera(strength);
}

Engine::Routine PlayerState::PlayVoiceLater(int type, float delay) {
    co_await Engine::WaitForSeconds(delay);
    CrewVoiceManager::PlayVoice(static_cast<CrewVoiceManager::CrewVoiceType>(type));
}

// ---- Set-up -----------------------------------------------------------------------------------------------

void PlayerState::Initialized() {
    // HP must already hold the full value here, because DefaultHP copies it and SupplyHP later
    // restores to that copy. A second call would subscribe to the guns again, doubling every note
    // and every damage report, and would create another obstacle agent.
    TankInitSystem* vehicle = tankInitSystem.get();
    if (!vehicle) vehicle = GetComponentInParent<TankInitSystem>();
    tankInitSystem = vehicle;

    // 1. The drive.
    if (vehicle)
        if (PlayerTracksController* drive = vehicle->vehicleComponents.playerTracksController.get()) drive->Init();

    // 2-3. Full hit points, and protection for the first seconds.
    DefaultHP = HP;
    // ApplyHitBoxDamage reads this flag, and EndProtection clears it after kGodModeTime.
    GodMode = true;
    StartRoutine(EndProtection());

    // 4. An obstacle agent that follows the vehicle, so bots path around it.
    const Engine::Vector3 at = Vehicle().position();
    Engine::Entity* nav = Engine::Entity::Create("Bot-NavAgent");
    nav->transform().SetPosition(at);
    auto* agent = nav->AddComponent<Engine::NavMeshAgent>();
    agent->Warp(at);
    agent->radius = 4.5f;
    agent->obstacleAvoidanceType = Engine::ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    nav->transform().SetParent(&Vehicle(), true);
    obstacleNav = nav;

    // 5. The guns' reports become notes, voices and the damage bar.
    if (vehicle)
        for (const FireSystemConfigure& entry : vehicle->vehicleComponents.fireSystemList)
            if (TankFire* gun = entry.tankFire.get()) SubscribeGun(*gun);

    // 6. The battle display.
    Engine::Ref<PlayerState> self(this);
    // The template arrives later through a callback, and the vehicle may be gone by then. The
    // callback therefore holds a weak reference and gives up if the object no longer exists or is
    // being destroyed.
    AssetBundleManager::Request("TankUISystem", "UI", [self](Engine::AssetPtr asset) {
        if (!self || self->entity()->isDestroying()) return;
        self->OnDisplayArrived(Engine::AssetCast<Engine::EntityTemplate>(asset));
    });
}

Engine::Routine PlayerState::EndProtection() {
    co_await Engine::WaitForSeconds(kGodModeTime);
    // SwtichToNormalMode is public and may have ended the protection earlier. Running it again
    // only clears a flag that is already clear.
    SwtichToNormalMode();
}

void PlayerState::SwtichToNormalMode() { GodMode = false; }

void PlayerState::SubscribeGun(TankFire& gun) {
    using Voice = CrewVoiceManager::CrewVoiceType;
    // The handlers live in the gun's events and may run after this object is gone. Each one
    // captures this weak reference instead of a bare pointer and tests it before use.
    Engine::Ref<PlayerState> self(this);
    gun.OnFired += [self] {
        if (self) self->ShakeCamera(1.0f);
    };
    gun.OnDamaged += [self](int damage, Engine::Vector3) {
        if (!self) return;
        // The three arguments are damage caused, vehicles destroyed and damage blocked. Each
        // handler fills in its own and passes 0 for the others, so one event never counts towards
        // two totals.
        self->UpdateDamageBar(damage, 0, 0);
        self->UpdataGameNote(uGUI_Localsize::GetContent("CausedDamage") + std::to_string(damage));
        if (BattleBackGroundMusic::Instance) BattleBackGroundMusic::Instance->PlayFightBGM();
        self->StartRoutine(self->PlayVoiceLater(static_cast<int>(Voice::ArmorPierced), kVoiceDelay));
    };
    // The target lock belongs to the main gun, so it is released there even when another gun made
    // the kill.
    gun.OnDestroyed += [self] {
        if (!self) return;
        self->UpdateDamageBar(0, 1, 0);
        self->UpdataGameNote(uGUI_Localsize::GetContent("KillTank"));
        if (TankFire* main = self->MainGun(); main && main->isLockTarget) main->UnlockTarget();
        self->KillEffect();
    };
    gun.OnNotPierced += [self](int armor) {
        if (!self) return;
        self->UpdataGameNote(uGUI_Localsize::GetContent("NotBreakDown") + uGUI_Localsize::GetContent("HitArmor") +
                             std::to_string(armor));
        self->StartRoutine(self->PlayVoiceLater(static_cast<int>(Voice::ArmorNotPierced), kVoiceDelay));
    };
    gun.OnRicochet += [self] {
        if (!self) return;
        self->UpdataGameNote(uGUI_Localsize::GetContent("Ricochet"));
        self->StartRoutine(self->PlayVoiceLater(static_cast<int>(Voice::ArmorRicochet), kVoiceDelay));
    };
    // OnArmourBlockedDamage raises this on the main gun for shells that hit this vehicle, whereas
    // the handlers above deal with what the gun's own shots did.
    gun.OnBlockedDamage += [self](int blocked) {
        if (self) self->UpdateDamageBar(0, 0, blocked);
    };
}

// Ends the fight music that the OnDamaged handler started. The voice waits 0.5 s, slightly less
// than the kVoiceDelay of the hit reports.
void PlayerState::KillEffect() {
    if (BattleBackGroundMusic::Instance) BattleBackGroundMusic::Instance->StopFightBGM();
    StartRoutine(PlayVoiceLater(static_cast<int>(CrewVoiceManager::CrewVoiceType::EnemyKilled), 0.5f));
}

// ---- Damage -----------------------------------------------------------------------------------------------

void PlayerState::ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) {
    // The base class sees every hit, including those the tests below then drop.
    BasePlayerState::ApplyHitBoxDamage(damage, angle, attacker, box);
    // isDestroyed makes the wreck immune: later hits cannot lower HP further, report damage or
    // raise the death again.
    if (isFakeHP || isDestroyed) return;
    // The modes abandon the vehicle by dealing it more than its hit points from nobody (no gun, no armour
    // box): that always ends the life, so neither the spawn protection nor the equipment's resistance applies.
    const bool abandon = !attacker && !box && damage > HP;
    // Nothing below runs for a protected vehicle: no HP loss, no damage report, no camera shake.
    // Only the armour box, if the hit came through one, passes word to the attacker.
    if (GodMode && !abandon) {
        if (box) box->BasePlayerStateGodModeCallBack(attacker);
        return;
    }
    // Equipment resistance is the player's alone; bots take shells at face value.
    float resistance = 1.0f;
    if (!abandon && tankInitSystem && tankInitSystem->vehicleComponents.buffManager)
        resistance = tankInitSystem->vehicleComponents.buffManager->DamageResistanceBuffedCoff;
    // The cast drops the fraction, so 155 damage at a resistance factor of 0.9 gives 139.5 and
    // costs 139 hit points. A factor below 1 reduces damage and one above 1 would raise it.
    const int dealt = static_cast<int>(static_cast<float>(damage) * resistance);

    const Identity* them = AttackerIdentity(attacker);
    const Identity* own = OwnIdentity();
    // When either side has no identity the hit counts in full. Falls and abandons pass this way,
    // since they have no attacker.
    if (them && own) {
        // This must come before the team test. The vehicle's own identity is on its own team, so
        // its own shell would otherwise be reported as a hit on a friend.
        if (them == own) return;  // the vehicle's own shell
        if (them->ownerTeam == own->ownerTeam) {
            if (box) box->BasePlayerStateHitFriendCallBack(attacker);
            return;
        }
        if (box) box->BasePlayerStateHittedCallBack(attacker, dealt);
    }

    // HP may go below zero, and the attacker is still credited with the full amount. With 100 left
    // and 250 dealt, HP becomes -150 and AddDamage receives 250.
    HP -= dealt;
    const Engine::Vector3 position = Vehicle().position();
    // Points from the attacker to this vehicle. Without an attacker it is zero, and the indicator
    // at the end is skipped because there is no direction to show.
    const Engine::Vector3 direction = attacker ? position - attacker->transform().position() : Engine::Vector3(0.0f);
    OnDamaged(dealt, direction);

    if (HP <= 0) {
        // Called before the attacker is told, so isDestroyed is already set if a report leads to
        // another hit on this vehicle.
        OnDeadActionCalled();
        // The flag lets the kill be credited once only. The killing hit reports both the kill and
        // its damage, and a surviving hit takes the other branch and reports damage alone.
        if (!SendDeadMesssageToTankFire) {
            SendDeadMesssageToTankFire = true;
            if (attacker) {
                attacker->DestroyVehicle(vehicleName);
                attacker->AddDamage(dealt, vehicleName, position);
            }
        }
    } else if (attacker) {
        attacker->AddDamage(dealt, vehicleName, position);
    }

    UpdateHealthBar();
    ShakeCamera(2.0f);
    ApplyOnHitSound(static_cast<float>(dealt));
    if (attacker) NotifyIndicator(direction, true);
}

// Runs after HP has been lowered, so the medium limit is half of what is left, while the small
// limit is a tenth of the full value. With DefaultHP 1000 and 600 left, 250 damage is above 100
// but below 300, so medium; with 400 left the same hit is huge. A killing blow leaves HP at zero
// or less, so it can only be small or huge.
void PlayerState::ApplyOnHitSound(float damage) {
    const char* effect = "ap_critical_hit_huge";
    if (damage <= 0.1f * static_cast<float>(DefaultHP)) effect = "ap_critical_hit_small";
    else if (damage < 0.5f * static_cast<float>(HP)) effect = "ap_critical_hit_medium";
    PoolManager::CreateObject(effect, Vehicle().position(), Vehicle().eulerAngles());
}

// The shell did no damage, so HP stays untouched. The player still gets the marker, flagged as not
// pierced, and a weaker shake than the 2.0 of a damaging hit.
void PlayerState::OnNotBreakDown(BaseFireSystem* attacker, HitBox*) {
    if (attacker) NotifyIndicator(Vehicle().position() - attacker->transform().position(), false);
    ShakeCamera(1.5f);
    PoolManager::CreateObject("ap_armor_not_pierce_main", Vehicle().position(), Vehicle().eulerAngles());
}

void PlayerState::OnArmourBlockedDamage(int damage) {
    if (!tankInitSystem) return;
    if (TankFire* gun = tankInitSystem->vehicleComponents.mainTankFire()) gun->OnBlockedDamage(damage);
}

void PlayerState::OnRicochet(BaseFireSystem* attacker, HitBox*) {
    if (attacker) NotifyIndicator(Vehicle().position() - attacker->transform().position(), false);
    ShakeCamera(1.5f);
    PoolManager::CreateObject("apcr_ricochet_main", Vehicle().position(), Vehicle().eulerAngles());
}

// ---- Ramming and falls ------------------------------------------------------------------------------------

PlayerState::RamDamage PlayerState::RammingDamage(float v, float playerMass, float otherMass, int playerHP,
                                                   int otherHP) {
    RamDamage out;
    const float total = playerMass + otherMass;
    // Guards the divisions below. Two contacts without any mass hurt nobody.
    if (total <= 0.0f) return out;
    // Each side's share of this value is the other side's mass over the total, so the heavier
    // vehicle takes less. At 5 m/s the value is 100; with masses 30 for the player and 60 for the
    // other, the player takes 66 and the other 33, before the caps.
    const float energy = (2.0f * v) * (2.0f * v);
    const int cap = std::min(playerHP, otherHP);
    // Both sides are also held to the player's hit points, as the game has always done; min() above already
    // keeps them there.
    out.toPlayer = std::clamp(std::min(static_cast<int>(otherMass / total * energy), cap), 0, std::max(playerHP, 0));
    out.toOther = std::clamp(std::min(static_cast<int>(playerMass / total * energy), cap), 0, std::max(playerHP, 0));
    return out;
}

// The contact's relative velocity is the ground's minus the vehicle's, so a vehicle coming down onto the
// ground reads an upward (+y) relative velocity: that is the fall that hurts. A vehicle moving up against
// terrain (driving up off a ledge, bouncing away) reads downward and takes nothing here.
int PlayerState::FallDamage(const Engine::Vector3& relativeVelocity) {
    // Only the vertical part decides whether a landing hurts, but the damage uses the whole speed.
    // A relative velocity of (4, 3, 0) m/s has 10.8 km/h upward, which passes, and a magnitude of
    // 5 m/s, which gives 5 * 3.6 * 5 = 90.
    if (relativeVelocity.y * kKmh <= kFallMinSpeed) return 0;
    return static_cast<int>(Engine::Math::Magnitude(relativeVelocity) * kKmh * 5.0f);
}

void PlayerState::OnCollisionEnter(const Engine::Collision& collision) {
    // 1. Sparks at the first contact point, at most every 0.6 s.
    if (!isCollisionEffect) {
        // hitTime acts here as a limit on the contact index. At its default of 0.2 only index 0
        // passes; a value of 1.5 would put sparks at the first two contacts.
        for (std::size_t i = 0; i < collision.contacts.size(); ++i)
            if (static_cast<float>(i) < hitTime)
                PoolManager::CreateObject("Sparks", collision.contacts[i].point, Vehicle().eulerAngles());
        // The pause covers the sparks alone. Damage below is worked out for every contact, even
        // while this flag is set.
        isCollisionEffect = true;
        StartRoutine(OutCollsionEffect());
    }

    // 2. Only a hard contact of a vehicle in battle hurts.
    if (!tankInitSystem) return;
    const float v = Engine::Math::Magnitude(collision.relativeVelocity);
    // This limit applies to landings too. A fall must reach 15 km/h in total here and then more
    // than 10 km/h vertically in FallDamage.
    if (v * kKmh < kRamMinSpeed) return;

    // 3. Another ground vehicle: both take a share of the impact by the other's mass.
    Engine::Transform* otherTransform = collision.transform;
    if (!otherTransform && collision.collider) otherTransform = &collision.collider->transform();
    // The contact may be with any child part of the other vehicle, so the lookup goes through the
    // root.
    TankInitSystem* other = otherTransform ? otherTransform->root()->entity()->GetComponent<TankInitSystem>() : nullptr;
    // Contacts between parts of this same vehicle are not rams.
    if (other && other != tankInitSystem.get()) {
        BasePlayerState* otherState = other->vehicleComponents.basePlayerState.get();
        if (!otherState) otherState = other->basePlayerState.get();
        Engine::Rigidbody* ownBody = tankInitSystem ? tankInitSystem->rig.get() : nullptr;
        if (!ownBody) ownBody = GetComponent<Engine::Rigidbody>();
        const float playerMass = ownBody ? ownBody->mass : 0.0f;
        // A side without a rigid body counts as weightless. If that is the other vehicle, the
        // player takes nothing from the ram.
        const float otherMass = collision.rigidbody ? collision.rigidbody->mass : 0.0f;
        // Both amounts are fixed before either is dealt, so the first call below cannot change the
        // second. If the other vehicle has no state, its hit points count as 0, and the cap then
        // leaves both sides unhurt.
        const RamDamage d = RammingDamage(v, playerMass, otherMass, HP, otherState ? otherState->HP : 0);
        if (otherState) otherState->ApplyHitBoxDamage(d.toOther, 0.0f, MainGun(), nullptr);
        // Each side is hit in the name of the other's main gun, so the usual rules of
        // ApplyHitBoxDamage hold for rams: a teammate's ram costs the player nothing, and an enemy
        // is credited. The amount never exceeds the player's HP, so a ram cannot be taken for an
        // abandon, even from a vehicle without a gun.
        ApplyHitBoxDamage(d.toPlayer, 0.0f, other->vehicleComponents.mainTankFire(), nullptr);
        // A ram ends here and is never also counted as a landing.
        return;
    }

    // 4. A landing on terrain.
    if (collision.collider && collision.collider->entity()->layer == Engine::LayerMask::NameToLayer("Terrian"))
        if (const int fall = FallDamage(collision.relativeVelocity); fall > 0)
            ApplyHitBoxDamage(fall, 0.0f, nullptr, nullptr);
}

Engine::Routine PlayerState::OutCollsionEffect() {
    co_await Engine::WaitForSeconds(0.6f);
    isCollisionEffect = false;
}

// ---- Death ------------------------------------------------------------------------------------------------

void PlayerState::OnDeadActionCalled() {
    if (isDestroyed) return;
    // Set before anything else, so that a second call, including one from a listener of the
    // announcements below, returns at once.
    isDestroyed = true;
    TankInitSystem* vehicle = tankInitSystem.get();

    // 1. No more driving.
    if (vehicle)
        if (PlayerTracksController* drive = vehicle->vehicleComponents.playerTracksController.get())
            drive->canControl = false;
    CrewVoiceManager::PlayVoice(CrewVoiceManager::CrewVoiceType::VehicleDestroyed);

    // 2. The explosion.
    const PlayerStateParameter& p = playerStateParameter;
    // The custom effect needs both the flag and a template; otherwise the pooled explosion is
    // used.
    if (p.isCustomExplodeParticle && p.customExplodeParticle) {
        if (Engine::Entity* effect = p.customExplodeParticle->Instantiate())
            effect->transform().SetPositionAndRotation(Vehicle().position(), Vehicle().rotation());
    } else {
        PoolManager::CreateObject("DestroyEffect", Vehicle().position(), Vehicle().eulerAngles());
    }

    // 3. The guns stop. A wreck fires nothing, so the extra guns stop with the main gun.
    if (vehicle) {
        // An entry may lack a gun or a turret, so the two are tested and disabled separately.
        for (const FireSystemConfigure& entry : vehicle->vehicleComponents.fireSystemList) {
            if (TankFire* gun = entry.tankFire.get()) {
                gun->nowTime = 0.0f;
                gun->SetEnabled(false);
            }
            if (TurretController* turret = entry.turretController.get()) turret->SetEnabled(false);
        }
    }

    // 4. The main turret is thrown off.
    if (TurretController* turret = vehicle ? vehicle->vehicleComponents.mainTurretController() : nullptr)
        if (Engine::Entity* turretObject = turret->turretTransform.get()) {
            // A body already on the turret is reused. The push is a random vector no longer than
            // 500, so both its direction and its strength differ from one wreck to the next.
            auto* body = turretObject->GetComponent<Engine::Rigidbody>();
            if (!body) body = turretObject->AddComponent<Engine::Rigidbody>();
            body->drag = 0.3f;
            body->mass = 1000.0f;
            body->useGravity = true;
            body->AddForce(Engine::Random::insideUnitSphere() * 500.0f);
        }

    // 5. Indicators forgotten, back to the orbit view, the name tag goes.
    indicatorInfos = {};
    // The call is a toggle, so it is made only while zoomed in; otherwise it would switch the zoom
    // on.
    if (PlayerCamera* camera = tankCamera.get(); camera && camera->inZoomState) camera->ToggleZoomState();
    // The killing hit has already compared the two identities by this point, so removing this one
    // does not affect its friend-or-foe test.
    if (Identity* identity = OwnIdentity()) Engine::Destroy(identity);

    // 6. The announcements.
    if (vehicle) {
        // Announced after the steps above, so listeners find the vehicle already marked destroyed,
        // with its drive and guns stopped.
        vehicle->onVehicleDestroyed();
        GameEventManager::onNewVehicleDestroyed(vehicle);
    }
    GameEventManager::onPlayerVehicleDestroyed();

    // 7. Offline, the wreck goes after a while (the network game removes it itself).
    if (GameDataManager::OfflineMode) Engine::Destroy(transform().root()->entity(), kWreckTime);
}

// ---- Supply -----------------------------------------------------------------------------------------------

void PlayerState::SupplyAmmuniton(SupplyState state, float timeLeft) {
    switch (state) {
        case SupplyState::Start: ActiveEventMessage(UIEvent::Restore, true); break;
        case SupplyState::Preparing: UpdateEventMessage(UIEvent::Restore, TimeLeftText(timeLeft)); break;
        // Ammunition comes back only here, for all guns at once; Exit just hides the bar, so
        // leaving early gains nothing. The argument is true for ordinary guns and false for extra
        // turrets.
        case SupplyState::Complete:
            if (tankInitSystem)
                for (const FireSystemConfigure& entry : tankInitSystem->vehicleComponents.fireSystemList)
                    if (TankFire* gun = entry.tankFire.get()) gun->RestoreAmmunition(!gun->isExtraTurret);
            ActiveEventMessage(UIEvent::Restore, false);
            break;
        case SupplyState::Exit: ActiveEventMessage(UIEvent::Restore, false); break;
    }
}

void PlayerState::SupplyHP(SupplyState state, float timeLeft) {
    switch (state) {
        case SupplyState::Start: ActiveEventMessage(UIEvent::Repair, true); break;
        case SupplyState::Preparing: UpdateEventMessage(UIEvent::Repair, TimeLeftText(timeLeft)); break;
        case SupplyState::Complete:
            // The repair is all or nothing: HP jumps back to the value saved in Initialized when
            // the wait is complete, and Exit leaves it as it was.
            HP = DefaultHP;
            UpdateHealthBar();
            ActiveEventMessage(UIEvent::Repair, false);
            break;
        case SupplyState::Exit: ActiveEventMessage(UIEvent::Repair, false); break;
    }
}

// ---- The player's keys ------------------------------------------------------------------------------------

void PlayerState::ToggleTurretLockState(bool locked) {
    if (!tankInitSystem) return;
    for (const FireSystemConfigure& entry : tankInitSystem->vehicleComponents.fireSystemList)
        if (TurretController* turret = entry.turretController.get()) turret->isLocked = locked;
}

void PlayerState::Update() {
    // 1. The obstacle agent stays with the vehicle.
    if (Engine::Entity* nav = obstacleNav.get()) {
        // The agent is a child of the vehicle, so its local position is how far it has strayed.
        // Each frame puts it back to zero, and beyond kObstacleDrift the agent itself is warped
        // first.
        if (Engine::Math::Magnitude(nav->transform().localPosition()) > kObstacleDrift)
            if (auto* agent = nav->GetComponent<Engine::NavMeshAgent>()) agent->Warp(Vehicle().position());
        nav->transform().SetLocalPosition(Engine::Vector3(0.0f));
    }

    const Engine::Keyboard& keys = Engine::Keyboard::current();
    // 2. Screenshot.
    if (keys.wasPressedThisFrame(Engine::Key::Home) || keys.wasPressedThisFrame(Engine::Key::F9)) TakeScreenshot();
    // 3. Display toggle.
    if (keys.wasPressedThisFrame(Engine::Key::V)) ToggleUIRoots();
    // The steps above also run for a wreck, so the player can still take screenshots and toggle
    // the display after death. Turret lock and gun keys need a living, assembled vehicle.
    if (isDestroyed || !tankInitSystem) return;
    // 4. Desktop: the right mouse button holds the turrets.
    if (!IsMobile) {
        const Engine::Mouse& mouse = Engine::Mouse::current();
        // Acts only on the frames of the press and the release, so the lock is not rewritten while
        // the button is held.
        if (mouse.wasPressedThisFrame(Engine::MouseButton::Right)) ToggleTurretLockState(true);
        if (mouse.wasReleasedThisFrame(Engine::MouseButton::Right)) ToggleTurretLockState(false);
    }
    // 5. F1, F2, ... fire the guns in order.
    const auto& guns = tankInitSystem->vehicleComponents.fireSystemList;
    // Twelve keys, which relies on F1 to F12 having consecutive values in the Key enum. Guns
    // beyond the twelfth get no key.
    constexpr int kFunctionKeys = static_cast<int>(Engine::Key::F12) - static_cast<int>(Engine::Key::F1) + 1;
    for (std::size_t i = 0; i < guns.size() && i < static_cast<std::size_t>(kFunctionKeys); ++i) {
        // The list index picks the key: index 0 is F1, index 2 is F3. An entry without a gun still
        // uses up its key, so the later guns keep theirs.
        const auto key = static_cast<Engine::Key>(static_cast<int>(Engine::Key::F1) + static_cast<int>(i));
        if (keys.wasPressedThisFrame(key))
            if (TankFire* gun = guns[i].tankFire.get()) gun->Fire();
    }
}

// Screenshots go to the player-data folder as 0.png, 1.png, ...; a name already taken (after the counter was
// reset with the preferences) is skipped, so an earlier picture is never written over.
void PlayerState::TakeScreenshot() {
    const std::filesystem::path folder = Engine::Paths::PersistentDataPath();
    // A negative stored counter is treated as 0. If the counter says 3 while 3.png and 4.png
    // exist, the loop stops at 5, the picture becomes 5.png and 6 is stored for next time.
    int n = std::max(Engine::Preferences::GetInt("CaptureScreenshot", 0), 0);
    while (Engine::FileSystem::Exists((folder / (std::to_string(n) + ".png")).string())) ++n;
    const std::string name = std::to_string(n) + ".png";
    // The folder has to exist before the picture is written into it.
    Engine::FileSystem::CreateDirectory(folder.string());
    Engine::ScreenCapture::CaptureScreenshot((folder / name).string());
    Engine::Preferences::SetInt("CaptureScreenshot", n + 1);
    UpdataGameNote("Save:" + name);
}

void PlayerState::ToggleUIRoots() {
    if (ShowUIRoot) {
        for (Engine::Canvas* canvas : Engine::Canvas::RootCanvases()) {
            Engine::Entity* root = canvas->entity();
            root->SetActive(false);
            // UIs keeps its entries after the display is shown again, so this test stops a root
            // from being added once more at each hiding.
            const bool listed = std::any_of(UIs.begin(), UIs.end(), [root](const auto& r) { return r.get() == root; });
            if (!listed) UIs.emplace_back(root);
        }
        UpdataGameNote(uGUI_Localsize::GetContent("HideUI"));
        ShowUIRoot = false;
    } else {
        // Roots may have been destroyed while hidden. The list holds weak references, and empty
        // ones are skipped.
        for (const auto& root : UIs)
            if (Engine::Entity* e = root.get()) e->SetActive(true);
        UpdataGameNote(uGUI_Localsize::GetContent("ShowUI"));
        ShowUIRoot = true;
    }
}

namespace {
// UIs is static and outlives every single vehicle, so it is registered here with a function that
// empties it; otherwise entries from earlier vehicles would stay in the list.
const Engine::GameStateRegistrar kPlayerStateState{"PlayerState", {kVehiclesStateLayer, 0},
                                                   [] { PlayerState::UIs.clear(); }};
}

}  // namespace Halvorn::Core
