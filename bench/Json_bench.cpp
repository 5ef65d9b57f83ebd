// Cost of the store format: writing and reading a ~100 KB record (1000 nested records of mixed fields) as JSON.
#include "engine/core/AnimationCurve.h"
#include "engine/serial/Json.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

// Builds one record in memory, turns it into JSON text and reads that text back, timing each
// direction on its own. Both benchmarks start from MakeGarage, which gives the same content on
// every call, so their sizes and rates can be compared. The nested records mix strings, numbers,
// flags, an enum, a vector and a list, and the outer one adds a curve.
enum class Slot { Hull = 0, Turret = 1, Gun = 2 };

struct Module {
    std::string name;
    int level = 0;
    float weight = 0;
    bool unlocked = false;
    Slot slot = Slot::Hull;
    Vector3 offset{};
    std::vector<int> upgrades;
    HALVORN_REFLECT(Module, name, level, weight, unlocked, slot, offset, upgrades)
};

struct Garage {
    std::string owner = "player";
    int gold = 0;
    std::vector<Module> modules;
    AnimationCurve response;
    HALVORN_REFLECT(Garage, owner, gold, modules, response)
};

Garage MakeGarage() {
    Garage g;
    g.gold = 125000;
    g.response = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Values follow from i alone: module 10 gets level 3, weight 16.2, locked, slot Turret and
    // upgrades 10, 11, 12.
    for (int i = 0; i < 1000; ++i) {
        Module m;
        m.name = "module_" + std::to_string(i);
        m.level = i % 7;
        m.weight = 12.5f + float(i) * 0.37f;
        m.unlocked = i % 3 == 0;
        m.slot = static_cast<Slot>(i % 3);
        m.offset = {float(i) * 0.1f, 1.25f, -0.5f};
        m.upgrades = {i, i + 1, i + 2};
        g.modules.push_back(std::move(m));
    }
    return g;
}

void BM_JsonWrite(benchmark::State& state) {
    const Garage g = MakeGarage();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Json::ToJson(g);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    // The record is const, so the last text's size holds for every iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["kB"] = static_cast<double>(bytes) / 1000.0;
}
BENCHMARK(BM_JsonWrite)->Unit(benchmark::kMicrosecond);

void BM_JsonRead(benchmark::State& state) {
    const std::string text = Json::ToJson(MakeGarage());
    for (auto _ : state) {
        // A fresh target for each read, so nothing is left over from the read before; building and
        // destroying it is part of the measured time.
        Garage g;
        Json::Result res = Json::FromJsonOverwrite(text, g);
        if (!res) state.SkipWithError(res.error.c_str());
        benchmark::DoNotOptimize(g);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["kB"] = static_cast<double>(text.size()) / 1000.0;
}
BENCHMARK(BM_JsonRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
