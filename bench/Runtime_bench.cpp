// Frame cost of the loop itself: 10,000 components with an Update each, and routines waiting a frame.
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {
// Times Runtime::Frame with many near-empty components and then with many waiting routines, so
// that the loop's own overhead dominates. Spinner is the component with the trivial Update, and
// also the host on which the routines are started. Entities live in the global runtime, so each
// benchmark resets it before and after.
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

void BM_FrameWithUpdates(benchmark::State& state) {
    Runtime::Reset();
    const int n = static_cast<int>(state.range(0));
    // Ten components per entity: 10,000 makes 1,000 entities. Keep n a multiple of 10, since the
    // counter below divides by n.
    for (int i = 0; i < n / 10; ++i) {
        Entity* e = Entity::Create("e");
        for (int k = 0; k < 10; ++k) e->AddComponent<Spinner>();
    }
    Runtime::Frame(0.016f);
    for (auto _ : state) Runtime::Frame(0.016f);
    // Inverting the rate gives elapsed time / (iterations * n), the seconds per component and
    // frame.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Runtime::Reset();
}
BENCHMARK(BM_FrameWithUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

Routine Tick() {
    // Never finishes, so the number of waiting routines stays constant while frames are timed.
    for (;;) co_await NextFrame();
}

void BM_FrameWithRoutines(benchmark::State& state) {
    Runtime::Reset();
    auto* host = Entity::Create("host")->AddComponent<Spinner>();
    for (int i = 0; i < state.range(0); ++i) host->StartRoutine(Tick());
    for (auto _ : state) Runtime::Frame(0.016f);
    Runtime::Reset();
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
