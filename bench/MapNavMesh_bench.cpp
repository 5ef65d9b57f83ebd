// What a battle map's load pays for the bots' navigation mesh, on each staged sample map that comes from a
// bundle: a fresh bake (first start), the cache file (a later start) and the bake kept in memory (a map change
// back to a map of this run). Counters: tiles of the saved bake (kB) and the scene's triangles.
#include "battles/BattlesTypes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/FoundationTypes.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/scene/MapNavMesh.h"
#include "testing/vehicles/SampleContent.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace Halvorn::Core;

namespace {

// Opens the map's scene from its staged bundle "<name in lower case>.client", as a scene request does.
bool OpenMap(const std::string& name) {
    Engine::Debug::SetConsoleEcho(false);
    // Clears the scene, the physics world and the mesh of the map measured before, so that the
    // triangles counted and the mesh baked belong to this map alone.
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
    Engine::NavMesh::Clear();
    Engine::RegisterEngineTypes();
    RegisterFoundationTypes();
    RegisterVehiclesTypes();
    RegisterBattlesTypes();
    SampleContent::NameAssemblyLayers();
    std::string file = name;
    // Through unsigned char, because tolower is undefined for negative values. "ProvingGrounds"
    // becomes "provinggrounds.client", while the scene asset keeps its original spelling.
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::filesystem::path path = SampleContent::GameDir() / "packages" / (file + ".client");
    auto bundle = Engine::AssetBundle::LoadFromFile(path.string());
    auto scene = bundle ? bundle->LoadAsset<Engine::SceneAsset>(name) : nullptr;
    // A bundle that did not open ends here too, as scene is then null; nothing has been registered
    // yet.
    if (!scene) return false;
    Engine::SceneManager::RegisterScene(name, [scene](Engine::Scene& s) {
        scene->Instantiate(s);
        return true;
    });
    auto op = Engine::SceneManager::LoadScene(name);
    // The load gets a single frame to finish; one still pending after it counts as failed. The
    // name is registered just for this load, so the next benchmark on the same map can register it
    // again.
    Engine::Runtime::Frame(1.0f / 60.0f);
    Engine::SceneManager::UnregisterScene(name);
    return op->isDone && !op->failed;
}

std::shared_ptr<MapData> Battle(const std::string& name) {
    auto map = std::make_shared<MapData>();
    map->mapName = name;
    map->supportModes = {MapData::Mode::InfiniteMode};
    return map;
}

// Where the timed Prepare should find its mesh: nowhere, in the cache file, or in memory.
enum class From { Bake, File, Memory };

void BM_MapNavMesh(benchmark::State& state, std::string name, From from) {
    TestSupport::TempDir player;
    // A new, empty data folder and a cleared memory cache leave no earlier bake to be found, so
    // the first Prepare below has to bake.
    Engine::Paths::SetPersistentDataPath(player.str());
    MapNavMesh::ClearMemoryCache();
    if (!OpenMap(name)) {
        state.SkipWithError(("the map " + name + " is not staged (build the default target first)").c_str());
        return;
    }
    const auto map = Battle(name);
    // This untimed bake also fills the caches that the File and Memory variants measure.
    if (MapNavMesh::Prepare(*map) != MapNavMesh::Source::Baked) {
        state.SkipWithError("nothing walkable");
        return;
    }
    const auto saved = Engine::NavMesh::SaveBakedData();
    std::size_t triangles = 0;
    // Three indices make a triangle: a source with 36 indices adds 12.
    for (const auto& source : Engine::NavMesh::CollectSceneSources(MapNavMesh::settings)) triangles += source.indices.size() / 3;
    for (auto _ : state) {
        state.PauseTiming();
        // Bake loses both the memory copy and the file, File loses just the memory copy, and
        // Memory keeps both. This is repeated before each Prepare, since the previous one may have
        // filled the caches again, and it stays outside the timing.
        if (from != From::Memory) MapNavMesh::ClearMemoryCache();
        if (from == From::Bake) Engine::FileSystem::DeleteFile(MapNavMesh::CacheFile(name));
        state.ResumeTiming();
        benchmark::DoNotOptimize(MapNavMesh::Prepare(*map));
    }
    state.counters["mesh_kB"] = static_cast<double>(saved.size()) / 1024.0;
    state.counters["triangles"] = static_cast<double>(triangles);
    MapNavMesh::ClearMemoryCache();
    Engine::NavMesh::Clear();
    Engine::Runtime::Reset();
    Engine::Paths::Reset();
}

}  // namespace

// Nine benchmarks, three maps by three sources, with names such as "BM_FromFile/Desert". They are
// registered at run time, so main is written out here, and registration has to come before
// RunSpecifiedBenchmarks.
int main(int argc, char** argv) {
    for (const char* name : {"ProvingGrounds", "Riverside", "Desert"}) {
        benchmark::RegisterBenchmark((std::string("BM_Bake/") + name).c_str(), BM_MapNavMesh, name, From::Bake)
            ->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark((std::string("BM_FromFile/") + name).c_str(), BM_MapNavMesh, name, From::File)
            ->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark((std::string("BM_FromMemory/") + name).c_str(), BM_MapNavMesh, name, From::Memory)
            ->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
