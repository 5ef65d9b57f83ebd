// Cost of the vehicle drive per fixed step: 30 sample vehicles (the four kinds in turn) driving and steering at
// once on flat ground, with and without the physics step itself.
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Runtime.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "vehicles/drive/TankTracksController.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Halvorn::Core;
namespace Rig = Halvorn::Core::SampleDriveRig;

namespace {

constexpr float kStep = 0.02f;

std::vector<TankTracksController*> Build(int count) {
    Engine::Debug::SetConsoleEcho(false);
    Rig::ResetWorld();
    Rig::MakeFlatGround();
    std::vector<TankTracksController*> drives;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % 6) * 12.0f - 30.0f;
        const float z = static_cast<float>(i / 6) * 14.0f - 35.0f;
        Rig::Vehicle v = Rig::Build(Rig::kVehicles[i % 4], {x, 0.3f, z});
        if (v.drive) drives.push_back(v.drive);
    }
    Engine::Runtime::RunSeconds(1.0f, kStep);  // settle on the suspension
    for (std::size_t i = 0; i < drives.size(); ++i) {
        drives[i]->accelG = 1.0f;
        drives[i]->steerG = (i % 3 == 0) ? 0.4f : 0.0f;
    }
    Engine::Runtime::RunSeconds(2.0f, kStep);  // under way
    return drives;
}

// One whole frame of one fixed step: the drives' step, wheel visuals and the physics step.
void BM_DriveFrame30(benchmark::State& state) {
    auto drives = Build(30);
    for (auto _ : state) Engine::Runtime::Frame(kStep);
    state.counters["vehicles"] = static_cast<double>(drives.size());
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
}
BENCHMARK(BM_DriveFrame30)->Unit(benchmark::kMicrosecond);

// The drives' own work only: engine, brakes, inputs and wheel alignment of all 30.
void BM_DriveLogic30(benchmark::State& state) {
    auto drives = Build(30);
    for (auto _ : state) {
        for (TankTracksController* d : drives) {
            d->FixedUpdate();
            d->Update();
        }
    }
    state.counters["vehicles"] = static_cast<double>(drives.size());
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
}
BENCHMARK(BM_DriveLogic30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
