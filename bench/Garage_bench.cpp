// Cost of the garage on the staged game, started headless as a player starts it. BM_GarageSwitchVehicle: one
// iteration shows T-26, then M4 Sherman, through the list's own load (each a whole assembly from the bundles,
// which stay open after the first show); counters wall_ms (per switch, frames stepped back to back),
// main_thread_ms (the frames' own work per switch, so bundle reads on the loader threads count only when the
// main thread waits for them) and frames (per switch). BM_GarageLoadFromStart: Start pressed on the start
// screen until the vehicle stands in the garage with its panel; counters wall_ms, main_thread_ms, frames and
// game_s (game time passed, which holds the waits of the loading screen).
#include "apps/game/EngineHooks.h"
#include "apps/game/GameApp.h"
#include "bench/StagedGameStart.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/startup/StartUp.h"
#include "foundation/state/GameEventManager.h"
#include "garage/vehicles/GarageVehicleManager.h"
#include "testing/vehicles/SampleContent.h"
#include "tests/support/TestSupport.h"
#include "vehicles/assembly/TankInitSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using namespace Halvorn::Core;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct FrameCost {
    double mainSeconds = 0.0;
    int frames = 0;
};

// Steps frames until pred holds; the frames' own time is added to `cost`.
bool RunUntil(const std::function<bool()>& pred, float seconds, FrameCost* cost = nullptr, bool pause = true) {
    const double end = Engine::Time::timeAsDouble() + seconds;
    while (Engine::Time::timeAsDouble() < end) {
        if (pred()) return true;
        const auto start = Clock::now();
        Engine::Runtime::Frame(1.0f / 60.0f);
        if (cost) {
            cost->mainSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++cost->frames;
        }
        if (pause) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return pred();
}

bool VehicleOnStand() {
    GarageVehicleManager* g = GarageVehicleManager::Instance;
    if (!g || g->isLoading() || !g->currentVehicleObject() || AssetBundleManager::isLoadingScene) return false;
    auto* v = g->currentVehicleObject()->GetComponent<TankInitSystem>();
    return v && v->InstanceMesh;
}

bool OpenStartScreen(const TestSupport::TempDir& install, std::string& why) {
    const auto run = [](const std::function<bool()>& pred, float seconds) { return RunUntil(pred, seconds); };
    return BenchSupport::StartStagedGame(install.path(), "t-26.data", 27, run, why);
}

void Close() {
    GameEventManager::ResetActions();
    Engine::Runtime::Reset();
    Engine::SceneManager::SetFallbackBuilder(nullptr);
    Engine::Paths::Reset();
    Engine::Platform::Reset();
}

void BM_GarageLoadFromStart(benchmark::State& state) {
    Engine::Debug::SetConsoleEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        TestSupport::TempDir install;
        std::string why;
        if (!OpenStartScreen(install, why)) {
            state.SkipWithError(why.c_str());
            Close();
            return;
        }
        state.ResumeTiming();
        FrameCost cost;
        const double game0 = Engine::Time::timeAsDouble();
        const auto wall0 = Clock::now();
        Engine::Entity::FindObjectOfType<StartUp>(true)->StartUpAction();
        const bool ok = RunUntil(VehicleOnStand, 60.0f, &cost, false);
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError("the garage never showed a vehicle");
            Close();
            return;
        }
        state.counters["wall_ms"] = wall * 1000.0;
        state.counters["main_thread_ms"] = cost.mainSeconds * 1000.0;
        state.counters["frames"] = cost.frames;
        state.counters["game_s"] = Engine::Time::timeAsDouble() - game0;
        Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GarageLoadFromStart)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GarageSwitchVehicle(benchmark::State& state) {
    Engine::Debug::SetConsoleEcho(false);
    TestSupport::TempDir install;
    std::string why;
    if (!OpenStartScreen(install, why)) {
        state.SkipWithError(why.c_str());
        Close();
        return;
    }
    Engine::Entity::FindObjectOfType<StartUp>(true)->StartUpAction();
    if (!RunUntil(VehicleOnStand, 60.0f)) {
        state.SkipWithError("the garage never showed a vehicle");
        Close();
        return;
    }
    const char* names[] = {"T-26", "M4 Sherman"};
    // Both bundles once before measuring, as a player who has looked at both.
    for (const char* n : names) {
        GarageVehicleManager::Instance->LoadVehicle(n, true);
        RunUntil(VehicleOnStand, 30.0f);
    }
    FrameCost cost;
    double wall = 0.0;
    int switches = 0;
    for (auto _ : state) {
        for (const char* n : names) {
            const auto start = Clock::now();
            GarageVehicleManager::Instance->LoadVehicle(n, false);
            if (!RunUntil(VehicleOnStand, 30.0f, &cost, false)) {
                state.SkipWithError("a switch never finished");
                Close();
                return;
            }
            wall += std::chrono::duration<double>(Clock::now() - start).count();
            ++switches;
        }
    }
    state.counters["wall_ms"] = wall * 1000.0 / switches;
    state.counters["main_thread_ms"] = cost.mainSeconds * 1000.0 / switches;
    state.counters["frames"] = double(cost.frames) / switches;
    Close();
}
BENCHMARK(BM_GarageSwitchVehicle)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
