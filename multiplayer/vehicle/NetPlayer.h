// A player's vehicle in a network battle. The server makes one for every life and spawns it on every client;
// each peer assembles a vehicle of its own from the synchronised values. The server's copy is the only one
// whose shells hurt and whose hit points count: the owner's inputs reach it as commands, its pose, aim and
// ammunition choice reach the clients as synchronised variables, its shots and damage as remote calls.
#pragma once

#include "battles/results/BattleResults.h"
#include "engine/core/Event.h"
#include "engine/net/NetworkIdentity.h"
#include "multiplayer/net/NetPlayerState.h"
#include "vehicles/base/InstanceNetType.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Engine::Net {
class NetworkManager;
}

namespace Engine {
class Button;
}

namespace Halvorn::Core {
class BaseInitSystem;
class BotLogic;
class TankFire;
class EquipmentBuffData;
class TankInitSystem;
struct VehicleCamoData;
}  // namespace Halvorn::Core

namespace Halvorn::Core::MultiPlayer {

// What the server accepts from a client, whatever the client claims.
namespace NetInputRules {
// Drive input clamped to [-1, 1]; none when either value is not a number.
std::optional<std::pair<float, float>> MoveInput(float accel, float steer);
// An aim point is taken only when all three coordinates are finite.
bool TurretTarget(const Engine::Vector3& target);
// The gun at that place exists, is loaded and has rounds, by the server's own reload clock.
bool CanFire(const TankInitSystem& vehicle, int index);
// The main gun has an ammunition slot of that number.
bool ShellKindExists(const TankInitSystem& vehicle, int id);
// The vehicle is assembled and still alive.
bool Alive(const TankInitSystem* vehicle);
}  // namespace NetInputRules

// One frame of a client's copy following the server's pose: a jump when it is more than kSnapDistance away,
// otherwise a move of deltaTime x kEaseRate of the way.
struct PoseFollow {
    static constexpr float kSnapDistance = 30.0f;
    static constexpr float kEaseRate = 5.0f;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    bool snapped = false;
    static PoseFollow Step(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                           const Engine::Vector3& target, const Engine::Quaternion& targetRotation, float dt);
};

class NetPlayer : public Engine::Net::NetworkBehaviour {
public:
    static constexpr const char* kTemplateName = "NetPlayerPrefab";
    // Seconds between state updates: five a second keeps 32 driving vehicles under 16 KB/s per client
    // (bench/NetVehicles_bench); clients ease between updates.
    static constexpr float kSyncInterval = 0.2f;

    Engine::Event<> OnRemoved;
    Engine::Ref<TankInitSystem> vehicle;
    NetPlayerSyncState sync;
    float lastAccelG = 0.0f, lastSteerG = 0.0f;
    bool isVehicleLoaded = false;
    // The owner's per-life result (empty on other instances).
    std::optional<MultiplayerBattleResult> lifeResult;
    bool lifeEndedByDestruction = false;
    bool lifeRewardQueued = false;

    NetPlayer();

    // Setters: store and mark the variable's bit only when the value differs.
    void NetworksyncPos(const Engine::Vector3& v) { SetSyncVar(sync.syncPos, v, 0x1); }
    void NetworksyncRot(const Engine::Quaternion& v) { SetSyncVar(sync.syncRot, v, 0x2); }
    void NetworksyncVelocity(const Engine::Vector3& v) { SetSyncVar(sync.syncVelocity, v, 0x4); }
    void NetworksyncAngularVelocity(const Engine::Vector3& v) { SetSyncVar(sync.syncAngularVelocity, v, 0x8); }
    void NetworksyncTurretTargetPos(const Engine::Vector3& v) { SetSyncVar(sync.syncTurretTargetPos, v, 0x10); }
    void NetworksyncOwnerTeam(int v) { SetSyncVar(sync.syncOwnerTeam, v, 0x20); }
    void NetworksyncBulletID(int v) { SetSyncVar(sync.syncBulletID, v, 0x40); }
    void NetworksyncVehicleName(const std::string& v) { SetSyncVar(sync.syncVehicleName, v, 0x80); }
    void NetworksyncHP(int v) { SetSyncVar(sync.syncHP, v, 0x100); }
    void NetworksyncNickName(const std::string& v) { SetSyncVar(sync.syncNickName, v, 0x200); }
    void NetworksyncBulletList(const std::string& v) { SetSyncVar(sync.syncBulletList, v, 0x400); }
    void NetworksyncEquipNameList(const std::string& v) { SetSyncVar(sync.syncEquipNameList, v, 0x800); }
    void NetworksyncCamo(const NetCamo& v) { SetSyncVar(sync.syncCamo, v, 0x1000); }
    void NetworkstrvState(bool v) { SetSyncVar(sync.strvState, v, 0x2000); }

    bool OnSerialize(Engine::Net::NetWriter& w, bool initialState) override;
    void OnDeserialize(Engine::Net::NetReader& r, bool initialState) override;

    // The server instance (a host's own vehicle is server and owner at once).
    bool IsServerInstance() const { return isServer(); }
    // On a host the server's instance of the host's own vehicle is the owner's from the start, before the
    // host's own client has heard of it.
    bool IsOwner() const;
    bool IsRemoteCopy() const { return !isServer() && !IsOwner(); }

    TankInitSystem* CreateVehicle(const std::string& vehicleName, InstanceNetType role, std::shared_ptr<BotLogic> logic,
                                  int team, const std::vector<int>& rounds,
                                  const std::vector<std::shared_ptr<EquipmentBuffData>>& buffs,
                                  const VehicleCamoData& camo);

    // Sending forms: on the server the body runs at once, otherwise the command goes to the server.
    void CmdUserMoveInput(float accel, float steer);
    void CmdUserTurretInput(const Engine::Vector3& target);
    void CmdUserFire(int index);
    void CmdUserToggleBulletID(int id);
    void CmdUserAbandon();
    void CmdStrvUserToggleState(bool normal);
    void OnClickAbandonVehicle() { CmdUserAbandon(); }

    // The roster of the battle screen's team panel, refreshed on the owner whenever a vehicle spawns or is
    // destroyed: "name-vehicle \n" per vehicle, red ones in the first text, blue ones in the second.
    void OnUpdateVehicleList(BaseInitSystem* changed);
    static std::pair<std::string, std::string> RosterTexts(const std::vector<TankInitSystem*>& vehicles);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Command bodies, on the server.
    void DoMoveInput(float accel, float steer);
    void DoTurretInput(const Engine::Vector3& target);
    void DoFire(int index);
    void DoToggleBulletID(int id);
    void DoAbandon();
    void DoStrvToggle(bool normal);
    // Remote-call bodies, on clients.
    void OnRpcDamaged(int hp, int damage, const Engine::Vector3& at);
    void ApplyModeSwitch(bool normal);

    void OnVehicleLoaded();
    void SendOwnerInputs();
    void PublishState();
    void FollowState(float dt);

    // The owner's result of this life: one reward per life, queued at the death or when the vehicle goes.
    void StartLifeResult();
    void CountLifeResult(TankFire& mainGun);
    void EndLife(bool byDestruction);

    Engine::EventToken spawnedToken_ = 0, destroyedToken_ = 0, abandonToken_ = 0;
    bool rosterBound_ = false;
    bool everLoaded_ = false;
    Engine::Ref<Engine::Button> abandonButton_;
    std::chrono::steady_clock::time_point lifeStart_;
};

// Registers the vehicle's template maker with the networking layer under "NetPlayerPrefab": an entity with
// the network identity and a NetPlayer. The manager's update interval becomes the vehicle's when it is finer.
void RegisterNetPlayerTemplate(Engine::Net::NetworkManager& manager);

}  // namespace Halvorn::Core::MultiPlayer
