// Shell flight and hit tests at battle scale: 10,000 shells in flight over a 1 km rolling height field with 30
// sample tanks (the T-26 model and its armour): the cost of one fixed step, and hits resolved per second.
#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/marks/VehicleDamageStickManager.h"
#include "vehicles/terrain/TerrainManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

using namespace Halvorn::Core;

namespace {

// Fires large batches of shells over a hilly field with sample tanks and times the fixed steps,
// once with shells in long flight and once with shells placed just short of a target. Build resets
// and refills the global runtime and physics world and returns the aim points and the shell kind,
// from which FireOne creates single shells. Since shells and tanks live in the runtime, a reset
// must be followed by a new Build before more are fired. If the tank model does not load, the
// field stays without tanks and all hit shots go to the ground.
constexpr int kShells = 10000;
constexpr float kStep = 0.02f;

std::filesystem::path GameDir() {
    if (const char* env = std::getenv("HALVORN_GAME_DIR")) return env;
    return HALVORN_STAGED_GAME_DIR;
}

struct Scene {
    // Aim points 1 above each tank's ground position, not the tanks themselves; empty when the
    // model did not load.
    std::vector<Engine::Vector3> tanks;
    std::shared_ptr<PenetrateBullet> kind;
};

Scene Build() {
    Engine::Debug::SetConsoleEcho(false);
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
    Engine::RegisterEngineTypes();
    RegisterVehiclesTypes();
    int layer = 8;
    for (const char* n : {"Terrian", "HitBox", "Building", "RagDoll"}) {
        // Keeps names that are already registered, so calling Build again changes nothing here. A
        // number that has just been named is no longer empty, so the search for the next name
        // moves past it by itself.
        if (Engine::LayerMask::NameToLayer(n) >= 0) continue;
        while (!Engine::LayerMask::LayerToName(layer).empty()) ++layer;
        Engine::LayerMask::SetLayerName(layer, n);
    }

    Scene s;
    auto data = std::make_shared<Engine::TerrainData>();
    data->SetHeightmapResolution(513);
    data->SetSize({1024, 60, 1024});
    Engine::TerrainData::HeightBlock hills(513, std::vector<float>(513));
    for (int z = 0; z < 513; ++z)
        for (int x = 0; x < 513; ++x) hills[z][x] = 0.3f + 0.05f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
    data->SetHeights(0, 0, hills);
    Engine::Entity* ground = Engine::Entity::Create("Terrain");
    ground->layer = Engine::LayerMask::NameToLayer("Terrian");
    auto* terrain = ground->AddComponent<Engine::Terrain>();
    terrain->terrainData = data;
    ground->AddComponent<Engine::TerrainCollider>();
    ground->AddComponent<TerrainManager>();

    // Either load may yield null; the loop condition then places no tanks. A bundle that does load
    // must list at least one asset, because front() needs one.
    auto bundle = Engine::AssetBundle::LoadFromFile((GameDir() / "packages/t-26_pre.clientextramesh").string());
    auto model = bundle ? bundle->LoadAsset<Engine::EntityTemplate>(bundle->GetAllAssetNames().front()) : nullptr;
    for (int i = 0; i < 30 && model; ++i) {
        // Six columns 160 apart and five rows 200 apart, both running from 112 to 912 and so
        // centred on the 1024-wide field.
        const Engine::Vector3 at(112.0f + (i % 6) * 160.0f, 0.0f, 112.0f + (i / 6) * 200.0f);
        const Engine::Vector3 p(at.x, terrain->SampleHeight(at), at.z);
        Engine::Entity* tank = model->Instantiate();
        tank->transform().SetPosition(p);
        if (auto* body = tank->GetComponent<Engine::Rigidbody>()) {
            // Holds the tank where it was placed, so the aim point stored below stays correct over
            // all steps.
            body->isKinematic = true;
            body->useGravity = false;
        }
        auto* init = tank->AddComponent<BaseInitSystem>();
        init->basePlayerState = tank->AddComponent<BasePlayerState>();
        tank->AddComponent<VehicleDamageStickManager>();
        // Done only after init has its player state, since each hit box is handed init here.
        for (HitBox* box : tank->GetComponentsInChildren<HitBox>(true)) box->Initialized(init);
        s.tanks.push_back(p + Engine::Vector3(0, 1.0f, 0));
    }
    s.kind = std::make_shared<PenetrateBullet>();
    s.kind->bulletVFX = std::make_shared<BulletVFX>();
    s.kind->penetration = 60;
    s.kind->damage = 100;
    s.kind->caliber = 45;
    // At 800 and a step of 0.02 a shell covers about 16 per step, more than the 10 at which the
    // hit benchmark places it from a tank.
    s.kind->velocity = 800;
    Engine::Runtime::RunFrames(2, kStep);
    return s;
}

void FireOne(const Scene& s, const Engine::Vector3& from, const Engine::Vector3& dir) {
    Engine::Entity* e = Engine::Entity::Create("Bullet");
    // Only the orientation is taken from dir, so callers may pass vectors that are not of unit
    // length.
    e->transform().SetPositionAndRotation(from, Engine::Math::LookRotation(dir));
    auto* shell = e->AddComponent<Bullet>();
    shell->Dispersion = 0.5f;
    shell->Initialize(nullptr, *s.kind);
}

// 10,000 shells climbing and falling over the field (long flights); each iteration is one fixed step.
void BM_ShellFlightStep(benchmark::State& state) {
    Scene s = Build();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto refill = [&] {
        for (int i = 0; i < kShells; ++i) {
            // Starts at least 100 inside the field's edges and at 80, above the terrain's full
            // height of 60. The upward 0.6 against a horizontal length of 1 is a climb of about 31
            // degrees.
            const Engine::Vector3 from(100 + u(rng) * 824, 80, 100 + u(rng) * 824);
            const float yaw = u(rng) * 6.2831853f;
            FireOne(s, from, {std::cos(yaw), 0.6f, std::sin(yaw)});
        }
        // One untimed frame, so that the new shells' first frame is not part of the measurement.
        Engine::Runtime::RunFrames(1, kStep);
    };
    refill();
    int steps = 0;
    for (auto _ : state) {
        Engine::Runtime::Frame(kStep);
        // Every 200 steps, or 4 simulated seconds, the whole scene is rebuilt with the clock
        // paused, because shells that are gone are not replaced in between. refill captures s by
        // reference and so uses the new scene; the random sequence runs on.
        if (++steps % 200 == 0) {
            state.PauseTiming();
            Engine::Runtime::Reset();
            Engine::PhysicsWorld::Reset();
            s = Build();
            refill();
            state.ResumeTiming();
        }
    }
    state.counters["shells"] = kShells;
}
BENCHMARK(BM_ShellFlightStep)->Unit(benchmark::kMillisecond);

// 10,000 shells each one step short of a tank or the ground: one fixed step resolves every hit.
void BM_ShellHitsResolved(benchmark::State& state) {
    Scene s = Build();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    long long hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kShells; ++i) {
            // Even indices aim at tanks and odd ones at the ground, unless there are no tanks.
            if (i % 2 == 0 && !s.tanks.empty()) {
                const Engine::Vector3 target = s.tanks[i % s.tanks.size()] + Engine::Vector3(u(rng), u(rng) * 0.3f, u(rng));
                // The constant -0.1 keeps the vector from being zero before it is normalized and
                // tilts each shot slightly downwards.
                const Engine::Vector3 dir = Engine::Math::Normalized(Engine::Vector3(u(rng), -0.1f, u(rng)) + Engine::Vector3(0, 0, 0.01f));
                FireOne(s, target - dir * 10.0f, dir);
            } else {
                FireOne(s, {100 + (u(rng) + 1) * 400, 40, 100 + (u(rng) + 1) * 400}, {0.2f, -1, 0.1f});
            }
        }
        state.ResumeTiming();
        // Two frames, because a ground shot from 40 drops about 15.6 per step: it is near 24 after
        // the first, still above hills that reach 21, and meets them in the second.
        Engine::Runtime::Frame(kStep);
        Engine::Runtime::Frame(kStep);
        state.PauseTiming();
        int flying = 0;
        // Shells still present count as misses. They are destroyed at once, so the next batch does
        // not include leftovers.
        for (Bullet* b : Engine::Entity::FindObjectsOfType<Bullet>()) {
            ++flying;
            Engine::DestroyImmediate(b->entity());
        }
        // A shell that has disappeared counts as a hit: 40 left over from 10,000 gives 9,960.
        hits += kShells - flying;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(hits);
    state.counters["hits/s"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
}
// The count is fixed at five, 50,000 shells in all. Left to itself the library would choose it
// from the timed part alone, and repeat the much longer paused set-up as often.
BENCHMARK(BM_ShellHitsResolved)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
