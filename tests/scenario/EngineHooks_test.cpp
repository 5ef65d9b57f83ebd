// What start-up plugs into map loading, terrain tiles and the minimap bake: a headless run gets the forms that
// need no renderer (and a clear log line where only a renderer would do), the windowed run draws the minimap
// with the window's renderer.
#include "tests/scenario/GameFixture.h"

#include "apps/game/GameApp.h"
#include "engine/assets/Texture.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/XvfbServer.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/TerrainSeams.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/scene/BakeMiniMap.h"
#include "foundation/scene/SceneRequestServices.h"
#include "foundation/scene/TerrainNeighbors.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

std::string Messages(const TestSupport::LogCapture& log) {
    std::string all;
    for (const auto& e : log.entries()) all += e.message + "\n";
    return all;
}

void ClearHooks() {
    SceneRequestServices::Reset();
    TerrainNeighbors::connect = nullptr;
    BakeMiniMap::renderToPng = nullptr;
}

Engine::Entity* Box(const char* name, const Engine::Vector3& at, const std::shared_ptr<Engine::Material>& m,
                    Engine::Transform* parent = nullptr) {
    Engine::Entity* e = Engine::Entity::Create(name, parent);
    e->transform().SetPosition(at);
    e->AddComponent<Engine::MeshFilter>()->mesh = Engine::Mesh::Box(Engine::Vector3(2.0f));
    e->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(m);
    return e;
}

// A start-up as the player's command line makes it, in this process.
int RunGame(const std::string& playerDir, bool headless) {
    std::vector<const char*> argv = {"halvorn", "--data-dir", playerDir.c_str(), "--frames", "2"};
    if (headless) argv.push_back("--headless");
    return Halvorn::GameApp::Main(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
}

struct EngineHooksTest : TestSupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        ClearHooks();
    }
    void TearDown() override {
        ClearHooks();
        GameFixture::TearDown();
    }
};

}  // namespace

TEST_F(EngineHooksTest, AHeadlessStartUpInstallsTheFormsThatNeedNoRenderer) {
    ASSERT_EQ(RunGame(playerDir(), true), 0);
    ASSERT_TRUE(SceneRequestServices::applyMeshParameter);
    ASSERT_TRUE(SceneRequestServices::combineStaticBatch);
    ASSERT_TRUE(SceneRequestServices::renderReflections);
    ASSERT_TRUE(TerrainNeighbors::connect);
    ASSERT_TRUE(BakeMiniMap::renderToPng);

    // A streamed piece's baked lighting lands on its mesh renderer.
    auto stone = std::make_shared<Engine::Material>();
    Engine::Entity* jib = Box("Jib", {0, 0, 0}, stone);
    SceneAssetPrefab::MeshParameter p;
    p.LightingMapIndex = 3;
    p.LightingMapTilingOffset = Engine::Vector4(0.5f, 0.25f, 0.1f, 0.2f);
    p.reflectionusage = ReflectionProbeUsage::Simple;
    SceneRequestServices::applyMeshParameter(*jib, p);
    const auto* r = jib->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(r->lightmapIndex, 3);
    EXPECT_EQ(r->lightmapScaleOffset, Engine::Vector4(0.5f, 0.25f, 0.1f, 0.2f));
    EXPECT_EQ(r->reflectionProbeUsage, 3);
    Engine::Entity* bare = Engine::Entity::Create("NoRenderer");
    SceneRequestServices::applyMeshParameter(*bare, p);  // nothing to light, nothing breaks

    // The map's "Res" hierarchy becomes one batch per material.
    Engine::Entity* res = Engine::Entity::Create("Res");
    Box("Shelves", {-6, 0, 4}, stone, &res->transform());
    Box("Crates", {6, 0, 4}, stone, &res->transform());
    SceneRequestServices::combineStaticBatch(*res);
    EXPECT_NE(res->transform().Find("Combined Mesh (root: Res)"), nullptr);

    // The first reflection probe is rendered; a map without one is fine.
    SceneRequestServices::renderReflections();
    auto* probe = Engine::Entity::Create("Probe")->AddComponent<Engine::ReflectionProbe>();
    Engine::Entity::Create("Second")->AddComponent<Engine::ReflectionProbe>();
    SceneRequestServices::renderReflections();
    EXPECT_EQ(probe->renders(), 1);

    // Terrain tiles name their neighbours when the map starts.
    Engine::Entity* west = Engine::Entity::Create("West");
    west->AddComponent<Engine::Terrain>();
    auto* east = Engine::Entity::Create("East")->AddComponent<Engine::Terrain>();
    west->AddComponent<TerrainNeighbors>()->right = east;
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(Engine::TerrainSeams::Of(*west->GetComponent<Engine::Terrain>()).right.get(), east);

    // Only a renderer can draw the minimap: the bake says so and writes nothing.
    TestSupport::TempDir work;
    const fs::path previous = fs::current_path();
    fs::current_path(work.path());
    Engine::Entity* top = Engine::Entity::Create("TopCamera");
    top->AddComponent<Engine::Camera>();
    auto* bake = Engine::Entity::Create("Baker")->AddComponent<BakeMiniMap>();
    bake->renderCamera = top;
    bake->size = Engine::Vector2(64, 64);
    TestSupport::LogCapture log;
    EXPECT_EQ(bake->Bake(), "");
    fs::current_path(previous);
    EXPECT_TRUE(log.Contains("this run is headless and has no renderer to draw the map")) << Messages(log);
    EXPECT_FALSE(fs::exists(work / "Others"));
}

TEST_F(EngineHooksTest, TheWindowedStartUpInstallsTheRenderersMinimap) {
    std::string why;
    if (!Engine::XvfbServer::Shared(why)) GTEST_SKIP() << "no display for the window tests: " << why;
    ASSERT_EQ(RunGame(playerDir(), false), 0);
    ASSERT_TRUE(BakeMiniMap::renderToPng);
    // The window's form asks the entity for its camera; the headless one would refuse any entity.
    Engine::Entity* notACamera = Engine::Entity::Create("Sign");
    std::string error;
    EXPECT_EQ(BakeMiniMap::renderToPng(*notACamera, 8, 8, error), "");
    EXPECT_EQ(error, "'Sign' has no Camera");
}

namespace {
struct MiniMapWindowTest : TestSupport::WindowedGameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        OpenWindow(320, 240);
    }
};
}  // namespace

// The authoring bake in the window build: the top-down camera's picture of the map, as PNG, under the working
// folder, named after the open scene.
TEST_F(MiniMapWindowTest, TheBakeWritesWhatTheTopDownCameraSees) {
    OpenFirstScene();
    Engine::Runtime::Frame(1.0f / 60.0f);
    const std::string scene = Engine::SceneManager::GetActiveScene()->name();
    ASSERT_FALSE(scene.empty());

    // Far off the start screen's own objects, so the picture holds only what the test places.
    const Engine::Vector3 site(5000.0f, 500.0f, 5000.0f);
    auto red = std::make_shared<Engine::Material>();
    red->color = Engine::Color(1.0f, 0.0f, 0.0f);
    red->shader = "Unlit/Color";
    Box("Depot", site, red);
    Engine::Entity* top = Engine::Entity::Create("TopCamera");
    auto* cam = top->AddComponent<Engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 4.0f;
    cam->clearFlags = Engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Engine::Color(0.0f, 0.0f, 1.0f);
    cam->farClipPlane = 40.0f;
    top->transform().SetPositionAndRotation(site + Engine::Vector3(0, 20, 0), Engine::Math::Euler(90, 0, 0));
    auto* bake = Engine::Entity::Create("Baker")->AddComponent<BakeMiniMap>();
    bake->renderCamera = top;
    bake->size = Engine::Vector2(64, 64);

    TestSupport::TempDir work;
    const fs::path previous = fs::current_path();
    fs::current_path(work.path());
    TestSupport::LogCapture log;
    const std::string path = bake->Bake();
    fs::current_path(previous);
    ASSERT_FALSE(path.empty()) << Messages(log);
    EXPECT_EQ(path, "Others/Renderering/" + scene + ".png");

    std::string error;
    auto picture = Engine::Texture::FromImageBytes(TestSupport::ReadFile(work / path), error);
    ASSERT_NE(picture, nullptr) << error;
    ASSERT_EQ(picture->width, 64);
    ASSERT_EQ(picture->height, 64);
    auto at = [&](int x, int y) { return picture->pixels.data() + (static_cast<std::size_t>(y) * 64 + x) * 4; };
    // The 2 m depot fills the middle quarter of the 8 m view; the clear colour is around it.
    EXPECT_GT(at(32, 32)[0], 200);
    EXPECT_LT(at(32, 32)[2], 50);
    EXPECT_LT(at(2, 2)[0], 50);
    EXPECT_GT(at(2, 2)[2], 200);
    // The camera draws to the screen again afterwards.
    EXPECT_EQ(cam->targetTexture, nullptr);
}
