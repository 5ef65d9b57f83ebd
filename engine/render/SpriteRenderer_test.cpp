// Sprite renderers: where the picture lies, which part of the texture it shows and their place in the drawing
// order.
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Makes an opaque white texture of four bytes a pixel. The cast comes first so that the product is
// computed as size_t, not int.
std::shared_ptr<Texture> Picture(const char* name, int w, int h) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    return t;
}
}  // namespace

TEST(SpriteRenderer, PictureSizeComesFromTheSpritesPixelsAndTheScale) {
    Runtime::Reset();
    Entity* e = Entity::Create("Mark");
    e->transform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    e->transform().SetLocalScale(Vector3(0.1f));
    auto* r = e->AddComponent<SpriteRenderer>();
    EXPECT_NEAR(Math::Magnitude(r->bounds().extents), 0.0f, 1e-6f) << "no sprite: nothing to show";
    // The sprite is the right-of-centre half of a 200 by 100 texture, starting at pixel 50, so the
    // fractions expected below are 50 / 200 = 0.25, 100 / 200 = 0.5 and 100 / 100 = 1.
    r->sprite = Sprite::Create(Picture("Hole", 200, 100), Rect(50, 0, 100, 100));
    // 100 px at 100 px a metre, scaled 0.1: 10 cm square around the entity, flat in its XY plane.
    const auto c = r->WorldCorners();
    // Half of the 0.1 m side lies on each side of the entity: 1 - 0.05 = 0.95 and 2 - 0.05 = 1.95.
    // Corner 2 is the opposite one, at 1.05 and 2.05.
    EXPECT_NEAR(c[0].x, 0.95f, 1e-5f);
    EXPECT_NEAR(c[0].y, 1.95f, 1e-5f);
    EXPECT_NEAR(c[2].x, 1.05f, 1e-5f);
    EXPECT_NEAR(c[2].y, 2.05f, 1e-5f);
    for (const Vector3& p : c) EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    const Rect uv = r->uvRect();
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.width, 0.5f);
    EXPECT_FLOAT_EQ(uv.height, 1.0f);
    Runtime::Reset();
}

TEST(SpriteRenderer, SpritesReachTheBackendFarthestFirst) {
    Runtime::Reset();
    auto recorder = std::make_shared<NullRenderer>();
    RenderPipeline::SetBackend(recorder);
    Entity::Create("Eye")->AddComponent<Camera>();
    auto hole = Sprite::Create(Picture("Hole", 64, 64));
    // Created near, far, middle, so neither the order of creation nor its reverse could pass for
    // the order by distance.
    for (auto [name, z] : {std::pair{"Near", 3.0f}, std::pair{"Far", 9.0f}, std::pair{"Middle", 6.0f}}) {
        Entity* e = Entity::Create(name);
        e->transform().SetPosition(Vector3(0.0f, 0.0f, z));
        e->AddComponent<SpriteRenderer>()->sprite = hole;
    }
    // A renderer without a sprite, placed among the others; the list expected below has no entry
    // for it.
    Entity::Create("Blank")->AddComponent<SpriteRenderer>()->transform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    Runtime::Frame(1.0f / 60.0f);
    // One camera draws, so the frame holds one record.
    ASSERT_EQ(recorder->lastFrame().size(), 1u);
    EXPECT_EQ(recorder->lastFrame()[0].sprites, (std::vector<std::string>{"Far", "Middle", "Near"}));
    EXPECT_TRUE(recorder->lastFrame()[0].meshes.empty());
    RenderPipeline::Reset();
    Runtime::Reset();
}
