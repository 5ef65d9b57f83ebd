// Navigation on a sample map (a 512 m height field with 60 buildings): path queries per second, agent updates,
// and the bake a map load pays.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Engine;

namespace {

// Builds a repeatable terrain with box buildings and times three uses of the navigation mesh on
// it: baking, path queries and stepping a crowd. Each benchmark makes the scene anew through
// SampleMap, which resets the global runtime, physics and mesh state first. The query and crowd
// benchmarks then bake with these same settings before they place points or agents, and all three
// clear the mesh and runtime at the end.
NavMeshBuildSettings MapSettings() {
    NavMeshBuildSettings s;
    s.agentRadius = 1.5f;
    s.agentHeight = 2.5f;
    s.agentClimb = 0.8f;
    s.agentSlope = 35.0f;
    s.cellSize = 0.5f;
    s.tileSize = 64;
    return s;
}

Terrain* SampleMap() {
    Debug::SetConsoleEcho(false);
    Runtime::Reset();
    PhysicsWorld::Reset();
    NavMesh::Clear();
    auto data = std::make_shared<TerrainData>();
    // 257 samples along a side make 256 cells, so over 512 m they stand 2 m apart. The block below
    // must have the same 257 by 257 size; its rows are z and its values stay between 0.22 and
    // 0.38.
    data->SetHeightmapResolution(257);
    data->SetSize({512, 40, 512});
    TerrainData::HeightBlock h(257, std::vector<float>(257));
    for (int z = 0; z < 257; ++z)
        for (int x = 0; x < 257; ++x) h[z][x] = 0.3f + 0.08f * std::sin(x * 0.05f) * std::cos(z * 0.045f);
    data->SetHeights(0, 0, h);
    Entity* t = Entity::Create("Terrain");
    // Centres the map on the origin, so x and z run from -256 to 256 and the random ranges used in
    // this file stay inside it.
    t->transform().SetPosition({-256, 0, -256});
    auto* terrain = t->AddComponent<Terrain>();
    terrain->terrainData = data;
    t->AddComponent<TerrainCollider>();
    // A fixed seed, so each benchmark and each run of the same build gets the same buildings.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-230.0f, 230.0f), sz(6.0f, 20.0f);
    for (int i = 0; i < 60; ++i) {
        Entity* b = Entity::Create("Building");
        Vector3 p(u(rng), 0, u(rng));
        // The box is 10 m high with its centre 4 m above the ground, so its foot is sunk 1 m and
        // leaves less of a gap on a slope.
        p.y = terrain->SampleHeight(p) + 4.0f;
        b->transform().SetPosition(p);
        b->transform().SetEulerAngles({0, u(rng), 0});
        b->AddComponent<BoxCollider>()->size = Vector3(sz(rng), 10.0f, sz(rng));
    }
    return terrain;
}

void BM_NavMeshBake(benchmark::State& state) {
    SampleMap();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Bake(MapSettings()));
    NavMesh::Clear();
    Runtime::Reset();
}
BENCHMARK(BM_NavMeshBake)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PathQueries(benchmark::State& state) {
    Terrain* terrain = SampleMap();
    NavMesh::Bake(MapSettings());
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-240.0f, 240.0f);
    std::vector<Vector3> points;
    for (int i = 0; i < 256; ++i) {
        Vector3 p(u(rng), 0, u(rng));
        p.y = terrain->SampleHeight(p);
        points.push_back(p);
    }
    NavMeshPath path;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // Start and goal never coincide: i = 7i + 3 modulo 256 would need 6i = 253, an even number
        // equal to an odd one. The first pairs are 0 to 3, 1 to 10 and 2 to 17; after 256 queries
        // they repeat.
        found += NavMesh::CalculatePath(points[i % 256], points[(i * 7 + 3) % 256], path) ? 1 : 0;
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(i));
    // Share of queries that returned a path, from 0 to 1.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(i);
    NavMesh::Clear();
    Runtime::Reset();
}
BENCHMARK(BM_PathQueries)->Unit(benchmark::kMicrosecond);

// 60 bots walking to destinations across the map: one crowd update per physics step.
void BM_CrowdStep(benchmark::State& state) {
    Terrain* terrain = SampleMap();
    NavMesh::Bake(MapSettings());
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-200.0f, 200.0f);
    for (int i = 0; i < 60; ++i) {
        Entity* e = Entity::Create("Bot");
        Vector3 p(u(rng), 0, u(rng));
        p.y = terrain->SampleHeight(p);
        e->transform().SetPosition(p);
        auto* a = e->AddComponent<NavMeshAgent>();
        a->radius = 1.5f;
        a->speed = 5.0f;
        Vector3 goal(u(rng), 0, u(rng));
        a->SetDestination({goal.x, terrain->SampleHeight(goal), goal.z});
    }
    // Invokes the physics step event directly, so no whole frame is timed. The bots walk on from
    // one iteration to the next: at 5 m/s a step is about 0.1 m, so 200 m take some 2000
    // iterations.
    for (auto _ : state) Runtime::onPhysicsStep().Invoke(0.02f);
    NavMesh::Clear();
    Runtime::Reset();
}
BENCHMARK(BM_CrowdStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
