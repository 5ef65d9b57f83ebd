// Frame cost of a battle-sized scene: a 500 m terrain with four alpha-map layers, twelve buildings, 30
// vehicle-sized boxes with hull, turret, gun and two tracks each (the vehicles themselves do not exist yet),
// smoke, skid marks and a small HUD. Once headless (simulation and culling only) and once in the desktop window
// under a private Xvfb with Mesa's software renderer; the difference is the cost of drawing.
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/XvfbServer.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TerrainAppearance.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

using namespace Engine;

namespace {

// Assembles a battle scene from simple meshes and times whole frames of it, headless and in a
// window. BuildBattle fills the global runtime and the global render settings, and the Circler on
// each vehicle then moves it in every frame. Both benchmarks reset the runtime before building,
// run a few untimed frames first, and reset runtime and render settings at the end. The windowed
// one needs a display and an open window before it builds anything, and skips itself if either is
// unavailable.
constexpr int kVehicles = 30;

// Drives a box in a circle, turning its turret, so transforms change every frame as they will in a battle.
struct Circler : Component {
    // Angle on the circle in radians, advanced by 0.01 per Update and not by elapsed time, so a
    // lap takes about 628 frames at any speed. It is never wrapped.
    float phase = 0.0f;
    float radius = 60.0f;
    Transform* turret = nullptr;
    void Update() override {
        phase += 0.01f;
        // The centre (250, 250) is the middle of the 500 x 500 terrain. The height is fixed, so
        // the hills do not affect the path.
        transform().SetPosition({250.0f + radius * std::cos(phase), 1.5f, 250.0f + radius * std::sin(phase)});
        // Turning by minus the phase keeps the hull facing along its path: at phase 0 it sits on
        // the +x side, moves towards +z and has a yaw of 0.
        transform().SetEulerAngles({0.0f, -phase * Math::Rad2Deg, 0.0f});
        // A local angle, so it adds to the hull's own turn: 0.9 degrees more per frame. Without a
        // turret only the hull moves.
        if (turret) turret->SetLocalEulerAngles({0.0f, phase * 90.0f, 0.0f});
    }
};

// Makes a new material on each call. Objects share one only when the caller keeps the pointer and
// passes it on, as the vehicles do with olive and dark; the building loop gets twelve separate
// ones.
std::shared_ptr<Material> Paint(const Color& c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

// The position is relative to the parent, so the part follows it without code of its own. The
// renderer is returned because the caller needs the new part's transform, to hang the gun on the
// turret or to let Circler turn it.
MeshRenderer* Part(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh, const Vector3& at,
                   const std::shared_ptr<Material>& mat) {
    Entity* e = Entity::Create(name, parent);
    e->transform().SetLocalPosition(at);
    e->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = e->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(mat);
    return r;
}

void BuildBattle() {
    // These are global settings and not entities, so Runtime::Reset alone is not relied on to undo
    // them; the benchmarks also call RenderSettings::Reset.
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.004f;
    RenderSettings::ambientLight = Color(0.3f, 0.32f, 0.38f);

    Entity* cam = Entity::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({250, 40, 120});
    cam->transform().SetEulerAngles({20, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 1500.0f;

    Entity* sun = Entity::Create("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 1.1f;

    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(257);
    data->SetSize({500, 40, 500});
    TerrainData::HeightBlock h(257, std::vector<float>(257));
    for (int z = 0; z < 257; ++z)
        for (int x = 0; x < 257; ++x) h[z][x] = 0.05f + 0.04f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
    data->SetHeights(0, 0, h);
    data->SetAlphamapResolution(128, 4);
    TerrainData::AlphaBlock a(128, std::vector<std::vector<float>>(128, std::vector<float>(4, 0.0f)));
    // A checkerboard of 16 x 16 sample tiles. Exactly one layer has weight 1 at each sample, so
    // the weights sum to 1: x = 40, y = 20 gives (2 + 1) % 4, layer 3.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) a[y][x][(x / 16 + y / 16) % 4] = 1.0f;
    data->SetAlphamaps(0, 0, a);
    Entity* ground = Entity::Create("Terrain");
    ground->AddComponent<TerrainAppearance>();
    ground->AddComponent<Terrain>()->terrainData = data;

    auto block = Mesh::Box(Vector3(1.0f));
    for (int i = 0; i < 12; ++i) {
        Entity* b = Entity::Create("Building");
        // Two rows of six: x runs from 100 to 250, z is 350 or 390. The y of 6 is half the
        // building's height of 12.
        b->transform().SetPosition({100.0f + 30.0f * static_cast<float>(i % 6), 6.0f, 350.0f + 40.0f * static_cast<float>(i / 6)});
        b->transform().SetLocalScale({14, 12, 10});
        b->AddComponent<MeshFilter>()->mesh = block;
        b->AddComponent<MeshRenderer>()->SetSharedMaterial(Paint(Color(0.6f, 0.55f, 0.5f)));
    }

    // The meshes and both paints are created once and shared by all vehicles, so the scene has
    // many draws but few distinct resources.
    auto hull = Mesh::Box({3.4f, 1.6f, 6.8f});
    auto turretMesh = Mesh::Box({2.4f, 1.0f, 2.8f});
    auto gun = Mesh::Cylinder(0.12f, 4.0f);
    auto track = Mesh::Box({0.6f, 1.0f, 7.0f});
    auto olive = Paint(Color(0.33f, 0.37f, 0.22f));
    auto dark = Paint(Color(0.15f, 0.15f, 0.15f));
    for (int i = 0; i < kVehicles; ++i) {
        Entity* v = Entity::Create("Vehicle");
        auto* c = v->AddComponent<Circler>();
        // Spreads the vehicles evenly, 12 degrees apart. All advance at the same rate, so the
        // spacing lasts for the whole run.
        c->phase = static_cast<float>(i) * 2.0f * Math::PI / kVehicles;
        // Four rings with radii 40 to 70. Vehicles on the same ring are four indices, or 48
        // degrees, apart.
        c->radius = 40.0f + 10.0f * static_cast<float>(i % 4);
        Part("Hull", &v->transform(), hull, {0, 0, 0}, olive);
        MeshRenderer* t = Part("Turret", &v->transform(), turretMesh, {0, 1.3f, -0.3f}, olive);
        c->turret = &t->transform();
        // A child of the turret and not of the vehicle, so it swings with the turret.
        MeshRenderer* g = Part("Gun", &t->transform(), gun, {0, 0.1f, 3.0f}, dark);
        g->transform().SetLocalEulerAngles({90, 0, 0});
        Part("TrackL", &v->transform(), track, {-1.9f, -0.5f, 0}, dark);
        Part("TrackR", &v->transform(), track, {1.9f, -0.5f, 0}, dark);
        // Vehicles 0, 5, 10, 15, 20 and 25 get smoke and skid marks. At 20 particles a second
        // living 3 seconds, each emitter levels off at about 60 after 3 simulated seconds.
        if (i % 5 == 0) {
            Entity* smoke = Entity::Create("Smoke", &v->transform());
            smoke->transform().SetLocalPosition({0, 1.0f, -3.5f});
            smoke->transform().SetLocalEulerAngles({-70, 0, 0});
            auto* p = smoke->AddComponent<ParticleSystem>();
            p->rateOverTime = 20.0f;
            p->startLifetime = 3.0f;
            p->startSpeed = 2.0f;
            p->startColor = Color(0.4f, 0.4f, 0.4f, 0.6f);
            auto* skid = v->AddComponent<TrailRenderer>();
            skid->time = 4.0f;
            skid->startWidth = skid->endWidth = 0.6f;
            skid->startColor = skid->endColor = Color(0.1f, 0.08f, 0.05f, 0.7f);
        }
    }

    Entity* canvas = Entity::Create("HUD");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
        Entity* w = Entity::Create("Gauge", &canvas->transform());
        RectTransform* rt = RectTransform::Of(w);
        // Anchors and pivot all sit in one corner, so the position below is a plain offset from
        // it. Gauges are 120 wide and start 130 apart, which leaves gaps of 10.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {20.0f + 130.0f * static_cast<float>(i), 20.0f};
        rt->sizeDelta = {120, 30};
        w->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
        Entity* label = Entity::Create("Label", &w->transform());
        RectTransform* lr = RectTransform::Of(label);
        // Anchors at opposite corners with a zero size delta stretch the label to exactly the
        // gauge's size.
        lr->anchorMin = {0, 0};
        lr->anchorMax = {1, 1};
        lr->sizeDelta = {0, 0};
        auto* text = label->AddComponent<Text>();
        text->alignment = TextAnchor::MiddleCenter;
        text->text = "Ammo 42";
        text->fontSize = 16;
    }
}

void BM_BattleFrameHeadless(benchmark::State& state) {
    Runtime::Reset();
    RenderPipeline::Reset();
    BuildBattle();
    // An untimed first frame keeps one-off start-up work out of the measurement. The time step is
    // constant, so the simulated motion does not depend on how fast frames run.
    Runtime::Frame(1.0f / 60.0f);
    for (auto _ : state) Runtime::Frame(1.0f / 60.0f);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["mesh_draws"] = RenderPipeline::lastFrameStats().meshDraws;
    Runtime::Reset();
    RenderSettings::Reset();
}
BENCHMARK(BM_BattleFrameHeadless)->Unit(benchmark::kMillisecond);

void BM_BattleFrameWindow(benchmark::State& state) {
    std::string why;
    // Both early exits come before the scene is built, so there is no scene to tear down. The
    // return is needed because SkipWithError does not leave the function.
    if (!XvfbServer::Shared(why)) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    WindowOptions o;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    if (!DesktopWindow::Open(o)) {
        state.SkipWithError("the desktop window did not open");
        return;
    }
    Runtime::Reset();
    BuildBattle();
    for (int i = 0; i < 3; ++i) DesktopWindow::Frame(1.0f / 60.0f);  // uploads happen in the first frames
    double frame = 0.0, swap = 0.0;
    for (auto _ : state) {
        DesktopWindow::Frame(1.0f / 60.0f);
        frame += DesktopWindow::lastFrameSeconds();
        swap += DesktopWindow::lastSwapSeconds();
    }
    // Turns the summed seconds into a mean per frame in milliseconds: 0.5 s over 50 frames gives
    // 10 ms.
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    // Game frame (simulation, culling and the GL calls) and the wait for the picture to be finished and shown.
    state.counters["frame_ms"] = frame / n * 1000.0;
    state.counters["swap_ms"] = swap / n * 1000.0;
    state.counters["mesh_draws"] = RenderPipeline::lastFrameStats().meshDraws;
    // The scene is torn down while the window is still open; the draw count above has to be read
    // before this.
    Runtime::Reset();
    DesktopWindow::Close();
    RenderSettings::Reset();
}
// Measured in real time, because time spent waiting for the swap uses little CPU time on this
// thread and would otherwise be missing from the result and from fps.
BENCHMARK(BM_BattleFrameWindow)->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
