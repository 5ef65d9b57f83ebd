// Instantiating templates and scenes: hierarchy, poses, component fields, references inside the copy and
// the order of Awake.
#include "engine/assets/EntityTemplate.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Json.h"
#include "testing/engine/TestImage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Engine;
using TestSupport::LogCapture;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

// Takes a small tank template through the real path (source folder, packed bundle, loaded asset)
// and checks the entities that Instantiate makes from it. Two test components stand in for game
// ones: the gun refers to the turret, to an entity and to a texture, and records in Awake what it
// could see by then. The fixture resets the runtime around each test and registers both components
// before anything is instantiated. The scene test skips the bundle and builds its nodes by hand.
struct TestTurret : Component {
    float traverse = 10;
    HALVORN_REFLECT(TestTurret, traverse)
};

// Has one field of each kind that content can set here: a number, a reference to a component, a
// reference to an entity and an asset.
struct TestGun : Component {
    // Differs from the 85 in the tank's file, so a check for 85 shows that the field was really
    // read.
    float calibre = 75;
    Ref<TestTurret> mount;
    Ref<Entity> muzzle;
    std::shared_ptr<Texture> decal;
    // What Awake saw: fields must be in place by then.
    float calibreAtAwake = 0;
    bool mountAtAwake = false;
    void Awake() override {
        calibreAtAwake = calibre;
        mountAtAwake = static_cast<bool>(mount);
    }
    // The two AtAwake fields are left out of this list, so content cannot set them and they show
    // only what Awake stored.
    HALVORN_REFLECT(TestGun, calibre, mount, muzzle, decal)
};

// Parses field values written in a test into the shared read-only form that ComponentData holds;
// malformed text throws, which fails the test.
std::shared_ptr<const nlohmann::ordered_json> Fields(const char* json) {
    return std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::parse(json));
}

template <class T>
void RegisterTestComponent(const char* name) {
    RegisterComponent<T>(name);
}

class EntityTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root counts checked in the tests hold only when the active scene starts out empty.
        Runtime::Reset();
        RegisterTestComponent<TestTurret>("TestTurret");
        RegisterTestComponent<TestGun>("TestGun");
    }
    void TearDown() override { Runtime::Reset(); }

    // Packs the tank and loads it back. NoSuchComponent is in the data on purpose: packing must
    // succeed with it, since unknown component types are reported at instantiation.
    std::shared_ptr<EntityTemplate> LoadTank() {
        WriteFile(dir / "src/bundle.json", R"({"name":"tank.data","assets":[
          {"name":"Decal","type":"Texture","file":"decal.png"},
          {"name":"Tank","type":"Template","payload":{"name":"Tank","tag":"Vehicle","layer":8,"children":[
            {"name":"Turret","position":{"x":0,"y":1.5,"z":0},"rotation":{"x":0,"y":90,"z":0},
             "components":[{"type":"TestTurret","fields":{"traverse":24}}],
             "children":[{"name":"Gun","components":[
               {"type":"TestGun","fields":{"calibre":85,"mount":"Turret:TestTurret","muzzle":"Turret/Gun/Muzzle","decal":"Decal"}},
               {"type":"NoSuchComponent"}],
               "children":[{"name":"Muzzle","active":false}]}]}]}}]})");
        WriteFile(dir / "src/decal.png", TestImage::Png(2, 2, 200, 0, 0));
        std::string path = (dir / "tank.data").string();
        EXPECT_TRUE(BundlePacker::Pack((dir / "src").string(), path));
        auto bundle = AssetBundle::LoadFromFile(path);
        auto tank = bundle->LoadAsset<EntityTemplate>("Tank");
        bundle->Unload(false);  // instantiating must not need the bundle any more
        return tank;
    }

    TempDir dir;
};

}  // namespace

TEST_F(EntityTemplateTest, InstantiateBuildsTheHierarchyWithFieldsAndReferencesInsideEachCopy) {
    auto tank = LoadTank();
    ASSERT_TRUE(tank);
    // Started after the load, so the count at the end covers just the two Instantiate calls.
    LogCapture log;
    Entity* a = tank->Instantiate();
    Entity* b = tank->Instantiate();
    ASSERT_TRUE(a && b);
    // Without a parent each copy becomes a root of the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 2);
    EXPECT_EQ(a->name, "Tank");
    EXPECT_EQ(a->tag, "Vehicle");
    EXPECT_EQ(a->layer, 8);
    EXPECT_TRUE(a->activeSelf());

    Entity* turret = a->Find("Turret");
    ASSERT_TRUE(turret);
    EXPECT_EQ(turret->transform().localPosition(), Vector3(0, 1.5f, 0));
    EXPECT_NEAR(turret->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(turret->GetComponent<TestTurret>()->traverse, 24);

    auto* gun = a->Find("Turret/Gun")->GetComponent<TestGun>();
    ASSERT_TRUE(gun);
    EXPECT_FLOAT_EQ(gun->calibre, 85);
    // The path 'Turret:TestTurret' starts at the copy's root, so it means the Turret child of this
    // Tank, and the part after the colon picks the component.
    EXPECT_EQ(gun->mount.get(), turret->GetComponent<TestTurret>());
    EXPECT_EQ(gun->muzzle.get(), a->Find("Turret/Gun/Muzzle"));
    // Muzzle is inactive in the file, so this also shows that a path finds inactive entities.
    EXPECT_FALSE(gun->muzzle->activeSelf());
    ASSERT_TRUE(gun->decal);
    // The first byte is the red channel, which the test picture fills with 200.
    EXPECT_EQ(gun->decal->pixels[0], 200);
    // Fields and references had their file values when Awake ran, so it came after the whole copy
    // was filled in.
    EXPECT_FLOAT_EQ(gun->calibreAtAwake, 85);
    EXPECT_TRUE(gun->mountAtAwake);

    // The second copy points at its own parts.
    auto* gunB = b->Find("Turret/Gun")->GetComponent<TestGun>();
    EXPECT_EQ(gunB->mount.get(), b->Find("Turret")->GetComponent<TestTurret>());
    // Entities are copied per instance, but the texture is shared: both guns hold the same object.
    EXPECT_EQ(gunB->decal, gun->decal);

    // The unknown component is skipped with one line per copy.
    EXPECT_EQ(log.Count("Template 'Tank': Tank/Turret/Gun: components[1] (NoSuchComponent)"), 2);
}

TEST_F(EntityTemplateTest, InstantiateUnderAParentAndBadFieldsAreLogged) {
    auto tank = LoadTank();
    ASSERT_TRUE(tank);
    // Replaces the fields of the Turret's TestTurret in the loaded template itself, so the copy
    // made below reads text where a number belongs.
    tank->root.children[0].components[0].fields = Fields(R"({"traverse":"fast"})");
    Entity* garage = Entity::Create("Garage");
    LogCapture log;
    Entity* copy = tank->Instantiate(&garage->transform());
    EXPECT_EQ(copy->transform().parent(), &garage->transform());
    EXPECT_FLOAT_EQ(copy->Find("Turret")->GetComponent<TestTurret>()->traverse, 10);  // default kept
    // The message gives the entity's path inside the template, the component's index and the
    // field, enough to find the spot in the content.
    EXPECT_TRUE(log.Contains("Tank/Turret: components[0] (TestTurret): field 'traverse'"));
}

TEST_F(EntityTemplateTest, SceneBuildsItsRootsAndResolvesPathsFromThem) {
    auto scene = std::make_shared<SceneAsset>();
    scene->name = "Garage";
    EntityNode turret;
    turret.name = "Turret";
    // An empty object sets nothing, so the turret keeps its default traverse.
    turret.components.push_back({"TestTurret", Fields("{}")});
    EntityNode gun;
    gun.name = "Gun";
    // A scene has no single root above its entities, so the first name in a path is that of a
    // root: here the gun finds its sibling Turret.
    gun.components.push_back({"TestGun", Fields(R"({"mount":"Turret:TestTurret"})")});
    // The nodes are copied in this order, and the checks below rely on it: roots[0] is the turret
    // and roots[1] the gun.
    scene->entities = {turret, gun};
    scene->Instantiate(*SceneManager::GetActiveScene());
    auto roots = SceneManager::GetActiveScene()->GetRootEntities();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1]->GetComponent<TestGun>()->mount.get(), roots[0]->GetComponent<TestTurret>());
}
