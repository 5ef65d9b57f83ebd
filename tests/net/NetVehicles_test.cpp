// A host and two clients in one process on 127.0.0.1, each client driving a sample vehicle on the sample
// battle map: both vehicles appear on every peer with their owner's ammunition, the server refuses what a
// client may not claim, and a shot from one client destroys the other's vehicle with the death seen once on
// every peer.
//
// All peers share one scene here, so every client-side copy is taken out of the physics (its own layer,
// colliding with nothing, kinematic): on separate machines the copies never meet the server's vehicles.
#include "battles/results/BattleRewardManager.h"
#include "engine/net/NetworkManager.h"
#include "engine/services/AnalyticsService.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/util/JsonHelper.h"
#include "multiplayer/vehicle/NetPlayer.h"
#include "multiplayer/vehicle/NetSyncPlayerLogic.h"
#include "testing/vehicles/BotBattleRig.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace Halvorn::Core::MultiPlayer {
namespace {

using Engine::Net::NetworkManager;

constexpr int kCopyLayer = 2;

struct Peer {
    NetworkManager manager;
    explicit Peer(const char* tag) { RegisterNetPlayerTemplate(manager); (void)tag; }
    NetPlayer* Find(std::uint32_t netId) const {
        Engine::Net::NetworkIdentity* id = manager.FindObject(netId);
        return id ? id->GetComponent<NetPlayer>() : nullptr;
    }
};

class NetVehiclesTest : public ::testing::Test {
protected:
    BotBattle::Battle battle;
    Peer host{"host"}, one{"one"}, two{"two"};
    std::uint32_t oneId = 0, twoId = 0;

    void SetUp() override {
        ASSERT_TRUE(battle.Open(7)) << "the staged sample map and vehicles are needed";
        BattleRewardManager::ResetStatics();
        for (int layer = 0; layer < 32; ++layer) Engine::Physics::IgnoreLayerCollision(kCopyLayer, layer);
        host.manager.settings.serverBindAddress = "127.0.0.1";
        host.manager.settings.networkPort = 0;
        ASSERT_TRUE(host.manager.StartHost());
        host.manager.ClientReady();
        for (Peer* p : {&one, &two}) {
            p->manager.settings.networkAddress = "127.0.0.1";
            p->manager.settings.networkPort = host.manager.listenPort();
            ASSERT_TRUE(p->manager.StartClient());
        }
        ASSERT_TRUE(Pump([&] { return one.manager.isClientConnected() && two.manager.isClientConnected(); }, 5.0f));
        one.manager.ClientReady();
        two.manager.ClientReady();
        ASSERT_TRUE(Pump([&] { return ReadyRemote() == 2; }, 5.0f));
    }
    void TearDown() override {
        for (Peer* p : {&two, &one, &host}) p->manager.Shutdown();
    }

    int ReadyRemote() const {
        int n = 0;
        for (auto* c : host.manager.connections())
            if (!c->isLocal && c->isReady) ++n;
        return n;
    }
    std::vector<int> RemoteConnections() const {
        std::vector<int> out;
        for (auto* c : host.manager.connections())
            if (!c->isLocal) out.push_back(c->connectionId);
        return out;
    }

    // What the two-team mode does with a spawn request.
    std::uint32_t SpawnFor(int connectionId, const Engine::Vector3& at, const Engine::Vector3& facing, int team,
                           const std::string& vehicle, const std::vector<int>& rounds, const char* nick) {
        Engine::Entity* e = host.manager.Instantiate(NetPlayer::kTemplateName, at,
                                                     Engine::Math::LookRotation(Engine::Math::Normalized(facing - at)));
        auto* p = e->GetComponent<NetPlayer>();
        p->NetworksyncVehicleName(vehicle);
        p->NetworksyncNickName(nick);
        p->NetworksyncOwnerTeam(team);
        p->NetworksyncBulletList(JsonHelper::ToJson(rounds));
        p->NetworksyncEquipNameList(JsonHelper::ToJson(std::vector<std::string>{}));
        p->NetworksyncCamo(NetCamo{std::string("Spring ") + nick, "undefined", std::string("Winter ") + nick});
        EXPECT_TRUE(host.manager.AddPlayerForConnection(connectionId, e));
        return e->GetComponent<Engine::Net::NetworkIdentity>()->netId();
    }

    std::vector<NetPlayer*> Instances(std::uint32_t netId) const {
        return {host.Find(netId), one.Find(netId), two.Find(netId)};
    }
    bool Loaded(std::uint32_t netId) const {
        for (NetPlayer* p : Instances(netId))
            if (!p || !p->isVehicleLoaded) return false;
        return true;
    }
    // A client-side copy leaves the shared physics once it is assembled.
    void IsolateCopies() {
        for (Peer* peer : {&one, &two})
            for (std::uint32_t id : {oneId, twoId}) {
                NetPlayer* p = peer->Find(id);
                if (!p || !p->isVehicleLoaded || !p->vehicle) continue;
                Engine::Entity* root = p->vehicle->entity();
                if (root->layer == kCopyLayer) continue;
                root->VisitSubtree(true, [](const Engine::Entity& e) {
                    const_cast<Engine::Entity&>(e).layer = kCopyLayer;
                    return true;
                });
                if (Engine::Rigidbody* body = p->vehicle->vehicleComponents.rigidbody.get()) body->isKinematic = true;
            }
    }

    bool Pump(const std::function<bool()>& done, float seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds * 4.0f);
        for (float t = 0.0f; t < seconds || std::chrono::steady_clock::now() < until;) {
            host.manager.Poll();
            one.manager.Poll();
            two.manager.Poll();
            Engine::Runtime::Frame(1.0f / 60.0f);
            IsolateCopies();
            t += 1.0f / 60.0f;
            if (done()) return true;
            if (t >= seconds && std::chrono::steady_clock::now() >= until) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
};

TEST_F(NetVehiclesTest, TwoClientsSpawnAreCheckedByTheServerAndOneDestroysTheOther) {
    const std::vector<Engine::Vector3> starts = BotBattle::Battle::Points("TeamAStartPoint");
    ASSERT_FALSE(starts.empty());
    const Engine::Vector3 a = starts.front() + Engine::Vector3(0.0f, 0.3f, 0.0f);
    const Engine::Vector3 b = a + Engine::Vector3(0.0f, 0.0f, 30.0f);
    ASSERT_EQ(RemoteConnections().size(), 2u);
    oneId = SpawnFor(one.manager.clientConnection()->connectionId, a, b, 0, "T-26", {37, 11, 0}, "one");
    twoId = SpawnFor(two.manager.clientConnection()->connectionId, b, a, 1, "T-26", {5, 3, 0}, "two");
    ASSERT_TRUE(Pump([&] { return Loaded(oneId) && Loaded(twoId); }, 60.0f)) << "every peer assembles both";

    // Both vehicles are on every peer with their owner's ammunition; the owner's copy is the local player's.
    NetPlayer* shooterOwner = one.Find(oneId);
    NetPlayer* victimOwner = two.Find(twoId);
    ASSERT_TRUE(shooterOwner->IsOwner() && victimOwner->IsOwner());
    for (NetPlayer* p : Instances(oneId)) {
        EXPECT_EQ(p->vehicle->VehicleName, "T-26");
        ASSERT_TRUE(p->vehicle->vehicleCamoData);
        EXPECT_EQ(p->vehicle->vehicleCamoData->springCamo, "Spring one");
        EXPECT_EQ(p->vehicle->vehicleCamoData->winterCamo, "Winter one");
        EXPECT_EQ(p->vehicle->PlayerName, "one");
    }
    const std::vector<int> shooterRounds = shooterOwner->vehicle->BulletCountList;
    for (NetPlayer* p : Instances(oneId)) EXPECT_EQ(p->vehicle->BulletCountList, shooterRounds);
    EXPECT_EQ(shooterRounds.at(0), 37);
    EXPECT_EQ(shooterOwner->vehicle->InstanceNetType(), InstanceNetType::GameNetWorkOffline);
    NetPlayer* shooterOnServer = host.Find(oneId);
    NetPlayer* victimOnServer = host.Find(twoId);
    NetPlayer* shooterOnTwo = two.Find(oneId);
    for (NetPlayer* copy : {shooterOnServer, shooterOnTwo, victimOnServer, one.Find(twoId)}) {
        EXPECT_EQ(copy->vehicle->InstanceNetType(), InstanceNetType::GameNetworkBotOffline);
        EXPECT_TRUE(std::dynamic_pointer_cast<NetSyncPlayerLogic>(copy->vehicle->thinkLogic));
    }
    EXPECT_FALSE(victimOnServer->vehicle->basePlayerState->isFakeHP);
    EXPECT_TRUE(one.Find(twoId)->vehicle->basePlayerState->isFakeHP);

    PlayerTracksController* serverDrive = victimOnServer->vehicle->vehicleComponents.playerTracksController.get();
    ASSERT_TRUE(serverDrive);

    // A forged command: client one tells the server to drive client two's vehicle.
    {
        Engine::Net::NetWriter body;
        body.WriteUInt32(twoId);
        body.WriteByte(0);
        body.WriteString("CmdUserMoveInput");
        body.WriteFloat(1.0f);
        body.WriteFloat(1.0f);
        serverDrive->accelG = serverDrive->steerG = 0.0f;
        ASSERT_TRUE(one.manager.clientConnection()->SendBytes(Engine::Net::kMsgCommand, body.bytes()));
        Pump([] { return false; }, 0.3f);
        EXPECT_EQ(serverDrive->accelG, 0.0f) << "a command for another's vehicle is refused";
        EXPECT_EQ(serverDrive->steerG, 0.0f);
    }

    // Drive input from the owner: out of range is clamped, not a number is dropped.
    {
        victimOwner->CmdUserMoveInput(1e9f, -1e9f);
        ASSERT_TRUE(Pump([&] { return serverDrive->accelG != 0.0f; }, 2.0f));
        EXPECT_EQ(serverDrive->accelG, 1.0f);
        EXPECT_EQ(serverDrive->steerG, -1.0f);
        victimOwner->CmdUserMoveInput(std::numeric_limits<float>::quiet_NaN(), 0.5f);
        victimOwner->CmdUserMoveInput(0.25f, std::numeric_limits<float>::quiet_NaN());
        Pump([] { return false; }, 0.3f);
        EXPECT_EQ(serverDrive->accelG, 1.0f) << "input that is not a number is dropped whole";
        EXPECT_EQ(serverDrive->steerG, -1.0f);
        victimOwner->CmdUserMoveInput(0.0f, 0.0f);
        ASSERT_TRUE(Pump([&] { return serverDrive->accelG == 0.0f; }, 2.0f));
        victimOwner->CmdUserTurretInput(Engine::Vector3(std::numeric_limits<float>::infinity(), 0.0f, 0.0f));
        Pump([] { return false; }, 0.2f);
        TurretController* t = victimOnServer->vehicle->vehicleComponents.mainTurretController();
        ASSERT_TRUE(t && t->target);
        EXPECT_TRUE(std::isfinite(t->target->transform().position().x));
    }

    // Shell kinds: only a slot the server's gun has is taken, and it reaches the other client's copy.
    {
        TankFire* gun = host.Find(oneId)->vehicle->vehicleComponents.mainTankFire();
        TankFire* seen = two.Find(oneId)->vehicle->vehicleComponents.mainTankFire();
        ASSERT_EQ(gun->currentBulletId, 0);
        shooterOwner->CmdUserToggleBulletID(7);
        shooterOwner->CmdUserToggleBulletID(-1);
        Pump([] { return false; }, 0.3f);
        EXPECT_EQ(gun->currentBulletId, 0) << "no such shell slot";
        shooterOwner->CmdUserToggleBulletID(1);
        ASSERT_TRUE(Pump([&] { return gun->currentBulletId == 1 && seen->currentBulletId == 1; }, 3.0f));
        shooterOwner->CmdUserToggleBulletID(0);
        ASSERT_TRUE(Pump([&] { return gun->currentBulletId == 0 && seen->currentBulletId == 0; }, 3.0f));
    }

    // Aim client one's gun at client two's vehicle and count shots and deaths on every peer.
    TankFire* serverGun = shooterOnServer->vehicle->vehicleComponents.mainTankFire();
    TankFire* copyGun = shooterOnTwo->vehicle->vehicleComponents.mainTankFire();
    ASSERT_TRUE(serverGun && copyGun);
    int serverShots = 0, copyShots = 0;
    serverGun->OnFired.Add([&] { ++serverShots; });
    copyGun->OnFired.Add([&] { ++copyShots; });
    int deaths[3] = {0, 0, 0};
    const std::vector<NetPlayer*> victims = Instances(twoId);
    for (int i = 0; i < 3; ++i) victims[i]->vehicle->onVehicleDestroyed.Add([&deaths, i] { ++deaths[i]; });
    Engine::Entity* aim = Engine::Entity::Create("aim");
    shooterOwner->vehicle->vehicleComponents.mainTurretController()->target = aim;
    auto aimAtVictim = [&] {
        aim->transform().SetPosition(victimOnServer->vehicle->vehicleComponents.playerTracksController->transform().position() +
                                     Engine::Vector3(0.0f, 1.0f, 0.0f));
    };
    aimAtVictim();
    ASSERT_TRUE(Pump([&] { aimAtVictim(); return serverGun->IsReloaded(); }, 30.0f));
    Pump([&] { aimAtVictim(); return false; }, 1.5f);  // the server's turret lays onto the target

    // One shot, then one more straight away while the server's gun reloads: only the first fires anywhere.
    shooterOwner->CmdUserFire(0);
    shooterOwner->CmdUserFire(0);
    shooterOwner->CmdUserFire(99);  // no such gun
    ASSERT_TRUE(Pump([&] { aimAtVictim(); return copyShots >= 1; }, 3.0f));
    Pump([&] { aimAtVictim(); return false; }, 0.3f);
    EXPECT_EQ(serverShots, 1) << "a shot while reloading is refused";
    EXPECT_EQ(copyShots, 1) << "the server's shot reaches the other client's copy";

    // Keep firing whenever the server's gun is loaded until the victim dies.
    const bool dead = Pump(
        [&] {
            aimAtVictim();
            if (serverGun->IsReloaded()) shooterOwner->CmdUserFire(0);
            return deaths[0] >= 1 && deaths[1] >= 1 && deaths[2] >= 1;
        },
        120.0f);
    ASSERT_TRUE(dead) << "shots " << serverShots << ", victim hit points " << victimOnServer->vehicle->basePlayerState->HP;
    Pump([&] { return false; }, 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(deaths[i], 1) << "peer " << i << " saw the death once";
    EXPECT_LE(victimOwner->sync.syncHP, 0) << "the server's count reached the owner";
    EXPECT_EQ(copyShots, serverShots);

    // A dead vehicle's owner can no longer switch shells or modes.
    victimOwner->CmdUserToggleBulletID(1);
    victimOwner->CmdStrvUserToggleState(true);
    Pump([] { return false; }, 0.3f);
    if (victimOnServer->vehicle) EXPECT_EQ(victimOnServer->vehicle->vehicleComponents.mainTankFire()->currentBulletId, 0);
    EXPECT_FALSE(victimOnServer->sync.strvState);

    // The victim's owner queued one reward for the life, with the analytics of a death; the shooter's owner
    // counted the damage and the kill the server confirmed, and its life goes on.
    ASSERT_EQ(BattleRewardManager::battleRewardQueue.size(), 1u);
    EXPECT_TRUE(victimOwner->lifeEndedByDestruction);
    int completes = 0;
    for (const auto& e : Engine::AnalyticsService::Events())
        if (e.kind == Engine::AnalyticsService::Kind::LevelComplete && e.name == "MultiPlayer") ++completes;
    EXPECT_EQ(completes, 1);
    ASSERT_TRUE(shooterOwner->lifeResult);
    EXPECT_EQ(shooterOwner->lifeResult->destroyCount, 1);
    EXPECT_GT(shooterOwner->lifeResult->damage, 0);
    EXPECT_FALSE(shooterOwner->lifeRewardQueued);
    EXPECT_FALSE(host.Find(oneId)->lifeResult) << "only the owner keeps a result";
}

TEST_F(NetVehiclesTest, TheHostsOwnVehicleDrivesAndFiresWithoutCommandsAndItsShotsReachTheClients) {
    const std::vector<Engine::Vector3> starts = BotBattle::Battle::Points("TeamBStartPoint");
    ASSERT_FALSE(starts.empty());
    const Engine::Vector3 a = starts.front() + Engine::Vector3(0.0f, 0.3f, 0.0f);
    const Engine::Vector3 b = a + Engine::Vector3(20.0f, 0.0f, 0.0f);
    const std::uint32_t hostId = SpawnFor(0, a, b, 0, "T-26", {12, 4, 0}, "host");
    oneId = SpawnFor(one.manager.clientConnection()->connectionId, b, a, 1, "T-26", {9, 9, 0}, "one");
    ASSERT_TRUE(Pump([&] { return Loaded(hostId) && Loaded(oneId); }, 60.0f));

    NetPlayer* mine = host.Find(hostId);
    ASSERT_TRUE(mine->IsServerInstance() && mine->IsOwner()) << "a host's own vehicle is server and owner";
    EXPECT_EQ(mine->vehicle->InstanceNetType(), InstanceNetType::GameNetWorkOffline);
    EXPECT_FALSE(mine->vehicle->basePlayerState->isFakeHP);
    TankFire* gun = mine->vehicle->vehicleComponents.mainTankFire();
    ASSERT_TRUE(gun);
    EXPECT_FALSE(gun->isFakeFire) << "the host's shells are the real ones";
    for (Peer* p : {&one, &two}) {
        NetPlayer* copy = p->Find(hostId);
        EXPECT_EQ(copy->vehicle->InstanceNetType(), InstanceNetType::GameNetworkBotOffline);
        EXPECT_TRUE(copy->vehicle->vehicleComponents.mainTankFire()->isFakeFire);
        EXPECT_EQ(copy->vehicle->BulletCountList.at(0), 12);
    }

    // Local drive input stays local: no drive command is sent, the pose still reaches the clients.
    PlayerTracksController* drive = mine->vehicle->vehicleComponents.playerTracksController.get();
    drive->accelG = 0.7f;
    Pump([] { return false; }, 0.5f);
    EXPECT_EQ(mine->lastAccelG, 0.0f) << "the host's own vehicle sends no drive command";
    drive->accelG = 0.0f;
    // The clients hear the pose a few times a second: within a few metres of the host's body while it rolls.
    ASSERT_TRUE(Pump([&] {
        return Engine::Math::Distance(one.Find(hostId)->sync.syncPos, drive->transform().position()) < 3.0f &&
               Engine::Math::Distance(one.Find(hostId)->sync.syncPos, Engine::Vector3(0.0f)) > 1.0f;
    }, 3.0f));

    // A shot of the host's gun, fired as its player's input does, reaches both clients' copies.
    int copyShots[2] = {0, 0};
    one.Find(hostId)->vehicle->vehicleComponents.mainTankFire()->OnFired.Add([&] { ++copyShots[0]; });
    two.Find(hostId)->vehicle->vehicleComponents.mainTankFire()->OnFired.Add([&] { ++copyShots[1]; });
    ASSERT_TRUE(Pump([&] { return gun->IsReloaded(); }, 30.0f));
    gun->FireActionToClient();
    ASSERT_TRUE(Pump([&] { return copyShots[0] >= 1 && copyShots[1] >= 1; }, 3.0f));
    Pump([] { return false; }, 0.3f);
    EXPECT_EQ(copyShots[0], 1);
    EXPECT_EQ(copyShots[1], 1);
}

}  // namespace
}  // namespace Halvorn::Core::MultiPlayer
