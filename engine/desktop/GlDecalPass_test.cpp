// The window's decal and sprite passes under a private Xvfb: a baked projector's picture lies on the face it was
// cut from and nowhere else, it stays on its box when the box moves, and a sprite shows flat where it stands.
// Skipped, with the reason, where no Xvfb program is installed.
#include "engine/assets/Texture.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "testing/desktop/WindowTest.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

constexpr int kW = 320, kH = 240;

std::shared_ptr<Texture> Flat(const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = t->height = 8;
    for (int i = 0; i < 64; ++i) t->pixels.insert(t->pixels.end(), {r, g, b, 255});
    return t;
}

struct GlDecalPassTest : TestSupport::WindowTest {

    Entity* box = nullptr;
    DecalProjector* decal = nullptr;

    void SetUp() override {
        if (!server) GTEST_SKIP() << "no display for the window tests: " << why;
        Runtime::Reset();
        RenderSettings::Reset();
        ASSERT_TRUE(TestSupport::OpenWindow("decal test", kW, kH));
        TextureRegistry::Register("RedDecal", Flat("RedDecal", 255, 0, 0));

        Entity* eye = Entity::Create("Eye");
        eye->transform().SetPosition({0, 0, -6});
        auto* c = eye->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color::Black();

        // A grey 4 m box whose front face stands 4 m ahead of the camera.
        box = Entity::Create("Hull");
        box->AddComponent<MeshFilter>()->mesh = Mesh::Box(Vector3(4.0f));
        auto grey = std::make_shared<Material>();
        grey->shader = "Unlit/Color";
        grey->color = Color(0.5f, 0.5f, 0.5f);
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(grey);

        // A 1.5 m decal on the middle of the front face, projecting into it (its +Y out of the face).
        Entity* d = Entity::Create("Star", &box->transform());
        d->transform().SetLocalPosition({0, 0, -2});
        d->transform().SetLocalRotation(Math::Euler(-90, 0, 0));
        d->transform().SetLocalScale({1.5f, 0.5f, 1.5f});
        decal = d->AddComponent<DecalProjector>();
        decal->sharedMaterial = std::make_shared<Material>();
        decal->sharedMaterial->shader = "Unlit/Decal";
        decal->material()->textures["_MainTex"].texture = "RedDecal";
        decal->Bake();

        // A green mark 2 cm off the face, up and to the right, facing out of it.
        Entity* mark = Entity::Create("Mark", &box->transform());
        mark->transform().SetLocalPosition({1.2f, 1.2f, -2.02f});
        mark->transform().SetLocalRotation(Math::LookRotation({0, 0, -1}));
        // 8 px at 100 px a metre, times 4: a 32 cm mark.
        mark->transform().SetLocalScale(Vector3(4.0f));
        mark->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Flat("Hole", 0, 255, 0));
    }
    void TearDown() override {
        Runtime::Reset();
        TextureRegistry::Unregister("RedDecal");
        if (server) DesktopWindow::Close();
    }

    static std::shared_ptr<Texture> Shot() { return TestSupport::WindowShot(); }
};

using TestSupport::At;
using TestSupport::Rgb;
bool Red(Rgb p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool Grey(Rgb p) { return std::abs(p.r - 128) < 8 && std::abs(p.g - 128) < 8 && std::abs(p.b - 128) < 8; }
bool Green(Rgb p) { return p.g > 200 && p.r < 40 && p.b < 40; }

}  // namespace

TEST_F(GlDecalPassTest, TheDecalLiesOnItsFaceAndTheMarkBesideIt) {
    auto shot = Shot();
    ASSERT_TRUE(shot);
    // About 52 pixels a metre at the face: the decal spans 39 pixels each way from the middle.
    EXPECT_TRUE(Red(At(*shot, kW / 2, kH / 2))) << At(*shot, kW / 2, kH / 2);
    EXPECT_TRUE(Red(At(*shot, kW / 2 + 30, kH / 2 - 30))) << At(*shot, kW / 2 + 30, kH / 2 - 30);
    EXPECT_TRUE(Grey(At(*shot, kW / 2 + 50, kH / 2))) << "the face beside the decal " << At(*shot, kW / 2 + 50, kH / 2);
    EXPECT_TRUE(Grey(At(*shot, kW / 2 - 80, kH / 2 + 80))) << At(*shot, kW / 2 - 80, kH / 2 + 80);
    // The mark, 1.2 m right of and above the middle.
    EXPECT_TRUE(Green(At(*shot, kW / 2 + 62, kH / 2 - 62))) << At(*shot, kW / 2 + 62, kH / 2 - 62);

    // Unbaked, the decal is not drawn.
    decal->Unbake();
    shot = Shot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Grey(At(*shot, kW / 2, kH / 2))) << At(*shot, kW / 2, kH / 2);
}

TEST_F(GlDecalPassTest, TheDecalTravelsWithItsBox) {
    box->transform().SetPosition({-1.0f, 0, 0});
    auto shot = Shot();
    ASSERT_TRUE(shot);
    // A metre to the left is about 52 pixels: the decal's middle went with the box, the old middle is the face.
    EXPECT_TRUE(Red(At(*shot, kW / 2 - 52, kH / 2))) << At(*shot, kW / 2 - 52, kH / 2);
    EXPECT_TRUE(Grey(At(*shot, kW / 2 + 5, kH / 2 + 0))) << At(*shot, kW / 2 + 5, kH / 2);
}
