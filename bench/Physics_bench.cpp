// Cost of one physics step on a battle-sized scene: 30 vehicles of 16 wheels each driving on a 513 x 513 height
// field, with 1,000 ray casts (shell steps and sight lines) per step.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/WheelCollider.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Engine;

namespace {

// Sets up one reproducible battle scene and times physics steps, ray casts and height-field writes
// against it. Build resets the global runtime and physics world, fills them, lets the vehicles
// settle, and only then derives the rays from where they stand. The entities live in that global
// state, so the raw pointers in the returned struct are valid only until the next reset. Each
// benchmark therefore calls Build first and resets both at its end. The rays stay fixed
// afterwards, even where a benchmark keeps stepping the vehicles.
struct Scene {
    Terrain* terrain = nullptr;
    std::vector<Rigidbody*> vehicles;
    std::vector<WheelCollider*> wheels;
    std::vector<Vector3> rayFrom, rayDir;
    std::vector<float> rayLength;
};

Scene Build() {
    Debug::SetConsoleEcho(false);
    Runtime::Reset();
    PhysicsWorld::Reset();
    Scene s;
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(513);
    data->SetSize({1024, 60, 1024});
    TerrainData::HeightBlock h(513, std::vector<float>(513));
    // Heights stay between 0.25 and 0.35: a base of 0.3, long hills of up to 0.04 and short
    // ripples of up to 0.01.
    for (int z = 0; z < 513; ++z)
        for (int x = 0; x < 513; ++x)
            h[z][x] = 0.3f + 0.04f * std::sin(x * 0.03f) * std::cos(z * 0.025f) + 0.01f * std::sin(x * 0.4f + z * 0.3f);
    data->SetHeights(0, 0, h);
    Entity* t = Entity::Create("Terrain");
    // Moves the 1024-wide field back by half its size, so that the vehicle grid around the world
    // origin lies on it.
    t->transform().SetPosition({-512, 0, -512});
    s.terrain = t->AddComponent<Terrain>();
    s.terrain->terrainData = data;
    t->AddComponent<TerrainCollider>();

    for (int v = 0; v < 30; ++v) {
        Entity* hull = Entity::Create("Vehicle");
        // Six columns 100 apart and five rows 80 apart: v = 29 gives column 5 and row 4, so x =
        // 200 and z = 120.
        Vector3 p(-300.0f + 20.0f * (v % 6) * 5.0f, 0, -200.0f + 80.0f * (v / 6));
        // Needs the terrain's data and position to be set already. The 0.6 lift is slightly more
        // than wheel radius plus suspension travel (0.35 + 0.2), so the hull starts just clear of
        // the ground under its centre and drops onto its wheels.
        p.y = s.terrain->SampleHeight(p) + 0.6f;
        hull->transform().SetPosition(p);
        auto* box = hull->AddComponent<BoxCollider>();
        box->size = Vector3(3.4f, 1.6f, 7.0f);
        box->center = Vector3(0, 0.9f, 0);
        // Armour boxes: seen by shells, never in contacts.
        for (int k = 0; k < 12; ++k) {
            Entity* a = Entity::Create("Armour", &hull->transform());
            // Three across, two along and two high. For k = 10: x = 0 (10 % 3 = 1), y = 1.6 (10 /
            // 6 = 1), z = 2 (10 / 3 = 3, odd).
            a->transform().SetLocalPosition({(k % 3 - 1) * 1.2f, 0.6f + (k / 6) * 1.0f, ((k / 3) % 2 ? 2.0f : -2.0f)});
            auto* ab = a->AddComponent<BoxCollider>();
            ab->size = Vector3(1.1f, 0.9f, 2.5f);
            ab->queryOnly = true;
        }
        auto* rb = hull->AddComponent<Rigidbody>();
        rb->mass = 40000.0f;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 8; ++i) {
                Entity* we = Entity::Create("Wheel", &hull->transform());
                we->transform().SetLocalPosition({side ? 1.4f : -1.4f, 0, 2.8f - 0.8f * i});
                auto* w = we->AddComponent<WheelCollider>();
                w->radius = 0.35f;
                w->mass = 60.0f;
                w->suspensionDistance = 0.2f;
                w->suspensionSpring = JointSpring{205000.0f, 14500.0f, 0.5f};
                w->forceAppPointDistance = 0.8f;
                w->forwardFriction = WheelFrictionCurve{1.0f, 1.0f, 1.0f, 1.0f, 1.7f};
                w->sidewaysFriction = WheelFrictionCurve{1.2f, 1.2f, 1.0f, 1.0f, 4.0f};
                // Set once and left on, so the vehicles go on driving through the timed steps as
                // well.
                w->motorTorque = 1500.0f;
                s.wheels.push_back(w);
            }
        s.vehicles.push_back(rb);
    }
    // Let everything settle onto its wheels and start rolling.
    for (int i = 0; i < 100; ++i) PhysicsWorld::Get().Step(0.02f);

    // The constant seed makes the same build draw the same rays in each run, which keeps timings
    // comparable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 1000; ++i) {
        Rigidbody* target = s.vehicles[static_cast<std::size_t>(i) % s.vehicles.size()];
        Vector3 aim = target->transform().position() + Vector3(u(rng) * 3, 1.0f + u(rng), u(rng) * 4);
        // The origin lies 1 to 5 above the aim point, so d is never zero and the division by len
        // below is defined.
        Vector3 from = aim + Vector3(u(rng) * 200, 3.0f + 2.0f * u(rng), u(rng) * 200);
        Vector3 d = aim - from;
        // Three of four are one shell step (about 15 m at 750 m/s); the rest sight lines to the target.
        bool shell = i % 4 != 0;
        float len = glm::length(d);
        // Starts 12 before the aim point whatever the random distance was; with a length of 15 the
        // ray ends 3 past it. Sight lines run 5 past it instead.
        if (shell) from = aim - d / len * 12.0f;
        s.rayFrom.push_back(from);
        s.rayDir.push_back(d / len);
        s.rayLength.push_back(shell ? 15.0f : len + 5.0f);
    }
    return s;
}

int CastAll(const Scene& s) {
    int hits = 0;
    RaycastHit hit;
    for (std::size_t i = 0; i < s.rayFrom.size(); ++i)
        hits += Physics::Raycast(s.rayFrom[i], s.rayDir[i], hit, s.rayLength[i]) ? 1 : 0;
    return hits;
}

void BM_PhysicsStepWithRays(benchmark::State& state) {
    Scene s = Build();
    int hits = 0;
    for (auto _ : state) {
        PhysicsWorld::Get().Step(0.02f);
        // Overwritten in each iteration, so the counter reports the hits of the last step and not
        // a sum.
        hits = CastAll(s);
    }
    state.counters["ray_hits"] = hits;
    // Has to be read before the reset below empties the world.
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::Get().stats().bodies);
    Runtime::Reset();
    PhysicsWorld::Reset();
}
BENCHMARK(BM_PhysicsStepWithRays)->Unit(benchmark::kMicrosecond);

// The same scene and step without the casts, so the gap to BM_PhysicsStepWithRays is roughly what
// the rays cost.
void BM_PhysicsStepOnly(benchmark::State& state) {
    Scene s = Build();
    for (auto _ : state) PhysicsWorld::Get().Step(0.02f);
    Runtime::Reset();
    PhysicsWorld::Reset();
}
BENCHMARK(BM_PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

void BM_ThousandRays(benchmark::State& state) {
    Scene s = Build();
    int hits = 0;
    // Nothing moves between iterations, so each repeats the same 1,000 casts.
    for (auto _ : state) benchmark::DoNotOptimize(hits = CastAll(s));
    state.counters["ray_hits"] = hits;
    Runtime::Reset();
    PhysicsWorld::Reset();
}
BENCHMARK(BM_ThousandRays)->Unit(benchmark::kMicrosecond);

// A crater: a 9 x 9 write into the height field and the collider refresh the next cast triggers.
void BM_CraterWrite(benchmark::State& state) {
    Scene s = Build();
    TerrainData& d = *s.terrain->terrainData;
    // Read once and written back unchanged, so each iteration pays for a write while the ground
    // keeps its shape.
    auto block = d.GetHeights(250, 250, 9, 9);
    RaycastHit hit;
    for (auto _ : state) {
        d.SetHeights(250, 250, block);
        // World x = z = 0 is sample 256 ((0 + 512) / 2), inside the written range 250 to 258, so
        // the ray comes down on the patch just written.
        benchmark::DoNotOptimize(Physics::Raycast({0, 100, 0}, {0, -1, 0}, hit, 200.0f));
    }
    Runtime::Reset();
    PhysicsWorld::Reset();
}
BENCHMARK(BM_CraterWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
