// Decal projectors: each keeps its own material copy, and baking is a state that placing code toggles.
#include "engine/render/DecalProjector.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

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
