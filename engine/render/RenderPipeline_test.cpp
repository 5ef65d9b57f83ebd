// What each camera draws: layer masks, per-layer cull distances, the view frustum, levels of detail, shared and
// own materials, drawing order; and the headless screenshot and render-texture pictures.
#include "engine/render/RenderPipeline.h"

#include "engine/assets/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Screen.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Checks which meshes reach the backend for a small scene, and the pictures the headless backend
// produces. The fixture installs a recorder before each test; a test then places boxes in front of
// a camera, calls Drawn to run one frame and compares the recorded names. Each call to Drawn
// advances the frame loop, so a test can change the scene and ask again. Other tests look at frame
// statistics, material copies, or the files and log lines of the screenshot code.
struct RenderPipelineTest : ::testing::Test {
    std::shared_ptr<NullRenderer> recorder = std::make_shared<NullRenderer>();
    std::shared_ptr<Mesh> box = Mesh::Box(Vector3(1.0f));

    void SetUp() override {
        Runtime::Reset();
        Screen::Reset();
        ScreenCapture::Reset();
        // Installed after the runtime reset, so the test starts with this recorder as the backend.
        RenderPipeline::SetBackend(recorder);
    }
    void TearDown() override {
        Runtime::Reset();
        // Puts a fresh recorder in the pipeline, which lets go of the one this test holds.
        RenderPipeline::Reset();
    }

    Camera* MakeCamera() {
        Entity* e = Entity::Create("Eye");
        return e->AddComponent<Camera>();
    }
    MeshRenderer* MakeBox(const char* name, const Vector3& pos, int layer = 0) {
        Entity* e = Entity::Create(name);
        e->layer = layer;
        e->transform().SetPosition(pos);
        e->AddComponent<MeshFilter>()->mesh = box;
        return e->AddComponent<MeshRenderer>();
    }
    // Returns the mesh names of the first view drawn in the frame, or an empty list if no view was
    // drawn. With several cameras the others are left out, so the tests that use it create just
    // one.
    std::vector<std::string> Drawn() {
        Runtime::Frame(1.0f / 60.0f);
        if (recorder->lastFrame().empty()) return {};
        return recorder->lastFrame().front().meshes;
    }
    static bool Has(const std::vector<std::string>& v, const char* n) { return std::find(v.begin(), v.end(), n) != v.end(); }
};
}  // namespace

TEST_F(RenderPipelineTest, CamerasDrawWhatTheirMasksDistancesAndFrustumLetThrough) {
    Camera* cam = MakeCamera();
    // All layers except 3, which removes HiddenLayer although it stands right ahead.
    cam->cullingMask = ~(1 << 3);
    // Layer 8 ends at 50 m: the box at 40 stays and the one at 60 goes, although the default layer
    // has no such limit.
    cam->layerCullDistances[8] = 50.0f;
    MakeBox("Ahead", {0, 0, 10});
    MakeBox("Behind", {0, 0, -10});
    MakeBox("HiddenLayer", {0, 0, 10}, 3);
    MakeBox("NearOnCulledLayer", {0, 0, 40}, 8);
    MakeBox("FarOnCulledLayer", {0, 0, 60}, 8);
    MakeBox("BeyondFarPlane", {0, 0, 2000});
    MeshRenderer* off = MakeBox("Disabled", {0, 0, 12});
    off->SetEnabled(false);

    const auto drawn = Drawn();
    EXPECT_TRUE(Has(drawn, "Ahead"));
    EXPECT_TRUE(Has(drawn, "NearOnCulledLayer"));
    for (const char* n : {"Behind", "HiddenLayer", "FarOnCulledLayer", "BeyondFarPlane", "Disabled"})
        EXPECT_FALSE(Has(drawn, n)) << n;
    // Ahead and NearOnCulledLayer give one draw each.
    EXPECT_EQ(RenderPipeline::lastFrameStats().meshDraws, 2);
}

// A backend nobody looks at gets no draw lists from the frame; cameras are still counted.
TEST_F(RenderPipelineTest, ABackendThatWantsNoDrawListsGetsNoViews) {
    // Counts its views and otherwise behaves like the recorder, so a zero shows that RenderFrame
    // returned before building any.
    struct Blind : NullRenderer {
        int views = 0;
        void RenderView(const CameraView& v) override {
            ++views;
            NullRenderer::RenderView(v);
        }
        bool wantsDrawLists() const override { return false; }
    };
    auto blind = std::make_shared<Blind>();
    RenderPipeline::SetBackend(blind);
    MakeCamera();
    MakeBox("Ahead", {0, 0, 10});
    Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(blind->views, 0);
    // The frame is announced even though no views follow.
    EXPECT_EQ(blind->framesBegun(), 1);
    EXPECT_EQ(RenderPipeline::lastFrameStats().cameras, 1);
    EXPECT_EQ(RenderPipeline::lastFrameStats().meshDraws, 0);
}

TEST_F(RenderPipelineTest, SphericalCullingMeasuresFromTheCameraNotAlongItsView) {
    Camera* cam = MakeCamera();
    // The wide angle keeps a box 45 degrees off the axis inside the frustum, so the layer distance
    // alone decides.
    cam->fieldOfView = 120.0f;
    cam->layerCullDistances[8] = 50.0f;
    // 40 m ahead and 40 m to the side: 40 m along the view, 56.6 m away.
    MakeBox("Diagonal", {40, 0, 40}, 8);
    EXPECT_TRUE(Has(Drawn(), "Diagonal"));
    cam->layerCullSpherical = true;
    EXPECT_FALSE(Has(Drawn(), "Diagonal"));
}

TEST_F(RenderPipelineTest, LevelsOfDetailFollowTheObjectsShareOfTheScreen) {
    MakeCamera();
    Entity* tank = Entity::Create("Tank");
    MeshRenderer* fine = MakeBox("Fine", {0, 0, 0});
    MeshRenderer* coarse = MakeBox("Coarse", {0, 0, 0});
    // Both boxes hang from the tank, so moving it takes the two levels to the same distance.
    fine->transform().SetParent(&tank->transform(), false);
    coarse->transform().SetParent(&tank->transform(), false);
    auto* lod = tank->AddComponent<LODGroup>();
    lod->size = 4.0f;
    // Levels run from fine to coarse, each with the share of the screen that goes with it: 0.5 for
    // the fine box and 0.05 for the coarse one.
    lod->lods = {LOD{0.5f, {fine}}, LOD{0.05f, {coarse}}};

    struct Case {
        // Near shows the fine box, the middle distance the coarse one, and at 200 m the group is
        // too small for either level.
        float distance;
        bool fine, coarse;
    } cases[] = {{5, true, false}, {20, false, true}, {200, false, false}};
    for (const auto& c : cases) {
        tank->transform().SetPosition({0, 0, c.distance});
        const auto drawn = Drawn();
        EXPECT_EQ(Has(drawn, "Fine"), c.fine) << c.distance;
        EXPECT_EQ(Has(drawn, "Coarse"), c.coarse) << c.distance;
    }
    // The tank still stands at 200 m from the last case, where neither box was drawn, so only the
    // forced level can bring Fine back.
    lod->ForceLOD(0);
    EXPECT_TRUE(Has(Drawn(), "Fine")) << "forced level at 200 m";
}

TEST_F(RenderPipelineTest, OwnMaterialCopiesLeaveTheSharedOneAlone) {
    MakeCamera();
    auto shared = std::make_shared<Material>();
    shared->color = Color::Green();
    MeshRenderer* a = MakeBox("A", {0, 0, 10});
    MeshRenderer* b = MakeBox("B", {1, 0, 10});
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() gives this renderer its own copy, so the grey goes into that copy. B
    // never asks for one and keeps drawing with the shared green.
    a->material()->color = Color::Grey();
    EXPECT_EQ(shared->color, Color::Green());
    EXPECT_EQ(b->drawnMaterials().front()->color, Color::Green());
    EXPECT_EQ(a->drawnMaterials().front()->color, Color::Grey());
    // Equal pointers show that the second call returns the existing copy; a new one each time
    // would lose earlier changes.
    EXPECT_EQ(a->material(), a->material()) << "one copy, made once";
}

TEST_F(RenderPipelineTest, TransparentDrawsComeAfterOpaqueFromFarToNear) {
    MakeCamera();
    auto glass = std::make_shared<Material>();
    // An alpha of 0.5 is enough for IsTransparent; the shader name plays no part here.
    glass->color = Color(1, 1, 1, 0.5f);
    MakeBox("NearGlass", {0, 0, 5})->SetSharedMaterial(glass);
    MakeBox("FarGlass", {0, 0, 30})->SetSharedMaterial(glass);
    MakeBox("Wall", {0, 0, 50});
    // The wall is the farthest box yet comes first, because opaque draws precede blended ones
    // whatever their distance. The glass then runs from 30 m to 5 m.
    const std::vector<std::string> expected = {"Wall", "FarGlass", "NearGlass"};
    EXPECT_EQ(Drawn(), expected);
}

TEST_F(RenderPipelineTest, HeadlessPicturesAreFlatInTheClearColour) {
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1.0f, 0.0f, 0.0f);
    // The picture takes the size of the screen, so the PNG must come out as 64 x 32.
    Screen::SetResolution(64, 32, false);
    TestSupport::TempDir dir;
    const std::string path = (dir / "shot.png").string();
    bool written = false;
    const EventToken t = ScreenCapture::onCaptured().Add([&](const std::string& p, bool ok) { written = ok && p == path; });
    ScreenCapture::CaptureScreenshot(path);
    // The request only queues the path; the file is written at the end of this frame.
    Runtime::Frame(1.0f / 60.0f);
    // The handler captures locals by reference, so it must be removed before they go out of scope.
    ScreenCapture::onCaptured().Remove(t);
    EXPECT_TRUE(written);
    std::string error;
    auto png = Texture::FromImageBytes(TestSupport::ReadFile(path), error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 64);
    EXPECT_EQ(png->height, 32);
    // Bytes 0 and 1 are red and green of the first pixel: 255 and 0 for a red background.
    EXPECT_EQ(png->pixels[0], 255);
    EXPECT_EQ(png->pixels[1], 0);

    // A camera drawn into a texture on request reads back its clear colour too.
    Entity* e = Entity::Create("Minimap");
    auto* mini = e->AddComponent<Camera>();
    mini->targetTexture = RenderTexture::Create(8, 8);
    mini->backgroundColor = Color(0, 0, 1);
    mini->Render();
    // Four bytes for each of 64 pixels, 256 in all. Byte 2 of a pixel is its blue channel.
    ASSERT_EQ(mini->targetTexture->pixels.size(), 8u * 8u * 4u);
    EXPECT_EQ(mini->targetTexture->pixels[2], 255);
}

TEST_F(RenderPipelineTest, BadScreenshotRequestsAreRefusedWithALogLine) {
    TestSupport::LogCapture log;
    ScreenCapture::CaptureScreenshot("");
    // An empty name is refused at once and never queued.
    EXPECT_EQ(ScreenCapture::pendingCount(), 0);
    ScreenCapture::CaptureScreenshot("/no/such/folder/shot.png");
    // A path in a folder that does not exist fails only when the file is written, so a frame has
    // to run before the second message appears.
    Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("no file name given"));
    EXPECT_TRUE(log.Contains("was not written"));
}
