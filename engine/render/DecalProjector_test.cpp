// Decal projectors: each keeps its own material copy; baking cuts the surfaces in the box that face the
// projector into a decal mesh that the pipeline hands to the backend.
#include "engine/render/DecalProjector.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Engine;

TEST(DecalProjector, OwnMaterialCopyLeavesTheSharedOneAndOtherProjectorsAlone) {
    Runtime::Reset();
    auto shared = std::make_shared<Material>();
    shared->name = "Decal";
    shared->shader = "Custom/Decal";
    shared->textures["_MainTex"].texture = "Blank";
    auto* a = Entity::Create("A")->AddComponent<DecalProjector>();
    auto* b = Entity::Create("B")->AddComponent<DecalProjector>();
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;

    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(a->material(), own) << "one copy, made on first use";
    EXPECT_EQ(own->shader, "Custom/Decal");
    own->textures["_MainTex"].texture = "Star";
    EXPECT_EQ(a->drawnMaterial()->GetTexture("_MainTex")->texture, "Star");
    EXPECT_EQ(shared->GetTexture("_MainTex")->texture, "Blank");
    EXPECT_EQ(b->drawnMaterial(), shared);

    // A new shared material replaces the copy.
    auto other = std::make_shared<Material>();
    a->sharedMaterial = other;
    EXPECT_EQ(a->drawnMaterial(), other);
    EXPECT_NE(a->material(), own);

    auto* none = Entity::Create("C")->AddComponent<DecalProjector>();
    EXPECT_EQ(none->material(), nullptr);
    Runtime::Reset();
}

TEST(DecalProjector, BakeAndUnbakeAreRecorded) {
    Runtime::Reset();
    auto* p = Entity::Create("P")->AddComponent<DecalProjector>();
    EXPECT_FALSE(p->isBaked());
    p->Bake();
    EXPECT_TRUE(p->isBaked());
    p->Unbake();
    EXPECT_FALSE(p->isBaked());
    Runtime::Reset();
}

namespace {
Entity* Box(const char* name, const Vector3& at) {
    Entity* e = Entity::Create(name);
    e->transform().SetPosition(at);
    e->AddComponent<MeshFilter>()->mesh = Mesh::Box(Vector3(1.0f));
    e->AddComponent<MeshRenderer>();
    return e;
}

// Area of the mesh's triangles, in its own space.
float Area(const Mesh& m) {
    float a = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 p = m.vertices[m.indices[i]], q = m.vertices[m.indices[i + 1]], r = m.vertices[m.indices[i + 2]];
        a += 0.5f * Math::Magnitude(glm::cross(q - p, r - p));
    }
    return a;
}
}  // namespace

TEST(DecalProjector, BakingCutsTheFacingSurfacesInsideTheBox) {
    Runtime::Reset();
    Entity* hull = Box("Hull", Vector3(0.0f));
    Box("FarAway", Vector3(10.0f, 0.0f, 0.0f));
    // On the hull's top, looking down, 0.4 m square and 0.2 m deep: it holds a patch of the top face and the
    // upper rims of the sides, which face sideways and take no picture.
    Entity* e = Entity::Create("Decal", &hull->transform());
    e->transform().SetLocalPosition(Vector3(0.1f, 0.5f, 0.0f));
    e->transform().SetLocalScale(Vector3(0.4f, 0.2f, 0.4f));
    auto* p = e->AddComponent<DecalProjector>();
    EXPECT_EQ(p->projectedMesh(), nullptr) << "nothing is drawn before baking";
    p->Bake();
    const Mesh* m = p->projectedMesh();
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(Area(*m), 1.0f, 1e-4f) << "the whole unit square of the box, in the projector's space";
    for (std::size_t i = 0; i < m->vertices.size(); ++i) {
        const Vector3& v = m->vertices[i];
        EXPECT_NEAR(v.y, 0.0f, 1e-5f);
        EXPECT_LE(std::abs(v.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(v.z), 0.5f + 1e-5f);
        EXPECT_NEAR(m->uvs[i].x, v.x + 0.5f, 1e-5f);
        EXPECT_NEAR(m->uvs[i].y, v.z + 0.5f, 1e-5f);
    }

    // Past the hull's edge only the part over the hull is cut.
    e->transform().SetLocalPosition(Vector3(0.5f, 0.5f, 0.0f));
    p->Unbake();
    EXPECT_EQ(p->projectedMesh(), nullptr);
    p->Bake();
    ASSERT_NE(p->projectedMesh(), nullptr);
    EXPECT_NEAR(Area(*p->projectedMesh()), 0.5f, 1e-4f);

    // Upside down it faces the hull's inside: back faces take no picture, and nothing is left to draw.
    e->transform().SetLocalRotation(Math::Euler(180.0f, 0.0f, 0.0f));
    p->Unbake();
    p->Bake();
    EXPECT_EQ(p->projectedMesh(), nullptr);
    Runtime::Reset();
}

TEST(DecalProjector, BakedProjectorsReachTheBackendAndTravelWithTheirParent) {
    Runtime::Reset();
    auto recorder = std::make_shared<NullRenderer>();
    RenderPipeline::SetBackend(recorder);
    Entity* eye = Entity::Create("Eye");
    eye->AddComponent<Camera>();
    eye->transform().SetPosition(Vector3(0.0f, 3.0f, -5.0f));
    Entity* hull = Box("Hull", Vector3(0.0f, 0.0f, 0.0f));
    Entity* e = Entity::Create("Star", &hull->transform());
    e->transform().SetLocalPosition(Vector3(0.0f, 0.5f, 0.0f));
    e->transform().SetLocalScale(Vector3(0.5f));
    auto* p = e->AddComponent<DecalProjector>();
    // As content marks it: baked, cut when first drawn.
    p->baked = true;
    Runtime::Frame(1.0f / 60.0f);
    ASSERT_EQ(recorder->lastFrame().size(), 1u);
    EXPECT_EQ(recorder->lastFrame()[0].decals, std::vector<std::string>{"Star"});
    const Mesh* cut = p->projectedMesh();
    ASSERT_NE(cut, nullptr);

    // The hull drives off: the decal's mesh stays the same and its placement follows the hull.
    hull->transform().SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(p->projectedMesh(), cut);
    EXPECT_NEAR(e->transform().position().z, 3.0f, 1e-5f);
    EXPECT_EQ(recorder->lastFrame()[0].decals, std::vector<std::string>{"Star"});

    p->Unbake();
    Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(recorder->lastFrame()[0].decals.empty());
    RenderPipeline::Reset();
    Runtime::Reset();
}
