// Cost of the network game's traffic: encoding and decoding each message and a full vehicle update, and a
// loopback host serving 32 clients that exchange 50 updates a second (server CPU share, bytes per client).
#include "engine/core/Log.h"
#include "bench/LoopbackClients.h"
#include "engine/net/NetworkManager.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "multiplayer/net/NetMessages.h"
#include "multiplayer/net/NetPlayerState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <thread>

using namespace Engine;
using namespace Engine::Net;
using namespace Halvorn::Core;
using namespace Halvorn::Core::MultiPlayer;

namespace {

// Measures network traffic at three levels: single messages, the synchronised state of one
// vehicle, and a running host with its clients. Sample supplies a filled message of each type to
// the encode and decode templates, and FillVehicle does the same for the vehicle state. The
// loopback benchmark puts that state into BenchVehicle, spawns one per client and then plays in
// real time, with state flowing from host to clients and commands flowing back.
template <class M> M Sample();
// M is deduced from the return type. The primary template has no body, so a message type needs its
// own specialisation here before NET_MESSAGE_BENCH can use it.
template <> RoomInfoMsg Sample() {
    RoomInfoMsg m;
    m.roomInfo.currentNumber = 7;
    m.roomInfo.roomName = "Sunday tank club";
    return m;
}
template <> RoomInternalInfoMsg Sample() {
    RoomInternalInfoMsg m;
    m.playerInfo.serverModVehicles = "{\"Items\":[\"Mod A\",\"Mod B\",\"Mod C\"]}";
    return m;
}
template <> ChatMsg Sample() {
    ChatMsg m;
    m.chat = {"Server", "New Player Joined: 127.0.0.1:50000"};
    return m;
}
template <> TeamUpdateMsg Sample() {
    TeamUpdateMsg m;
    m.currentTeam = TeamManager::Team::blue;
    return m;
}
template <> ScoreUpdateMsg Sample() {
    ScoreUpdateMsg m;
    m.teamAScore = 12;
    m.teamBScore = 9;
    return m;
}
template <> ReqestSpawnVehicleMsg Sample() {
    ReqestSpawnVehicleMsg m;
    // The same camouflage, names and lists that FillVehicle gives the vehicle state.
    m.reqestSpawnVehicle = {{"Spring A", "undefined", "Winter B"}, "T-34-85", "Commander",
                            "{\"Items\":[40,15,5,0,0,0,0,0]}", "{\"Items\":[\"Engine\",\"Optics\",\"Ammo rack\"]}"};
    return m;
}
template <> RespawnVehicleMsg Sample() { return {}; }
template <> MatchEndMsg Sample() { return {}; }

template <class M> void BM_Encode(benchmark::State& state) {
    const M m = Sample<M>();
    NetWriter w;
    for (auto _ : state) {
        // Without this the messages would pile up in the writer, and the size used after the loop
        // would not be that of one message.
        w.Clear();
        m.Serialize(w);
        benchmark::DoNotOptimize(w.bytes().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * w.size()));
}

template <class M> void BM_Decode(benchmark::State& state) {
    NetWriter w;
    Sample<M>().Serialize(w);
    for (auto _ : state) {
        M m;
        // A new reader each time, so that decoding starts at the first byte again; constructing
        // the message is timed with it.
        NetReader r(w.bytes());
        m.Deserialize(r);
        benchmark::DoNotOptimize(m);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * w.size()));
}

// Registers the encode and the decode benchmark of one message. The last semicolon is part of the
// macro, so its uses carry none.
#define NET_MESSAGE_BENCH(M)            \
    BENCHMARK_TEMPLATE(BM_Encode, M); \
    BENCHMARK_TEMPLATE(BM_Decode, M);
NET_MESSAGE_BENCH(RoomInfoMsg)
NET_MESSAGE_BENCH(RoomInternalInfoMsg)
NET_MESSAGE_BENCH(ChatMsg)
NET_MESSAGE_BENCH(TeamUpdateMsg)
NET_MESSAGE_BENCH(ScoreUpdateMsg)
NET_MESSAGE_BENCH(ReqestSpawnVehicleMsg)
NET_MESSAGE_BENCH(RespawnVehicleMsg)
NET_MESSAGE_BENCH(MatchEndMsg)

void FillVehicle(NetPlayerSyncState& s) {
    // Assigns the variables directly. Callers that send changes therefore name them by a mask or
    // by SetDirtyBit.
    s.syncPos = {120.5f, 3.2f, -44.0f};
    s.syncRot = Math::Quat(0.0f, 0.38f, 0.0f, 0.92f);
    s.syncVelocity = {4.0f, 0.0f, 7.5f};
    s.syncAngularVelocity = {0.0f, 0.2f, 0.0f};
    s.syncTurretTargetPos = {300.0f, 5.0f, 120.0f};
    s.syncOwnerTeam = 1;
    s.syncBulletID = 2;
    s.syncVehicleName = "T-34-85";
    s.syncHP = 870;
    s.syncNickName = "Commander";
    s.syncBulletList = "{\"Items\":[40,15,5,0,0,0,0,0]}";
    s.syncEquipNameList = "{\"Items\":[\"Engine\",\"Optics\",\"Ammo rack\"]}";
    s.syncCamo = {"Spring A", "undefined", "Winter B"};
}

// arg 0: the full state of a joining client; 1: every variable behind a mask; 2: a frame's pose and aim.
std::uint64_t VehicleMask(int kind) { return kind == 2 ? 0x5Fu : 0x3FFFu; }

void BM_VehicleUpdateEncode(benchmark::State& state) {
    NetPlayerSyncState s;
    FillVehicle(s);
    const bool initial = state.range(0) == 0;
    NetWriter w;
    for (auto _ : state) {
        w.Clear();
        // The mask 0x3FFF has bits 0 to 13 set, 0x5F has bits 0 to 4 and 6. Argument 0 passes the
        // full mask too, but with initial set.
        s.fields.Write(w, initial, VehicleMask(static_cast<int>(state.range(0))));
        benchmark::DoNotOptimize(w.bytes().data());
    }
    state.counters["bytes"] = static_cast<double>(w.size());
}
BENCHMARK(BM_VehicleUpdateEncode)->Arg(0)->Arg(1)->Arg(2);

void BM_VehicleUpdateDecode(benchmark::State& state) {
    NetPlayerSyncState s;
    FillVehicle(s);
    const bool initial = state.range(0) == 0;
    NetWriter w;
    // Written once and then read over and over into the same state. Read is given the same initial
    // flag as Write, since the two forms differ.
    s.fields.Write(w, initial, VehicleMask(static_cast<int>(state.range(0))));
    NetPlayerSyncState into;
    for (auto _ : state) {
        NetReader r(w.bytes());
        benchmark::DoNotOptimize(into.fields.Read(r, initial));
    }
    state.counters["bytes"] = static_cast<double>(w.size());
}
BENCHMARK(BM_VehicleUpdateDecode)->Arg(0)->Arg(1)->Arg(2);

struct BenchVehicle : NetworkBehaviour {
    NetPlayerSyncState s;
    int commands = 0;
    BenchVehicle() {
        // Registered in the constructor, so every copy made from the template knows the command.
        // The arguments are decoded although unused, which keeps that cost in the measurement; the
        // count rises on the object where the command is run.
        RegisterCommand("CmdUserMoveInput", [this](NetReader& r) {
            CmdUserMoveInputArgs a;
            a.Deserialize(r);
            ++commands;
        });
    }
    // The dirty bits serve as the mask, so a variable changed without its bit is not named in the
    // next update.
    bool OnSerialize(NetWriter& w, bool initial) override { return s.fields.Write(w, initial, syncVarDirtyBits()); }
    void OnDeserialize(NetReader& r, bool initial) override { s.fields.Read(r, initial); }
};

double ThreadCpuSeconds() {
    // CPU time of the calling thread, so time spent asleep does not count.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One second of play per iteration: 50 ticks, each moving every vehicle on the server and sending one move
// command from every client. Everything runs on this thread; only the host's Poll counts as server CPU.
void BM_LoopbackHost32Clients(benchmark::State& state) {
    Debug::SetConsoleEcho(false);
    Runtime::Reset();
    constexpr int kClients = 32;
    NetworkManager host;
    host.settings.serverBindAddress = "127.0.0.1";
    // Port 0 lets the system choose a free port; LoopbackClients asks the host for the one it got.
    host.settings.networkPort = 0;
    host.settings.maxConnections = kClients + 1;
    host.settings.syncInterval = 0.02f;
    // Host and clients register the same maker, so both ends build the same components for a
    // spawned object.
    auto make = [](const Vector3& p, const Quaternion& q) {
        Entity* e = Entity::Create("NetPlayerPrefab");
        e->AddComponent<NetworkIdentity>();
        e->AddComponent<BenchVehicle>();
        e->transform().SetPositionAndRotation(p, q);
        return e;
    };
    host.RegisterTemplate("NetPlayerPrefab", make);
    if (!host.StartHost()) {
        state.SkipWithError("the host did not start");
        return;
    }
    BenchSupport::LoopbackClients loop(host, kClients, "NetPlayerPrefab", make);
    auto& clients = loop.clients;
    std::vector<BenchVehicle*> vehicles;
    // vehicles[i] must belong to clients[i], because OwnCopies pairs them by index. The state is
    // filled before the object is handed to its connection, so the values are there from the
    // start.
    for (auto& c : clients) {
        Entity* e = host.Instantiate("NetPlayerPrefab", {}, Math::Identity());
        auto* v = e->GetComponent<BenchVehicle>();
        FillVehicle(v->s);
        host.AddPlayerForConnection(c->clientConnection()->connectionId, e);
        vehicles.push_back(v);
    }
    const std::vector<BenchVehicle*> mine = loop.OwnCopies(vehicles);
    if (mine.empty()) {
        state.SkipWithError("not every client got its vehicle");
        return;
    }

    double serverCpu = 0.0, wall = 0.0;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        const std::uint64_t bytesBefore = host.bytesSent();
        const auto start = std::chrono::steady_clock::now();
        for (int tick = 0; tick < 50; ++tick) {
            // Counted from the start of the iteration and not from the previous tick, so delays do
            // not add up: tick 0 ends at 20 ms, tick 49 at 1000 ms.
            const auto tickEnd = start + std::chrono::milliseconds(20 * (tick + 1));
            for (BenchVehicle* v : vehicles) {
                v->s.syncPos.x += 0.1f;
                // Marks the whole pose and aim group although just x has moved, so the update has
                // the size of a driving vehicle's.
                v->SetDirtyBit(0x5F);
            }
            for (BenchVehicle* m : mine) {
                if (!m) continue;
                NetWriter args;
                CmdUserMoveInputArgs(1.0f, 0.25f).Serialize(args);
                m->SendCommand("CmdUserMoveInput", args);
            }
            while (std::chrono::steady_clock::now() < tickEnd) {
                const double c0 = ThreadCpuSeconds();
                // Only this call lies between the two clock readings; the clients' polls and the
                // sleep stay out of the server's share.
                host.Poll();
                serverCpu += ThreadCpuSeconds() - c0;
                for (auto& c : clients) c->Poll();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A difference per iteration, which leaves out the traffic of connecting and spawning.
        bytes += host.bytesSent() - bytesBefore;
    }
    for (int i = 0; i < 100; ++i) loop.PumpAll();  // the last tick's commands
    int commands = 0;
    for (BenchVehicle* v : vehicles) commands += v->commands;
    // A share of 0.25 means a quarter of one core.
    state.counters["server_cpu_share"] = serverCpu / wall;
    state.counters["bytes_per_client_per_s"] = static_cast<double>(bytes) / wall / kClients;
    // With every command delivered and the ticks on time this comes to 32 x 50 = 1600.
    state.counters["commands_per_s"] = commands / wall;
    for (auto& c : clients) c->Shutdown();
    host.Shutdown();
    Runtime::Reset();
}
// Real time, because the thread sleeps for much of each one-second iteration and its CPU time
// would not show that length.
BENCHMARK(BM_LoopbackHost32Clients)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
