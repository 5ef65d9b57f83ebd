// Frame time of the vehicle test scene in the desktop window under a private Xvfb (Mesa's software renderer), with
// every graphics setting off and with every one on: shadows at 100 m, full resolution, high dynamic range,
// post-processing, bloom, antialiasing, motion blur and anisotropic filtering. With HALVORN_BENCH_SHOTS set to a
// folder, the last frame of each run is saved there as a PNG for a look.
#include "apps/game/EngineHooks.h"
#include "apps/game/GameApp.h"
#include "battles/debug/ModRuntimeDebugManager.h"
#include "engine/assets/LoaderPool.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/XvfbServer.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/settings/PostCameraEffect.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "vehicles/assembly/TankInitSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

fs::path GameDir() {
    if (const char* env = std::getenv("HALVORN_GAME_DIR")) return env;
    // build/bench/<this program> beside build/game.
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "game";
}

// The staged game copied into a temporary install with its own player folder, the window open on it and the
// vehicle test scene loaded until the player's vehicle is assembled. Empty `why` on success.
struct StagedScene {
    fs::path root;
    std::string why;

    StagedScene() {
        root = fs::temp_directory_path() / ("halvorn-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* folder : {"halvorn_Data", "packages", "extra"})
            fs::copy(GameDir() / folder, root / folder, fs::copy_options::recursive);
        fs::create_directories(root / "player");
        Engine::Debug::SetConsoleEcho(false);
        Engine::Runtime::Reset();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        Engine::Paths::SetDataPath((root / "halvorn_Data").string());
        Engine::Paths::SetPersistentDataPath((root / "player").string());
        Engine::Preferences::SetFilePath((root / "player/prefs.json").string());
        Halvorn::GameApp::PrepareContent((root / "halvorn_Data").string());
        if (!Engine::XvfbServer::Shared(why)) return;
        Engine::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        if (!Engine::DesktopWindow::Open(o)) {
            why = "the desktop window did not open";
            return;
        }
        Halvorn::InstallEngineHooks(true);
        if (!Halvorn::GameApp::OpenStartScene(std::string("VehicleTestScene"))) {
            why = "the vehicle test scene did not open";
            return;
        }
        for (int i = 0; i < 60 * 30; ++i) {
            Frame();
            auto* m = Engine::Entity::FindObjectOfType<ModRuntimeDebugManager>();
            if (m && m->playerVehicle) return;
        }
        why = "the player's vehicle was not assembled in 30 s";
    }
    ~StagedScene() {
        Engine::Runtime::Reset();
        Engine::DesktopWindow::Close();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void Frame() {
        Engine::DesktopWindow::Frame(1.0f / 60.0f);
        Engine::LoaderPool::WaitIdle();
    }
};

// Every choice of the graphics settings on or off, applied as the settings window applies them, and the
// cameras' effects taken up again as a newly assembled vehicle's camera would.
void ApplyAll(bool on) {
    GraphicSetting g = uGUI_QualitySetting::graphic;
    g.isFullResoultion = on;
    g.isHDTexture = on;
    g.isPostProcess = on;
    g.isMotionBlur = on;
    g.isHDR = on;
    g.isShadow = on;
    g.isAntialiasing = on;
    g.isBlooming = on;
    g.isAnisotropic = on;
    g.shadowDistanceLevel = on ? 2 : 0;
    uGUI_QualitySetting::graphic = g;
    if (!uGUI_QualitySetting::Instance) uGUI_QualitySetting::Init();
    if (uGUI_QualitySetting::Instance) uGUI_QualitySetting::Instance->SaveSetting();
    if (on) uGUI_QualitySetting::Instance->SetResolution(true);
    for (auto* post : Engine::Entity::FindObjectsOfType<PostCameraEffect>()) {
        if (auto* camera = post->GetComponent<Engine::Camera>()) camera->postProcessing = Engine::PostProcessProfile{};
        post->Initialize();
    }
}

void BM_VehicleSceneWindow(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    StagedScene scene;
    if (!scene.why.empty()) {
        state.SkipWithError(scene.why.c_str());
        return;
    }
    ApplyAll(on);
    for (int i = 0; i < 30; ++i) StagedScene::Frame();  // the window follows the size; first uploads
    double frame = 0.0, swap = 0.0;
    for (auto _ : state) {
        StagedScene::Frame();
        frame += Engine::DesktopWindow::lastFrameSeconds();
        swap += Engine::DesktopWindow::lastSwapSeconds();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["frame_ms"] = frame / n * 1000.0;
    state.counters["swap_ms"] = swap / n * 1000.0;
    if (const char* shots = std::getenv("HALVORN_BENCH_SHOTS")) {
        Engine::ScreenCapture::CaptureScreenshot(
            (fs::path(shots) / (on ? "vehicle-scene-all-on.png" : "vehicle-scene-all-off.png")).string());
        StagedScene::Frame();
    }
}
BENCHMARK(BM_VehicleSceneWindow)->Arg(0)->Arg(1)->ArgName("settings_on")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
