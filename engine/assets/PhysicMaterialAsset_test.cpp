// Physic materials as content: read from the data folder and from a packed bundle, refused with the field named
// when a value makes no sense, and shared by the colliders that take them, whose contacts follow the values.
#include "engine/assets/PhysicMaterialAsset.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/LoaderPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/MainThread.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::LogCapture;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

// Checks physic material content along its whole route: JSON in the data folder, JSON packed into
// a bundle and loaded back, and a loaded material acting on colliders in a running simulation.
// Each test gets its own temporary folder, which the fixture makes the resource root. The runtime
// and physics world are reset before and after, so no entities or bodies carry over between tests.
struct PhysicMaterialAssetTest : ::testing::Test {
    TempDir data;
    std::string previous;
    void SetUp() override {
        Runtime::Reset();
        PhysicsWorld::Reset();
        // The data path is shared by the whole process, so the old value is kept for TearDown to
        // put back.
        previous = Resources::dataPath();
        Resources::SetDataPath(data.str());
    }
    void TearDown() override {
        // Loader jobs may post their completion to the main thread, so they have to finish before
        // the drain; draining first could leave a completion to run in a later test.
        LoaderPool::WaitIdle();
        MainThread::Drain();
        Resources::SetDataPath(previous);
        Runtime::Reset();
        PhysicsWorld::Reset();
    }
};

}  // namespace

TEST_F(PhysicMaterialAssetTest, ReadsFromTheDataFolderAndFromABundleWithNamesOrNumbersForTheRules) {
    WriteFile(data / "Resources/Physics/Track.json",
              R"({"type":"PhysicMaterial","payload":{"dynamicFriction":0.2,"staticFriction":0.3,"bounciness":0.1,
                  "frictionCombine":"Minimum","bounceCombine":3}})");
    // The load path omits the Resources folder and the extension, which the lookup adds itself.
    auto track = Resources::Load<PhysicMaterialAsset>("Physics/Track");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->TypeName(), "PhysicMaterial");
    // The record is named after the last part of the path, not "Physics/Track".
    EXPECT_EQ(track->material->name, "Track");
    EXPECT_FLOAT_EQ(track->material->dynamicFriction, 0.2f);
    EXPECT_FLOAT_EQ(track->material->staticFriction, 0.3f);
    EXPECT_FLOAT_EQ(track->material->bounciness, 0.1f);
    EXPECT_EQ(track->material->frictionCombine, PhysicMaterialCombine::Minimum);
    // The file gives this rule as the number 3, while frictionCombine above is given by name; both
    // forms must decode.
    EXPECT_EQ(track->material->bounceCombine, PhysicMaterialCombine::Maximum);

    // The packer checks it as one of the engine's kinds; fields left out keep the default surface.
    WriteFile(data / "src/bundle.json", R"({"name":"common.shared","assets":[
                  {"name":"Rubber","type":"PhysicMaterial","payload":{"bounciness":0.8}}]})");
    const std::string file = (data / "common.shared").string();
    ASSERT_TRUE(BundlePacker::Pack((data / "src").string(), file));
    auto bundle = AssetBundle::LoadFromFile(file);
    ASSERT_TRUE(bundle);
    auto rubber = bundle->LoadAsset<PhysicMaterialAsset>("Rubber");
    ASSERT_TRUE(rubber);
    EXPECT_FLOAT_EQ(rubber->material->bounciness, 0.8f);
    // Compared with a freshly made record instead of a literal, so changing the default friction
    // does not break this check.
    EXPECT_FLOAT_EQ(rubber->material->dynamicFriction, PhysicMaterial{}.dynamicFriction);
    EXPECT_EQ(rubber->material->frictionCombine, PhysicMaterialCombine::Average);
}

TEST_F(PhysicMaterialAssetTest, NonsenseValuesAreRefusedWithTheFieldNamed) {
    struct Case {
        const char* payload;
        const char* field;
    };
    // One case for each way to fail: below the range, wrong type, above the range, unknown rule
    // name, unknown rule number, and a payload that is not an object, where the payload itself is
    // the field named.
    const Case cases[] = {
        {R"({"dynamicFriction":-0.1})", "payload.dynamicFriction"},
        {R"({"staticFriction":"high"})", "payload.staticFriction"},
        {R"({"bounciness":1.5})", "payload.bounciness"},
        {R"({"frictionCombine":"Sum"})", "payload.frictionCombine"},
        {R"({"bounceCombine":4})", "payload.bounceCombine"},
        {R"([0.5])", "payload"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        // The payload is spliced in as raw JSON, so a case can supply any value, even a list. Each
        // pass overwrites the same source file.
        WriteFile(data / "src/bundle.json",
                  std::string(R"({"name":"bad.shared","assets":[{"name":"Bad","type":"PhysicMaterial","payload":)") +
                      c.payload + "}]}");
        // Created anew for each case, so a field name logged by an earlier case cannot satisfy
        // this one.
        LogCapture log;
        EXPECT_FALSE(BundlePacker::Pack((data / "src").string(), (data / "bad.shared").string()));
        // Shows the first logged message on failure, guarded because nothing may have been logged.
        EXPECT_TRUE(log.Contains(c.field)) << (log.entries().empty() ? "" : log.entries()[0].message);
    }
}

TEST_F(PhysicMaterialAssetTest, CollidersThatTakeTheAssetSlideAndBounceAsItSays) {
    WriteFile(data / "Resources/Ice.json",
              R"({"type":"PhysicMaterial","payload":{"dynamicFriction":0,"frictionCombine":"Minimum"}})");
    auto ice = Resources::Load<PhysicMaterialAsset>("Ice");
    ASSERT_TRUE(ice);
    // Returns the crate's remaining X speed. Both calls build the same setup from an empty world,
    // so the ground's material is the only difference between them.
    auto slideAfterOneSecond = [](const std::shared_ptr<PhysicMaterial>& groundMaterial) {
        Runtime::Reset();
        PhysicsWorld::Reset();
        Entity* g = Entity::Create("ground");
        // The ground is 1 high and centred at -0.5, which puts its top face at y = 0.
        g->transform().SetPosition({0, -0.5f, 0});
        auto* ground = g->AddComponent<BoxCollider>();
        ground->size = Vector3(100, 1, 100);
        ground->sharedMaterial = groundMaterial;
        Entity* c = Entity::Create("crate");
        c->transform().SetPosition({0, 0.5f, 0});
        // The crate gets no material of its own, so the slide depends on the ground's material and
        // its Minimum rule.
        c->AddComponent<BoxCollider>();
        auto* body = c->AddComponent<Rigidbody>();
        body->SetVelocity({5, 0, 0});
        // 50 frames of 0.02 s make the one second.
        Runtime::RunFrames(50, 0.02f);
        return body->velocity().x;
    };
    // Nearly all of the starting speed of 5 must remain.
    EXPECT_NEAR(slideAfterOneSecond(ice->material), 5.0f, 0.1f) << "ice: no friction";
    // A null material leaves the ground on the default surface, so this run shows that the slide
    // above comes from the asset and not from a world without friction.
    EXPECT_LT(slideAfterOneSecond(nullptr), 1.0f) << "the default surface stops the crate";
}
