// Gun sights read from sight files and found by vehicle.
#include "foundation/sights/UserSightDataManager.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/serial/Json.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// Reads over a fresh sight, so keys missing from the text keep their default values. A failed read
// is reported with its text, yet the sight is still returned and the test goes on.
std::shared_ptr<UserSightData> ReadSight(const std::string& json) {
    auto sight = std::make_shared<UserSightData>();
    EXPECT_TRUE(Engine::Json::FromJsonOverwrite(json, *sight)) << json;
    return sight;
}

struct SightCatalogueTest : ::testing::Test {
    void SetUp() override { Engine::Runtime::Reset(); }
    void TearDown() override { Engine::Runtime::Reset(); }
};

}  // namespace

TEST_F(SightCatalogueTest, AFileNamingOnlyItsVehicleGivesEveryDefault) {
    auto sight = ReadSight(R"({"specificVehicle":"X"})");
    // Comparing the JSON text of both covers every field in the reflected list at once. The
    // vehicle is set to match, as it is the one field the file names.
    UserSightData defaults;
    defaults.specificVehicle = "X";
    EXPECT_EQ(Engine::Json::ToJson(*sight), Engine::Json::ToJson(defaults));
    EXPECT_EQ(sight->thousandth, UserSightData::Thousandth::USSR);
    EXPECT_EQ(sight->centralLineVertThickness, 3.0f);
    EXPECT_EQ(sight->radialAngle, 180.0f);
    EXPECT_EQ(sight->initialRadialAngle, 90.0f);
    EXPECT_EQ(sight->circleEdge, 0.7f);
    EXPECT_EQ(sight->circleTextOffSet, 0.05f);
    EXPECT_EQ(sight->circleNotchOffSet, 0.025f);
    EXPECT_EQ(sight->radialStretch, 1);
    EXPECT_TRUE(sight->drawCircleLines);

    auto* catalogue = Engine::Entity::Create("UserSightDataManager")->AddComponent<UserSightDataManager>();
    EXPECT_EQ(UserSightDataManager::Instance, catalogue);  // before the first frame
    catalogue->userSightDataList.push_back(sight);
    EXPECT_EQ(catalogue->GetSightData("X"), sight);
    // The match is exact, so another letter case finds nothing.
    EXPECT_EQ(catalogue->GetSightData("x"), nullptr);
    // "null" is the default text of specificVehicle, an ordinary string. The only sight listed
    // names "X", so nothing matches.
    EXPECT_EQ(catalogue->GetSightData("null"), nullptr);
}

// Defaults hold at each level: a list element that gives one key, such as the circle with only a
// radius, keeps its own type's values for the rest.
TEST_F(SightCatalogueTest, NestedElementsReadWithTheirOwnDefaults) {
    auto sight = ReadSight(
        R"({"thousandth":1,"ballistics":[{"crosshairDistances":[{"range":400,"number":4,"notchSize":0.5}]}],)"
        R"("lines":[{"points":[{"x":0,"y":0},{"x":0.5,"y":0}],"color":{"r":1,"g":0,"b":0,"a":1}}],)"
        R"("circles":[{"radius":0.1}],"uiTexts":[{"text":"4","textAlignment":4}],"lineThousandths":[{"range":2}]})");
    ASSERT_EQ(sight->ballistics.size(), 1u);
    const auto& b = sight->ballistics[0];
    EXPECT_EQ(b.defaultVelocity, 1430.0f);
    EXPECT_TRUE(b.dynamicVelocity);
    EXPECT_TRUE(b.drawCircle);
    ASSERT_EQ(b.crosshairDistances.size(), 1u);
    EXPECT_EQ(b.crosshairDistances[0].range, 400);
    EXPECT_EQ(sight->lines[0].points[1], Engine::Vector2(0.5f, 0.0f));
    EXPECT_EQ(sight->lines[0].thickness, 2.0f);
    EXPECT_EQ(sight->lines[0].color, Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(sight->circles[0].color, Engine::Color::Black());
    EXPECT_TRUE(sight->circles[0].isFill);
    // Enumerations are stored as numbers; 4 reads back as MiddleCenter.
    EXPECT_EQ(sight->uiTexts[0].textAlignment, Engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(sight->lineThousandths[0].thickness, 2.0f);
    EXPECT_EQ(sight->specificVehicle, "null");
}

TEST_F(SightCatalogueTest, TheFirstSightForAVehicleWins) {
    auto* catalogue = Engine::Entity::Create("UserSightDataManager")->AddComponent<UserSightDataManager>();
    auto first = ReadSight(R"({"specificVehicle":"T-34","radialAngle":90})");
    auto second = ReadSight(R"({"specificVehicle":"T-34","radialAngle":45})");
    // The KV-1 sight in front shows that others are passed over. The two T-34 sights differ in
    // radialAngle, and the pointer check tells which one came back.
    catalogue->userSightDataList = {ReadSight(R"({"specificVehicle":"KV-1"})"), first, second};
    EXPECT_EQ(catalogue->GetSightData("T-34"), first);
}

TEST_F(SightCatalogueTest, ThousandthScales) {
    // 3 and -1 lie outside the enumeration and take the default branch, the USSR scale. The enum
    // has int as its fixed underlying type, so casting them is well defined.
    const std::pair<int, float> cases[] = {
        {0, 0.00016666666f}, {1, 0.00015625f}, {2, 0.00015915964f}, {3, 0.00016666666f}, {-1, 0.00016666666f}};
    UserSightData sight;
    for (const auto& [unit, scale] : cases) {
        sight.thousandth = static_cast<UserSightData::Thousandth>(unit);
        EXPECT_EQ(sight.ThousandthScale(), scale) << unit;
    }
}

// The values differ from the defaults (0.33 against 0.7, 1.7 against 2), so a field the copy
// missed would show in the text.
TEST_F(SightCatalogueTest, ACopyIsSeparateAndEqual) {
    auto sight = ReadSight(R"({"specificVehicle":"T-34","circleEdge":0.33,"lines":[{"thickness":1.7}]})");
    auto copy = sight->Copy();
    EXPECT_EQ(Engine::Json::ToJson(*copy), Engine::Json::ToJson(*sight));
    // Changing the copy must leave the source alone, which proves they are two objects.
    copy->specificVehicle = "KV-1";
    EXPECT_EQ(sight->specificVehicle, "T-34");
}
