// Image meshes: a simple quad, a part-filled quad from either end, and nine slices from the sprite's borders.
#include "engine/ui/Image.h"

#include "engine/assets/Mesh.h"
#include "engine/scene/Entity.h"
#include "engine/serial/Json.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Checks image geometry by building meshes directly and reading their bounds, corners and texture
// coordinates, without drawing anything. The fixture gives each widget test a fresh 200 x 100
// image centred on the origin, which is what the expected positions are worked out from. Textures
// are made in memory by a helper that the JSON test at the end shares. That last test needs no
// scene: its resolver turns names into assets, so it can follow a sprite field from text to object
// and back.
struct WidgetImageTest : ::testing::Test {
    Image* image = nullptr;
    void SetUp() override {
        Runtime::Reset();
        Entity* e = Entity::Create("Health");
        RectTransform::Of(e)->sizeDelta = {200, 100};  // -100..100 by -50..50
        image = e->AddComponent<Image>();
    }
    void TearDown() override { Runtime::Reset(); }
};

std::shared_ptr<Texture> MakeTexture(int w, int h) {
    auto t = std::make_shared<Texture>();
    t->name = "hud";
    t->width = w;
    t->height = h;
    // Four values for each pixel, so the buffer matches the stated width and height.
    t->pixels.assign(static_cast<std::size_t>(w * h * 4), 255);
    return t;
}
}  // namespace

TEST_F(WidgetImageTest, FilledImagesShowTheirFractionFromTheChosenEdge) {
    using F = Image::FillMethod;
    // Here min and max are the expected corners of the visible part. A quarter of the 200 width is
    // 50, so filling from the left covers -100 to -50 and from the right 50 to 100.
    struct Case {
        F method;
        int origin;
        float amount;
        Vector2 min, max;
    } cases[] = {
        {F::Horizontal, 0, 0.25f, {-100, -50}, {-50, 50}},
        {F::Horizontal, 1, 0.25f, {50, -50}, {100, 50}},
        {F::Vertical, 0, 0.5f, {-100, -50}, {100, 0}},
        {F::Vertical, 1, 0.1f, {-100, 40}, {100, 50}},
        {F::Vertical, 0, 1.0f, {-100, -50}, {100, 50}},
    };
    image->type = Image::Type::Filled;
    for (const auto& c : cases) {
        // One image serves all the cases, so method, origin and amount are set anew each time.
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        const UIMesh m = image->BuildMesh();
        ASSERT_EQ(m.vertices.size(), 4u);
        Vector2 lo, hi;
        m.Bounds(lo, hi);
        EXPECT_NEAR(lo.x, c.min.x, 1e-3f);
        EXPECT_NEAR(lo.y, c.min.y, 1e-3f);
        EXPECT_NEAR(hi.x, c.max.x, 1e-3f);
        EXPECT_NEAR(hi.y, c.max.y, 1e-3f);
    }
    // An empty bar yields no vertices at all, not a quad of zero width.
    image->SetFillAmount(0);
    EXPECT_TRUE(image->BuildMesh().vertices.empty());

    TestSupport::LogCapture log;
    image->SetFillAmount(2);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    // The refused value leaves the 1 that the clamped 2 stored just before.
    image->SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(WidgetImageTest, SpriteRegionSetsTextureCoordinatesAndBordersSliceTheQuad) {
    // The region is the right half of the texture, so u runs from 32 / 64 = 0.5 to 64 / 64 = 1.
    image->sprite = Sprite::Create(MakeTexture(64, 32), Rect(32, 0, 32, 32));
    UIMesh simple = image->BuildMesh();
    ASSERT_EQ(simple.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(simple.vertices[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(simple.vertices[2].uv.x, 1.0f);
    EXPECT_EQ(simple.triangleCount(), 2);

    image->sprite->border = {8, 8, 8, 8};
    image->type = Image::Type::Sliced;
    UIMesh sliced = image->BuildMesh();
    // The middle column and row keep some size, 200 - 16 = 184 by 100 - 16 = 84, so no slice is
    // dropped and 9 x 4 = 36 vertices remain.
    EXPECT_EQ(sliced.vertices.size(), 36u);  // nine quads
    // The lower left slice keeps its 8 pixels.
    EXPECT_FLOAT_EQ(sliced.vertices[2].position.x, -92);
    // Vertex 2 is the inner corner of the first slice: -100 + 8 = -92 across and -50 + 8 = -42 up.
    EXPECT_FLOAT_EQ(sliced.vertices[2].position.y, -42);

    TestSupport::LogCapture log;
    // The region would reach 8 + 16 = 24 in a texture of 16, so the sprite falls back to the whole
    // texture and a message is logged.
    auto bad = Sprite::Create(MakeTexture(16, 16), Rect(8, 8, 16, 16));
    EXPECT_EQ(bad->rect, Rect(0, 0, 16, 16));
    EXPECT_TRUE(log.Contains("outside texture 'hud'"));
}

TEST_F(WidgetImageTest, RawImageShowsItsRegionOfTheTexture) {
    auto* raw = image->entity()->AddComponent<RawImage>();
    // Given directly in texture coordinates, not pixels: u runs from 0.25 to 0.25 + 0.5 = 0.75.
    raw->uvRect = Rect(0.25f, 0, 0.5f, 1);
    const UIMesh m = raw->BuildMesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(m.vertices[0].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(m.vertices[2].uv.x, 0.75f);
}

// Content names a picture file for an image's sprite: the texture read into the field becomes a sprite of the
// whole texture; a name of some other kind of asset stays an error.
namespace {
struct IconResolver : JsonResolver {
    // One texture is held for the resolver's lifetime, so the test can check that the sprite
    // refers to this very object.
    std::shared_ptr<Texture> texture = MakeTexture(32, 16);
    std::shared_ptr<Asset> ResolveAsset(const std::string& name) override {
        if (name == "hud") return texture;
        // A real asset of the wrong kind, so the failure comes from its type and not from an
        // unknown name.
        if (name == "mesh") return std::make_shared<Mesh>();
        return nullptr;
    }
    Object* ResolveObject(const std::string&) override { return nullptr; }
};
struct IconHolder {
    std::shared_ptr<Sprite> icon;
    HALVORN_REFLECT(IconHolder, icon)
};
}  // namespace

TEST(ImageSpriteField, ATextureNamedForASpriteBecomesASpriteOfTheWholeTexture) {
    IconResolver resolver;
    IconHolder in;
    ASSERT_TRUE(Json::FromJson(R"({"icon":"hud"})", in, &resolver));
    // Stops the test here if the field is empty, since the lines below dereference it.
    ASSERT_TRUE(in.icon);
    EXPECT_EQ(in.icon->texture, resolver.texture);
    EXPECT_EQ(in.icon->rect.width, 32.0f);
    EXPECT_EQ(in.icon->rect.height, 16.0f);
    EXPECT_EQ(in.icon->name, "hud");
    // Written back, it names its texture again.
    EXPECT_EQ(Json::ToJson(in, &resolver), R"({"icon":"hud"})");

    IconHolder wrong;
    // The result reports the error and the field stays empty.
    Json::Result res = Json::FromJsonOverwrite(R"({"icon":"mesh"})", wrong, &resolver);
    EXPECT_FALSE(res);
    EXPECT_FALSE(wrong.icon);
}
