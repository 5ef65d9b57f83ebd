// 32 networked vehicles driving on a loopback host with 32 clients, for each synchronisation interval tried:
// bytes the server sends per client per second and the server's CPU per 50 Hz fixed step. Each vehicle
// changes pose, velocities and aim every step as a driving, aiming vehicle does, and every owner sends its
// aim each step and its drive input when it changes. The vehicles are not assembled: this measures the
// networking, not the vehicle physics the server runs anyway.
#include "engine/core/Log.h"
#include "bench/LoopbackClients.h"
#include "engine/net/NetworkManager.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "multiplayer/vehicle/NetPlayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <thread>

using namespace Engine;
using namespace Engine::Net;
using namespace Halvorn::Core::MultiPlayer;

namespace {

// The networked vehicle without its assembled vehicle: the same variables, commands and remote calls.
struct BenchNetPlayer : NetPlayer {
    void Start() override {}
    void Update() override {}
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// arg: the synchronisation interval in milliseconds. One second of play per iteration.
void BM_NetVehicles32(benchmark::State& state) {
    Debug::SetConsoleEcho(false);
    Runtime::Reset();
    constexpr int kClients = 32;
    constexpr float kStep = 0.02f;
    NetworkManager host;
    host.settings.serverBindAddress = "127.0.0.1";
    host.settings.networkPort = 0;
    host.settings.maxConnections = kClients + 1;
    host.settings.syncInterval = static_cast<float>(state.range(0)) / 1000.0f;
    auto make = [](const Vector3& p, const Quaternion& q) {
        Entity* e = Entity::Create(NetPlayer::kTemplateName);
        e->AddComponent<NetworkIdentity>();
        e->AddComponent<BenchNetPlayer>();
        e->transform().SetPositionAndRotation(p, q);
        return e;
    };
    host.RegisterTemplate(NetPlayer::kTemplateName, make);
    if (!host.StartHost()) {
        state.SkipWithError("the host did not start");
        return;
    }
    BenchSupport::LoopbackClients loop(host, kClients, NetPlayer::kTemplateName, make);
    auto& clients = loop.clients;
    std::vector<NetPlayer*> vehicles;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        Entity* e = host.Instantiate(NetPlayer::kTemplateName, {static_cast<float>(i) * 8.0f, 0, 0}, Math::Identity());
        auto* v = e->GetComponent<NetPlayer>();
        v->NetworksyncVehicleName("T-26");
        v->NetworksyncNickName("Player " + std::to_string(i));
        v->NetworksyncBulletList("{\"Items\":[40,15,5]}");
        v->NetworksyncEquipNameList("{\"Items\":[\"Engine\",\"Optics\"]}");
        host.AddPlayerForConnection(clients[i]->clientConnection()->connectionId, e);
        vehicles.push_back(v);
    }
    const std::vector<NetPlayer*> mine = loop.OwnCopies(vehicles);
    if (mine.empty()) {
        state.SkipWithError("not every client got its vehicle");
        return;
    }

    double serverCpu = 0.0, wall = 0.0;
    std::uint64_t bytes = 0;
    int steps = 0;
    float t = 0.0f;
    for (auto _ : state) {
        const std::uint64_t bytesBefore = host.bytesSent();
        const auto start = std::chrono::steady_clock::now();
        for (int tick = 0; tick < 50; ++tick, ++steps) {
            t += kStep;
            const auto tickEnd = start + std::chrono::milliseconds(20 * (tick + 1));
            const double c0 = ThreadCpuSeconds();
            for (std::size_t i = 0; i < vehicles.size(); ++i) {
                NetPlayer* v = vehicles[i];
                const float a = t * 0.3f + static_cast<float>(i);
                v->NetworksyncPos({std::cos(a) * 100.0f, 2.0f + 0.01f * std::sin(t * 7.0f), std::sin(a) * 100.0f});
                v->NetworksyncRot(Math::LookRotation({-std::sin(a), 0.0f, std::cos(a)}));
                v->NetworksyncVelocity({-std::sin(a) * 30.0f, 0.1f * std::cos(t * 7.0f), std::cos(a) * 30.0f});
                v->NetworksyncAngularVelocity({0.0f, 0.3f + 0.01f * std::sin(t), 0.0f});
                v->NetworksyncTurretTargetPos({std::cos(t) * 300.0f, 4.0f, std::sin(t) * 300.0f});
            }
            serverCpu += ThreadCpuSeconds() - c0;
            for (std::size_t i = 0; i < mine.size(); ++i) {
                NetPlayer* m = mine[i];
                m->CmdUserTurretInput({std::cos(t) * 300.0f, 4.0f, std::sin(t) * 300.0f});
                if (tick % 10 == 0) m->CmdUserMoveInput(tick % 20 == 0 ? 1.0f : 0.5f, 0.0f);
            }
            while (std::chrono::steady_clock::now() < tickEnd) {
                const double c1 = ThreadCpuSeconds();
                host.Poll();
                serverCpu += ThreadCpuSeconds() - c1;
                for (auto& c : clients) c->Poll();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bytes += host.bytesSent() - bytesBefore;
    }
    state.counters["server_cpu_share"] = serverCpu / wall;
    state.counters["server_us_per_step"] = serverCpu / steps * 1e6;
    state.counters["bytes_per_client_per_s"] = static_cast<double>(bytes) / wall / kClients;
    for (auto& c : clients) c->Shutdown();
    host.Shutdown();
    Runtime::Reset();
}
BENCHMARK(BM_NetVehicles32)->Arg(20)->Arg(50)->Arg(100)->Arg(150)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
