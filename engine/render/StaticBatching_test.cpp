// Static batches: one combined mesh per material stands in for its originals, until one of them changes.
#include "engine/render/StaticBatching.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct StaticBatchingTest : ::testing::Test {
    std::shared_ptr<NullRenderer> recorder = std::make_shared<NullRenderer>();
    std::shared_ptr<Mesh> box = Mesh::Box(Vector3(1.0f));
    std::shared_ptr<Material> stone = std::make_shared<Material>(), glass = std::make_shared<Material>();
    Entity* res = nullptr;

    void SetUp() override {
        Runtime::Reset();
        RenderPipeline::SetBackend(recorder);
        Entity* eye = Entity::Create("Eye");
        eye->AddComponent<Camera>();
        eye->transform().SetPosition(Vector3(0.0f, 2.0f, -20.0f));
        res = Entity::Create("Res");
        res->transform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    }
    void TearDown() override {
        RenderPipeline::Reset();
        Runtime::Reset();
    }
    MeshRenderer* Piece(const char* name, float x, const std::shared_ptr<Material>& m, Transform* parent) {
        Entity* e = Entity::Create(name, parent);
        e->transform().SetLocalPosition(Vector3(x, 0.0f, 0.0f));
        e->AddComponent<MeshFilter>()->mesh = box;
        auto* r = e->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }
    std::vector<std::string> Drawn() {
        Runtime::Frame(1.0f / 60.0f);
        return recorder->lastFrame().at(0).meshes;
    }
};
}  // namespace

TEST_F(StaticBatchingTest, OneCombinedMeshPerMaterialDrawsUntilAPieceChanges) {
    MeshRenderer* a = Piece("A", -2.0f, stone, &res->transform());
    Entity* shed = Entity::Create("Shed", &res->transform());
    MeshRenderer* b = Piece("B", 0.0f, stone, &shed->transform());
    Piece("C", 2.0f, stone, &shed->transform());
    Piece("Window", 4.0f, glass, &res->transform());  // alone with its material: left as it is
    Piece("Outside", 6.0f, stone, nullptr);            // not under the root

    ASSERT_EQ(StaticBatching::Combine(*res), 1);
    Transform* holder = res->transform().Find("Combined Mesh (root: Res)");
    ASSERT_NE(holder, nullptr);
    const auto* combined = holder->entity()->GetComponent<MeshRenderer>();
    ASSERT_NE(combined, nullptr);
    ASSERT_NE(combined->mesh(), nullptr);
    EXPECT_EQ(combined->mesh()->indices.size(), box->indices.size() * 3);
    EXPECT_EQ(combined->sharedMaterial(), stone);
    // The combined vertices lie where the pieces stand (B's box spans x -0.5 .. 0.5 in the root's space).
    EXPECT_NEAR(combined->bounds().min().x, -2.5f, 1e-4f);
    EXPECT_NEAR(combined->bounds().max().x, 2.5f, 1e-4f);
    EXPECT_NEAR(combined->bounds().center.z, 5.0f, 1e-4f);

    auto drawn = Drawn();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Combined Mesh (root: Res)", "Outside", "Window"}));

    // Combining again adds nothing: the pieces already belong to a batch.
    EXPECT_EQ(StaticBatching::Combine(*res), 0);

    // A piece knocked over: the batch falls apart and every piece draws itself again, for good.
    b->transform().SetLocalRotation(Math::Euler(0.0f, 0.0f, 30.0f));
    drawn = Drawn();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"A", "B", "C", "Outside", "Window"}));
    b->transform().SetLocalRotation(Math::Identity());
    a->SetEnabled(false);
    drawn = Drawn();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"B", "C", "Outside", "Window"}));
}
