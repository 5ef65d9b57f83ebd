// The sun's shadows in the window under a private Xvfb: a plate's shadow darkens the ground where the sun puts it
// and nothing else changes; shadows follow the quality setting, the light's own choice, what each renderer casts and
// takes, and the shadow distance.
// Skipped, with the reason, where no Xvfb program is installed.
#include "engine/desktop/DesktopWindow.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Runtime.h"
#include "testing/desktop/SunlitScene.h"
#include "testing/desktop/WindowTest.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::At;
using TestSupport::Rgb;
using TestSupport::SunlitScene;

namespace {

// Fixture that opens the window at the scene's own size, so the pixel positions kept in
// SunlitScene can be read straight off a screenshot.
struct GlShadowsTest : TestSupport::WindowTest {
    SunlitScene scene;

    void SetUp() override {
        if (!server) GTEST_SKIP() << "no display for the window tests: " << why;
        Runtime::Reset();
        RenderSettings::Reset();
        ASSERT_TRUE(TestSupport::OpenWindow("shadow test", SunlitScene::kW, SunlitScene::kH));
        scene.Build();
    }
    void TearDown() override {
        Runtime::Reset();
        // TearDown also runs after SetUp has skipped. No window was opened then, so it is closed
        // only when there is a server.
        if (server) DesktopWindow::Close();
    }
};

int Brightness(Rgb p) { return p.r + p.g + p.b; }
// The box is stored as first x, last x, first y, last y, with both ends inside; margin widens it
// by that many pixels on every side.
bool InShadowBox(int x, int y, int margin) {
    const auto& b = SunlitScene::kShadow;
    return x >= b[0] - margin && x <= b[1] + margin && y >= b[2] - margin && y <= b[3] + margin;
}

}  // namespace

TEST_F(GlShadowsTest, TheShadowDarkensTheGroundWhereTheSunPutsItAndNothingElse) {
    // Both pictures show the same scene and differ only in the shadow settings, so a pixel that
    // differs between them was changed by the shadow.
    QualitySettings::SetShadows(QualitySettings::ShadowQuality::Disable);
    auto off = TestSupport::WindowShot();
    QualitySettings::SetShadows(QualitySettings::ShadowQuality::All);
    // The ground is 12 m from the camera, so a distance of 50 leaves it well within shadow range.
    QualitySettings::SetShadowDistance(50.0f);
    auto on = TestSupport::WindowShot();
    ASSERT_TRUE(off && on);

    const int cx = (SunlitScene::kShadow[0] + SunlitScene::kShadow[1]) / 2, cy = SunlitScene::kH / 2;
    EXPECT_LT(Brightness(At(*on, cx, cy)), Brightness(At(*off, cx, cy)) / 2)
        << "shadowed " << At(*on, cx, cy) << " open " << At(*off, cx, cy);
    int changed = 0, outside = 0;
    for (int y = 0; y < SunlitScene::kH; ++y)
        for (int x = 0; x < SunlitScene::kW; ++x) {
            const Rgb a = At(*off, x, y), b = At(*on, x, y);
            // A summed difference of up to 3 counts as unchanged: one step of rounding in each
            // channel (1 + 1 + 1) passes, while a step of 4 in a single channel is a change.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 3) continue;
            ++changed;
            // Six pixels around the box still count as shadow, which leaves room for a soft edge.
            if (!InShadowBox(x, y, 6)) ++outside;
        }
    // 34 x 34 is 1156 pixels, so 400 asks for roughly a third of the shadow and still fails when
    // only a sliver is drawn.
    EXPECT_GT(changed, 400) << "the shadow covers about 34 x 34 pixels";
    EXPECT_EQ(outside, 0) << "pixels changed outside the shadow";
}

TEST_F(GlShadowsTest, ShadowsFollowTheSettingTheLightTheRenderersAndTheDistance) {
    // The last two fields default to true, so a row names them only when the plate or the ground
    // opts out.
    struct Case {
        const char* why;
        QualitySettings::ShadowQuality quality;
        Light::Shadows light;
        float distance;
        bool shadowed;
        bool plateCasts = true, groundTakes = true;
    } cases[] = {
        {"shadows on, soft", QualitySettings::ShadowQuality::All, Light::Shadows::Soft, 30.0f, true},
        {"hard only", QualitySettings::ShadowQuality::HardOnly, Light::Shadows::Soft, 100.0f, true},
        {"a hard light", QualitySettings::ShadowQuality::All, Light::Shadows::Hard, 50.0f, true},
        {"shadows off in the settings", QualitySettings::ShadowQuality::Disable, Light::Shadows::Soft, 100.0f, false},
        {"a light that casts none", QualitySettings::ShadowQuality::All, Light::Shadows::None, 100.0f, false},
        {"the ground lies 12 m away, beyond a 10 m shadow distance", QualitySettings::ShadowQuality::All,
         Light::Shadows::Soft, 10.0f, false},
        {"a plate that casts none", QualitySettings::ShadowQuality::All, Light::Shadows::Soft, 50.0f, false, false,
         true},
        {"ground that takes none", QualitySettings::ShadowQuality::All, Light::Shadows::Soft, 50.0f, false, true,
         false},
    };
    const int cx = (SunlitScene::kShadow[0] + SunlitScene::kShadow[1]) / 2, cy = SunlitScene::kH / 2;
    // Each pass sets all five inputs, so no case inherits a value from the one before and rows can
    // be added or reordered freely.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QualitySettings::SetShadows(c.quality);
        QualitySettings::SetShadowDistance(c.distance);
        scene.sun->shadows = c.light;
        scene.plate->GetComponent<MeshRenderer>()->castShadows = c.plateCasts;
        scene.ground->GetComponent<MeshRenderer>()->receiveShadows = c.groundTakes;
        auto shot = TestSupport::WindowShot();
        ASSERT_TRUE(shot);
        // Here the shadowed point is compared with open ground in the same picture, so no second
        // shot without shadows is needed.
        const Rgb shadow = At(*shot, cx, cy), open = At(*shot, SunlitScene::kOpenX, SunlitScene::kOpenY);
        if (c.shadowed) {
            EXPECT_LT(Brightness(shadow), Brightness(open) / 2) << shadow << " / " << open;
        } else {
            // The tolerance of 6 is on the sum of three channels, about two steps in each.
            EXPECT_NEAR(Brightness(shadow), Brightness(open), 6) << shadow << " / " << open;
        }
    }
}
