// Equipment names as the store, the shop and the battle look-up compare them: the first-run gifts are stored
// with blanks, the catalogue and the shop use '-', and both must name the same item.
#include "foundation/stores/EquipmentName.h"

#include "foundation/stores/AchievementData.h"
#include "foundation/stores/AchievementManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Halvorn::Core;

TEST(EquipmentName, BlanksAndDashesAreOneCharacterAndNothingElseIsLoosened) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
        const char* why;
    } cases[] = {
        {"Tool Box", "Tool-Box", true, "a stored gift finds the catalogue item"},
        {"Tool-Box", "Tool Box", true, "and the other way round"},
        {"Tool-Box", "Tool-Box", true, "a shop purchase stores the catalogue name"},
        {"Fill Tank with CO2", "Fill-Tank with-CO2", true, "mixed spellings in one name"},
        {"Tool  Box", "Tool-Box", false, "two blanks are two characters"},
        {"Tool Box ", "Tool-Box", false, "a trailing blank still counts"},
        {"tool box", "Tool-Box", false, "case counts"},
        {"Tool_Box", "Tool-Box", false, "only the blank stands for '-'"},
        {"", "", true, "two empty names"},
        {"", "Tool-Box", false, "an empty name is no item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SameEquipmentName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(EquipmentStorageData{c.a}.IsEquipment(c.b), c.same);
    }
}

// Every gift, stored as given, is the item whose catalogue name spells its blanks as '-'.
TEST(EquipmentName, EveryFirstRunGiftIsTheDashedCatalogueItem) {
    for (const char* gift : AchievementManager::DefaultEquipment) {
        std::string catalogueName = gift;
        std::replace(catalogueName.begin(), catalogueName.end(), ' ', '-');
        EXPECT_TRUE(EquipmentStorageData{gift}.IsEquipment(catalogueName)) << gift;
    }
}
