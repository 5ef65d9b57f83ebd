// Shader families: which materials are converted for each target, camouflage shaders and terrain detail.
#include "foundation/shaders/AssetShaderManager.h"

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/physics/Terrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TerrainAppearance.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/camo/CamouflageData.h"
#include "foundation/scene/SceneRequestServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// The name repeats the shader text. Conversion does not write the name, so a converted material
// still tells which shader it began with.
std::shared_ptr<Engine::Material> MaterialOn(const std::string& shader) {
    auto m = std::make_shared<Engine::Material>();
    m->name = shader;
    m->shader = shader;
    return m;
}

// Each test gets a running manager with both terrain materials set. The shaders pointer does not
// own the component: it is good until the entity is destroyed or the runtime is reset.
struct ShaderTargetTest : ::testing::Test {
    AssetShaderManager* shaders = nullptr;

    void SetUp() override {
        Engine::Runtime::Reset();
        // The request hooks are static, so those of an earlier test would otherwise still be in
        // place.
        SceneRequestServices::Reset();
        // Kept across scenes, as the service set is.
        Engine::Entity* services = Engine::Entity::Create("AssetShaderManager");
        Engine::DontDestroyOnLoad(services);
        shaders = services->AddComponent<AssetShaderManager>();
        shaders->StandardTerrain = MaterialOn("Nature/Terrain/Standard");
        shaders->DiffuseTerrain = MaterialOn("Nature/Terrain/Diffuse");
        // The manager takes its place in Start, not on creation. This frame lets Start run;
        // without it Instance would be unset, and the static calls would log a warning and change
        // nothing.
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        SceneRequestServices::Reset();
    }

    // A model whose parts use the given shared materials, one renderer per material list.
    Engine::Entity* Model(std::vector<std::vector<std::shared_ptr<Engine::Material>>> parts) {
        Engine::Entity* root = Engine::Entity::Create("Model");
        for (auto& materials : parts) {
            // The renderers sit on children and the root has none, so the conversions have to
            // search the tree below the entity they are given.
            auto* r = Engine::Entity::Create("Part", &root->transform())->AddComponent<Engine::MeshRenderer>();
            r->SetSharedMaterials(std::move(materials));
        }
        return root;
    }
};

}  // namespace

// Covers both halves of the filter. "Legacy Shaders/Mobile Bumped" is converted because "Mobile"
// may stand anywhere in the name, while "Custom/DesktopShaderX" stays for target Mobile because
// the desktop name has to match in full.
TEST_F(ShaderTargetTest, WithoutForceOnlyMaterialsOfAnotherFamilyChange) {
    struct Case {
        TargetShader target;
        const char* shader;
        bool converted;
    };
    const Case cases[] = {
        {TargetShader::Desktop, "Custom/DesktopShader", false}, {TargetShader::Desktop, "Mobile/Diffuse", true},
        {TargetShader::Desktop, "Legacy Shaders/Mobile Bumped", true}, {TargetShader::Desktop, "Standard", false},
        {TargetShader::Cartoon, "Custom/DesktopShader", true},  {TargetShader::Cartoon, "Standard", false},
        {TargetShader::Mobile, "Custom/DesktopShader", true},   {TargetShader::Mobile, "Custom/DesktopShaderX", false},
    };
    // Indexed by the enum's value: Desktop 0, Cartoon 1, Mobile 2. The order here has to follow
    // the enum.
    const char* expected[] = {"Custom/DesktopShader", "Custom/CartoonShader", "Mobile/Diffuse"};
    for (const auto& c : cases) {
        shaders->targetShader = c.target;
        // Conversion changes the material in place, so each row starts from a fresh one.
        auto m = MaterialOn(c.shader);
        AssetShaderManager::ReplaceShader(*Model({{m}}), false);
        const std::string want = c.converted ? expected[static_cast<int>(c.target)] : c.shader;
        EXPECT_EQ(m->shader, want) << c.shader << " for target " << static_cast<int>(c.target);
    }
}

// Neither "Standard" nor "ModAuthor/Glass" would pass the filter, so force alone brings them over.
// The three blocks then check what each target writes besides the shader: an outline, a grey tint,
// or nothing.
TEST_F(ShaderTargetTest, ForceConvertsEveryMaterialWithTheTargetsProperties) {
    shaders->targetShader = TargetShader::Cartoon;
    auto plain = MaterialOn("Standard");
    auto custom = MaterialOn("ModAuthor/Glass");
    // The null entry stands for an empty material slot, which the collecting loop has to pass
    // over.
    AssetShaderManager::ReplaceShader(*Model({{plain, nullptr}, {custom}}), true);
    EXPECT_EQ(plain->shader, "Custom/CartoonShader");
    EXPECT_EQ(custom->shader, "Custom/CartoonShader");
    EXPECT_FLOAT_EQ(plain->GetFloat("_Outline"), 0.025f);

    shaders->targetShader = TargetShader::Mobile;
    auto painted = MaterialOn("Standard");
    // Red differs from greyColor in every colour channel, so the later check shows that the tint
    // replaced it and was not there before.
    painted->color = Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    AssetShaderManager::ReplaceShader(*Model({{painted}}), true);
    EXPECT_EQ(painted->shader, "Mobile/Diffuse");
    EXPECT_EQ(painted->color, AssetShaderManager::greyColor);
    EXPECT_EQ(AssetShaderManager::greyColor, Engine::Color(0.7f, 0.7f, 0.7f, 1.0f));

    shaders->targetShader = TargetShader::Desktop;
    auto mobile = MaterialOn("Mobile/Diffuse");
    AssetShaderManager::ReplaceShader(*Model({{mobile}}), true);
    EXPECT_EQ(mobile->shader, "Custom/DesktopShader");
    // Desktop writes the shader alone, so no outline entry may appear on a material that never had
    // one.
    EXPECT_FALSE(mobile->floats.count("_Outline"));
}

// One material hangs on two parts, a hidden child and a second model. The call for the first model
// changes the object itself, so each renderer that points to it shows the new shader.
TEST_F(ShaderTargetTest, ASharedMaterialIsConvertedOnceAndEveryUserSeesIt) {
    shaders->targetShader = TargetShader::Cartoon;
    auto hull = MaterialOn("Custom/DesktopShader");
    // Starts away from 0.025, so the check below proves that the conversion overwrote an existing
    // value.
    hull->floats["_Outline"] = 0.5f;
    Engine::Entity* model = Model({{hull}, {hull}});
    Engine::Entity* inactive = Engine::Entity::Create("Hidden", &model->transform());
    // Hidden parts are included in the search, so a part that is switched on later does not appear
    // with the old shader.
    inactive->SetActive(false);
    auto* lod = inactive->AddComponent<Engine::MeshRenderer>();
    lod->SetSharedMaterials({hull});
    // Never passed to ReplaceShader; it changes only through the shared pointer.
    Engine::Entity* elsewhere = Model({{hull}});  // another model with the same material

    AssetShaderManager::ReplaceShader(*model, false);
    EXPECT_EQ(hull->shader, "Custom/CartoonShader");
    EXPECT_FLOAT_EQ(hull->GetFloat("_Outline"), 0.025f);
    const auto* other = elsewhere->GetComponentInChildren<Engine::MeshRenderer>();
    EXPECT_EQ(other->sharedMaterial()->shader, "Custom/CartoonShader");
}

// Runs all three targets over the same model, so from the second round on the renderers already
// carry camouflaged copies, and the shader of the round before has to be replaced.
TEST_F(ShaderTargetTest, CamouflageGoesOnEachRenderersOwnCopies) {
    auto shared = MaterialOn("Custom/DesktopShader");
    Engine::Entity* model = Model({{shared}, {shared}});
    CamouflageData camo;
    camo.mask = std::make_shared<Engine::Texture>();
    camo.mask->name = "Splinter";
    const std::pair<TargetShader, const char*> targets[] = {{TargetShader::Desktop, "Custom/DesktopCamoShader"},
                                                            {TargetShader::Cartoon, "Custom/CartoonCamoShader"},
                                                            {TargetShader::Mobile, "Mobile/CamoShader"}};
    for (auto [target, name] : targets) {
        shaders->targetShader = target;
        AssetShaderManager::ReplaceCamoShader(*model, camo);
        for (auto* r : model->GetComponentsInChildren<Engine::MeshRenderer>()) {
            const auto& drawn = r->drawnMaterials();
            ASSERT_EQ(drawn.size(), 1u);
            // Compares pointers: what is drawn must be another object than the shared material,
            // not merely one with other values.
            EXPECT_NE(drawn[0], shared);
            EXPECT_EQ(drawn[0]->shader, name);
            // The tint and the pattern map come from SetMaterial, so these checks fail if only the
            // shader name was changed.
            EXPECT_EQ(drawn[0]->GetColor("_CamoBlackTint"), camo.d);
            ASSERT_NE(drawn[0]->GetTexture("_CamoPatternMap"), nullptr);
            EXPECT_EQ(drawn[0]->GetTexture("_CamoPatternMap")->texture, "Splinter");
        }
    }
    EXPECT_EQ(shared->shader, "Custom/DesktopShader") << "the shared material stays as it was";
}

// ApplyTerrains is never called here: loading the scene raises sceneLoaded, and the manager's
// subscription does the work. That needs the manager to outlive the load, which the fixture's
// DontDestroyOnLoad provides.
TEST_F(ShaderTargetTest, EverySceneLoadSetsTheTerrainsMaterialAndDetail) {
    const std::tuple<TargetShader, const char*, float> targets[] = {
        {TargetShader::Desktop, "Nature/Terrain/Standard", 5.0f},
        {TargetShader::Cartoon, "Nature/Terrain/Diffuse", 15.0f},
        {TargetShader::Mobile, "Nature/Terrain/Diffuse", 45.0f}};
    Engine::SceneManager::RegisterScene("Field", [](Engine::Scene& scene) {
        // One terrain has no appearance, so the manager has to add it. The other brings one with
        // two layers, which must be reused and not replaced.
        Engine::Entity::Create("Terrain", &scene)->AddComponent<Engine::Terrain>();
        Engine::Entity* styled = Engine::Entity::Create("Styled", &scene);
        styled->AddComponent<Engine::Terrain>();
        styled->AddComponent<Engine::TerrainAppearance>()->layers.resize(2);
        return true;
    });
    for (auto [target, material, error] : targets) {
        // Set before the load, because the target is read while the load event is handled.
        shaders->targetShader = target;
        Engine::SceneManager::LoadScene("Field");
        Engine::Runtime::Frame(1.0f / 60.0f);
        auto terrains = Engine::Entity::FindObjectsOfType<Engine::Terrain>();
        // Two in each round, so the terrains of the load before are gone and do not mix with the
        // new ones.
        ASSERT_EQ(terrains.size(), 2u);
        for (auto* t : terrains) {
            auto* look = t->GetComponent<Engine::TerrainAppearance>();
            ASSERT_NE(look, nullptr);
            ASSERT_NE(look->materialTemplate, nullptr);
            EXPECT_EQ(look->materialTemplate->shader, material);
            EXPECT_FLOAT_EQ(look->heightmapPixelError, error);
        }
        EXPECT_EQ(Engine::Entity::FindByName("Styled")->GetComponent<Engine::TerrainAppearance>()->layers.size(), 2u);
    }
    // Takes the name out again, so the scene does not stay registered for later tests.
    Engine::SceneManager::UnregisterScene("Field");
}

TEST_F(ShaderTargetTest, SceneRequestsAskTheManagerAndStopWhenItIsGone) {
    ASSERT_TRUE(SceneRequestServices::isDesktopShaderTarget);
    EXPECT_TRUE(SceneRequestServices::isDesktopShaderTarget());
    // The hook reads the field when called, so the new target shows without registering anything
    // again.
    shaders->targetShader = TargetShader::Mobile;
    EXPECT_FALSE(SceneRequestServices::isDesktopShaderTarget());
    auto m = MaterialOn("Custom/DesktopShader");
    // The hook converts without force. The material changes because the desktop shader is foreign
    // to target Mobile.
    SceneRequestServices::replaceShaders(*Model({{m}}));
    EXPECT_EQ(m->shader, "Mobile/Diffuse");

    // Destroys at once, so OnDestroy has cleared Instance and the hooks by the next line, with no
    // frame in between.
    Engine::DestroyImmediate(shaders->entity());
    EXPECT_EQ(AssetShaderManager::Instance, nullptr);
    EXPECT_FALSE(SceneRequestServices::replaceShaders);
    // Opened before the call, so that the warning of the missing manager is caught.
    TestSupport::LogCapture log;
    auto untouched = MaterialOn("Mobile/Diffuse");
    AssetShaderManager::ReplaceShader(*Model({{untouched}}), true);
    EXPECT_EQ(untouched->shader, "Mobile/Diffuse");
    EXPECT_TRUE(log.Contains("no shader manager"));
}
