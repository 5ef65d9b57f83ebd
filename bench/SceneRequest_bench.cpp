// One map change between two sample maps (the built-in garage and a battle map from a bundle or a cooked one
// with four streamed pieces): the frames it takes beyond its own half-second waits, and the wall time of all
// the work done in them. Frames are stepped headless at 60 per second, with the loader threads finishing
// between frames, so the frame count does not depend on the machine.
#include "engine/EngineTypes.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/LoaderPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/CatalogueTypes.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/scene/SceneTypes.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

fs::path SourceDir() {
    if (const char* env = std::getenv("HALVORN_SOURCE_DIR")) return env;
    return fs::path(HALVORN_SOURCE_ROOT);
}

struct Host : Engine::Component {};

// The sample data folder and map bundles in a temporary install, with the services a map change needs.
struct Game {
    TestSupport::TempDir dir;
    Host* host = nullptr;

    Game() {
        Engine::Debug::SetConsoleEcho(false);
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        Engine::RegisterEngineTypes();
        RegisterCatalogueTypes();
        RegisterSceneTypes();
        const fs::path content = SourceDir() / "content";
        fs::copy(content / "halvorn_Data", dir / "halvorn_Data", fs::copy_options::recursive);
        for (const auto& b : fs::directory_iterator(content / "bundles"))
            Engine::BundlePacker::Pack(b.path().string(), (dir / "packages" / b.path().filename()).string());
        Engine::BundlePacker::WriteManifest((dir / "packages/packages").string(), (dir / "packages").string());
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
        Engine::Paths::SetPersistentDataPath((dir / "player").string());
        Engine::Resources::SetDataPath((dir / "halvorn_Data").string());
        Engine::SceneManager::SetFallbackBuilder(
            [](const std::string& name, Engine::Scene& scene) { return Engine::Resources::BuildScene(name, scene); });

        auto* services = Engine::Entity::Create("Services");
        Engine::DontDestroyOnLoad(services);
        auto* maps = services->AddComponent<MapDataManager>();
        for (const char* m : {"garage", "Riverside", "Harbour"})
            maps->mapDataList.push_back(Engine::Resources::Load<MapData>(std::string("Catalogue/Maps/") + m));
        host = services->AddComponent<Host>();
        // The start-up scan also makes the loading screen the requests drive.
        services->AddComponent<AssetLoader>()->Init();
        for (int i = 0; i < 10; ++i) Step();
    }
    ~Game() {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        Engine::SceneManager::SetFallbackBuilder(nullptr);
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }

    static void Step() {
        Engine::Runtime::Frame(kFrame);
        Engine::LoaderPool::WaitIdle();
    }

    // Frames from the request until its callback.
    int Change(const std::string& mapName) {
        bool done = false;
        host->StartRoutine(AssetBundleManager::RequestScene(MapDataManager::Instance->GetMapData(mapName), nullptr,
                                                            [&done] { done = true; }));
        int frames = 0;
        while (!done && frames < 100000) {
            Step();
            ++frames;
        }
        return frames;
    }
};

// waits: the seconds of waiting the request itself prescribes for the battle map (the garage's are 1 s).
void ChangeBetween(benchmark::State& state, const char* battleMap, double waits) {
    Game game;
    game.Change("garage");
    double toBattle = 0, toGarage = 0, rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        toBattle += game.Change(battleMap);
        toGarage += game.Change("garage");
        ++rounds;
    }
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["battle_frames_beyond_waits"] = toBattle / rounds - waits / kFrame;
    state.counters["garage_frames_beyond_waits"] = toGarage / rounds - 1.0 / kFrame;
    state.counters["wall_ms_per_change"] = wallMs / (2.0 * rounds);
}

void BM_SceneRequest_GarageAndBundleMap(benchmark::State& state) { ChangeBetween(state, "Riverside", 1.0); }
BENCHMARK(BM_SceneRequest_GarageAndBundleMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SceneRequest_GarageAndCookedMap(benchmark::State& state) { ChangeBetween(state, "Harbour", 1.5); }
BENCHMARK(BM_SceneRequest_GarageAndCookedMap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
