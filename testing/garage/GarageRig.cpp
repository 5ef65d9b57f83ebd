// The garage test rig: services, widgets and the vehicle manager on the staged bundles.
#include "testing/garage/GarageRig.h"

#include "battles/BattlesTypes.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/FoundationTypes.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/stores/AchievementManager.h"
#include "engine/assets/Resources.h"
#include "garage/GarageTypes.h"
#include "garage/shell/GarageTouchBar.h"
#include "garage/vehicles/GarageVehicleManager.h"
#include "vehicles/assembly/WheelOverrideManager.h"

#include <chrono>
#include <thread>

namespace Halvorn::Core {

// The one name fills both vehicleName and name. PlaceEntries looks rows up by vehicleName alone,
// so the entries of one catalogue need different names to be told apart.
std::shared_ptr<VehicleInfo> CatalogueEntry(const std::string& name, int rank, VehicleInfo::Type type, bool unlocked) {
    auto info = std::make_shared<VehicleInfo>();
    info->vehicleName = name;
    info->name = name;
    info->rank = rank;
    info->type = type;
    info->isUnlock = unlocked;
    return info;
}

namespace {

// A null parent makes a root entity. The result of RectTransform::Of is dropped because the call
// is made for the entity's sake: it has its rect before a text, button or other widget is added to
// it.
Engine::Entity* Widget(const std::string& name, Engine::Entity* parent) {
    Engine::Entity* e = Engine::Entity::Create(name, parent ? &parent->transform() : nullptr);
    Engine::RectTransform::Of(e);
    return e;
}

Engine::Ref<Engine::Text> TextWidget(const std::string& name, Engine::Entity* parent) {
    return Widget(name, parent)->AddComponent<Engine::Text>();
}

Engine::Ref<Engine::Button> ButtonWidget(const std::string& name, Engine::Entity* parent) {
    return Widget(name, parent)->AddComponent<Engine::Button>();
}

}  // namespace

void GarageRig::SetUp() {
    AssembledPlayerFixture::SetUp();
    RegisterFoundationTypes();
    RegisterBattlesTypes();
    RegisterGarageTypes();
    // The fixed seed gives each test the same sequence of random draws, whatever ran before it.
    Engine::Random::InitState(7);
    uGUI_Localization::curretLanguage = "EN";
}

void GarageRig::TearDown() {
    // The request is made on the class, not on one garage, and StartGarage leaves it alone when
    // `first` is empty. Without this, a name still pending from one test could choose the vehicle
    // in the next.
    GarageVehicleManager::RequestStartVehicle("");
    AssembledPlayerFixture::TearDown();
}

// Works in two halves with a frame after each: the services and the pop-up are made and get a
// frame, then the garage is built and gets its own. The garage therefore starts among services
// that are already running.
void GarageRig::StartGarage(std::vector<std::shared_ptr<VehicleInfo>> catalogue, const std::string& first) {
    auto* catalogueManager = Engine::Entity::Create("VehicleInfoManager")->AddComponent<VehicleInfoManager>();
    catalogueManager->vehicleList = std::move(catalogue);
    store = Engine::Entity::Create("AchievementManager")->AddComponent<AchievementManager>();
    auto* references = Engine::Entity::Create("StaticResourcesReferences")->AddComponent<StaticResourcesReferences>();
    references->UserSightData = Engine::Resources::Load("Sights/DefaultSight");
    Engine::Entity::Create("WheelOverrideManager")->AddComponent<WheelOverrideManager>();

    Engine::Entity* pop = Widget("PopMessage", nullptr);
    popup = pop->AddComponent<PopMessageManager>();
    popup->popBar = Widget("Bar", pop);
    popup->popText = TextWidget("Text", popup->popBar.get());
    popup->popConfirm = ButtonWidget("Confirm", popup->popBar.get());
    popup->popCancel = ButtonWidget("Cancel", popup->popBar.get());
    // Gives the services their first frame while there is no garage yet; moving it below the
    // garage would start them all in the same frame.
    Engine::Runtime::Frame(1.0f / 60.0f);

    Engine::Entity* root = Widget("GarageCanvas", nullptr);
    Engine::Entity* view = Widget("TankScroll", root);
    viewport = view;
    auto* viewRect = Engine::RectTransform::Of(view);
    // With anchors and pivot at the lower left corner, position and size read as plain
    // coordinates: the viewport covers x 0 to 200 and y 0 to 300 of its parent. PlaceEntries has
    // its numbers from this layout.
    viewRect->anchorMin = viewRect->anchorMax = {0.0f, 0.0f};
    viewRect->pivot = {0.0f, 0.0f};
    viewRect->anchoredPosition = {0.0f, 0.0f};
    viewRect->sizeDelta = {200.0f, 300.0f};
    Engine::Entity* content = Widget("Content", view);
    auto* contentRect = Engine::RectTransform::Of(content);
    contentRect->anchorMin = contentRect->anchorMax = {0.0f, 0.0f};
    contentRect->pivot = {0.0f, 0.0f};
    contentRect->sizeDelta = {200.0f, 300.0f};
    Engine::Entity* entry = Widget("Template", content);
    entry->AddComponent<Engine::Button>();
    TextWidget("Name", entry);
    TextWidget("Rank", entry);
    Widget("Thumbnail", entry)->AddComponent<Engine::Image>();

    Engine::Entity* holder = Engine::Entity::Create("Garage");
    // Every reference set from here on has to be in place before the frame at the end of this
    // method, the first one that the manager gets.
    auto* g = holder->AddComponent<GarageVehicleManager>();
    garage = g;
    g->VehicleTemplate = entry;
    g->VehicleDestroyTemplate = Widget("DestroyMark", root);
    touchBar = Widget("TouchBar", root)->AddComponent<GarageTouchBar>();
    g->touchBar = touchBar;
    GarageManagerUI& ui = g->managerUI;
    Engine::Entity* panel = Widget("VehicleDataBar", root);
    ui.vehicleDataBar = panel;
    ui.flightDataBar = Widget("FlightDataBar", root);
    auto& t = ui.textField;
    // Walks the addresses of the fields so that each gets a text of its own. All of them are named
    // "Value", so a test must reach them through the field and not by entity name.
    for (auto* field : {&t.ReloadTime, &t.Damage, &t.Penetration, &t.Velocity, &t.Capacity, &t.HP, &t.Weight, &t.Speed,
                        &t.TraverseSpeed, &t.TurretRange, &t.TurretSpeed, &t.GunRange, &t.GunSpeed, &t.ViewRange,
                        &t.RepairCost, &t.Exp})
        *field = TextWidget("Value", panel);
    auto& s = ui.sliderField;
    for (auto* slider : {&s.FirePower, &s.Survivablity, &s.Mobility, &s.Sight}) {
        *slider = Widget("Slider", panel)->AddComponent<Engine::Slider>();
        (*slider)->maxValue = 1.0f;
    }
    ui.toggleField.wheelOverride = Widget("WheelOverride", panel)->AddComponent<Engine::Toggle>();
    ui.vehicleSearch = Widget("Search", root)->AddComponent<Engine::InputField>();
    ui.rankFilter = Widget("RankFilter", root)->AddComponent<Engine::Dropdown>();
    ui.camoOpenBtn = ButtonWidget("Camo", root);
    ui.equipmentBtn = ButtonWidget("Equipment", root);
    ui.decalBtn = ButtonWidget("Decal", root);
    ui.researchTipBar = Widget("ResearchTip", root);
    Engine::Entity* research = Widget("ResearchBar", root);
    ui.researchBar = research;
    ui.researchBtn = ButtonWidget("Research", research);
    // These belong to the same textField struct as the stats above, but they are filled only now
    // because their parent, the research bar, did not exist earlier.
    for (auto* field : {&t.ReseachDependExp, &t.ResearchTargetExp, &t.ResearchDependVehicleName,
                        &t.ResearchTargetVehicleName})
        *field = TextWidget("Value", research);
    ui.imageField.ResearchDependImg = Widget("DependImg", research)->AddComponent<Engine::Image>();
    ui.imageField.ResearchTargetImg = Widget("TargetImg", research)->AddComponent<Engine::Image>();

    // Must come before the garage's first frame, which is when the first pick is made. An empty
    // name makes no request.
    if (!first.empty()) GarageVehicleManager::RequestStartVehicle(first);
    Engine::Runtime::Frame(1.0f / 60.0f);
}

// Gives up after 2000 turns, which is at least 4 seconds of real time at 2 ms each and about 33
// seconds of game time. A garage that is gone counts as not settled, so it runs to the limit and
// returns false. With no load begun it returns true on the first turn, so ask for the vehicle
// first.
bool GarageRig::SettleLoad() {
    for (int i = 0; i < 2000; ++i) {
        if (garage && !garage->isLoading()) {
            // One more frame after the load has ended lets the rest of the scene see the finished
            // state before the test looks.
            Engine::Runtime::Frame(1.0f / 60.0f);
            return true;
        }
        Engine::Runtime::Frame(1.0f / 60.0f);
        // Frames alone would spin through the limit in little real time; the pause gives the
        // loader threads time to read.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// With rowHeight 50 the top edges lie at 290, 240, 190 and so on, and each row is 48 high, which
// leaves a gap of 2. The sixth row has its top at 40 and its bottom at -8, past the lower edge of
// the viewport. Each listed vehicle must already have an entry.
void GarageRig::PlaceEntries(float rowHeight) {
    int row = 0;
    for (const auto& info : garage->listedVehicles()) {
        Engine::Entity* e = garage->entryOf(info->vehicleName);
        auto* r = Engine::RectTransform::Of(e);
        r->anchorMin = r->anchorMax = {0.0f, 0.0f};
        // The pivot is the top left corner, so the y given below is the row's top edge and the row
        // hangs down from it.
        r->pivot = {0.0f, 1.0f};
        r->sizeDelta = {200.0f, rowHeight - 2.0f};
        r->anchoredPosition = {10.0f, 290.0f - row * rowHeight};
        ++row;
    }
}

// This and the two methods below need StartGarage first, as popup is null until then.
std::string GarageRig::PopupText() const { return popup->popText ? popup->popText->text : ""; }
// Reads the bar's own active flag, whatever the state of its parents.
bool GarageRig::PopupShown() const { return popup->popBar && popup->popBar->activeSelf(); }
void GarageRig::PressPopup(bool confirm) { (confirm ? popup->popConfirm : popup->popCancel)->Click(); }

}  // namespace Halvorn::Core
