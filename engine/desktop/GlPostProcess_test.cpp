// The camera effects in the window under a private Xvfb: each one, switched on, changes the picture the way it
// should (highlights roll off, bright things glow, edges darken, colours warm, creases shade, edges smooth, a
// moving camera blurs) and, switched off again, leaves the picture exactly as it was. Skipped, with the reason,
// where no Xvfb program is installed.
#include "engine/desktop/DesktopWindow.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Runtime.h"
#include "testing/desktop/SunlitScene.h"
#include "testing/desktop/WindowTest.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using TestSupport::At;
using TestSupport::Rgb;
using TestSupport::SunlitScene;

namespace {

constexpr int kW = SunlitScene::kW, kH = SunlitScene::kH;

// Screen pixel of a ground point (the camera looks straight down from 12 m, screen up is +Z).
constexpr int GroundX(float x) { return static_cast<int>(kW / 2 + x * 17.32f); }
// Minus, because world +Z points up the screen while picture rows count downwards: z = 4 lies
// about 69 rows above the middle.
constexpr int GroundY(float z) { return static_cast<int>(kH / 2 - z * 17.32f); }

// Runs from 0 for black to 765 for white; Diff has the same range, as the sum of the three
// channels' differences.
int Brightness(Rgb p) { return p.r + p.g + p.b; }
int Diff(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct GlPostProcessTest : TestSupport::WindowTest {
    SunlitScene scene;

    void SetUp() override {
        if (!server) GTEST_SKIP() << "no display for the window tests: " << why;
        Runtime::Reset();
        RenderSettings::Reset();
        // Without shadows, darkening at the block's foot can come only from the effect under test.
        QualitySettings::SetShadows(QualitySettings::ShadowQuality::Disable);
        ASSERT_TRUE(TestSupport::OpenWindow("effects test", kW, kH));
        scene.Build();
        // Diagonal edges to smooth.
        scene.plate->transform().SetEulerAngles({0, 30, 0});
        // A white lamp lying on the ground to glow, and a block standing on it to shade the ground at its foot.
        auto lamp = std::make_shared<Material>();
        lamp->shader = "Unlit/Color";
        lamp->color = Color::White();
        Entity* l = Entity::Create("Lamp");
        l->transform().SetPosition({-5, 0.05f, 4});
        l->AddComponent<MeshFilter>()->mesh = Mesh::Box(Vector3(1.0f, 0.1f, 1.0f));
        l->AddComponent<MeshRenderer>()->SetSharedMaterial(lamp);
        Entity* b = Entity::Create("Block");
        b->transform().SetPosition({4, 1, -3});
        b->AddComponent<MeshFilter>()->mesh = Mesh::Box(Vector3(2.0f));
        b->AddComponent<MeshRenderer>()->SetSharedMaterial(SunlitScene::Lit(Color(0.5f, 0.5f, 0.5f)));
    }
    // GoogleTest runs this even when SetUp skipped the test, so the window is closed only if there
    // was a display to open it on.
    void TearDown() override {
        Runtime::Reset();
        if (server) DesktopWindow::Close();
    }

    // A picture taken with the camera where it stands, the frame before drawn from `from` metres to its side.
    std::shared_ptr<Texture> Shot(float from = 0.0f) {
        // The first frame, drawn from the side, leaves the camera's earlier view behind for motion
        // blur. The second, drawn from the true place, is the one captured. With `from` at 0 both
        // frames share one view.
        const Vector3 at = scene.camera->transform().position();
        scene.camera->transform().SetPosition(at + Vector3(from, 0, 0));
        if (!DesktopWindow::Frame(1.0f / 60.0f)) return nullptr;
        scene.camera->transform().SetPosition(at);
        TestSupport::TempDir dir;
        const std::string path = (dir / "shot.png").string();
        // The capture is asked for before the frame that fulfils it, and the file is read back
        // after that frame while the temporary directory still exists.
        ScreenCapture::CaptureScreenshot(path);
        if (!DesktopWindow::Frame(1.0f / 60.0f)) return nullptr;
        std::string error;
        auto shot = Texture::FromImageBytes(TestSupport::ReadFile(path), error);
        EXPECT_TRUE(shot) << error;
        return shot;
    }
};

}  // namespace

TEST_F(GlPostProcessTest, EachEffectChangesThePictureAsItShouldAndOffLeavesItAsBefore) {
    using Check = std::function<void(const Texture& off, const Texture& on)>;
    const Rgb* unused = nullptr;
    (void)unused;
    // One row of the table: `on` switches a single effect on, and `check` looks at chosen pixels
    // of the pictures without and with it.
    struct Case {
        const char* effect;
        std::function<void(Camera&)> on;
        float cameraMove;  // metres the camera moved since the frame before
        Check check;
    } cases[] = {
        {"high dynamic range: the lamp's white rolls off below full", [](Camera& c) { c.allowHDR = true; }, 0.0f,
         [](const Texture& off, const Texture& on) {
             // The middle of the lamp: plain white is cut off at 255 without the effect and must
             // end below 250 with tone mapping.
             const Rgb a = At(off, GroundX(-5), GroundY(4)), b = At(on, GroundX(-5), GroundY(4));
             EXPECT_EQ(a.r, 255) << a;
             EXPECT_LT(b.r, 250) << b;
         }},
        {"bloom: the ground beside the lamp glows", [](Camera& c) { c.postProcessing.bloom = true; }, 0.0f,
         [](const Texture& off, const Texture& on) {
             // The lamp ends at x = -4.5, so this point is ground 0.3 m, about 5 pixels, beyond
             // its edge, where light can come only from the glow.
             const Rgb a = At(off, GroundX(-4.2f), GroundY(4)), b = At(on, GroundX(-4.2f), GroundY(4));
             EXPECT_GT(Brightness(b), Brightness(a) + 20) << a << " -> " << b;
             EXPECT_LE(Diff(At(off, SunlitScene::kOpenX, SunlitScene::kOpenY),
                            At(on, SunlitScene::kOpenX, SunlitScene::kOpenY)), 3)
                 << "open ground far from the lamp";
         }},
        {"vignette: the corners darken, the middle does not",
         [](Camera& c) {
             c.postProcessing.vignette.enabled = true;
             c.postProcessing.vignette.intensity = 0.45f;
         },
         0.0f,
         [](const Texture& off, const Texture& on) {
             // The corner must lose more than 30 percent of its brightness, while a point near the
             // middle may differ by no more than 3.
             EXPECT_LT(Brightness(At(on, 2, 2)), Brightness(At(off, 2, 2)) * 0.7f);
             EXPECT_LE(Diff(At(off, kW / 2 + 10, kH / 2 + 10), At(on, kW / 2 + 10, kH / 2 + 10)), 3);
         }},
        {"colour grading: the red plate grows redder against its grey", [](Camera& c) { c.postProcessing.colorGrading = true; },
         0.0f,
         [](const Texture& off, const Texture& on) {
             // Compares red minus green and not red alone, so a picture that merely became
             // brighter all over by the same amount would not pass.
             const Rgb a = At(off, GroundX(-4), GroundY(0)), b = At(on, GroundX(-4), GroundY(0));
             EXPECT_GT(b.r - b.g, a.r - a.g) << a << " -> " << b;
         }},
        {"ambient occlusion: the ground at the block's foot darkens, open ground does not",
         [](Camera& c) { c.postProcessing.ambientOcclusion = true; }, 0.0f,
         [](const Texture& off, const Texture& on) {
             // The block's near side stands at x = 3, so this point is ground 0.15 m from its
             // foot. The camera above the origin sees that side, so the block does not hide the
             // point.
             const Rgb a = At(off, GroundX(2.85f), GroundY(-3)), b = At(on, GroundX(2.85f), GroundY(-3));
             EXPECT_LT(Brightness(b), Brightness(a) - 15) << a << " -> " << b;
             EXPECT_LE(Diff(At(off, SunlitScene::kOpenX, SunlitScene::kOpenY),
                            At(on, SunlitScene::kOpenX, SunlitScene::kOpenY)), 3);
         }},
        {"antialiasing: the plate's slanted edges smooth, flat ground stays", [](Camera& c) { c.postProcessing.antialiasing = true; },
         0.0f,
         [](const Texture& off, const Texture& on) {
             // Only flat ground is probed here; that the effect did something is shown by the
             // count of changed pixels in the loop below.
             EXPECT_LE(Diff(At(off, SunlitScene::kOpenX, SunlitScene::kOpenY),
                            At(on, SunlitScene::kOpenX, SunlitScene::kOpenY)), 3);
         }},
        {"motion blur: a moving camera smears the lamp", [](Camera& c) { c.postProcessing.motionBlur = true; }, 0.6f,
         [](const Texture& off, const Texture& on) {
             // The lamp's middle may not grow brighter. The other two points lie 0.1 m outside its
             // edges at -5.5 and -4.5, and their changes are added up, so a smear to either side
             // counts.
             EXPECT_LT(Brightness(At(on, GroundX(-5), GroundY(4))), Brightness(At(off, GroundX(-5), GroundY(4))) + 1);
             EXPECT_GT(Diff(At(off, GroundX(-5.6f), GroundY(4)), At(on, GroundX(-5.6f), GroundY(4))) +
                           Diff(At(off, GroundX(-4.4f), GroundY(4)), At(on, GroundX(-4.4f), GroundY(4))),
                       20)
                 << "beside the lamp";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        // Each case starts from a camera with all effects off, so nothing carries over from the
        // case before.
        scene.camera->allowHDR = false;
        scene.camera->postProcessing = PostProcessProfile{};
        auto off = Shot(c.cameraMove);
        c.on(*scene.camera);
        auto on = Shot(c.cameraMove);
        scene.camera->allowHDR = false;
        scene.camera->postProcessing = PostProcessProfile{};
        // Taken with the same camera movement as the first picture, so any difference between them
        // is something the effect left behind.
        auto again = Shot(c.cameraMove);
        ASSERT_TRUE(off && on && again);
        int changed = 0, back = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // A pixel counts as changed only beyond a difference of 6, but the picture after
                // switching off must match the first one exactly.
                if (Diff(At(*off, x, y), At(*on, x, y)) > 6) ++changed;
                if (Diff(At(*off, x, y), At(*again, x, y)) > 0) ++back;
            }
        EXPECT_GT(changed, 20) << "the effect changed nothing";
        EXPECT_EQ(back, 0) << "switched off, the picture is not as before";
        c.check(*off, *on);
    }
}

TEST_F(GlPostProcessTest, AStillCameraIsNotBlurredAndTheChainWithNothingToDoChangesNothing) {
    // With no effect wanted the scene is drawn straight to the screen; this is the yardstick for
    // the picture that goes through the off-screen chain.
    auto direct = Shot();
    // Motion blur alone sends the picture through the effects, with nothing moving to blur.
    scene.camera->postProcessing.motionBlur = true;
    auto through = Shot();
    ASSERT_TRUE(direct && through);
    int changed = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (Diff(At(*direct, x, y), At(*through, x, y)) > 2) ++changed;
    // The count allows a difference of 2 per pixel, summed over the channels, for rounding on the
    // way through the extra picture.
    EXPECT_EQ(changed, 0);
}
