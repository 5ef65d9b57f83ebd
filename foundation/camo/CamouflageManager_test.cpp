// Camouflages found by season and by name, and written into a camouflage material.
#include "foundation/camo/CamouflageManager.h"

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Season = MapData::Season;

namespace {

// Checks the camouflage catalogue against a small list built in memory, and the writing of a
// camouflage into a material. The fixture resets the runtime, adds the catalogue component, fills
// its list and steps one frame before each test. The look-up tests read and change that list,
// while the material tests build their own camouflage and leave the catalogue alone.
std::shared_ptr<CamouflageData> Camo(const std::string& name, Season season) {
    auto c = std::make_shared<CamouflageData>();
    c->name = name;
    c->season = season;
    return c;
}

struct CamoCatalogueTest : ::testing::Test {
    CamouflageManager* catalogue = nullptr;
    void SetUp() override {
        Engine::Runtime::Reset();
        catalogue = Engine::Entity::Create("CamouflageManager")->AddComponent<CamouflageManager>();
        // "Leaf" appears twice, at index 2 for summer and index 3 for spring, so a name look-up
        // has to choose while a season look-up finds just one of them.
        catalogue->camouflageList = {Camo("Green Belt", Season::Summer), Camo("Snow Patch", Season::Winter),
                                     Camo("Leaf", Season::Summer), Camo("Leaf", Season::Spring),
                                     Camo("Mud", Season::Autumn)};
        // Instance is set in Start, not when the component is added, so a frame has to run before
        // the tests read it.
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    void TearDown() override { Engine::Runtime::Reset(); }
};

std::vector<std::string> Names(const std::vector<std::shared_ptr<CamouflageData>>& list) {
    std::vector<std::string> out;
    // Reads each entry without a null check, which holds because GetSeasonCamo drops null entries.
    for (const auto& c : list) out.push_back(c->name);
    return out;
}

}  // namespace

TEST_F(CamoCatalogueTest, ListsASeasonInCatalogueOrder) {
    EXPECT_EQ(CamouflageManager::Instance, catalogue);
    // The spring "Leaf" must not show up here, though it shares its name with a summer entry.
    EXPECT_EQ(Names(catalogue->GetSeasonCamo(Season::Summer)), (std::vector<std::string>{"Green Belt", "Leaf"}));
    EXPECT_EQ(Names(catalogue->GetSeasonCamo(Season::Winter)), std::vector<std::string>{"Snow Patch"});
    // An empty catalogue gives an empty list, not an error.
    catalogue->camouflageList.clear();
    EXPECT_TRUE(catalogue->GetSeasonCamo(Season::Summer).empty());
}

TEST_F(CamoCatalogueTest, FindsTheFirstEntryOfAName) {
    // Compares pointers, not names: both "Leaf" entries would pass a name check, but only index 2
    // is the first.
    EXPECT_EQ(catalogue->GetCamoByName("Leaf"), catalogue->camouflageList[2]);
    EXPECT_EQ(catalogue->GetCamoByName("leaf"), nullptr);
    // "undefined" is what the progress store keeps for no camouflage.
    EXPECT_EQ(catalogue->GetCamoByName("undefined"), nullptr);
    // The word has no special handling in the look-up; once an entry bears it, that entry is
    // found.
    catalogue->camouflageList.push_back(Camo("undefined", Season::Spring));
    EXPECT_EQ(catalogue->GetCamoByName("undefined"), catalogue->camouflageList.back());
}

TEST_F(CamoCatalogueTest, ANewCamouflageWritesTheDefaultTintsAndTiling) {
    CamouflageData camo;
    camo.mask = std::make_shared<Engine::Texture>();
    // The material refers to its pattern by texture name, so the mask needs one for the check
    // below to mean anything.
    camo.mask->name = "camo_mask_01";
    Engine::Material material;
    material.shader = CamouflageData::kShaderName;
    camo.SetMaterial(material);
    EXPECT_EQ(material.GetColor("_CamoRedTint"), Engine::Color(0.19f, 0.2f, 0.13f, 1));
    EXPECT_EQ(material.GetColor("_CamoGreenTint"), Engine::Color(0.75f, 0.64f, 0.31f, 1));
    EXPECT_EQ(material.GetColor("_CamoBlueTint"), Engine::Color(0.34f, 0.23f, 0.1f, 1));
    EXPECT_EQ(material.GetColor("_CamoBlackTint"), Engine::Color(0.41f, 0.41f, 0.21f, 1));
    const Engine::MaterialTexture* pattern = material.GetTexture("_CamoPatternMap");
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->texture, "camo_mask_01");
    EXPECT_EQ(pattern->scale, Engine::Vector2(6, 6));
}

TEST_F(CamoCatalogueTest, TheAuthoringHelperCopiesTheMaterialOntoTheCamouflageShader) {
    CamouflageData camo;
    // Differs from the default of d, so the check on the copy shows that this object's own tint
    // was written.
    camo.d = Engine::Color(0.1f, 0.1f, 0.1f, 1);
    Engine::Material original;
    original.shader = "Custom/DesktopShader";
    original.floats["_Glossiness"] = 0.3f;
    auto copy = camo.EditorInstanceShader(&original);
    EXPECT_EQ(copy->shader, "Custom/DesktopCamoShader");
    EXPECT_EQ(copy->GetFloat("_Glossiness"), 0.3f);
    EXPECT_EQ(copy->GetColor("_CamoBlackTint"), camo.d);
    EXPECT_EQ(original.shader, "Custom/DesktopShader");
    // The tints went into the copy's colour map alone; writing through to the source would leave
    // entries here.
    EXPECT_TRUE(original.colors.empty());
    EXPECT_EQ(camo.EditorInstanceShader(nullptr)->shader, "Custom/DesktopCamoShader");
}
