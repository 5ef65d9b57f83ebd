// Texture quality in the window under a private Xvfb: a finely striped ground seen at a low angle is drawn
// sharper far off when anisotropic filtering is forced on, and flattens to grey when the texture limit halves it;
// each knob put back leaves the picture as it was. Skipped, with the reason, where no Xvfb program is installed.
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "testing/desktop/WindowTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Engine;
using TestSupport::At;
using TestSupport::Rgb;

namespace {

constexpr int kW = 320, kH = 240;

// Black and white stripes one texel wide, running along the view: a low view squeezes them together along its
// length only, which is what anisotropic filtering is for.
std::shared_ptr<Texture> Checker() {
    auto t = std::make_shared<Texture>();
    t->name = "FineChecker";
    t->width = t->height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t v = y % 2 ? 255 : 0;
            t->pixels.insert(t->pixels.end(), {v, v, v, 255});
        }
    return t;
}

struct GlTextureQualityTest : TestSupport::WindowTest {
    void SetUp() override {
        if (!server) GTEST_SKIP() << "no display for the window tests: " << why;
        Runtime::Reset();
        RenderSettings::Reset();
        QualitySettings::Reset();
        ASSERT_TRUE(TestSupport::OpenWindow("texture test", kW, kH));
        TextureRegistry::Register("FineChecker", Checker());
        Entity* eye = Entity::Create("Eye");
        eye->transform().SetPosition({0, 1.5f, 0});
        eye->transform().SetEulerAngles({20, 0, 0});
        auto* c = eye->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(0.2f, 0.4f, 0.8f);
        auto m = std::make_shared<Material>();
        m->shader = "Unlit/Texture";
        m->textures["_MainTex"].texture = "FineChecker";
        m->textures["_MainTex"].scale = Vector2(1.0f, 25.0f);  // the top face's v runs across the view: a stripe every 12 cm
        Entity* ground = Entity::Create("Ground");
        ground->transform().SetPosition({0, -0.05f, 0});
        ground->AddComponent<MeshFilter>()->mesh = Mesh::Box(Vector3(200.0f, 0.1f, 200.0f));
        ground->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    }
    void TearDown() override {
        Runtime::Reset();
        QualitySettings::Reset();
        TextureRegistry::Unregister("FineChecker");
        if (server) DesktopWindow::Close();
    }
};

// How much the grey varies over rows [from, to) of the picture: the checks' contrast.
float Contrast(const Texture& t, int from, int to) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < t.width; ++x) {
            const double g = At(t, x, y).g;
            sum += g;
            sq += g * g;
            ++n;
        }
    const double mean = sum / n;
    return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

}  // namespace

TEST_F(GlTextureQualityTest, AnisotropicFilteringAndTheTextureLimitShowAndPutBackLeaveThePictureAsItWas) {
    // Rows of the picture: the far ground, seen at a low angle, and the near ground, seen from above.
    constexpr int kFar[2] = {55, 120}, kNear[2] = {200, 240};
    struct Case {
        const char* knob;
        std::function<void()> on, off;
        bool changesFar, changesNear;  // the near ground is checked only where the knob must change it
    } cases[] = {
        // How much sharper depends on the driver; that the slanted far ground is filtered anew does not.
        {"anisotropic filtering forced on: the far ground is filtered along its slant",
         [] { QualitySettings::SetAnisotropicFiltering(QualitySettings::AnisotropicFiltering::ForceEnable); },
         [] { QualitySettings::SetAnisotropicFiltering(QualitySettings::AnisotropicFiltering::Enable); }, true, false},
        {"texture limit 1: the half-size texture averages the stripes to grey",
         [] { QualitySettings::SetMasterTextureLimit(1); }, [] { QualitySettings::SetMasterTextureLimit(0); }, true,
         true},
    };
    auto changed = [](const Texture& a, const Texture& b, const int rows[2]) {
        int n = 0;
        for (int y = rows[0]; y < rows[1]; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgb p = At(a, x, y), q = At(b, x, y);
                if (std::abs(p.g - q.g) > 8) ++n;
            }
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.knob);
        auto before = TestSupport::WindowShot();
        c.on();
        auto on = TestSupport::WindowShot();
        c.off();
        auto after = TestSupport::WindowShot();
        ASSERT_TRUE(before && on && after);
        const int far = changed(*before, *on, kFar), near = changed(*before, *on, kNear);
        const int rowsFar = (kFar[1] - kFar[0]) * kW, rowsNear = (kNear[1] - kNear[0]) * kW;
        if (c.changesFar) {
            EXPECT_GT(far, rowsFar / 10) << far << " of " << rowsFar;
        }
        if (c.changesNear) {
            EXPECT_GT(near, rowsNear / 10) << near << " of " << rowsNear;
            EXPECT_LT(Contrast(*on, kNear[0], kNear[1]), Contrast(*before, kNear[0], kNear[1]) * 0.3f);
        }
        int back = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgb p = At(*before, x, y), q = At(*after, x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++back;
            }
        EXPECT_EQ(back, 0) << "put back, the picture is not as it was";
    }
}
