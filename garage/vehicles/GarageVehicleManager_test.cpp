// The garage's vehicle list, the vehicle on its stand, its data panel and research, on the staged sample
// bundles with a small catalogue of the test's own.
#include "garage/vehicles/GarageVehicleManager.h"

#include "battles/bots/TrainBotLogic.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/stores/AchievementManager.h"
#include "garage/shell/GarageTouchBar.h"
#include "testing/garage/GarageRig.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/WheelOverrideManager.h"
#include "vehicles/fire/TurretController.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// Ranks 1 to 3 unlocked ground vehicles, a locked rank-7 vehicle (it still sets the filter's range) and an
// aircraft, which the garage does not list yet.
std::vector<std::shared_ptr<VehicleInfo>> SmallCatalogue() {
    // The -400 comes off the price of rank 3: the research test expects 5,200, so rank 3 alone
    // stands at 5,600. The prerequisite is named as the store names it when experience is added.
    auto researchable = CatalogueEntry("T-34-85", 3);
    researchable->isRequireResearch = true;
    researchable->extraResearchExp = -400;
    researchable->researchDependVehicle = "T-26";
    // Ranks stand out of order here, so the list has to sort them. T-34-85 comes before Panzer IV
    // at the same rank 3, and the tests expect that order to survive the sort.
    return {CatalogueEntry("M4 Sherman", 2), researchable, CatalogueEntry("T-26", 1),
            CatalogueEntry("Panzer IV", 3), CatalogueEntry("M1 Abrams", 7, VehicleInfo::Type::Ground, false),
            CatalogueEntry("Bf 109 E", 2, VehicleInfo::Type::Aviation)};
}

struct GarageVehicleManagerTest : GarageRig {
    std::vector<std::string> Visible() const {
        std::vector<std::string> names;
        // Goes through listedVehicles, so the names come out in list order. Each listed vehicle
        // must have an entry, since the result of entryOf is used directly.
        for (const auto& info : garage->listedVehicles())
            if (garage->entryOf(info->vehicleName)->activeSelf()) names.push_back(info->vehicleName);
        return names;
    }
    // A fatal assertion in here ends only this helper, and the calling test runs on. The load is
    // not forced, so the name should differ from that of the vehicle already on the stand.
    void Show(const std::string& name) {
        garage->LoadVehicle(name, false);
        ASSERT_TRUE(SettleLoad()) << name;
    }
};

TEST_F(GarageVehicleManagerTest, ListsUnlockedGroundVehiclesByRankWithARankFilterAndANameSearch) {
    StartGarage(SmallCatalogue(), "T-26");
    ASSERT_TRUE(SettleLoad());
    std::vector<std::string> listed;
    for (const auto& info : garage->listedVehicles()) listed.push_back(info->vehicleName);
    EXPECT_EQ(listed, (std::vector<std::string>{"T-26", "M4 Sherman", "T-34-85", "Panzer IV"}));
    Engine::Entity* entry = garage->entryOf("M4 Sherman");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->transform().Find("Rank")->entity()->GetComponent<Engine::Text>()->text, "2");
    EXPECT_FALSE(garage->VehicleTemplate->activeSelf());

    Engine::Dropdown* filter = garage->managerUI.rankFilter.get();
    ASSERT_EQ(filter->options.size(), 7u) << "one option per rank up to the highest of the whole catalogue";
    EXPECT_EQ(filter->options.front().text, "1");
    EXPECT_EQ(filter->options.back().text, "7");
    EXPECT_EQ(Visible().size(), 4u) << "no filter applies until the player picks one";

    // One action on the list and the names that should then show. The filter is a zero-based
    // option index, so 2 picks the option "3" and 6 picks "7".
    struct Step {
        const char* what;
        int filter;  // -1: type `search` instead
        const char* search;
        std::vector<std::string> visible;
    };
    const Step steps[] = {
        {"third rank", 2, "", {"T-34-85", "Panzer IV"}},
        {"search after the filter finds every rank", -1, "t-", {"T-26", "T-34-85"}},
        {"upper-case text finds the internal name", -1, "SHERMAN", {"M4 Sherman"}},
        {"a name no vehicle has", -1, "tiger", {}},
        {"empty text shows all", -1, "", {"T-26", "M4 Sherman", "T-34-85", "Panzer IV"}},
        {"a rank with no unlocked vehicle", 6, "", {}},
    };
    // The steps share one garage and depend on their order. The search "t-" runs after rank 3 was
    // picked, yet T-26 of rank 1 must show, so a search replaces the filter instead of narrowing
    // it. Likewise the empty text brings back all four vehicles and not just rank 3.
    for (const Step& s : steps) {
        if (s.filter >= 0) filter->SetValue(s.filter);
        else garage->managerUI.vehicleSearch->SetText(s.search);
        EXPECT_EQ(Visible(), s.visible) << s.what;
    }
}

TEST_F(GarageVehicleManagerTest, ShowsTheVehicleAssembledAsAnIdleBotAndFillsItsPanel) {
    StartGarage(SmallCatalogue(), "T-26");
    TankInitSystem* heard = nullptr;
    // Subscribed before the load is waited for, because the event for the first vehicle comes
    // during that wait.
    garage->onVehicleLoaded += [&](TankInitSystem* v) { heard = v; };
    ASSERT_TRUE(SettleLoad());
    ASSERT_EQ(garage->currentSelectedVehicle, "T-26");
    Engine::Entity* shown = garage->currentVehicleObject();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, "Vehicle");
    auto* vehicle = shown->GetComponent<TankInitSystem>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(heard, vehicle);
    EXPECT_NE(vehicle->InstanceMesh.get(), nullptr) << "the model is in";
    EXPECT_NE(std::dynamic_pointer_cast<TrainBotLogic>(vehicle->thinkLogic), nullptr);
    EXPECT_TRUE(vehicle->isForceAdvanceTrack);

    const auto& t = garage->managerUI.textField;
    const std::pair<const Engine::Ref<Engine::Text>*, const char*> texts[] = {
        {&t.ReloadTime, "3.2 s"},     {&t.Capacity, "122 c"},     {&t.HP, "520"},
        {&t.Weight, "9,600"},         {&t.Speed, "-8/31"},        {&t.TraverseSpeed, "30 °/s"},
        {&t.TurretRange, "-5 / 22"},  {&t.TurretSpeed, "24 °/s"}, {&t.GunRange, "180 °"},
        {&t.GunSpeed, "12 °/s"},      {&t.ViewRange, "240 m"},    {&t.RepairCost, "950"},
        {&t.Damage, "110/150"},       {&t.Velocity, "760/335"},   {&t.Penetration, "51/8"},
        {&t.Exp, "0"},
    };
    for (const auto& [text, expected] : texts) EXPECT_EQ((*text)->text, expected);
    const auto& s = garage->managerUI.sliderField;
    // Fire power is half penetration over 240 and half damage over 500, using the first number of
    // each text: 0.10625 + 0.11 = 0.21625. The other sliders are one value over a fixed maximum,
    // such as 520 / 1500 = 0.347 for hit points. Float literals keep these from being integer
    // divisions, which would give 0.
    EXPECT_NEAR(s.FirePower->value(), 0.5f * 51 / 240 + 0.5f * 110 / 500, 1e-4f);
    EXPECT_NEAR(s.Survivablity->value(), 520.0f / 1500, 1e-4f);
    EXPECT_NEAR(s.Mobility->value(), 31.0f / 50, 1e-4f);
    EXPECT_NEAR(s.Sight->value(), 240.0f / 440, 1e-4f);
    EXPECT_TRUE(garage->managerUI.vehicleDataBar->activeSelf());

    // Camouflage and equipment are fitted to ground vehicles; decals are not edited in the garage.
    EXPECT_TRUE(garage->managerUI.camoOpenBtn->entity()->activeSelf());
    EXPECT_TRUE(garage->managerUI.equipmentBtn->entity()->activeSelf());
    EXPECT_FALSE(garage->managerUI.decalBtn->entity()->activeSelf());
    // T-26 has no sight of its own and the player made none: the default reticle is the one edited.
    EXPECT_EQ(uGUI_QualitySetting::CurrentSightData.first, "T-26");
    EXPECT_NE(uGUI_QualitySetting::CurrentSightData.second, nullptr);
    EXPECT_FALSE(garage->managerUI.researchBar->activeSelf()) << "T-26 needs no research";

    // The idle bot's guns look straight ahead of the hull.
    for (int i = 0; i < 300; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
    TurretController* turret = vehicle->vehicleComponents.mainTurretController();
    ASSERT_NE(turret, nullptr);
    const Engine::Vector3 gun = turret->turretTransform->transform().forward();
    const Engine::Vector3 ahead = vehicle->rig->transform().forward();
    // Dot product of the two directions on the ground plane, with height left out. On a level hull
    // a value above 0.98 keeps the gun within about 11.5 degrees of straight ahead.
    EXPECT_GT(gun.x * ahead.x + gun.z * ahead.z, 0.98f) << gun.x << "," << gun.z << " vs " << ahead.x << "," << ahead.z;

    // A drag turns the vehicle about its own up axis, and the turn stays through the physics steps.
    ASSERT_NE(vehicle->rig.get(), nullptr);
    Engine::Transform& hull = vehicle->rig->transform();
    const float before = hull.eulerAngles().y;
    touchBar->OnViewDrag.Invoke(120.0f);  // 120 x 1/60 s x -15 degrees
    for (int i = 0; i < 10; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
    // The yaw drops, so the turn is before minus after. Adding 360 ahead of fmod keeps it positive
    // across the wrap: from 10 to 340 it gives 10 - 340 + 360 = 30.
    EXPECT_NEAR(std::fmod(before - hull.eulerAngles().y + 360.0f, 360.0f), 30.0f, 2.0f);
}

TEST_F(GarageVehicleManagerTest, PicksThatCannotBeShownLeaveTheGarageAsItWas) {
    auto catalogue = SmallCatalogue();
    catalogue.push_back(CatalogueEntry("Ghost Tank", 2));  // listed, but no bundle of that name ships
    StartGarage(catalogue, "T-26");
    ASSERT_TRUE(SettleLoad());
    // Held as a Ref so the checks below can ask whether the entity still exists; a raw pointer
    // would stay non-null after its destruction.
    Engine::Ref<Engine::Entity> shown(garage->currentVehicleObject());

    struct Case {
        const char* what;
        std::string name;
        bool force;
    };
    // The two names that cannot be shown are forced, so force does not get past those refusals.
    // T-26 is not forced, as its refusal is the one for a vehicle already on the stand.
    for (const Case& c : {Case{"the vehicle already shown", "T-26", false},
                          Case{"a name the catalogue does not know", "Nonexistent", true},
                          Case{"an aircraft", "Bf 109 E", true}}) {
        garage->LoadVehicle(c.name, c.force);
        EXPECT_FALSE(garage->isLoading()) << c.what;
        EXPECT_EQ(garage->currentSelectedVehicle, "T-26") << c.what;
        Engine::Runtime::Frame(1.0f / 60.0f);
        EXPECT_TRUE(shown) << c.what << ": the vehicle on the stand stays";
    }

    // While one vehicle loads, further picks are ignored.
    garage->LoadVehicle("M4 Sherman", false);
    // No frame runs between the two picks, so the first load is still open. The selected name
    // changes at once with an accepted pick, before its model is in.
    garage->LoadVehicle("Panzer IV", false);
    EXPECT_EQ(garage->currentSelectedVehicle, "M4 Sherman");
    ASSERT_TRUE(SettleLoad());
    EXPECT_EQ(garage->currentSelectedVehicle, "M4 Sherman");

    // A vehicle whose bundles fail ends its load, and the list takes the next pick.
    garage->LoadVehicle("Ghost Tank", false);
    ASSERT_TRUE(SettleLoad()) << "a failed vehicle must not lock the garage";
    EXPECT_FALSE(garage->managerUI.vehicleDataBar->activeSelf());
    // This pick works only if the failed load has ended the loading state, and it must bring the
    // hidden data bar back.
    Show("Panzer IV");
    EXPECT_EQ(garage->currentSelectedVehicle, "Panzer IV");
    EXPECT_TRUE(garage->managerUI.vehicleDataBar->activeSelf());
}

TEST_F(GarageVehicleManagerTest, AVehicleAskedForAtStartWinsWhicheverStartsFirst) {
    // Asked before the garage starts: it is the first vehicle shown.
    StartGarage(SmallCatalogue(), "Panzer IV");
    ASSERT_TRUE(SettleLoad());
    EXPECT_EQ(garage->currentSelectedVehicle, "Panzer IV");
    // Asked while a load runs: it follows that load instead of being refused.
    garage->LoadVehicle("M4 Sherman", false);
    GarageVehicleManager::RequestStartVehicle("T-26");
    ASSERT_TRUE(SettleLoad());
    // The first wait ends the M4 Sherman load, the second the T-26 load that the waiting request
    // starts after it. LoadVehicle in the same place would have been refused.
    ASSERT_TRUE(SettleLoad());
    EXPECT_EQ(garage->currentSelectedVehicle, "T-26");
}

TEST_F(GarageVehicleManagerTest, ResearchPaysFromThePrerequisitesExperienceAfterConfirm) {
    StartGarage(SmallCatalogue(), "T-34-85");
    ASSERT_TRUE(SettleLoad());
    auto& ui = garage->managerUI;
    ASSERT_TRUE(ui.researchBar->activeSelf());
    ASSERT_TRUE(ui.researchTipBar->activeSelf());
    EXPECT_EQ(ui.textField.ResearchTargetExp->text, "5,200") << "rank 3 with -400 extra";
    EXPECT_NE(ui.imageField.ResearchTargetImg->sprite, nullptr);

    // No record of the prerequisite: the store could not pay, so the player is told why.
    ui.researchBtn->Click();
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), "ResearchNoDependRecord");
    PressPopup(true);
    EXPECT_FALSE(store->IsVehicleResearched("T-34-85"));

    // One point below the price of 5,200, so the refusal is checked at its very edge.
    store->AddVehicleExp(5199, "T-26");
    ui.researchBtn->Click();
    EXPECT_EQ(PopupText(), "ResearchInsufficientExp");
    EXPECT_FALSE(popup->popCancel->entity()->activeSelf());
    PressPopup(true);
    EXPECT_EQ(store->GetVehicleExp("T-26"), 5199);

    // Brings the total to exactly 5,200: equal to the price is enough.
    store->AddVehicleExp(1, "T-26");
    ui.researchBtn->Click();
    EXPECT_EQ(PopupText(), "ResearchConfirm");
    EXPECT_TRUE(popup->popCancel->entity()->activeSelf());
    PressPopup(false);
    EXPECT_EQ(store->GetVehicleExp("T-26"), 5200) << "cancel changes nothing";
    EXPECT_FALSE(store->IsVehicleResearched("T-34-85"));

    // The cancelled popup is gone, so a new click has to open it again. Confirming then takes the
    // whole price from the T-26 record.
    ui.researchBtn->Click();
    PressPopup(true);
    EXPECT_EQ(store->GetVehicleExp("T-26"), 0);
    EXPECT_TRUE(store->IsVehicleResearched("T-34-85"));
    // Nothing here calls LoadVehicle: the paid research itself loads the vehicle again, and the
    // bars are read after that load.
    ASSERT_TRUE(SettleLoad());
    EXPECT_FALSE(ui.researchBar->activeSelf()) << "shown again, now researched";
    EXPECT_FALSE(ui.researchTipBar->activeSelf());
}

TEST_F(GarageVehicleManagerTest, ThumbnailsAreAskedForOnlyForEntriesInView) {
    StartGarage(SmallCatalogue(), "T-26");
    // The rows get their places before the load is waited for, because thumbnailsRequested keeps
    // its entries and an early request for Panzer IV would stay in it. Three rows of 100 fill the
    // view, so the fourth starts at its edge.
    PlaceEntries(100.0f);  // the 300-high view holds the first three rows
    ASSERT_TRUE(SettleLoad());
    for (int i = 0; i < 3; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(garage->thumbnailsRequested(), (std::vector<std::string>{"T-26", "M4 Sherman", "T-34-85"}));
    auto thumbnail = [&](const char* name) {
        return garage->entryOf(name)->transform().Find("Thumbnail")->entity()->GetComponent<Engine::Image>()->sprite;
    };
    EXPECT_NE(thumbnail("T-26"), nullptr);
    EXPECT_EQ(thumbnail("Panzer IV"), nullptr);

    // Scrolling the last row into view asks for it, once.
    PlaceEntries(70.0f);
    for (int i = 0; i < 3; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
    // Four rows of 70 take 280 of the 300, so all are in view. The list adds up over the whole
    // test: Panzer IV joins at the end, and the first three are not asked for again.
    EXPECT_EQ(garage->thumbnailsRequested(),
              (std::vector<std::string>{"T-26", "M4 Sherman", "T-34-85", "Panzer IV"}));
    EXPECT_NE(thumbnail("Panzer IV"), nullptr);
}

TEST_F(GarageVehicleManagerTest, TheWheelOverrideToggleShowsAndStoresTheVehiclesChoice) {
    StartGarage(SmallCatalogue(), "T-26");
    ASSERT_TRUE(SettleLoad());
    Engine::Toggle* wheel = garage->managerUI.toggleField.wheelOverride.get();
    EXPECT_FALSE(wheel->isOn());
    // Switching the toggle runs its handler, which stores the choice under the name of the vehicle
    // shown.
    wheel->SetIsOn(true);
    EXPECT_EQ(WheelOverrideManager::Instance->GetOverrideInfo("T-26"), WheelOverrideManager::WheelOverrideType::Official);
    // The toggle was on for T-26 and has to go off for M4 Sherman without that change being stored
    // as a choice.
    Show("M4 Sherman");
    EXPECT_FALSE(wheel->isOn());
    EXPECT_EQ(WheelOverrideManager::Instance->GetOverrideInfo("M4 Sherman"), WheelOverrideManager::WheelOverrideType::None)
        << "showing a vehicle stores nothing";
    // Coming back reads the stored choice, which shows that T-26's record outlived the visit to
    // another vehicle.
    Show("T-26");
    EXPECT_TRUE(wheel->isOn());
    wheel->SetIsOn(false);
    EXPECT_EQ(WheelOverrideManager::Instance->GetOverrideInfo("T-26"), WheelOverrideManager::WheelOverrideType::None);
}

}  // namespace
