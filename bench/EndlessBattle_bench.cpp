// Cost of a headless endless battle of 15 bots a side on the sample battle map Desert, refills on: the staged game is
// started as a player starts it (start screen, garage), the battle is asked for through the garage's offline
// game manager, the player joins with a vehicle from the picker, and every lost bot is replaced by the mode's
// own refill. Each iteration is one frame of exactly one fixed step. Counters: sim_s_per_wall_s (simulated
// seconds per wall-clock second), step_ms_min and step_ms_median (wall time of one fixed step), peak_rss_mb
// (peak resident memory of the process, start-up included), vehicles_at_start and vehicles (bots in the
// battle when the measured run starts and ends), losses and refills (bots assembled after the start) over the
// measured run. The bots think with the garage's patrol bot logic. When no vehicle has fallen for 5 s a referee destroys the
// oldest bot, so refills keep coming whatever the bots manage.
#include "apps/game/EngineHooks.h"
#include "apps/game/GameApp.h"
#include "battles/manager/OfflineGameManager.h"
#include "battles/modes/OfflineGameInfiniteModeModule.h"
#include "battles/respawn/RespawnPointModule.h"
#include "battles/ui/BattleMainUIModule.h"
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
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/startup/StartUp.h"
#include "foundation/state/GameEventManager.h"
#include "testing/vehicles/SampleContent.h"
#include "tests/support/TestSupport.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/bots/BotModule.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

constexpr int kPerTeam = 15;
constexpr int kSeed = 25015;
constexpr float kRefereePatience = 5.0f;

bool RunUntil(const std::function<bool()>& pred, float seconds) {
    const double end = Engine::Time::timeAsDouble() + seconds;
    while (Engine::Time::timeAsDouble() < end) {
        if (pred()) return true;
        Engine::Runtime::Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return pred();
}

OfflineGameInfiniteModeModule* Mode() {
    Engine::Entity* e = OfflineGameManager::runningMode.get();
    return e ? e->GetComponent<OfflineGameInfiniteModeModule>() : nullptr;
}

std::vector<TankInitSystem*> LiveBots() {
    std::vector<TankInitSystem*> out;
    for (TankInitSystem* v : Engine::Entity::FindObjectsOfType<TankInitSystem>())
        if (v->_InstanceNetType == InstanceNetType::GameNetworkBotOffline && !v->isDestroyed &&
            dynamic_cast<BotModule*>(v->vehicleComponents.basePlayerState.get()))
            out.push_back(v);
    return out;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The staged game in a temporary install folder, from its start screen to a running endless battle with every
// bot and the player's vehicle in.
bool OpenBattle(const TestSupport::TempDir& install, std::string& why) {
    const auto run = [](const std::function<bool()>& pred, float seconds) { return RunUntil(pred, seconds); };
    if (!BenchSupport::StartStagedGame(install.path(), "desert.client", kSeed, run, why)) return false;
    Engine::Entity::FindObjectOfType<StartUp>(true)->StartUpAction();
    if (!RunUntil([] { return OfflineGameManager::Instance && !AssetBundleManager::isLoadingScene; }, 30.0f)) {
        why = "the garage never came";
        return false;
    }
    OfflineGameManager* manager = OfflineGameManager::Instance.get();
    OfflineGameProperty battle;
    battle.mapName = "Desert";
    battle.TeamANumber = kPerTeam;
    battle.TeamBNumber = kPerTeam;
    battle.gameYearEnum = GameYearEnum::WW2Middle;
    manager->onInfiniteGameRequest(battle);
    if (!RunUntil([] { return BattleMainUIModule::instance && Mode(); }, 60.0f)) {
        why = "the battle map never came";
        return false;
    }
    OfflineGameInfiniteModeModule* mode = Mode();
    BattleMainUIModule::instance->onVehicleSelected(VehicleInfoManager::Instance->GetVehicleInfo("M4 Sherman"), {40, 20, 0});
    if (!RunUntil([mode] {
            auto* p = dynamic_cast<TankInitSystem*>(mode->playerVehicle.get());
            return p && p->vehicleComponents.playerState;
        }, 60.0f)) {
        why = "the player's vehicle never came in";
        return false;
    }
    // Every bot in, or as many as the start points let in: bots that stand on their points keep the rest out.
    std::size_t seen = 0;
    double since = Engine::Time::timeAsDouble();
    RunUntil([&seen, &since] {
        const std::size_t now = LiveBots().size();
        if (now != seen) {
            seen = now;
            since = Engine::Time::timeAsDouble();
        }
        return now >= 2 * kPerTeam || Engine::Time::timeAsDouble() - since > 15.0;
    }, 180.0f);
    Engine::Random::InitState(kSeed);
    return true;
}

void RunEndlessBattle(benchmark::State& state) {
    Engine::Debug::SetConsoleEcho(false);
    TestSupport::TempDir install;
    std::string why;
    if (!OpenBattle(install, why)) {
        state.SkipWithError(why.c_str());
        Engine::Runtime::Reset();
        return;
    }
    int losses = 0;
    double lastLoss = Engine::Time::timeAsDouble();
    GameEventManager::onNewVehicleDestroyed.Add([&losses, &lastLoss](BaseInitSystem*) {
        ++losses;
        lastLoss = Engine::Time::timeAsDouble();
    });
    const double vehiclesAtStart = static_cast<double>(LiveBots().size());
    // Every bot assembled after the start is a refill.
    int refills = 0;
    GameEventManager::onNewVehicleSpawned.Add([&refills](BaseInitSystem* v) {
        if (v && v->_InstanceNetType == InstanceNetType::GameNetworkBotOffline) ++refills;
    });

    const float step = Engine::Time::fixedDeltaTime();
    std::vector<double> steps;
    steps.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        if (Engine::Time::timeAsDouble() - lastLoss > kRefereePatience) {
            state.PauseTiming();
            auto bots = LiveBots();
            if (!bots.empty()) {
                BasePlayerState* victim = bots.front()->vehicleComponents.basePlayerState.get();
                victim->ApplyHitBoxDamage(victim->HP + 1, 0.0f, nullptr, nullptr);
            }
            lastLoss = Engine::Time::timeAsDouble();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        Engine::Runtime::Frame(step);
        steps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double wall = 0.0;
    for (double s : steps) wall += s;
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? static_cast<double>(steps.size()) * step / wall : 0.0;
    state.counters["step_ms_min"] = sorted.empty() ? 0.0 : sorted.front() * 1000.0;
    state.counters["step_ms_median"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2] * 1000.0;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
    state.counters["vehicles_at_start"] = vehiclesAtStart;
    state.counters["vehicles"] = static_cast<double>(LiveBots().size());
    state.counters["losses"] = losses;
    state.counters["refills"] = refills;
    GameEventManager::ResetActions();
    Engine::Runtime::Reset();
    Engine::SceneManager::SetFallbackBuilder(nullptr);
    Engine::Paths::Reset();
    Engine::Platform::Reset();
}

// A minute of battle after every bot is in.
void BM_EndlessBattle15v15(benchmark::State& state) { RunEndlessBattle(state); }
BENCHMARK(BM_EndlessBattle15v15)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
