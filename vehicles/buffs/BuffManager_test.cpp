// Equipment buffs: coefficients for stacked items, what the assembly applies, the item look-up by name and the
// rarity order of the catalogue.
#include "vehicles/buffs/BuffManager.h"

#include "engine/assets/DataAsset.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/buffs/BuffData.h"
#include "vehicles/buffs/EquipmentBuffManager.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// Checks the equipment arithmetic on items built in memory, and the catalogue as a live component.
// BuffManager needs its items added before Initialize turns them into coefficients, while
// ApplyToVehicleData uses whatever coefficients are set at that moment. The catalogue sorts its
// list and publishes Instance in Start, so its tests fill the list first and then run a frame.
// Item leaves the increments at their defaults, and a test sets the ones it needs.
std::shared_ptr<EquipmentBuffData> Item(std::string name, BuffRarity rarity = BuffRarity::Common) {
    auto item = std::make_shared<EquipmentBuffData>();
    item->buffName = std::move(name);
    item->buffRarity = rarity;
    return item;
}

struct BuffTest : ::testing::Test {
    void SetUp() override { Engine::Runtime::Reset(); }
    void TearDown() override { Engine::Runtime::Reset(); }
};

}  // namespace

// With no items S is 0, and both 1 / (1 + 0) and 1 + 0 are exactly 1 in floating point, so the
// comparison needs no tolerance.
TEST_F(BuffTest, WithoutEquipmentEveryCoefficientIsOne) {
    BuffManager m;
    m.Initialize();
    for (float c : {m.ReloadSpeedBuffedCoff, m.DamageBuffedCoff, m.PenetrateBuffededCoff, m.EnginePowerBuffedCoff,
                    m.ViewRangeBuffedCoff, m.DamageResistanceBuffedCoff, m.RepairSpeedBuffedCoff})
        EXPECT_EQ(c, 1.0f);
}

TEST_F(BuffTest, StackedItemsSumTheirIncrementsPerProperty) {
    // Two items, each raising every property: reload, resistance and repair divide, the others multiply.
    auto a = Item("Rammer");
    a->ReloadSpeedBuffedCoff = 0.1f;
    a->DamageBuffedCoff = 0.05f;
    a->PenetrateBuffededCoff = 0.1f;
    a->EnginePowerBuffedCoff = 0.2f;
    a->ViewRangeBuffedCoff = 0.1f;
    a->DamageResistanceBuffedCoff = 0.25f;
    a->RepairSpeedBuffedCoff = 0.5f;
    auto b = Item("Vents");
    b->ReloadSpeedBuffedCoff = 0.15f;
    b->DamageBuffedCoff = 0.05f;
    b->PenetrateBuffededCoff = -0.05f;
    b->EnginePowerBuffedCoff = 0.3f;
    b->ViewRangeBuffedCoff = 0.0f;
    b->DamageResistanceBuffedCoff = 0.25f;
    b->RepairSpeedBuffedCoff = 0.5f;
    BuffManager m;
    m.AddEquipmentBuff(a);
    m.AddEquipmentBuff(b);
    m.Initialize();
    // The increments are added before the coefficient is formed. Forming one per item and
    // multiplying would give 1 / 1.1 x 1 / 1.15, about 0.79, for reload and 1.05 x 1.05 = 1.1025
    // for damage.
    EXPECT_FLOAT_EQ(m.ReloadSpeedBuffedCoff, 0.8f);  // 1 / (1 + 0.1 + 0.15)
    EXPECT_FLOAT_EQ(m.DamageBuffedCoff, 1.1f);
    // A negative increment is a penalty that offsets the other item's gain: 1 + 0.1 - 0.05 = 1.05.
    EXPECT_FLOAT_EQ(m.PenetrateBuffededCoff, 1.05f);
    EXPECT_FLOAT_EQ(m.EnginePowerBuffedCoff, 1.5f);
    EXPECT_FLOAT_EQ(m.ViewRangeBuffedCoff, 1.1f);
    EXPECT_FLOAT_EQ(m.DamageResistanceBuffedCoff, 1.0f / 1.5f);
    EXPECT_FLOAT_EQ(m.RepairSpeedBuffedCoff, 0.5f);
}

// Neither item reaches -1 alone, so the limit has to act on the sum. Reload adds up to -1, a zero
// divisor, and is held at 20, which is 1 / 0.05; damage adds up to -1.3, which would give -0.3,
// and is held at 0.
TEST_F(BuffTest, ItemsThatSumToMinusOneOrLessAreHeldAtALimit) {
    auto a = Item("Bad A");
    a->ReloadSpeedBuffedCoff = -0.6f;
    a->DamageBuffedCoff = -0.6f;
    auto b = Item("Bad B");
    b->ReloadSpeedBuffedCoff = -0.4f;
    b->DamageBuffedCoff = -0.7f;
    BuffManager m;
    m.AddEquipmentBuff(a);
    m.AddEquipmentBuff(b);
    TestSupport::LogCapture log;
    m.Initialize();
    EXPECT_FLOAT_EQ(m.ReloadSpeedBuffedCoff, 20.0f) << "1 / 0 would make reloads endless";
    EXPECT_FLOAT_EQ(m.DamageBuffedCoff, 0.0f) << "damage never turns negative";
    // One message per property, not per item, although two items contribute to each sum.
    EXPECT_EQ(log.Count("Equipment: the reload increments"), 1);
    EXPECT_EQ(log.Count("Equipment: the damage increments"), 1);
}

TEST_F(BuffTest, TheAssemblyAppliesEngineViewAndRepairCoefficients) {
    VehicleTextData data;
    data.PTCParameter.engineTorque = 2000.0f;
    data.PTCParameter.reversingEngineTorque = 1000.0f;
    data.PSParameter.viewRange = 225;
    data.PSParameter.repairCoff = 1.5f;
    BuffManager m;
    // The coefficients are set by hand and Initialize is left out: with no items added it would
    // put them back to 1.
    m.EnginePowerBuffedCoff = 1.25f;
    m.ViewRangeBuffedCoff = 1.1f;
    m.RepairSpeedBuffedCoff = 0.8f;
    m.ApplyToVehicleData(data);
    EXPECT_FLOAT_EQ(data.PTCParameter.engineTorque, 2500.0f);
    EXPECT_FLOAT_EQ(data.PTCParameter.reversingEngineTorque, 1250.0f);
    EXPECT_EQ(data.PSParameter.viewRange, 247) << "247.5 is truncated, not rounded";
    EXPECT_FLOAT_EQ(data.PSParameter.repairCoff, 1.2f);
}

TEST_F(BuffTest, NamesMatchWithBlanksAndDashesAlike) {
    auto* catalogue = Engine::Entity::Create("EquipmentBuffManager")->AddComponent<EquipmentBuffManager>();
    auto optics = Item("Improved-Optics");
    auto rammer = Item("Gun Rammer");
    catalogue->equipmentBuffDataList = {optics, rammer};
    // Start runs in this frame and sets Instance; the look-ups below read the list directly.
    Engine::Runtime::Frame(1.0f / 60.0f);
    ASSERT_EQ(EquipmentBuffManager::Instance, catalogue);
    EXPECT_EQ(catalogue->GetEquipmentByName("Improved Optics"), optics);
    EXPECT_EQ(catalogue->GetEquipmentByName("Improved-Optics"), optics);
    EXPECT_EQ(catalogue->GetEquipmentByName("Gun Rammer"), rammer);
    EXPECT_EQ(catalogue->GetEquipmentByName("Gun-Rammer"), rammer);
    // Blank and dash are interchangeable one for one, but two blanks are not collapsed into one.
    EXPECT_EQ(catalogue->GetEquipmentByName("Gun  Rammer"), nullptr);
    EXPECT_EQ(catalogue->GetEquipmentByName("improved optics"), nullptr) << "case still counts";
    EXPECT_EQ(catalogue->GetEquipmentByName(""), nullptr);
    Engine::Destroy(catalogue->entity());
    // Instance is cleared in OnDestroy, so a further frame runs after Destroy before it is read.
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(EquipmentBuffManager::Instance, nullptr);
}

TEST_F(BuffTest, TheCatalogueListsCommonItemsFirstInContentOrder) {
    auto* catalogue = Engine::Entity::Create("EquipmentBuffManager")->AddComponent<EquipmentBuffManager>();
    auto r1 = Item("R1", BuffRarity::Rare), c1 = Item("C1"), r2 = Item("R2", BuffRarity::Rare), c2 = Item("C2"),
         c3 = Item("C3");
    catalogue->equipmentBuffDataList = {r1, c1, r2, c2, c3};
    Engine::Runtime::Frame(1.0f / 60.0f);
    // The vectors compare by pointer, so these must be the same item objects, not equal copies.
    EXPECT_EQ(catalogue->equipmentBuffDataList, (std::vector<std::shared_ptr<EquipmentBuffData>>{c1, c2, c3, r1, r2}));
}

TEST_F(BuffTest, AnItemWithAnIncrementOfMinusOneIsRefusedWhenItLoads) {
    // The registry creates assets by type name, so the types have to be registered first.
    RegisterVehiclesTypes();
    std::string error;
    auto good = Engine::DataAssetRegistry::Create(
        "EquipmentBuffData", R"({"buffName":"Vents","buffRarity":1,"ReloadSpeedBuffedCoff":0.1})", nullptr, error);
    ASSERT_TRUE(good) << error;
    EXPECT_FLOAT_EQ(std::static_pointer_cast<EquipmentBuffData>(good)->ReloadSpeedBuffed(), 0.1f);
    EXPECT_FALSE(
        Engine::DataAssetRegistry::Create("EquipmentBuffData", R"({"RepairSpeedBuffedCoff":-1})", nullptr, error));
    // An increment of -1 makes 1 + S zero for an item used alone; the message has to name the
    // field at fault.
    EXPECT_NE(error.find("field 'RepairSpeedBuffedCoff'"), std::string::npos) << error;
    EXPECT_FALSE(Engine::DataAssetRegistry::Create("EquipmentBuffData", R"({"buffRarity":4})", nullptr, error));
    EXPECT_NE(error.find("field 'buffRarity'"), std::string::npos) << error;
}
