// Cost of opening a 1 MB bundle and loading its first asset (a picture), synchronously and through the loader
// threads as the asset queue does.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/LoaderPool.h"
#include "engine/assets/Texture.h"
#include "engine/core/MainThread.h"
#include "testing/engine/TestImage.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>
#include <random>

using namespace Engine;

namespace {

// About 1 MB on disk: a 512 x 512 picture of noise (which PNG cannot shrink much) first, then texts.
const std::string& BundlePath() {
    static TestSupport::TempDir dir;
    static std::string path = [] {
        std::mt19937 rng(7);
        std::vector<std::uint8_t> px(512 * 512 * 4);
        for (auto& p : px) p = static_cast<std::uint8_t>(rng() & 0xFF);
        for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        auto src = dir / "src";
        TestSupport::WriteFile(src / "camo.png", TestImage::Png(512, 512, px));
        std::string assets = R"({"name":"Camo","type":"Texture","file":"camo.png"})";
        for (int i = 0; i < 32; ++i) {
            std::string text(4096, 'a' + i % 26);
            TestSupport::WriteFile(src / ("t" + std::to_string(i) + ".txt"), text);
            assets += R"(,{"name":"T)" + std::to_string(i) + R"(","type":"Text","file":"t)" + std::to_string(i) + R"(.txt"})";
        }
        TestSupport::WriteFile(src / "bundle.json", R"({"name":"camo.client","assets":[)" + assets + "]}");
        std::string out = (dir / "camo.client").string();
        BundlePacker::Pack(src.string(), out);
        return out;
    }();
    return path;
}

void BM_OpenBundleAndLoadFirstAsset(benchmark::State& state) {
    const std::string& path = BundlePath();
    for (auto _ : state) {
        auto bundle = AssetBundle::LoadFromFile(path);
        auto tex = bundle->LoadAsset<Texture>(bundle->GetAllAssetNames()[0]);
        benchmark::DoNotOptimize(tex->pixels.data());
        bundle->Unload(false);
    }
    state.counters["bundle_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_OpenBundleAndLoadFirstAsset)->Unit(benchmark::kMillisecond);

void BM_OpenBundleOnly(benchmark::State& state) {
    const std::string& path = BundlePath();
    for (auto _ : state) benchmark::DoNotOptimize(AssetBundle::LoadFromFile(path));
}
BENCHMARK(BM_OpenBundleOnly)->Unit(benchmark::kMicrosecond);

// Through the loader threads, handing over on the main thread, as a routine polling the request would.
void BM_OpenBundleAndLoadFirstAssetAsync(benchmark::State& state) {
    const std::string& path = BundlePath();
    for (auto _ : state) {
        auto open = AssetBundle::LoadFromFileAsync(path);
        while (!open->isDone()) {
            LoaderPool::WaitIdle();
            MainThread::Drain();
        }
        auto load = open->result()->LoadAssetAsync(open->result()->GetAllAssetNames()[0]);
        while (!load->isDone()) {
            LoaderPool::WaitIdle();
            MainThread::Drain();
        }
        benchmark::DoNotOptimize(load->result().get());
        open->result()->Unload(false);
    }
}
BENCHMARK(BM_OpenBundleAndLoadFirstAssetAsync)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
