/*
 * Runs one networked vehicle on the server and on the clients. Start builds a local vehicle from
 * the synchronised spawn data, and OnVehicleLoaded hooks its events according to the role of this
 * process. From then on the owner sends commands, the server checks them against its own vehicle
 * and publishes pose, aim and shell in Update, and clients follow those values. Hits, shots and
 * mode changes travel as remote calls. isVehicleLoaded marks the span between load and removal in
 * which this traffic has effect, and for the owner the gun's events also fill a life result that
 * is queued once.
 */
#include "multiplayer/vehicle/NetPlayer.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "battles/results/BattleRewardManager.h"
#include "battles/ui/BattleMainUIReferenceModule.h"
#include "engine/services/AnalyticsService.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/util/JsonHelper.h"
#include "multiplayer/vehicle/NetSyncPlayerLogic.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/buffs/EquipmentBuffManager.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Halvorn::Core::MultiPlayer {

using Engine::Net::NetReader;
using Engine::Net::NetWriter;

namespace NetInputRules {

// The NaN test has to come before the clamp, because std::clamp compares with < and would hand a
// NaN straight back. Infinities pass the test and become -1 or 1; an input of (2.5, -0.3) becomes
// (1, -0.3).
std::optional<std::pair<float, float>> MoveInput(float accel, float steer) {
    if (std::isnan(accel) || std::isnan(steer)) return std::nullopt;
    return std::make_pair(std::clamp(accel, -1.0f, 1.0f), std::clamp(steer, -1.0f, 1.0f));
}

// A world position has no range to clamp to, so a single infinite or NaN component refuses the
// whole point.
bool TurretTarget(const Engine::Vector3& t) {
    return std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z);
}

// The tests run from left to right, so a null vehicle or a missing state gives false instead of
// being dereferenced. Callers use basePlayerState without a further check once this holds.
bool Alive(const TankInitSystem* v) {
    return v && v->HasInited() && !v->isDestroyed && v->basePlayerState && v->basePlayerState->HP > 0;
}

// The index comes from the client. A negative one must be refused before the cast to size_t, which
// would turn it into a huge number. Reloading is judged by the gun passed in, so on the server it
// is the server's own reload that counts.
bool CanFire(const TankInitSystem& v, int index) {
    const auto& guns = v.vehicleComponents.fireSystemList;
    if (index < 0 || index >= static_cast<int>(guns.size())) return false;
    const TankFire* gun = guns[static_cast<std::size_t>(index)].tankFire.get();
    return gun && gun->IsReloaded();
}

// With three entries in BulletCountList the valid ids are 0 to 2; the count held in the entry is
// not looked at. The test for a main gun is part of the rule, so callers may use mainTankFire()
// without checking it again.
bool ShellKindExists(const TankInitSystem& v, int id) {
    return id >= 0 && id < static_cast<int>(v.BulletCountList.size()) && v.vehicleComponents.mainTankFire();
}

}  // namespace NetInputRules

// Moves a pose one step toward its target. Beyond kSnapDistance it jumps there and reports the
// jump as true; at exactly that distance it still eases.
PoseFollow PoseFollow::Step(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                            const Engine::Vector3& target, const Engine::Quaternion& targetRotation, float dt) {
    if (Engine::Math::Distance(position, target) > kSnapDistance) return {target, targetRotation, true};
    // Each step covers a share of the gap that is left, not a fixed length: with t = 0.1 a gap of
    // 2 shrinks to 1.8, then to 1.62.
    const float t = dt * kEaseRate;
    return {Engine::Math::Lerp(position, target, t), Engine::Math::Slerp(rotation, targetRotation, t), false};
}

namespace {
// Event listeners can outlive this component, so they keep a Ref and come through here; the body
// is skipped once the component is gone.
template <class F> void Guarded(Engine::Ref<NetPlayer> self, F&& f) {
    if (NetPlayer* p = self.get()) f(*p);
}
}  // namespace

// Binds the handlers by name. The strings must match those given to SendCommand and SendRpc, and
// values must be read in the order they were written. Handlers with a payload read it whole and
// then test ok(), so a short message is dropped rather than half applied.
NetPlayer::NetPlayer() {
    NetSyncPlayerLogic::Register();
    RegisterCommand("CmdUserMoveInput", [this](NetReader& r) {
        // Declarators in one declaration are evaluated from left to right, so accel is read before
        // steer, as CmdUserMoveInput writes them.
        const float a = r.ReadFloat(), s = r.ReadFloat();
        if (r.ok()) DoMoveInput(a, s);
    });
    RegisterCommand("CmdUserTurretInput", [this](NetReader& r) {
        const Engine::Vector3 t = r.ReadVector3();
        if (r.ok()) DoTurretInput(t);
    });
    RegisterCommand("CmdUserFire", [this](NetReader& r) {
        const int i = r.ReadPackedInt32();
        if (r.ok()) DoFire(i);
    });
    RegisterCommand("CmdUserToggleBulletID", [this](NetReader& r) {
        const int id = r.ReadPackedInt32();
        if (r.ok()) DoToggleBulletID(id);
    });
    RegisterCommand("CmdUserAbandon", [this](NetReader&) { DoAbandon(); });
    RegisterCommand("CmdStrvUserToggleState", [this](NetReader& r) {
        const bool normal = r.ReadBool();
        if (r.ok()) DoStrvToggle(normal);
    });

    // Sets the field without invoking OnToggleBulletID, so the receiving copy does not announce
    // the change again.
    RegisterRpc("RpcOnToggleBulletID", [this](NetReader& r) {
        const int id = r.ReadPackedInt32();
        if (!r.ok() || !isVehicleLoaded || !IsRemoteCopy()) return;
        if (TankFire* f = vehicle->vehicleComponents.mainTankFire(); f && NetInputRules::ShellKindExists(*vehicle, id))
            f->currentBulletId = id;
    });
    // Replays a shot the server has announced on copies of other players' vehicles. The owner is
    // left out because its own gun has already fired: that shot is what sent CmdUserFire.
    RegisterRpc("RpcOnFired", [this](NetReader& r) {
        const int i = r.ReadPackedInt32();
        if (!r.ok() || !isVehicleLoaded || !IsRemoteCopy()) return;
        const auto& guns = vehicle->vehicleComponents.fireSystemList;
        if (i < 0 || i >= static_cast<int>(guns.size()) || !guns[static_cast<std::size_t>(i)].tankFire) return;
        guns[static_cast<std::size_t>(i)].tankFire->FireActionToClient();
    });
    RegisterRpc("RpcOnDamaged", [this](NetReader& r) {
        const int hp = r.ReadPackedInt32(), damage = r.ReadPackedInt32();
        const Engine::Vector3 at = r.ReadVector3();
        if (r.ok()) OnRpcDamaged(hp, damage, at);
    });
    // Reports damage dealt by this vehicle's main gun, unlike RpcOnDamaged, which reports damage
    // taken. The isServer test matters on a host: invoking OnDamaged there would run the listener
    // that sends this very call, and send it again.
    RegisterRpc("RpcOnTFDamaged", [this](NetReader& r) {
        const int damage = r.ReadPackedInt32();
        const Engine::Vector3 at = r.ReadVector3();
        if (!r.ok() || !isVehicleLoaded || isServer()) return;
        // The owner sees the hit as a floating text: 40 damage is shown as "-40".
        if (IsOwner()) HitBox::PutInfoToHitInfo(at, Engine::Quaternion(1, 0, 0, 0), "-" + std::to_string(damage));
        if (TankFire* f = vehicle->vehicleComponents.mainTankFire()) f->OnDamaged.Invoke(damage, at);
    });
    RegisterRpc("RpcOnTFBlockedDamage", [this](NetReader& r) {
        const int blocked = r.ReadPackedInt32();
        if (!r.ok() || !isVehicleLoaded || isServer()) return;
        if (TankFire* f = vehicle->vehicleComponents.mainTankFire()) f->OnBlockedDamage.Invoke(blocked);
    });
    RegisterRpc("RpcOnTFOnNotPierced", [this](NetReader& r) {
        const int armour = r.ReadPackedInt32();
        if (!r.ok() || !isVehicleLoaded || isServer()) return;
        if (TankFire* f = vehicle->vehicleComponents.mainTankFire()) f->OnNotPierced.Invoke(armour);
    });
    RegisterRpc("RpcOnTFOnOnRicochet", [this](NetReader&) {
        if (!isVehicleLoaded || isServer()) return;
        if (TankFire* f = vehicle->vehicleComponents.mainTankFire()) f->OnRicochet.Invoke();
    });
    RegisterRpc("RpcOnTFDestroyed", [this](NetReader&) {
        if (!isVehicleLoaded || isServer()) return;
        if (TankFire* f = vehicle->vehicleComponents.mainTankFire()) f->OnDestroyed.Invoke();
    });
    // The server has switched its own vehicle in DoStrvToggle, so it is skipped here. A call that
    // comes before the load has no effect; OnVehicleLoaded catches up from strvState.
    RegisterRpc("RpcOnRemoteStrvToggleState", [this](NetReader& r) {
        const bool normal = r.ReadBool();
        if (!r.ok() || isServer() || !IsRemoteCopy()) return;
        if (isVehicleLoaded) ApplyModeSwitch(normal);
    });
}

// Authority settles it on a client. On a host the player's vehicle may be known just by its
// connection, so the owner id is compared with the local connection, looked up under id 0. A
// server that is not a host gets no further than the isHost test.
bool NetPlayer::IsOwner() const {
    if (hasAuthority()) return true;
    const Engine::Net::NetworkIdentity* id = identity();
    const Engine::Net::NetworkManager* m = id ? id->manager() : nullptr;
    if (!m || !isServer() || !m->isHost()) return false;
    const Engine::Net::NetworkConnection* local = m->FindConnection(0);
    return local && local->isLocal && id->ownerConnectionId() == local->connectionId;
}

bool NetPlayer::OnSerialize(NetWriter& w, bool initialState) {
    return sync.fields.Write(w, initialState, syncVarDirtyBits());
}

void NetPlayer::OnDeserialize(NetReader& r, bool initialState) { sync.fields.Read(r, initialState); }

// ---- commands: the sending forms ----

void NetPlayer::CmdUserMoveInput(float accel, float steer) {
    NetWriter w;
    w.WriteFloat(accel);
    w.WriteFloat(steer);
    SendCommand("CmdUserMoveInput", w);
}
void NetPlayer::CmdUserTurretInput(const Engine::Vector3& target) {
    NetWriter w;
    w.WriteVector3(target);
    SendCommand("CmdUserTurretInput", w);
}
void NetPlayer::CmdUserFire(int index) {
    NetWriter w;
    w.WritePackedInt32(index);
    SendCommand("CmdUserFire", w);
}
void NetPlayer::CmdUserToggleBulletID(int id) {
    NetWriter w;
    w.WritePackedInt32(id);
    SendCommand("CmdUserToggleBulletID", w);
}
void NetPlayer::CmdUserAbandon() { SendCommand("CmdUserAbandon", NetWriter{}); }
void NetPlayer::CmdStrvUserToggleState(bool normal) {
    NetWriter w;
    w.WriteBool(normal);
    SendCommand("CmdStrvUserToggleState", w);
}

// ---- commands: the server's bodies; a client's claim is checked against the server's own vehicle ----

void NetPlayer::DoMoveInput(float accel, float steer) {
    if (!isVehicleLoaded) return;
    const auto input = NetInputRules::MoveInput(accel, steer);
    if (!input) {
        Engine::Debug::LogWarning("NetPlayer: drive input that is not a number dropped");
        return;
    }
    // The input stays in the controller until another command replaces it, which is why the owner
    // need not repeat an unchanged one.
    if (PlayerTracksController* d = vehicle->vehicleComponents.playerTracksController.get()) {
        d->accelG = input->first;
        d->steerG = input->second;
    }
}

// Moves the aim point of the server's turret; PublishState later reads that same point back and
// passes it on to the clients.
void NetPlayer::DoTurretInput(const Engine::Vector3& target) {
    if (!isVehicleLoaded || !NetInputRules::TurretTarget(target)) return;
    if (TurretController* t = vehicle->vehicleComponents.mainTurretController(); t && t->target)
        t->target->transform().SetPosition(target);
}

void NetPlayer::DoFire(int index) {
    if (!isVehicleLoaded || !NetInputRules::Alive(vehicle.get())) return;
    if (!NetInputRules::CanFire(*vehicle, index)) return;
    // CanFire has already proved the index and the gun pointer, so the slot is used directly.
    vehicle->vehicleComponents.fireSystemList[static_cast<std::size_t>(index)].tankFire->FireActionToClient();
}

void NetPlayer::DoToggleBulletID(int id) {
    if (!isVehicleLoaded || !NetInputRules::Alive(vehicle.get()) || !NetInputRules::ShellKindExists(*vehicle, id))
        return;
    TankFire* f = vehicle->vehicleComponents.mainTankFire();
    // A repeat of the current shell ends here and causes no further broadcast.
    if (f->currentBulletId == id) return;
    // The field is set before the event, so listeners already see the new shell. One of them,
    // added in OnVehicleLoaded, sends RpcOnToggleBulletID.
    f->currentBulletId = id;
    f->OnToggleBulletID.Invoke(id);
}

void NetPlayer::DoAbandon() {
    if (!isVehicleLoaded || !NetInputRules::Alive(vehicle.get())) return;
    BasePlayerState* state = vehicle->basePlayerState.get();
    // The damage is one more than the HP left, for example 76 for a vehicle with 75, and goes in
    // as hit damage instead of setting HP directly.
    state->ApplyHitBoxDamage(state->HP + 1, 0.0f, nullptr, nullptr);
}

void NetPlayer::DoStrvToggle(bool normal) {
    // Before the load the mode is only stored; a dead or removed vehicle switches nothing.
    if (!isVehicleLoaded) {
        // everLoaded_ stays true after the vehicle is removed, so it tells a vehicle that is still
        // loading from one that is already gone.
        if (!everLoaded_) NetworkstrvState(normal);
        return;
    }
    if (!NetInputRules::Alive(vehicle.get())) return;
    // The stored value serves clients that load later, the direct switch serves this vehicle, and
    // the remote call serves copies that are already loaded.
    NetworkstrvState(normal);
    ApplyModeSwitch(normal);
    NetWriter w;
    w.WriteBool(normal);
    SendRpc("RpcOnRemoteStrvToggleState", w);
}

// Does nothing when the vehicle, its main turret or a StrvTurretAction is absent, so callers need
// not know the vehicle's kind. True selects the normal mode, false the attacking mode.
void NetPlayer::ApplyModeSwitch(bool normal) {
    TurretController* t = vehicle ? vehicle->vehicleComponents.mainTurretController() : nullptr;
    auto* strv = t ? dynamic_cast<StrvTurretAction*>(t->turretParams.actionData.get()) : nullptr;
    if (!strv) return;
    if (normal) strv->OnSwitchToNormalMode();
    else strv->OnSwitchToAttackingMode();
}

// Applies the server's HP to a client's copy and plays the feedback. The server is skipped because
// its state already holds the real value.
void NetPlayer::OnRpcDamaged(int hp, int damage, const Engine::Vector3& at) {
    if (!isVehicleLoaded || isServer()) return;
    BasePlayerState* state = vehicle->basePlayerState.get();
    if (!state) return;
    // Must be read before HP is overwritten. A drop from 30 to 0 runs the death below; a second
    // message with 0 finds HP at 0 already and does not.
    const bool wasAlive = state->HP > 0;
    state->HP = hp;
    // The real type of the state picks the feedback: a PlayerState gets the bar, sound, indicator
    // and camera shake, a BotModule just the HP on its identity display.
    if (auto* player = dynamic_cast<PlayerState*>(state)) {
        player->UpdateHealthBar();
        player->ApplyOnHitSound(static_cast<float>(damage));
        player->NotifyIndicator(at, true);
        if (PlayerCamera* camera = vehicle->vehicleComponents.vehicleCamera.get()) camera->ShakeCamera(2.0f);
    } else if (dynamic_cast<BotModule*>(state)) {
        if (Identity* id = vehicle->vehicleComponents.identity.get()) id->UpdateHP(hp);
    }
    // A death is run once, however many times the server repeats it.
    if (hp <= 0 && wasAlive) state->OnDeadActionCalled();
}

// ---- life of the instance ----

TankInitSystem* NetPlayer::CreateVehicle(const std::string& vehicleName, InstanceNetType role,
                                         std::shared_ptr<BotLogic> logic, int team, const std::vector<int>& rounds,
                                         const std::vector<std::shared_ptr<EquipmentBuffData>>& buffs,
                                         const VehicleCamoData& camo) {
    // The vehicle is an entity of its own, not a component of this one, so OnDestroy has to
    // destroy it separately.
    Engine::Entity* e = Engine::Entity::Create("Vehicle");
    auto* v = e->AddComponent<TankInitSystem>();
    v->PlayerName = sync.syncNickName;
    e->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    v->VehicleName = vehicleName;
    v->_InstanceNetType = role;
    v->thinkLogic = std::move(logic);
    v->equipmentBuffDataList = buffs;
    v->vehicleCamoData = camo;
    v->BulletCountList = rounds;
    v->ownerTeam = static_cast<TeamManager::Team>(team);
    // Comes last, so the name, role, logic and ammunition above are in place when initialisation
    // begins.
    v->InitTankInitSystem();
    return v;
}

// Builds the local vehicle, so the initial synchronised state must have been read by now. Vehicle
// name, ammunition, equipment and camouflage are all taken from it once, here.
void NetPlayer::Start() {
    std::string error;
    const std::vector<int> rounds = JsonHelper::FromJson<int>(sync.syncBulletList, &error);
    // An unreadable list is logged and does not stop the vehicle; it is built with whatever the
    // parser returned.
    if (!error.empty()) Engine::Debug::LogWarning("NetPlayer: ammunition list unreadable: " + error);
    const std::vector<std::string> names = JsonHelper::FromJson<std::string>(sync.syncEquipNameList);
    std::vector<std::shared_ptr<EquipmentBuffData>> buffs;
    // A name the local catalogue does not know is skipped.
    if (EquipmentBuffManager* catalogue = EquipmentBuffManager::Instance)
        for (const std::string& n : names)
            if (auto b = catalogue->GetEquipmentByName(n)) buffs.push_back(std::move(b));
    VehicleCamoData camo;
    camo.vehicleName = sync.syncVehicleName;
    camo.springCamo = sync.syncCamo.springCamo;
    camo.summerCamo = sync.syncCamo.summerCamo;
    camo.winterCamo = sync.syncCamo.winterCamo;

    // The owner's vehicle gets the player role and no think logic. Other copies get the bot role
    // with NetSyncPlayerLogic in place of a real bot's decisions.
    const bool owner = IsOwner();
    const InstanceNetType role = owner ? InstanceNetType::GameNetWorkOffline : InstanceNetType::GameNetworkBotOffline;
    std::shared_ptr<BotLogic> logic;
    if (!owner) logic = std::make_shared<NetSyncPlayerLogic>();
    vehicle = CreateVehicle(sync.syncVehicleName, role, logic, sync.syncOwnerTeam, rounds, buffs, camo);

    Engine::Ref<NetPlayer> self(this);
    // Just the owner keeps the roster display, so one vehicle per player listens. The tokens are
    // kept because these events belong to GameEventManager and not to the vehicle, and OnDestroy
    // must remove the listeners.
    if (owner) {
        spawnedToken_ = GameEventManager::onNewVehicleSpawned.Add(
            [self](BaseInitSystem* v) { Guarded(self, [v](NetPlayer& p) { p.OnUpdateVehicleList(v); }); });
        destroyedToken_ = GameEventManager::onNewVehicleDestroyed.Add(
            [self](BaseInitSystem* v) { Guarded(self, [v](NetPlayer& p) { p.OnUpdateVehicleList(v); }); });
        rosterBound_ = true;
    }
    // Added after CreateVehicle has returned, so this relies on the load being reported later than
    // the InitTankInitSystem call.
    vehicle->onVehicleLoaded.Add([self] { Guarded(self, [](NetPlayer& p) { p.OnVehicleLoaded(); }); });
    // OnRemoved runs while isVehicleLoaded is still true. After that the flag stops updates and
    // remote calls, and EndLife changes nothing if a death has already closed the life.
    vehicle->onGameObjectDestroyed.Add([self] {
        Guarded(self, [](NetPlayer& p) {
            p.OnRemoved.Invoke();
            p.isVehicleLoaded = false;
            p.EndLife(false);
        });
    });
    if (owner) {
        // Without this call lifeResult stays empty, and EndLife then returns at once; that is how
        // non-owners are kept out of the rewards.
        StartLifeResult();
        vehicle->onVehicleDestroyed.Add([self] { Guarded(self, [](NetPlayer& p) { p.EndLife(true); }); });
    }
}

void NetPlayer::StartLifeResult() {
    lifeResult.emplace();
    lifeResult->vehicleName = sync.syncVehicleName;
    // The steady clock measures the length of the life, so a change of the system time cannot
    // distort it. The wall clock below serves only for the date text.
    lifeStart_ = std::chrono::steady_clock::now();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The format yields 19 characters for a four-digit year, plus the terminator, so 32 is enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    lifeResult->startDate = text;
}

// Adds the owner's hits, kills and blocked damage to the life result. Hits of 40 and 25 make
// damage 65. Once the reward is queued the listeners stay attached but count nothing more.
void NetPlayer::CountLifeResult(TankFire& gun) {
    // On a client these come from the server's remote calls: the result counts what the server confirmed.
    Engine::Ref<NetPlayer> self(this);
    gun.OnDamaged.Add([self](int damage, Engine::Vector3) {
        Guarded(self, [damage](NetPlayer& p) {
            if (p.lifeResult && !p.lifeRewardQueued) p.lifeResult->damage += damage;
        });
    });
    gun.OnDestroyed.Add([self] {
        Guarded(self, [](NetPlayer& p) {
            if (p.lifeResult && !p.lifeRewardQueued) ++p.lifeResult->destroyCount;
        });
    });
    gun.OnBlockedDamage.Add([self](int blocked) {
        Guarded(self, [blocked](NetPlayer& p) {
            if (p.lifeResult && !p.lifeRewardQueued) p.lifeResult->blockDamage += blocked;
        });
    });
}

// Closes the life on the first call that finds an open result. Death, removal of the vehicle and
// OnDestroy may all arrive here for one life; the first decides lifeEndedByDestruction and the
// later ones return.
void NetPlayer::EndLife(bool byDestruction) {
    if (!lifeResult || lifeRewardQueued) return;
    lifeRewardQueued = true;
    lifeEndedByDestruction = byDestruction;
    // The cast drops the fraction, so 61.9 seconds count as 61.
    lifeResult->usedSeconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - lifeStart_).count());
    // The queue receives its own copy, so it does not depend on this component staying alive.
    BattleRewardManager::battleRewardQueue.push_back(std::make_shared<BattleRewardData>(*lifeResult));
    if (byDestruction)
        Engine::AnalyticsService::LevelComplete("MultiPlayer", {{"Vehicle", lifeResult->vehicleName},
                                                                {"damage", std::to_string(lifeResult->damage)},
                                                                {"destroyedUnit", std::to_string(lifeResult->destroyCount)},
                                                                {"usedSeconds", std::to_string(lifeResult->usedSeconds)}});
}

// Hooks the loaded vehicle to the network. The server's listeners broadcast, the owner's listeners
// send commands, and on a client the guns, HP and hit boxes are marked as fake. On a host the
// server and owner parts can both apply.
void NetPlayer::OnVehicleLoaded() {
    TankInitSystem* v = vehicle.get();
    if (!v) return;
    Engine::Ref<NetPlayer> self(this);
    const bool server = isServer(), owner = IsOwner(), remote = IsRemoteCopy();
    if (owner)
        if (auto* ui = Engine::Entity::FindObjectOfType<BattleMainUIReferenceModule>(true);
            ui && ui->skirmishUI.AbandonVehicle) {
            abandonButton_ = ui->skirmishUI.AbandonVehicle;
            // The token lets OnDestroy take this listener off again, as the button belongs to the
            // UI and not to this vehicle.
            abandonToken_ = abandonButton_->onClick.Add(
                [self] { Guarded(self, [](NetPlayer& p) { p.OnClickAbandonVehicle(); }); });
        }
    // Skipped on a server that is not also a client, where no player looks at the vehicle.
    if (isClient() || !server) v->ApplyVehicleCamoData();
    if (PlayerTracksController* d = v->vehicleComponents.playerTracksController.get()) {
        // The order counts: on the server the second line wins, so the controller there obeys the
        // received input even for a vehicle that is a remote copy.
        if (remote) d->canControl = false;
        if (server) d->canControl = true;
    }
    const auto& guns = v->vehicleComponents.fireSystemList;
    for (std::size_t i = 0; i < guns.size(); ++i) {
        TankFire* f = guns[i].tankFire.get();
        if (!f) continue;
        // Copied into the listeners by value, so each gun reports its own slot after the loop has
        // moved on.
        const int index = static_cast<int>(i);
        if (server) {
            f->OnFired.Add([self, index] {
                Guarded(self, [index](NetPlayer& p) {
                    NetWriter w;
                    w.WritePackedInt32(index);
                    p.SendRpc("RpcOnFired", w);
                });
            });
        } else {
            // A client's shot is marked fake; the owner's shot also asks the server through
            // CmdUserFire, and DoFire decides whether the real gun fires.
            f->isFakeFire = true;
            if (owner) f->OnFired.Add([self, index] { Guarded(self, [index](NetPlayer& p) { p.CmdUserFire(index); }); });
        }
    }
    TankFire* main = v->vehicleComponents.mainTankFire();
    if (owner && main) CountLifeResult(*main);
    if (main) {
        // One event serves both directions. An owner on a client asks the server, whose
        // DoToggleBulletID raises the event there and so broadcasts. On another player's client it
        // does nothing.
        main->OnToggleBulletID.Add([self, server, owner](int id) {
            Guarded(self, [&](NetPlayer& p) {
                if (server) {
                    NetWriter w;
                    w.WritePackedInt32(id);
                    p.SendRpc("RpcOnToggleBulletID", w);
                } else if (owner) {
                    p.CmdUserToggleBulletID(id);
                }
            });
        });
    }
    BasePlayerState* state = v->basePlayerState.get();
    if (server) {
        if (state) {
            state->isFakeHP = false;
            // Replaces the record's starting value of 100 with the HP this vehicle really loaded
            // with.
            NetworksyncHP(state->HP);
            state->OnDamaged.Add([self](int damage, Engine::Vector3 at) {
                Guarded(self, [&](NetPlayer& p) {
                    // The state is looked up again when the event fires rather than captured,
                    // since the vehicle reference may be empty by then.
                    BasePlayerState* s = p.vehicle ? p.vehicle->basePlayerState.get() : nullptr;
                    if (!s) return;
                    // The synchronised value is for the replicated state; the remote call carries
                    // the same HP together with the damage and place, which the feedback needs.
                    p.NetworksyncHP(s->HP);
                    NetWriter w;
                    w.WritePackedInt32(s->HP);
                    w.WritePackedInt32(damage);
                    w.WriteVector3(at);
                    p.SendRpc("RpcOnDamaged", w);
                });
            });
        }
        if (main) {
            // These gun events concern what this vehicle's shots did to others. They are forwarded
            // one for one, so the client's gun can raise the same events for the UI and the life
            // result.
            main->OnDamaged.Add([self](int damage, Engine::Vector3 at) {
                Guarded(self, [&](NetPlayer& p) {
                    NetWriter w;
                    w.WritePackedInt32(damage);
                    w.WriteVector3(at);
                    p.SendRpc("RpcOnTFDamaged", w);
                });
            });
            main->OnNotPierced.Add([self](int armour) {
                Guarded(self, [&](NetPlayer& p) {
                    NetWriter w;
                    w.WritePackedInt32(armour);
                    p.SendRpc("RpcOnTFOnNotPierced", w);
                });
            });
            main->OnRicochet.Add([self] { Guarded(self, [](NetPlayer& p) { p.SendRpc("RpcOnTFOnOnRicochet", NetWriter{}); }); });
            main->OnBlockedDamage.Add([self](int blocked) {
                Guarded(self, [&](NetPlayer& p) {
                    NetWriter w;
                    w.WritePackedInt32(blocked);
                    p.SendRpc("RpcOnTFBlockedDamage", w);
                });
            });
            main->OnDestroyed.Add([self] { Guarded(self, [](NetPlayer& p) { p.SendRpc("RpcOnTFDestroyed", NetWriter{}); }); });
        }
    } else {
        // HP on a client is written by OnRpcDamaged from the server's figures, so the local state
        // and hit boxes are flagged as not being the authority.
        if (state) state->isFakeHP = true;
        for (const auto& box : v->vehicleComponents.HitBoxes)
            if (box) box->isFakeHitBox = true;
    }
    if (owner) {
        TurretController* t = v->vehicleComponents.mainTurretController();
        if (auto* strv = t ? dynamic_cast<StrvTurretAction*>(t->turretParams.actionData.get()) : nullptr)
            strv->OnUserToggleState.Add([self](bool normal) {
                Guarded(self, [normal](NetPlayer& p) { p.CmdStrvUserToggleState(normal); });
            });
    }
    // Set after the hooks are in place, because Update and the remote calls start to act on the
    // vehicle as soon as it is true.
    isVehicleLoaded = true;
    everLoaded_ = true;
    // A copy that loads after the player has switched modes takes the stored mode, since the
    // remote call for that switch came too early for it.
    if (remote) ApplyModeSwitch(sync.strvState);
}

void NetPlayer::Update() {
    if (!isVehicleLoaded || !vehicle) return;
    // An owner on a host skips the commands, because its controls already act on the server's
    // vehicle. An owner on a client sends its input and then goes on to FollowState.
    if (IsOwner() && !isServer()) SendOwnerInputs();
    if (isServer()) {
        PublishState();
        return;
    }
    FollowState(Engine::Time::deltaTime());
}

void NetPlayer::SendOwnerInputs() {
    PlayerTracksController* d = vehicle->vehicleComponents.playerTracksController.get();
    // Drive input is sent on change: holding full throttle for 100 frames costs one command. The
    // aim point below is sent on every call while a target exists.
    if (d && (d->accelG != lastAccelG || d->steerG != lastSteerG)) {
        lastAccelG = d->accelG;
        lastSteerG = d->steerG;
        CmdUserMoveInput(lastAccelG, lastSteerG);
    }
    if (TurretController* t = vehicle->vehicleComponents.mainTurretController(); t && t->target)
        CmdUserTurretInput(t->target->transform().position());
}

// Copies the server's live vehicle into the synchronised fields. A part the vehicle lacks is
// skipped, and its field keeps the last value.
void NetPlayer::PublishState() {
    const TankInitSystem::VehicleComponents& c = vehicle->vehicleComponents;
    if (PlayerTracksController* d = c.playerTracksController.get()) {
        NetworksyncPos(d->transform().position());
        NetworksyncRot(d->transform().rotation());
    }
    if (Engine::Rigidbody* body = c.rigidbody.get()) {
        NetworksyncVelocity(body->velocity());
        NetworksyncAngularVelocity(body->angularVelocity());
    }
    if (TurretController* t = c.mainTurretController(); t && t->target)
        NetworksyncTurretTargetPos(t->target->transform().position());
    if (TankFire* f = c.mainTankFire()) NetworksyncBulletID(f->currentBulletId);
}

void NetPlayer::FollowState(float dt) {
    const TankInitSystem::VehicleComponents& c = vehicle->vehicleComponents;
    if (PlayerTracksController* d = c.playerTracksController.get()) {
        // The pose is eased for the owner as well, which draws its locally driven vehicle back to
        // where the server has it.
        const PoseFollow step =
            PoseFollow::Step(d->transform().position(), d->transform().rotation(), sync.syncPos, sync.syncRot, dt);
        d->transform().SetPositionAndRotation(step.position, step.rotation);
    }
    // The owner keeps its own velocity, aim and shell choice; taking the server's older values
    // would undo input that is still on its way.
    if (!IsRemoteCopy()) return;
    if (Engine::Rigidbody* body = c.rigidbody.get()) {
        // With the velocities set, physics can carry the body onward between two updates instead
        // of leaving it to the easing alone.
        body->SetVelocity(sync.syncVelocity);
        body->SetAngularVelocity(sync.syncAngularVelocity);
    }
    if (TurretController* t = c.mainTurretController(); t && t->target)
        t->target->transform().SetPosition(sync.syncTurretTargetPos);
    // The synchronised id starts at 0, which is no valid shell for a vehicle with an empty
    // ammunition list, so it is checked before use.
    if (TankFire* f = c.mainTankFire(); f && NetInputRules::ShellKindExists(*vehicle, sync.syncBulletID))
        f->currentBulletId = sync.syncBulletID;
}

// Builds the red text first and the blue text second, one line per vehicle, such as "P1-Tank \n".
// Null entries and other teams are left out.
std::pair<std::string, std::string> NetPlayer::RosterTexts(const std::vector<TankInitSystem*>& vehicles) {
    std::pair<std::string, std::string> out;
    for (const TankInitSystem* v : vehicles) {
        if (!v) continue;
        std::string* text = v->ownerTeam == TeamManager::Team::red    ? &out.first
                            : v->ownerTeam == TeamManager::Team::blue ? &out.second
                                                                       : nullptr;
        if (text) *text += v->PlayerName + "-" + v->VehicleName + " \n";
    }
    return out;
}

// The argument is ignored because both texts are rebuilt from the vehicles in the scene; spawning
// and destruction can therefore share this handler.
void NetPlayer::OnUpdateVehicleList(BaseInitSystem*) {
    auto* ui = Engine::Entity::FindObjectOfType<BattleMainUIReferenceModule>(true);
    if (!ui) return;
    if (ui->Team) ui->Team->SetActive(true);
    const auto texts = RosterTexts(Engine::Entity::FindObjectsOfType<TankInitSystem>());
    if (ui->teamAText) ui->teamAText->text = texts.first;
    if (ui->teamBText) ui->teamBText->text = texts.second;
}

void NetPlayer::OnDestroy() {
    if (rosterBound_) {
        GameEventManager::onNewVehicleSpawned.Remove(spawnedToken_);
        GameEventManager::onNewVehicleDestroyed.Remove(destroyedToken_);
        rosterBound_ = false;
    }
    // The button may have gone with its scene, in which case there is nothing to remove.
    if (Engine::Button* b = abandonButton_.get()) b->onClick.Remove(abandonToken_);
    EndLife(false);  // the vehicle goes with this object: a life that did not end in a death still counts
    abandonButton_ = nullptr;
    isVehicleLoaded = false;
    // Comes after EndLife, so the removal event this may raise finds the life already closed.
    if (TankInitSystem* v = vehicle.get()) Engine::Destroy(v->entity());
    vehicle = nullptr;
    Engine::Net::NetworkBehaviour::OnDestroy();
}

void RegisterNetPlayerTemplate(Engine::Net::NetworkManager& manager) {
    // The interval is only ever raised; a longer one set earlier stays.
    manager.settings.syncInterval = std::max(manager.settings.syncInterval, NetPlayer::kSyncInterval);
    manager.RegisterTemplate(NetPlayer::kTemplateName, [](const Engine::Vector3& p, const Engine::Quaternion& q) {
        Engine::Entity* e = Engine::Entity::Create(NetPlayer::kTemplateName);
        // The identity is added before NetPlayer, which relies on it for ownership. The entity
        // holds no vehicle yet: Start creates that later and takes its pose from this transform.
        e->AddComponent<Engine::Net::NetworkIdentity>();
        e->AddComponent<NetPlayer>();
        e->transform().SetPositionAndRotation(p, q);
        return e;
    });
}

}  // namespace Halvorn::Core::MultiPlayer
