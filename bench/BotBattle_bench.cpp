// Cost of a headless 15 v 15 bot battle on the sample battle map: thirty sample vehicles assembled as bots
// through the asset queue, driving on the navigation mesh and firing at each other, with fixed seeds. Each
// iteration is one frame of exactly one fixed step (drive, shells, physics, bot logic, turret laying).
// Counters: sim_s_per_wall_s (simulated seconds per wall-clock second), step_ms (wall time of one fixed
// step), shots and kills over the run (kills_red, kills_blue: the kills each side scored), and the step split
// into phases, ms per step: wheels (the wheel solver), crowd (navigation crowd), physics (the rest of the
// physics step: pose sync, Bullet, write-back, contacts), render, and logic (everything else: bots, turrets,
// shells, game scripts). The phases add up to step_ms; time no phase timer marks is counted as logic.
#include "engine/core/Log.h"
#include "engine/core/PhaseClock.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "testing/vehicles/BotBattleRig.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace Halvorn::Core;

namespace {

constexpr int kPerTeam = 15;
constexpr int kSeed = 15015;

void RunBattle(benchmark::State& state, float warmUpSeconds) {
    Engine::Debug::SetConsoleEcho(false);
    BotBattle::Battle battle;
    if (!battle.Open(kSeed) || !battle.Spawn(kPerTeam)) {
        state.SkipWithError("the sample battle could not be set up (build the default target to stage content)");
        return;
    }
    const float step = Engine::Time::fixedDeltaTime();
    for (float t = 0.0f; t < warmUpSeconds; t += step) Engine::Runtime::Frame(step);

    namespace Phases = Engine::PhaseClock;
    Phases::Clear();
    double wall = 0.0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Phases::Start();
        Engine::Runtime::Frame(step);
        Phases::Stop();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
    }
    const double simulated = static_cast<double>(steps) * step;
    state.counters["vehicles"] = static_cast<double>(battle.vehicles.size());
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["step_ms"] = steps > 0 ? wall * 1000.0 / static_cast<double>(steps) : 0.0;
    state.counters["shots"] = battle.record.shots;
    state.counters["kills"] = static_cast<double>(battle.record.kills.size());
    int redKills = 0, blueKills = 0;
    for (const auto& kill : battle.record.kills) {
        if (kill.shooterTeam == TeamManager::Team::red) ++redKills;
        if (kill.shooterTeam == TeamManager::Team::blue) ++blueKills;
    }
    state.counters["kills_red"] = redKills;
    state.counters["kills_blue"] = blueKills;
    for (int p = 0; p < static_cast<int>(Phases::Phase::Count); ++p) {
        const auto phase = static_cast<Phases::Phase>(p);
        state.counters[std::string(Phases::Name(phase)) + "_ms"] =
            steps > 0 ? Phases::Seconds(phase) * 1000.0 / static_cast<double>(steps) : 0.0;
    }
}

// The opening: a minute of battle from the start (the sides close in; the first hits land).
void BM_BotBattle15v15_FirstMinute(benchmark::State& state) { RunBattle(state, 0.0f); }
BENCHMARK(BM_BotBattle15v15_FirstMinute)->Iterations(3000)->Unit(benchmark::kMillisecond);

// The fight: the minute after the first 20 s, when the sides are in range and fire at will.
void BM_BotBattle15v15_Engaged(benchmark::State& state) { RunBattle(state, 20.0f); }
BENCHMARK(BM_BotBattle15v15_Engaged)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
