// Copies of live hierarchies: fields, references moved into the copy, assets shared, Awake after the fields.
#include "engine/assets/Asset.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Checks one copied hierarchy that holds each case at once: a plain field, a reference inward, a
// reference outward, a shared asset, a switched-off child and a component type that was not
// registered.
struct Clip : Asset {
    std::string TypeName() const override { return "Clip"; }
};

struct Gun : Component {
    float reload = 1.0f;
    Ref<Entity> muzzle;
    Ref<Entity> target;  // outside the hierarchy
    std::shared_ptr<Clip> sound;
    float reloadSeenInAwake = -1.0f;
    // reloadSeenInAwake is left out of the reflected fields, so it is not carried over: a copy
    // starts at -1 and only its own Awake can change it.
    HALVORN_REFLECT(Gun, reload, muzzle, target, sound)
    void Awake() override { reloadSeenInAwake = reload; }
};
struct Unregistered : Component {};

struct InstantiateTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        RegisterComponent<Gun>("Gun");
    }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(InstantiateTest, CopiesFieldsMovesInnerReferencesAndKeepsOuterOnes) {
    Entity* outside = Entity::Create("Enemy");
    Entity* tank = Entity::Create("Tank");
    Entity* barrel = Entity::Create("Barrel", &tank->transform());
    Entity* hidden = Entity::Create("Hidden", &tank->transform());
    hidden->SetActive(false);
    barrel->transform().SetLocalPosition({0, 1, 3});
    auto* gun = tank->AddComponent<Gun>();
    gun->reload = 7.5f;
    gun->muzzle = barrel;
    gun->target = outside;
    gun->sound = std::make_shared<Clip>();
    gun->sound->name = "Bang";
    // Must exist before Instantiate runs, since the warning about the unregistered component is
    // logged during that call.
    TestSupport::LogCapture log;
    tank->AddComponent<Unregistered>();

    Entity* copy = Instantiate(*tank, Vector3(10, 0, 0), Math::Identity());
    auto* g2 = copy->GetComponent<Gun>();
    ASSERT_NE(g2, nullptr);
    EXPECT_NE(g2, gun);
    EXPECT_FLOAT_EQ(g2->reload, 7.5f);
    // The original's Awake ran inside AddComponent and saw the default 1.0. Reading 7.5 here shows
    // that the copy woke only after its fields were filled.
    EXPECT_FLOAT_EQ(g2->reloadSeenInAwake, 7.5f);
    EXPECT_EQ(g2->muzzle.get(), copy->Find("Barrel"));
    EXPECT_EQ(g2->target.get(), outside);
    EXPECT_EQ(g2->sound, gun->sound);
    EXPECT_FALSE(copy->Find("Hidden")->activeSelf());
    // Barrel's local x is 0 under a root placed at x = 10 without rotation, so its world x is 0 +
    // 10.
    EXPECT_NEAR(copy->Find("Barrel")->transform().position().x, 10.0f, 1e-4);
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_TRUE(log.Contains("not registered"));
}
