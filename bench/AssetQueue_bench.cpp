// Serving 1,000 queued asset requests over 50 bundles: frames and wall time until the queue is empty.
#include "engine/assets/BundlePacker.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

void MakeBundles(const TestSupport::TempDir& dir, int count) {
    fs::create_directories(dir / "halvorn_Data");
    fs::create_directories(dir / "packages");
    for (int i = 0; i < count; ++i) {
        std::string name = "b" + std::to_string(i) + ".x";
        // Every fifth bundle depends on the one before it, so the manifest has work to do.
        std::string deps = (i % 5 == 4) ? "\"b" + std::to_string(i - 1) + ".x\"" : "";
        std::string json = "{\"name\":\"" + name + "\",\"dependencies\":[" + deps +
                           "],\"assets\":[{\"name\":\"T\",\"type\":\"Text\",\"payload\":\"asset of " + name + "\"}]}";
        TestSupport::WriteFile(dir / "src" / name / "bundle.json", json);
        Engine::BundlePacker::Pack((dir / "src" / name).string(), (dir / "packages" / name).string());
    }
    Engine::BundlePacker::WriteManifest((dir / "packages" / "packages").string(), (dir / "packages").string());
}

void BM_ServeQueue(benchmark::State& state) {
    Engine::Debug::SetConsoleEcho(false);
    TestSupport::TempDir dir;
    MakeBundles(dir, 50);
    Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
    Engine::Paths::SetPersistentDataPath((dir / "player").string());
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        auto* loader = Engine::Entity::Create("AssetLoader")->AddComponent<AssetLoader>();
        loader->Init();
        int served = 0;
        for (int i = 0; i < 1000; ++i)
            AssetBundleManager::Request("b" + std::to_string(i % 50), "x", [&served](Engine::AssetPtr) { ++served; });
        state.ResumeTiming();
        // Frames are spaced 1 ms apart in real time (a fast frame), so loader threads finish between frames
        // the way they would in play; the frame count is then what the queue's own waits cost.
        int f = 0;
        while (served < 1000) {
            Engine::Runtime::Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++f;
        }
        frames += f;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    Engine::Runtime::Reset();
    AssetBundleManager::ResetStatics();
}
BENCHMARK(BM_ServeQueue)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
