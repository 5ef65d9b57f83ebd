// The garage's vehicle list, shown vehicle, data panel and research.
#include "garage/vehicles/GarageVehicleManager.h"

#include "battles/bots/TrainBotLogic.h"
#include "battles/manager/OfflineGameManager.h"
#include "battles/ui/ScreenText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Url.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/sights/UserSightData.h"
#include "foundation/sights/UserSightDataManager.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/stores/AchievementManager.h"
#include "garage/GarageText.h"
#include "garage/shell/GarageTouchBar.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/assembly/WheelOverrideManager.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/base/InstanceNetType.h"

#include <algorithm>
#include <cctype>

namespace Halvorn::Core {

using Engine::Debug;

// Callbacks and static functions reach the component through this pointer, so they test it before
// use.
GarageVehicleManager* GarageVehicleManager::Instance = nullptr;

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void Show(const Engine::Ref<Engine::Entity>& e, bool on) {
    if (e) e->SetActive(on);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A vehicle's experience, or -1 when the progress has no record of it.
int ExperienceRecord(const std::string& vehicleName) {
    // The first matching entry wins. A missing store and a missing record both give -1, which
    // stays distinct from a record of 0: the research panel prints 0 for either, but
    // ResearchCurrentVehicle answers them with different pop-ups.
    AchievementManager* store = AchievementManager::Instance;
    if (!store) return -1;
    for (const auto& e : store->achievementData.vehicleExpList)
        if (e.vehicleName == vehicleName) return e.exp;
    return -1;
}

void Popup(const std::string& key, std::function<void(bool)> callback, bool showCancel) {
    // Without a pop-up service the callback is dropped, not called, so an action that waits for a
    // confirmation simply does not happen.
    if (PopMessageManager* pop = PopMessageManager::Instance) {
        pop->PushPopup(uGUI_Localsize::GetContent(key), std::move(callback), showCancel);
        return;
    }
    Debug::LogWarning("Garage: no pop-up service to show \"" + key + "\"");
}

}  // namespace

// Holds the vehicle asked for while no component exists. A function-local static is built on first
// use, so a request can be stored at any point before Start reads it.
std::string& GarageVehicleManager::StartRequest() {
    static std::string request;
    return request;
}

// Three cases: no component yet, so the name waits for Start; a load under way, so it waits in
// pendingRequest until EndLoad; otherwise it loads at once. Both waiting places hold one name, so
// a later request replaces an earlier one.
void GarageVehicleManager::RequestStartVehicle(const std::string& vehicleName) {
    if (Instance) {
        if (Instance->isLoadingVehicle) Instance->pendingRequest = vehicleName;
        else Instance->LoadVehicle(vehicleName, true);
        return;
    }
    StartRequest() = vehicleName;
}

// ---- Start-up ----------------------------------------------------------------------------------------------

void GarageVehicleManager::Start() {
    // Set first, since the callback below and RequestStartVehicle go through it. From here on
    // requests no longer land in StartRequest.
    Instance = this;
    // The modes take the vehicle on the stand as the player's.
    OfflineGameManager::garageSelectedVehicle = [] { return Instance ? Instance->currentSelectedVehicle : std::string(); };
    Show(VehicleDestroyTemplate, false);

    vehicleList.clear();
    if (VehicleInfoManager* catalogue = VehicleInfoManager::Instance) {
        // Aircraft join the list once the garage can show them; until then the list holds ground vehicles.
        for (auto& info : catalogue->GetAllVehicleList())
            if (info && info->type == VehicleInfo::Type::Ground) vehicleList.push_back(info);
    } else {
        Debug::LogError("GarageVehicleManager: the vehicle catalogue is not running; the garage list is empty");
    }
    // Stable, so vehicles of equal rank keep the catalogue's order. The comparison dereferences
    // both sides, which works because null entries were left out above.
    std::stable_sort(vehicleList.begin(), vehicleList.end(),
                     [](const auto& a, const auto& b) { return a->rank < b->rank; });

    // The template is only a pattern for copies. It is hidden here, and BuildEntries switches each
    // copy on again.
    Show(VehicleTemplate, false);
    if (touchBar) {
        Engine::Ref<GarageVehicleManager> self(this);
        touchBar->OnViewDrag += [self](float d) {
            // Drags can come before the first vehicle is on the stand or after this component is
            // gone.
            if (!self || !self->currentSelectedVehicleObj) return;
            // The hull's rigid body keeps its own pose under the vehicle entity, so the turn goes to the body's
            // entity; before the model is in, the vehicle entity itself turns.
            Engine::Transform* turned = &self->currentSelectedVehicleObj->transform();
            if (auto* vehicle = self->currentSelectedVehicleObj->GetComponent<TankInitSystem>())
                if (vehicle->rig) turned = &vehicle->rig->transform();
            // A drag value of 10 in a frame of 0.02 s gives 10 * 0.02 * -15 = -3 degrees about the
            // vertical axis.
            turned->Rotate(Engine::Vector3(0.0f, d * Engine::Time::deltaTime() * kDragTurn, 0.0f));
        };
    }

    BuildRankFilter();
    if (managerUI.vehicleSearch) {
        Engine::Ref<GarageVehicleManager> self(this);
        managerUI.vehicleSearch->onValueChanged += [self](const std::string& text) {
            if (self) self->ApplySearch(text);
        };
    }
    if (managerUI.modDownloadBtn) {
        Engine::Ref<GarageVehicleManager> self(this);
        managerUI.modDownloadBtn->onClick += [self] {
            if (self) Engine::Url::Open(Engine::Platform::IsMobile() ? self->modHubUrl : self->modWorkshopUrl);
        };
    }
    if (managerUI.openSetting) managerUI.openSetting->onClick += [] { uGUI_QualitySetting::Open(); };

    BuildEntries();

    // The request is copied and cleared before it is checked, so a name serves one start only,
    // even when it turns out to be unknown, and does not come back the next time the garage opens.
    std::string first = StartRequest();
    StartRequest().clear();
    if (first.empty() || !VehicleInfoManager::Instance || !VehicleInfoManager::Instance->GetVehicleInfo(first)) {
        if (!first.empty()) Debug::LogWarning("Garage: the vehicle \"" + first + "\" asked for at start is unknown");
        // With an empty list the name stays empty, and nothing is loaded below.
        first = vehicleList.empty() ? "" : vehicleList[Engine::Random::Range(0, int(vehicleList.size()))]->vehicleName;
    }
    if (!first.empty()) LoadVehicle(first, false);

    StartRoutine(ThumbnailLoop());
    if (managerUI.imageField.ResearchDependImg) defaultThumbnail = managerUI.imageField.ResearchDependImg->sprite;
}

// The comparison matters when another manager has started before this one is destroyed: the
// pointer is then the newer one's and must stay.
void GarageVehicleManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Makes one option per rank from 1 to the highest in the catalogue, gaps included. The maximum
// runs over the catalogue's own list, not just the ground vehicles shown, so an option can match
// no entry.
void GarageVehicleManager::BuildRankFilter() {
    Engine::Dropdown* filter = managerUI.rankFilter.get();
    if (!filter) return;
    int highest = 0;
    if (VehicleInfoManager* catalogue = VehicleInfoManager::Instance)
        for (const auto& info : catalogue->vehicleList)
            if (info) highest = std::max(highest, info->rank);
    filter->ClearOptions();
    std::vector<std::string> options;
    for (int r = 1; r <= highest; ++r) options.push_back(std::to_string(r));
    filter->AddOptions(options);
    filter->RefreshShownValue();
    Engine::Ref<GarageVehicleManager> self(this);
    filter->onValueChanged += [self](int i) {
        if (self) self->ApplyRankFilter(i);
    };
}

// Copies the template once per listed vehicle, under the template's own parent. The template's
// children must be called "Name" and "Rank" for the texts to be filled; a child that is not found
// is passed over.
void GarageVehicleManager::BuildEntries() {
    if (!VehicleTemplate) return;
    Engine::Transform* parent = VehicleTemplate->transform().parent();
    for (const auto& info : vehicleList) {
        // Keeps one entry per name: a duplicate in the list, or a second call, adds nothing.
        if (vehicleUIList.count(info->vehicleName)) continue;
        Engine::Entity* entry = Engine::Instantiate(*VehicleTemplate, parent);
        entry->SetActive(true);
        entry->name = info->vehicleName;
        if (Engine::Transform* t = entry->transform().Find("Name"))
            if (auto* text = t->entity()->GetComponent<Engine::Text>()) text->text = uGUI_Localsize::GetContent(info->vehicleName);
        if (Engine::Transform* t = entry->transform().Find("Rank"))
            if (auto* text = t->entity()->GetComponent<Engine::Text>()) text->text = std::to_string(info->rank);
        if (auto* button = entry->GetComponent<Engine::Button>()) {
            Engine::Ref<GarageVehicleManager> self(this);
            // The handler outlives this loop, so it captures its own copy of the name.
            std::string name = info->vehicleName;
            button->onClick += [self, name] {
                if (self) self->LoadVehicle(name, false);
            };
        }
        vehicleUIList[info->vehicleName] = entry;
    }
}

// Returns null for a name without an entry, for instance when there was no template to copy;
// callers test for that.
Engine::Entity* GarageVehicleManager::entryOf(const std::string& vehicleName) const {
    auto it = vehicleUIList.find(vehicleName);
    return it == vehicleUIList.end() ? nullptr : it->second.get();
}

// Option indexes start at 0 and ranks at 1, so index 2 leaves just the entries of rank 3 visible.
void GarageVehicleManager::ApplyRankFilter(int optionIndex) {
    for (const auto& info : vehicleList)
        if (Engine::Entity* e = entryOf(info->vehicleName)) e->SetActive(info->rank == optionIndex + 1);
}

// Matches any part of the name, ignoring case, and an empty text shows everything. The comparison
// uses vehicleName, not the localized text on the entry, so typing a translated name may find
// nothing.
void GarageVehicleManager::ApplySearch(const std::string& text) {
    const std::string wanted = Lower(text);
    for (const auto& info : vehicleList)
        if (Engine::Entity* e = entryOf(info->vehicleName))
            e->SetActive(wanted.empty() || Lower(info->vehicleName).find(wanted) != std::string::npos);
}

// ---- Thumbnails ----------------------------------------------------------------------------------------------

Engine::Routine GarageVehicleManager::ThumbnailLoop() {
    // Lets one frame pass before the list's hierarchy is looked up.
    co_await Engine::NextFrame();
    Engine::Ref<Engine::RectTransform> view;
    // The template's parent holds the entries, and that parent's own parent is taken as the
    // visible window. A list nested differently would be measured against the wrong rectangle.
    if (VehicleTemplate && VehicleTemplate->transform().parent() && VehicleTemplate->transform().parent()->parent())
        view = VehicleTemplate->transform().parent()->parent()->entity()->GetComponent<Engine::RectTransform>();
    if (!view) {
        Debug::LogWarning("GarageVehicleManager: the vehicle list has no scroll view; thumbnails are not loaded");
        co_return;
    }
    for (;;) {
        // This wait opens the loop so that the continue below it still gives up the frame; with
        // the wait further down, a missing catalogue would spin forever.
        co_await Engine::WaitForEndOfFrame();
        if (!view || !VehicleInfoManager::Instance) continue;
        for (const auto& info : vehicleList) {
            Engine::Ref<Engine::Entity> entry(entryOf(info->vehicleName));
            // Entries hidden by the rank filter or the search are passed over and get their turn
            // once they are shown again.
            if (!entry || !entry->activeInHierarchy()) continue;
            // The entry's place on the screen; a rectangle is placed first, since the grid may have moved it.
            const Engine::RectTransform* rect = entry->GetComponent<Engine::RectTransform>();
            const Engine::Vector3 p = rect ? rect->position() : entry->transform().position();
            // Only the entry's position point is tested, not its whole rectangle, so an entry
            // partly in view may still wait for its picture.
            if (!Engine::RectTransformUtility::RectangleContainsScreenPoint(view.get(), Engine::Vector2(p.x, p.y))) continue;
            if (std::find(vehicleThumbnailLoadedList.begin(), vehicleThumbnailLoadedList.end(), info->vehicleName) !=
                vehicleThumbnailLoadedList.end())
                continue;
            // Recorded before the request goes out, since this loop runs every frame and would
            // otherwise ask again until the picture arrived. A picture that fails to load is
            // therefore not asked for a second time.
            vehicleThumbnailLoadedList.push_back(info->vehicleName);
            VehicleInfoManager::Instance->LoadVehicleSprite(info->vehicleName,
                                                            [entry](std::shared_ptr<Engine::Sprite> sprite) {
                                                                // The picture may arrive many frames later, so both
                                                                // it and the entry are tested again.
                                                                if (!sprite || !entry) return;
                                                                Engine::Transform* t = entry->transform().Find("Thumbnail");
                                                                if (!t) return;
                                                                if (auto* img = t->entity()->GetComponent<Engine::Image>())
                                                                    img->sprite = std::move(sprite);
                                                            });
        }
    }
}

// ---- Showing a vehicle ---------------------------------------------------------------------------------------

void GarageVehicleManager::LoadVehicle(const std::string& vehicleName, bool force) {
    // A pick made during a load is dropped here. Callers whose choice must not get lost put it in
    // pendingRequest instead, as RequestStartVehicle and the research confirmation do.
    if ((vehicleName == currentSelectedVehicle && !force) || isLoadingVehicle) return;
    // An unknown name leaves the vehicle on the stand and the player's vehicle as they were.
    std::shared_ptr<VehicleInfo> info =
        VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo(vehicleName) : nullptr;
    if (!info) {
        Debug::LogWarning("Garage: no vehicle \"" + vehicleName + "\" in the catalogue; the garage keeps \"" +
                          currentSelectedVehicle + "\"");
        return;
    }
    if (info->type != VehicleInfo::Type::Ground) {
        Debug::LogWarning("Garage: \"" + vehicleName + "\" is an aircraft, which the garage cannot show yet");
        return;
    }
    // The old vehicle goes only after the new name has passed both checks, so a refused pick does
    // not leave the stand empty.
    if (currentSelectedVehicleObj) Engine::Destroy(currentSelectedVehicleObj.get());
    currentSelectedVehicleObj = nullptr;
    vehicleTextData = nullptr;
    // The flag, the name and the new number must be in place before ShowGroundVehicle, which reads
    // loadCounter and whose callbacks end in EndLoad and FillGroundPanel. EndLoad does nothing
    // while the flag is down.
    isLoadingVehicle = true;
    currentSelectedVehicle = vehicleName;
    const int loadNumber = ++loadCounter;
    Show(managerUI.vehicleDataBar, false);
    Show(managerUI.flightDataBar, false);

    ShowGroundVehicle(vehicleName);
    // The research bars depend on the catalogue entry and the player's progress, not on the model,
    // so they are filled without waiting for the assembly.
    FillResearchPanel(*info);
    StartRoutine(LoadWatchdog(loadNumber));
}

// Builds the vehicle entity and sets up the two steps that follow its assembly: OnVehicleAssembled
// for the paint and the public event, then a request for the data that fills the panel and ends
// the load. The load number is copied into the callbacks so that a late answer can be recognised.
void GarageVehicleManager::ShowGroundVehicle(const std::string& vehicleName) {
    const int loadNumber = loadCounter;
    Engine::Entity* e = Engine::Entity::Create("Vehicle", entity()->scene());
    e->transform().SetPosition(Engine::Vector3(0.0f, 0.4f, 0.0f));
    auto* vehicle = e->AddComponent<TankInitSystem>();
    vehicle->VehicleName = vehicleName;
    vehicle->InstanceNetType() = InstanceNetType::GameNetworkBotOffline;
    vehicle->thinkLogic = std::make_shared<TrainBotLogic>();
    vehicle->isForceAdvanceTrack = true;
    if (AchievementManager* store = AchievementManager::Instance)
        vehicle->vehicleCamoData = store->GetVehicleCamoData(vehicleName);

    Engine::Ref<GarageVehicleManager> self(this);
    Engine::Ref<TankInitSystem> ref(vehicle);
    // Added before InitTankInitSystem, so this handler is in place however early the assembly
    // reports.
    vehicle->onVehicleLoaded += [self, ref, loadNumber] {
        if (self) self->OnVehicleAssembled(ref, loadNumber);
    };
    vehicle->InitTankInitSystem();
    vehicle->onVehicleLoaded += [self, vehicleName, loadNumber] {
        if (!self) return;
        AssetBundleManager::Request(vehicleName, "data", [self, loadNumber](Engine::AssetPtr asset) {
            if (self) self->FillGroundPanel(Engine::AssetCast<VehicleTextData>(asset), loadNumber);
        });
    };
    // A vehicle whose data bundle is missing or broken never reports itself loaded; asking for its data
    // at once tells the garage so, and the load ends instead of locking the list.
    AssetBundleManager::Request(vehicleName, "data", [self, loadNumber, vehicleName](Engine::AssetPtr asset) {
        // Acts on failure alone. When the data is there, the panel still waits for the vehicle to
        // report itself loaded.
        if (!self || Engine::AssetCast<VehicleTextData>(asset)) return;
        Debug::LogWarning("Garage: the vehicle \"" + vehicleName + "\" has no data in its bundle; it is not shown");
        self->EndLoad(loadNumber);
    });
    currentSelectedVehicleObj = e;
}

void GarageVehicleManager::OnVehicleAssembled(Engine::Ref<TankInitSystem> vehicle, int loadNumber) {
    // Drops the report of a vehicle that is gone or has been replaced: if load 3 reports while
    // loadCounter is 4, nothing happens.
    if (!vehicle || loadNumber != loadCounter) return;
    // The camouflage is applied before the event is raised, so listeners are called after that
    // step.
    vehicle->ApplyVehicleCamoData();
    onVehicleLoaded.Invoke(vehicle.get());
}

// Last step of a normal load: writes the sliders and texts, binds the wheel toggle, shows the
// panel and then ends the load. With no data it ends the load too, leaving the panel hidden as
// LoadVehicle left it.
void GarageVehicleManager::FillGroundPanel(const std::shared_ptr<VehicleTextData>& data, int loadNumber) {
    if (loadNumber != loadCounter) return;
    if (!data) {
        Debug::LogWarning("Garage: no data for \"" + currentSelectedVehicle + "\"; its panel stays hidden");
        EndLoad(loadNumber);
        return;
    }
    vehicleTextData = data;
    // This is a reference to the member, not a copy, so it changes as soon as another load starts.
    // Everything that uses it has to come before the EndLoad at the bottom.
    const std::string& name = currentSelectedVehicle;
    const auto& tf = data->TFParameter;
    const auto& ps = data->PSParameter;
    const auto& ptc = data->PTCParameter;
    const auto& mt = data->MTParameter;
    auto& sliders = managerUI.sliderField;
    // The rating uses the first shell alone. An empty list and a null first element both end up as
    // null here and give a rating of 0.
    const BulletData* first = tf.bulletData.empty() ? nullptr : tf.bulletData.front().get();
    if (!first) Debug::LogWarning("Garage: \"" + name + "\" has no ammunition in its data");
    // Penetration and damage count half each, and each is capped so that one cannot make up for
    // the other. Penetration 180 and damage 600 give 0.5 * 0.75 + 0.5 * 1 = 0.875.
    if (sliders.FirePower)
        sliders.FirePower->SetValue(first ? 0.5f * Clamp01(first->penetration / 240.0f) +
                                                0.5f * Clamp01(first->damage / 500.0f)
                                          : 0.0f);
    // This slider and the next two show a plain share of a reference value: 1200 health gives 0.8,
    // a top speed of 40 gives 0.8 and a view range of 330 gives 0.75.
    if (sliders.Survivablity) sliders.Survivablity->SetValue(ps.Health / 1500.0f);
    if (sliders.Mobility) sliders.Mobility->SetValue(ptc.maxSpeed / 50.0f);
    if (sliders.Sight) sliders.Sight->SetValue(ps.viewRange / 440.0f);

    auto& t = managerUI.textField;
    SetText(t.Exp, GroupedNumber(AchievementManager::Instance ? AchievementManager::Instance->GetVehicleExp(name) : 0));
    SetText(t.ReloadTime, NumberText(tf.ReloadTime) + " s");
    SetText(t.Capacity, std::to_string(tf.AmmoCount) + " c");
    SetText(t.HP, std::to_string(ps.Health));
    SetText(t.Weight, GroupedNumber(ptc.Mass));
    // The minus sign is added by the text, so minSpeed is printed as a magnitude; the same goes
    // for DownMaxDegree below.
    SetText(t.Speed, "-" + NumberText(ptc.minSpeed) + "/" + NumberText(ptc.maxSpeed));
    SetText(t.TraverseSpeed, NumberText(ptc.maxAngularVelocity) + " °/s");
    SetText(t.TurretRange, "-" + NumberText(mt.DownMaxDegree) + " / " + NumberText(mt.UpMaxDegree));
    SetText(t.TurretSpeed, NumberText(mt.turretDegreesPerSecond) + " °/s");
    SetText(t.GunRange, NumberText(mt.maxTurretAngle) + " °");
    SetText(t.GunSpeed, NumberText(mt.gunDegreesPerSecond) + " °/s");
    SetText(t.ViewRange, std::to_string(ps.viewRange) + " m");
    auto info = VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo(name) : nullptr;
    SetText(t.RepairCost, GroupedNumber(info ? info->GetRepairCost(false) : 0));
    std::string damage, velocity, penetration;
    for (size_t i = 0; i < tf.bulletData.size(); ++i) {
        const BulletData* b = tf.bulletData[i].get();
        if (!b) continue;
        // One separator serves all three texts, which grow together. It is empty until the first
        // shell is written, so skipped null shells leave no stray slash: damages 100 and 120 read
        // "100/120".
        const char* sep = damage.empty() ? "" : "/";
        damage += sep + std::to_string(b->damage);
        velocity += sep + NumberText(b->velocity);
        penetration += sep + std::to_string(b->penetration);
    }
    SetText(t.Damage, damage);
    SetText(t.Velocity, velocity);
    SetText(t.Penetration, penetration);

    if (Engine::Toggle* wheel = managerUI.toggleField.wheelOverride.get()) {
        // Cleared before SetIsOn, so that setting the toggle for this vehicle cannot run the
        // previous vehicle's handler and save under its name. It also keeps handlers from piling
        // up with each load.
        wheel->onValueChanged.Clear();
        WheelOverrideManager* wheels = WheelOverrideManager::Instance;
        wheel->SetIsOn(wheels && wheels->GetOverrideInfo(name) == WheelOverrideManager::WheelOverrideType::Official);
        // Captures a copy of the name, so the choice is saved for the vehicle this panel was
        // filled for.
        wheel->onValueChanged += [name](bool on) {
            if (WheelOverrideManager* w = WheelOverrideManager::Instance)
                w->Save(name, on ? WheelOverrideManager::WheelOverrideType::Official
                                 : WheelOverrideManager::WheelOverrideType::None);
        };
    }
    Show(managerUI.vehicleDataBar, true);
    ShowOpeningButtons(true);
    PickGunSight(name, *data);
    // Kept last because it may start the pending load at once, which hides the panel again and
    // changes the current name.
    EndLoad(loadNumber);
}

// Camouflage and equipment are fitted to ground vehicles, so their buttons stay; the garage edits no decals.
void GarageVehicleManager::ShowOpeningButtons(bool groundVehicle) {
    if (managerUI.decalBtn) managerUI.decalBtn->entity()->SetActive(false);
    if (managerUI.camoOpenBtn) managerUI.camoOpenBtn->entity()->SetActive(groundVehicle);
    if (managerUI.equipmentBtn) managerUI.equipmentBtn->entity()->SetActive(groundVehicle);
}

// Picks the sight in order of preference: the player's own for this vehicle, then the one in the
// vehicle's data, then the shared default. The result is stored with the vehicle's name, and its
// sight can still be null when none of the three exists.
void GarageVehicleManager::PickGunSight(const std::string& vehicleName, const VehicleTextData& data) {
    std::shared_ptr<UserSightData> sight;
    if (UserSightDataManager* user = UserSightDataManager::Instance) sight = user->GetSightData(vehicleName);
    if (!sight) sight = data.TFParameter.customSightData;
    if (!sight && StaticResourcesReferences::Instance)
        sight = Engine::AssetCast<UserSightData>(StaticResourcesReferences::Instance->UserSightData);
    uGUI_QualitySetting::CurrentSightData = {vehicleName, sight};
}

void GarageVehicleManager::FillResearchPanel(const VehicleInfo& info) {
    // For a researched vehicle the bars are hidden and the old texts stay in them unseen.
    const bool needed = !info.IsResearched();
    Show(managerUI.researchTipBar, needed);
    Show(managerUI.researchBar, needed);
    if (!needed) return;
    auto& t = managerUI.textField;
    const int dependExp = ExperienceRecord(info.researchDependVehicle);
    // Turns the -1 of a missing record into a displayed 0.
    SetText(t.ReseachDependExp, GroupedNumber(std::max(dependExp, 0)));
    SetText(t.ResearchDependVehicleName, uGUI_Localsize::GetContent(info.researchDependVehicle));
    SetText(t.ResearchTargetVehicleName, uGUI_Localsize::GetContent(info.vehicleName));
    SetText(t.ResearchTargetExp, GroupedNumber(info.GetResearchExp()));
    auto setPicture = [this](const Engine::Ref<Engine::Image>& image, const std::string& vehicle) {
        if (!image) return;
        Engine::Ref<Engine::Image> img = image;
        // The start-up sprite is not stored until after the first load has been started, so during
        // that load the image's present sprite is used in its place.
        auto fallback = defaultThumbnail ? defaultThumbnail : image->sprite;
        if (!VehicleInfoManager::Instance) return;
        // The answer can come after this method has returned, so the inner callback holds its own
        // copies of the image reference and the fallback.
        VehicleInfoManager::Instance->LoadVehicleSprite(vehicle, [img, fallback](std::shared_ptr<Engine::Sprite> s) {
            if (img) img->sprite = s ? s : fallback;
        });
    };
    setPicture(managerUI.imageField.ResearchDependImg, info.researchDependVehicle);
    setPicture(managerUI.imageField.ResearchTargetImg, info.vehicleName);
    if (managerUI.researchBtn) {
        // Runs for each unresearched vehicle shown; without the clearing, one click would open a
        // pop-up for every handler added so far. The handler carries no name, since
        // ResearchCurrentVehicle looks up the current vehicle at the click.
        managerUI.researchBtn->onClick.Clear();
        Engine::Ref<GarageVehicleManager> self(this);
        managerUI.researchBtn->onClick += [self] {
            if (self) self->ResearchCurrentVehicle();
        };
    }
}

void GarageVehicleManager::ResearchCurrentVehicle() {
    // Everything is looked up anew at the click, because experience and research state may have
    // changed since the panel was filled.
    auto info = VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo(currentSelectedVehicle)
                                             : nullptr;
    if (!info || info->IsResearched()) return;
    const int dependExp = ExperienceRecord(info->researchDependVehicle);
    // The store pays a research only from an existing record of the prerequisite; without one the player is
    // told to fight with that vehicle first instead of a confirm that changes nothing.
    if (dependExp < 0) {
        Popup("ResearchNoDependRecord", nullptr, false);
        return;
    }
    // Experience equal to the price is enough: with a price of 500, a record of 499 is turned down
    // and one of 500 goes on to the confirmation.
    if (dependExp < info->GetResearchExp()) {
        Popup("ResearchInsufficientExp", nullptr, false);
        return;
    }
    Engine::Ref<GarageVehicleManager> self(this);
    std::string name = info->vehicleName;
    Popup("ResearchConfirm",
          [self, info, name](bool confirmed) {
              if (!confirmed || !AchievementManager::Instance) return;
              AchievementManager::Instance->ResearchVehicle(*info);
              // The player may have picked another vehicle while the pop-up was open. The research
              // still goes to the one confirmed, but the reload is done only if that vehicle is
              // the one selected; it must be forced, as LoadVehicle ignores a name already shown.
              if (self && self->currentSelectedVehicle == name) {
                  // A load under way would refuse the reload; the bars must still go.
                  if (self->isLoadingVehicle) self->pendingRequest = name;
                  else self->LoadVehicle(name, true);
              }
          },
          true);
}

// ---- Ending a load -----------------------------------------------------------------------------------------

void GarageVehicleManager::EndLoad(int loadNumber) {
    // Several paths can end the same load: the filled panel, missing data or the timeout. The
    // first one counts, and later calls, or calls from an older load, do nothing.
    if (loadNumber != loadCounter || !isLoadingVehicle) return;
    // Lowered before the pending load starts, since LoadVehicle refuses to run while it is set.
    isLoadingVehicle = false;
    if (!pendingRequest.empty()) {
        std::string next;
        // Swapping empties the member before the call, so the request runs once, and LoadVehicle
        // gets a string that does not change under it.
        next.swap(pendingRequest);
        LoadVehicle(next, true);
    }
}

// Each load starts its own watchdog, and none is cancelled. One that wakes after its load has
// ended finds a newer number or a lowered flag and does nothing.
Engine::Routine GarageVehicleManager::LoadWatchdog(int loadNumber) {
    co_await Engine::WaitForSecondsRealtime(kLoadTimeout);
    if (loadNumber == loadCounter && isLoadingVehicle) {
        Debug::LogWarning("Garage: \"" + currentSelectedVehicle + "\" did not finish loading; the list takes new picks");
        // Giving up lowers the flag but leaves loadCounter alone, so if no other load has begun, a
        // late answer from this one can still fill the panel.
        EndLoad(loadNumber);
    }
}

}  // namespace Halvorn::Core
