// The battle screen: built from its template, it binds the menu, the picker and the read-outs, and runs the
// count-down, the loading curtain and the coin animation.
#include "battles/ui/BattleMainUIModule.h"

#include "battles/ui/BattleMainUIReferenceModule.h"
#include "battles/ui/ScreenText.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Time.h"
#include "engine/services/AdvertService.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/stores/AchievementManager.h"
#include "foundation/touch/MouseLockModule.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/BulletVFX.h"
#include "vehicles/state/VehiclesStateLayer.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace Halvorn::Core {

// Puts up the battle screen and keeps the single live one in a static reference. Init instantiates
// the template and wires its widgets; callers then open the picker and fill it through function
// members, and the player's choice goes back through onVehicleSelected. A pick runs from
// FillVehicleList or a row click to OnSelectNewVehicle, which requests a ground vehicle's data so
// that ShowAmmunition can build the count rows, and ends in JoinBattle, which checks those rows.
// Callbacks and routines can outlast the screen, so they hold references that turn empty on
// destruction and test them first.
Engine::Ref<BattleMainUIModule> BattleMainUIModule::instance;

namespace {

// Money below zero shows in red, anything else in green.
constexpr Engine::Color kNegativeEco{1.0f, 0.0f, 0.0f, 1.0f};
// Zero counts as positive: ShowEco picks red only for amounts strictly below 0.
constexpr Engine::Color kPositiveEco{0.0f, 1.0f, 0.0f, 1.0f};

// Gives null when the root is null, the child path does not exist or the child lacks the
// component, so each caller tests the result and a template may leave a widget out.
template <class T>
T* Widget(Engine::Entity* root, const char* path) {
    Engine::Entity* e = root ? root->Find(path) : nullptr;
    return e ? e->GetComponent<T>() : nullptr;
}

void SetShown(Engine::Component* widget, bool shown) {
    if (widget) widget->entity()->SetActive(shown);
}

// The sprite may arrive after the row or the screen is gone, so the callback keeps a reference to
// the image and tests it before writing. The fallback stands in when the sprite comes back null.
void ShowThumbnail(Engine::Ref<Engine::Image> image, const std::string& vehicleName,
                   std::shared_ptr<Engine::Sprite> fallback, std::shared_ptr<Engine::Sprite> own) {
    auto apply = [image, fallback](std::shared_ptr<Engine::Sprite> sprite) {
        if (image) image->sprite = sprite ? sprite : fallback;
    };
    // The vehicle's own thumbnail is used only when there is no VehicleInfoManager to load one by
    // name.
    if (VehicleInfoManager::Instance) VehicleInfoManager::Instance->LoadVehicleSprite(vehicleName, apply);
    else apply(own);
}

// The screen of one battle goes with the battle; a new run starts without one.
const Engine::GameStateRegistrar kBattleScreenState{"BattleMainUIModule", {kVehiclesStateLayer + 1, 0},
                                                    [] { BattleMainUIModule::instance.reset(); }};

}  // namespace

// ---- Making and removing ---------------------------------------------------------------------------------

BattleMainUIModule* BattleMainUIModule::Init(IGameModule* module) {
    // While a screen exists, a further call hands it back unchanged, and the module passed in is
    // not registered in place of the first one.
    if (instance) return instance.get();
    auto* entity = Engine::Entity::Create("BattleMainUIModule");
    auto* ui = entity->AddComponent<BattleMainUIModule>();
    // Set ahead of Build, so the static reference already points at this screen while its widgets
    // are being wired.
    instance = ui;
    ui->Build();
    ui->registeredGameModule = module;
    // The interface pointer alone cannot tell that its mode was destroyed. The same object seen as
    // an Engine::Object can be tracked; a mode that is no such object leaves this reference unset.
    ui->registeredObject_ = dynamic_cast<Engine::Object*>(module);
    return ui;
}

void BattleMainUIModule::RemoveInstance() {
    if (instance) Engine::Destroy(instance.get());
}

void BattleMainUIModule::OnDestroy() {
    // A screen that goes while its coin offer holds the battle still must not leave the next scene frozen.
    if (pausedForOffer_) Engine::Time::SetTimeScale(1.0f);
    pausedForOffer_ = false;
    // The template's instance is an entity of its own, separate from the one carrying this
    // component, so it has to be destroyed explicitly.
    if (mainUIObject) Engine::Destroy(mainUIObject.get());
}

bool BattleMainUIModule::IsMultiplayer() const {
    if (!registeredGameModule) return false;
    // WasSet separates a mode that was tracked and has been destroyed from one that could not be
    // tracked at all. The latter is still asked through the interface pointer.
    if (registeredObject_.WasSet() && !registeredObject_) return false;  // the mode is gone
    return registeredGameModule->isMultiplayer();
}

void BattleMainUIModule::Build() {
    auto screen = Engine::Resources::Load<Engine::EntityTemplate>(kTemplatePath);
    Engine::Entity* root = screen ? screen->Instantiate() : nullptr;
    // On this failure and the next one Init still returns a screen, but with uiReference empty.
    // That is why the other methods test uiReference before touching a widget.
    if (!root) {
        Engine::Debug::LogError(std::string("BattleMainUIModule: the battle screen \"") + kTemplatePath +
                                "\" cannot be made; the battle runs without it");
        return;
    }
    mainUIObject = root;
    uiReference = root->GetComponentInChildren<BattleMainUIReferenceModule>(true);
    BattleMainUIReferenceModule* ref = uiReference.get();
    if (!ref) {
        Engine::Debug::LogError(std::string("BattleMainUIModule: \"") + kTemplatePath +
                                "\" has no BattleMainUIReferenceModule; the screen shows nothing of the battle");
        return;
    }
    // The lambdas below are stored in widgets and function members, so they capture this checked
    // reference instead of a bare this pointer.
    Engine::Ref<BattleMainUIModule> self(this);

    // The picker's coin offer.
    if (ref->CancelADBtn)
        ref->CancelADBtn->onClick.Add([self] {
            if (self) self->CloseCoinOffer();
        });
    if (ref->PlayADBtn)
        ref->PlayADBtn->onClick.Add([self] {
            if (self) self->PlayCoinAdvert();
        });

    // The picker.
    onToggleSelectVehicleUIObject = [self](bool show) {
        if (self) self->ToggleSelectVehicle(show);
    };
    // The balance is written at once, without animation, so the read-outs do not show the
    // template's placeholder text until the picker first opens.
    UpdateEco(false);
    onUpdateVehicleList = [self](const std::vector<std::shared_ptr<VehicleInfo>>& list) {
        if (self) self->FillVehicleList(list);
    };
    // The template row serves only as a source of copies; FillVehicleList switches each copy on by
    // itself.
    if (ref->VehicleTemplate) ref->VehicleTemplate->SetActive(false);
    if (ref->SearchVehicle)
        ref->SearchVehicle->onValueChanged.Add([self](const std::string& text) {
            if (self) self->FilterVehicles(text);
        });
    if (ref->JoinBattleButton)
        ref->JoinBattleButton->onClick.Add([self] {
            if (self) self->JoinBattle();
        });

    // The menu. Closing the panel itself is the template's; the screen gives the aim back to the mouse.
    if (ref->ExitGame)
        ref->ExitGame->onClick.Add([self] {
            if (!self || !self->registeredGameModule) return;
            if (self->registeredObject_.WasSet() && !self->registeredObject_) {
                Engine::Debug::LogWarning("BattleMainUIModule: the battle's mode is gone; there is nothing to leave");
                return;
            }
            self->registeredGameModule->ExitBattle();
        });
    if (ref->CloseMenu) ref->CloseMenu->onClick.Add([] { MouseLockModule::Instance()->OnHide(); });

    // The panels of the modes.
    waveGUIModule = WaveMode(uiReference);
    skirmishMode = SkirmishMode(ref->skirmishUI);
    frameUpdate = FrameUpdate(ref->FrameAndLegacy);
    historicalMode = CommonHistoricalMode(ref->historicalUI);
    frameUpdate.Initialized();

    // Taken before any vehicle is selected, while the image still shows the template's own sprite.
    // Later selections overwrite that image, so reading it then would give some vehicle's picture
    // as the default.
    if (ref->VehicleThumbnail) defaultThumbnail = ref->VehicleThumbnail->sprite;
}

// ---- Each frame ---------------------------------------------------------------------------------------------

void BattleMainUIModule::Update() {
    // The menu is only shown here. The flag leaves the cursor to LateUpdate, which runs after the
    // other components have handled the same key press.
    if (Engine::Keyboard::current().wasPressedThisFrame(Engine::Key::Escape) && uiReference && uiReference->Menu) {
        uiReference->Menu->SetActive(true);
        menuOpenedThisFrame_ = true;
    }
    waveGUIModule.Updated();
    skirmishMode.Updated();
    frameUpdate.Updated();
}

void BattleMainUIModule::LateUpdate() {
    // Escape also flips the cursor lock. Opened while the cursor was free (the picker, the count-down), the
    // menu would come up with the cursor locked and its buttons out of reach: a menu shown always frees it.
    // Done after every Update of the frame, so the order of the two components does not matter.
    if (!menuOpenedThisFrame_) return;
    // Cleared before the menu is tested, so a menu closed again within the frame does not free the
    // cursor in a later one.
    menuOpenedThisFrame_ = false;
    if (uiReference && uiReference->Menu && uiReference->Menu->activeSelf()) MouseLockModule::Instance()->OnVisible();
}

// ---- Coins and gold ----------------------------------------------------------------------------------------

void BattleMainUIModule::ShowEco(double coin, double gold, bool coloured) {
    // Takes doubles because the animation passes in-between amounts. With coloured false the text
    // keeps the colour it has, so the colour changes only when a final balance is shown.
    if (!uiReference) return;
    if (Engine::Text* text = uiReference->coinText.get()) {
        text->text = CurrencyText(coin);
        if (coloured) text->color = coin < 0.0 ? kNegativeEco : kPositiveEco;
    }
    if (Engine::Text* text = uiReference->goldText.get()) {
        text->text = CurrencyText(gold);
        if (coloured) text->color = gold < 0.0 ? kNegativeEco : kPositiveEco;
    }
}

void BattleMainUIModule::UpdateEco(bool animate) {
    // Without an AchievementManager both amounts read as 0.
    const std::pair<int, int> eco = AchievementManager::Instance ? AchievementManager::Instance->GetEco()
                                                                 : std::pair<int, int>{0, 0};
    if (!animate) {
        ShowEco(eco.first, eco.second, true);
        return;
    }
    // One animation at a time: a new one starts from where the last one was heading.
    if (ecoRoutine_) StopRoutine(ecoRoutine_);
    ecoRoutine_ = StartRoutine(AnimateEco(CurrentEco, eco));
}

Engine::Routine BattleMainUIModule::AnimateEco(std::pair<int, int> from, std::pair<int, int> to) {
    // Linear steps from the old balance, stopping one short of the target. With kEcoSteps at 10,
    // going from 1000 to 2000 would show 1000, 1100 and so on up to 1900; the call after the loop
    // then writes the exact 2000 and its colour.
    for (int i = 0; i < kEcoSteps; ++i) {
        const double t = i / static_cast<double>(kEcoSteps);
        ShowEco(from.first + (to.first - from.first) * t, from.second + (to.second - from.second) * t, false);
        co_await Engine::WaitForSeconds(kEcoStepSeconds);
    }
    ShowEco(to.first, to.second, true);
    CurrentEco = to;
}

// ---- Respawn count-down and loading curtain ---------------------------------------------------------------

Engine::Routine BattleMainUIModule::ShowDeadCountDown(float seconds, std::function<void()> onFinish) {
    // The routine runs on the mode's component and may outlive this screen: it holds the widgets only.
    Engine::Ref<Engine::Entity> panel = uiReference ? uiReference->RespanPanel : nullptr;
    Engine::Ref<Engine::Text> text = uiReference ? uiReference->RespawnText : nullptr;
    // A battle that had no screen from the start never set the text, so its count-down still runs
    // through and calls onFinish. A text that existed and was destroyed ends the routine without
    // calling it.
    auto screenGone = [text] { return text.WasSet() && !text; };
    if (panel) panel->SetActive(true);
    while (seconds > 0.0f) {
        // Lowered before it is shown: a start of 3 displays 2, 1 and 0 for one second each, three
        // seconds in all. A start of 0 or less skips the loop and finishes at once.
        seconds -= 1.0f;
        if (screenGone()) co_return;
        if (text)
            text->text = FormatText(uGUI_Localsize::GetContent("RespawnCountDown"), {NumberText(seconds)});
        co_await Engine::WaitForSeconds(1.0f);
    }
    // Tested again because the screen may have gone during the last wait; onFinish must not run
    // for a battle that was left.
    if (screenGone()) co_return;
    if (panel) panel->SetActive(false);
    if (onFinish) onFinish();
}

Engine::Routine BattleMainUIModule::DoPending(bool hideCursor) {
    // Runs on the mode's component: the curtain is held by reference and the sound comes back even if the
    // screen goes first.
    Engine::Ref<Engine::Entity> curtain = uiReference ? uiReference->loadingBar : nullptr;
    if (curtain) curtain->SetActive(true);
    // The volume is global state that ToggleCamera sets as well, so whichever of the two runs last
    // decides what is heard.
    Engine::AudioListener::SetVolume(0.0f);
    MouseLockModule::Instance()->OnVisible();
    // The queue is first looked at after this margin, so loads requested during it are waited for
    // too. The second margin starts once the queue has been seen empty.
    co_await Engine::WaitForSeconds(kCurtainMargin);
    while (!AssetBundleManager::assetTaskQueue.empty()) co_await Engine::NextFrame();
    co_await Engine::WaitForSeconds(kCurtainMargin);
    Engine::AudioListener::SetVolume(1.0f);
    // The cursor was freed for the loading time; a caller that goes on to something needing a free
    // cursor passes false and it stays free.
    if (hideCursor) MouseLockModule::Instance()->OnHide();
    if (curtain) curtain->SetActive(false);
}

// ---- Background camera --------------------------------------------------------------------------------------

void BattleMainUIModule::ToggleCamera(bool show) {
    // Done before the camera is looked up, so the sound is switched off and on even on a screen
    // that has no background camera.
    Engine::AudioListener::SetVolume(show ? 0.0f : 1.0f);
    Engine::Entity* camera = uiReference ? uiReference->BGCamera.get() : nullptr;
    if (!camera) return;
    if (show) {
        // With no current map the camera keeps the position it had and is still switched on.
        const MapData* map = MapDataManager::Instance ? MapDataManager::Instance->currentMap.get() : nullptr;
        if (map) {
            camera->transform().SetPosition(map->sceneCameraPos);
            camera->transform().SetRotation(map->sceneCameraRot);
        }
    }
    // Activated after it has been placed, so it does not show a frame from its previous position.
    camera->SetActive(show);
}

// ---- Vehicle picker ----------------------------------------------------------------------------------------

void BattleMainUIModule::ToggleSelectVehicle(bool show) {
    if (uiReference && uiReference->SelectVehiclePanel) uiReference->SelectVehiclePanel->SetActive(show);
    UpdateEco(true);
    ToggleCamera(show);
    if (show) {
        // Never on the first opening of a battle; from the second on whenever a video is ready.
        if (adTryPopTimer > 0 && Engine::AdvertService::IsReady(kCoinPlacement)) ShowCoinOffer();
        // Counted after the test above, so the first opening sees 0 and the second sees 1.
        ++adTryPopTimer;
    } else {
        // The offer goes with the picker: a battle joined past it would otherwise stay paused.
        CloseCoinOffer();
    }
}

// ---- Coin offer --------------------------------------------------------------------------------------------

void BattleMainUIModule::ShowCoinOffer() {
    BattleMainUIReferenceModule* ref = uiReference.get();
    // With no bar there would be no button to answer the offer, so the method leaves before it can
    // pause the battle.
    if (!ref || !ref->ADBar) return;
    ref->ADBar->SetActive(true);
    // The amount in this text is a literal, separate from kAdvertCoins, which is what
    // PlayCoinAdvert pays. A change to one needs the same change to the other.
    if (ref->ADText)
        ref->ADText->text = FormatText(uGUI_Localsize::GetContent("ADReward{0}Coin"), {"150,000.00"});
    // An offline battle waits for the player's answer; a network battle goes on for everybody else.
    if (!IsMultiplayer() && !pausedForOffer_) {
        Engine::Time::SetTimeScale(0.0f);
        // Remembers that it was the offer that stopped the time, so that CloseCoinOffer and
        // OnDestroy know to start it again.
        pausedForOffer_ = true;
    }
}

void BattleMainUIModule::CloseCoinOffer() {
    // Time is restarted only if the offer had stopped it. ToggleSelectVehicle calls this each time
    // the picker closes, and a time scale set elsewhere must survive that.
    if (pausedForOffer_) Engine::Time::SetTimeScale(1.0f);
    pausedForOffer_ = false;
    if (uiReference && uiReference->ADBar) uiReference->ADBar->SetActive(false);
}

void BattleMainUIModule::PlayCoinAdvert() {
    // A second click while a video is up does nothing; otherwise each click could start a video
    // and pay its own reward.
    if (advertShowing_ || !Engine::AdvertService::IsReady(kCoinPlacement)) return;
    // Set before Show, so that a result delivered from inside that call still leaves the flag
    // cleared.
    advertShowing_ = true;
    Engine::Ref<BattleMainUIModule> self(this);
    Engine::AdvertService::Show(kCoinPlacement, [self](Engine::AdvertService::ShowResult result) {
        if (self) self->advertShowing_ = false;
        // Only a video watched to the end pays; a skipped or failed one leaves the offer open.
        if (result != Engine::AdvertService::ShowResult::Finished) return;
        // The coins are the player's once the video is watched, even if the battle was left meanwhile.
        if (AchievementManager::Instance) AchievementManager::Instance->EarnEco({kAdvertCoins, 0});
        if (!self) return;
        self->CloseCoinOffer();
        // Comes after EarnEco, because UpdateEco reads the balance to animate towards from the
        // AchievementManager.
        self->UpdateEco(true);
    });
}

void BattleMainUIModule::FillVehicleList(const std::vector<std::shared_ptr<VehicleInfo>>& list) {
    Engine::Entity* rowTemplate = uiReference ? uiReference->VehicleTemplate.get() : nullptr;
    Engine::Ref<BattleMainUIModule> self(this);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<VehicleInfo>& entry = list[i];
        if (!entry) continue;
        // The first vehicle is selected without a click, so the details panel is filled as soon as
        // the list arrives. This comes before the template test and so works even when no rows can
        // be made.
        if (i == 0) OnSelectNewVehicle(entry);
        if (!rowTemplate) continue;
        // Copies go under the template's own parent, where the list's layout already is.
        Engine::Entity* row = Engine::Instantiate(*rowTemplate, rowTemplate->transform().parent());
        if (!row) continue;
        row->SetActive(true);
        if (auto* name = Widget<Engine::Text>(row, "VehicleName")) name->text = entry->vehicleName;
        if (auto* rank = Widget<Engine::Text>(row, "VehicleRank")) rank->text = std::to_string(entry->rank);
        ShowThumbnail(Widget<Engine::Image>(row, "VehicleThumbnail"), entry->vehicleName, defaultThumbnail,
                      entry->thumbnail);
        if (auto* button = row->GetComponent<Engine::Button>())
            button->onClick.Add([self, entry] {
                if (self) self->OnSelectNewVehicle(entry);
            });
        // FilterVehicles goes through this map to show and hide rows, so a row missing from it
        // would ignore the search.
        VehicleBars[entry] = row;
    }
}

void BattleMainUIModule::OnSelectNewVehicle(std::shared_ptr<VehicleInfo> vehicle) {
    if (!vehicle) return;
    currentSelectedVehicle = vehicle;
    // Pushed on every selection of such a vehicle, including the automatic one of the first row.
    if (!vehicle->copyRightClaim.empty() && PopMessageManager::Instance)
        PopMessageManager::Instance->PushPopup(vehicle->copyRightClaim, nullptr, false);
    BattleMainUIReferenceModule* ref = uiReference.get();
    if (!ref) return;
    ShowThumbnail(ref->VehicleThumbnail, vehicle->vehicleName, defaultThumbnail, vehicle->thumbnail);
    // Rank and repair cost are read from the catalogue's entry of that name where there is one;
    // otherwise from the object in the list.
    std::shared_ptr<VehicleInfo> entry =
        VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo(vehicle->vehicleName) : nullptr;
    if (!entry) entry = vehicle;
    if (ref->VehicleRankText) ref->VehicleRankText->text = std::to_string(entry->rank);
    const bool multiplayer = IsMultiplayer();
    if (ref->VehicleRepairCostText)
        ref->VehicleRepairCostText->text = FormatText(
            "{0}: {1}", {uGUI_Localsize::GetContent("RepairCost"), std::to_string(entry->GetRepairCost(multiplayer))});
    // Hidden until the vehicle is ready to join. For a ground vehicle only ShowAmmunition brings
    // it back, so while its data loads, or if loading fails, the player cannot join with the
    // previous vehicle's rows.
    SetShown(ref->JoinBattleButton.get(), false);

    // The request may be answered after another pick or after the screen has gone, so the callback
    // carries the vehicle it was made for and compares it with the current one.
    if (vehicle->type == VehicleInfo::Type::Ground) {
        Engine::Ref<BattleMainUIModule> self(this);
        AssetBundleManager::Request(vehicle->vehicleName, "data", [self, vehicle](Engine::AssetPtr asset) {
            // A vehicle picked after this one keeps its own rows: only the current vehicle's data counts.
            if (!self || self->currentSelectedVehicle != vehicle) return;
            auto data = Engine::AssetCast<VehicleTextData>(asset);
            if (!data) {
                Engine::Debug::LogWarning("BattleMainUIModule: the data of \"" + vehicle->vehicleName +
                                          "\" did not load; it cannot join the battle");
                return;
            }
            self->ShowAmmunition(data);
        });
    } else {
        // Other types have no counts to enter: the rows of an earlier ground vehicle are removed
        // and the button returns at once.
        ClearAmmunition();
        SetShown(ref->JoinBattleButton.get(), true);
    }
}

void BattleMainUIModule::ClearAmmunition() {
    if (!uiReference) return;
    for (const auto& row : uiReference->AmmunitionList)
        if (row) Engine::Destroy(row.get());
    // The list is emptied together with its rows. JoinBattle walks it, and a destroyed row left
    // inside would read as an empty count and refuse the join.
    uiReference->AmmunitionList = {};
}

std::vector<int> BattleMainUIModule::DefaultAmmunitionCounts(const VehicleTextData& data) {
    // The whole load goes to the first kind. With an AmmoCount of 40 and three kinds the result is
    // 40, 0, 0, which exactly meets the capacity JoinBattle allows. A vehicle without kinds gets
    // an empty list.
    std::vector<int> counts(data.TFParameter.bulletData.size(), 0);
    if (!counts.empty()) counts[0] = data.TFParameter.AmmoCount;
    return counts;
}

std::string BattleMainUIModule::AmmunitionKey(const std::string& vehicleName, std::size_t slot) {
    // Slot 2 of a vehicle named "Tank" gives "Tank2". Counts already saved are found only under
    // this form, so changing it would lose them.
    return vehicleName + std::to_string(slot);
}

std::optional<int> BattleMainUIModule::ParseAmmunitionCount(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;  // "+5" is a count as much as "5"
    // from_chars skips no spaces and reports a number too big for an int as an error. A leading
    // minus is read, so "-5" parses to -5 and is left for AmmunitionProblem to turn down.
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text has to be used up: "12a" stops at the "a" and gives nothing, as do an empty
    // text and a lone "+".
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return value;
}

int BattleMainUIModule::StoredAmmunitionCount(const std::string& vehicleName, std::size_t slot, int fallback) {
    const std::string key = AmmunitionKey(vehicleName, slot);
    // Nothing saved yet is the ordinary case and falls back without a warning.
    if (!Engine::Preferences::HasKey(key)) return fallback;
    // The preferences keep typed values: an int answers the same whatever the default, anything else does not.
    std::optional<int> stored;
    // A saved int of 30 answers 30 to both calls. Anything else answers 0 and then 1, the two
    // defaults, and is read as text instead, where "30" still counts as 30.
    if (const int value = Engine::Preferences::GetInt(key, 0); value == Engine::Preferences::GetInt(key, 1))
        stored = value;
    else
        stored = ParseAmmunitionCount(Engine::Preferences::GetString(key, "x"));
    // The default "x" is no number, so a value that is neither int nor text ends up here empty. It
    // is ignored together with negative counts, and the saved entry itself is left as it was.
    if (stored && *stored >= 0) return *stored;
    Engine::Debug::LogWarning("BattleMainUIModule: the stored ammunition count \"" + key +
                              "\" is not a count of shells and is ignored");
    return fallback;
}

// Returns the localization key of the message, or null for a usable count. There is no upper limit
// here, since the capacity applies to the sum of all rows, which JoinBattle checks.
const char* BattleMainUIModule::AmmunitionProblem(const std::string& text) {
    const std::optional<int> count = ParseAmmunitionCount(text);
    if (!count) return "AmmunitionCountNotNumber";
    if (*count < 0) return "AmmunitionCountNegative";
    return nullptr;
}

void BattleMainUIModule::OnAmmunitionCountChanged(Engine::Entity* row, const std::string& vehicleName, std::size_t slot,
                                                  const std::string& text) {
    const char* problem = AmmunitionProblem(text);
    // The row says what keeps it from joining, and keeps saying it until the count is fixed.
    if (Engine::Entity* reason = row->Find("CountInvalid")) {
        if (auto* label = reason->GetComponent<Engine::Text>())
            label->text = problem ? uGUI_Localsize::GetContent(problem) : std::string();
        // Switched off again as soon as the text is a usable count.
        reason->SetActive(problem != nullptr);
    }
    // Only a count the vehicle could join with is remembered.
    if (problem || vehicleName.empty()) return;
    // Parsing again cannot come back empty here: a null problem means the same text has just been
    // parsed to a count of 0 or more.
    Engine::Preferences::SetInt(AmmunitionKey(vehicleName, slot), *ParseAmmunitionCount(text));
}

void BattleMainUIModule::StepAmmunitionCount(Engine::Entity* row, int step) {
    auto* field = Widget<Engine::InputField>(row, "Count");
    if (!field) return;
    const std::optional<int> count = ParseAmmunitionCount(field->text());
    if (!count) return;  // a field that holds no number is left for the player to fix
    // Widened before adding, because stepping up from the largest int would overflow. A step down
    // from 0 gives -1 and is refused by the test below.
    const long long next = static_cast<long long>(*count) + step;
    // A count never goes below zero or past what an int holds.
    if (next < 0 || next > std::numeric_limits<int>::max()) return;
    // Set with notification, so the new number passes through OnAmmunitionCountChanged and is
    // saved like a typed one.
    field->SetText(std::to_string(next));
}

void BattleMainUIModule::ShowAmmunition(std::shared_ptr<VehicleTextData> data) {
    // JoinBattle takes the capacity from this data, so it has to change together with the rows.
    currentVehicleData = data;
    BattleMainUIReferenceModule* ref = uiReference.get();
    if (!ref) return;
    ClearAmmunition();
    Engine::Entity* rowTemplate = ref->AmmunitionTemplate.get();
    if (rowTemplate) rowTemplate->SetActive(false);
    // Has one entry for each kind in bulletData, which is what makes defaults[j] valid in the loop
    // below.
    const std::vector<int> defaults = DefaultAmmunitionCounts(*data);
    const std::string vehicleName = currentSelectedVehicle ? currentSelectedVehicle->vehicleName : std::string();
    const auto& kinds = data->TFParameter.bulletData;
    Engine::Ref<BattleMainUIModule> self(this);
    for (std::size_t j = 0; rowTemplate && j < kinds.size(); ++j) {
        Engine::Entity* row = Engine::Instantiate(*rowTemplate, rowTemplate->transform().parent());
        if (!row) continue;
        // Rows are added in the order of bulletData, and JoinBattle collects the counts in that
        // same order.
        ref->AmmunitionList.emplace_back(row);
        // The buttons and the field call back through this reference, which turns empty once
        // ClearAmmunition has destroyed the row.
        Engine::Ref<Engine::Entity> rowRef(row);
        if (auto* count = Widget<Engine::InputField>(row, "Count")) {
            // Shows the count last saved for this vehicle and slot; failing that, the full load in
            // slot 0 and 0 in the others.
            count->SetTextWithoutNotify(std::to_string(StoredAmmunitionCount(vehicleName, j, defaults[j])));
            // The rows stay those of this vehicle while another one's data is on its way.
            count->onValueChanged.Add([self, rowRef, vehicleName, j](const std::string& text) {
                if (self && rowRef) self->OnAmmunitionCountChanged(rowRef.get(), vehicleName, j, text);
            });
        }
        // Both buttons share one handler with a step of 1 or -1. The capture is spelled step =
        // step because a structured binding cannot be captured by plain name before C++20.
        for (const auto& [name, step] : {std::pair{"Plus", 1}, std::pair{"Minus", -1}})
            if (auto* button = Widget<Engine::Button>(row, name))
                button->onClick.Add([self, rowRef, step = step] {
                    if (self && rowRef) self->StepAmmunitionCount(rowRef.get(), step);
                });
        // A fresh row starts without a complaint; OnAmmunitionCountChanged shows the label once
        // the text is no usable count.
        if (Engine::Entity* reason = row->Find("CountInvalid")) reason->SetActive(false);
        // A kind may be null: its row then keeps the template's text and picture but still has a
        // working count field.
        const BulletData* kind = kinds[j].get();
        if (auto* text = Widget<Engine::Text>(row, "AmmunitionText"); text && kind)
            text->text = FormatText("{0}:{1} {2}:{3}(m/s) {4}:{5}(hp) {6}:{7}(mm)",
                                    {uGUI_Localsize::GetContent("AmmoType"), kind->GetBulletStr(),
                                     uGUI_Localsize::GetContent("AmmoSpeed"), NumberText(kind->velocity),
                                     uGUI_Localsize::GetContent("AmmoDamage"), std::to_string(kind->damage),
                                     uGUI_Localsize::GetContent("AmmoPenerate"), std::to_string(kind->penetration)});
        if (auto* image = Widget<Engine::Image>(row, "AmmunitionImage"); image && kind && kind->bulletVFX)
            image->sprite = kind->bulletVFX->bulletSprite;
        row->SetActive(true);
    }
    // Undoes the hiding done in OnSelectNewVehicle, now that the rows and the data JoinBattle
    // needs are in place.
    SetShown(ref->JoinBattleButton.get(), true);
}

void BattleMainUIModule::FilterVehicles(const std::string& text) {
    // Both sides are lowered, so "GER" finds "Tiger". Only ASCII letters are folded; others must
    // match exactly.
    const std::string wanted = Engine::ToLowerAscii(text);
    for (const auto& [vehicle, row] : VehicleBars) {
        if (!row || !vehicle) continue;
        // An empty search brings every row back. Hiding a row does not change which vehicle is
        // selected.
        row->SetActive(wanted.empty() ||
                       Engine::ToLowerAscii(vehicle->vehicleName).find(wanted) != std::string::npos);
    }
}

void BattleMainUIModule::RefuseJoin(const std::string& message, bool inPicker) {
    // The popup below comes in either case; inPicker also leaves the message standing in the
    // picker's count line.
    if (inPicker && uiReference && uiReference->AmmunitionCount) uiReference->AmmunitionCount->text = message;
    if (PopMessageManager::Instance) PopMessageManager::Instance->PushPopup(message, nullptr, false);
}

void BattleMainUIModule::JoinBattle() {
    // A copy of its own keeps the vehicle alive through onVehicleSelected, even if the selection
    // changes during that call.
    const std::shared_ptr<VehicleInfo> vehicle = currentSelectedVehicle;
    if (!vehicle || !onVehicleSelected) return;
    // Aircraft go straight through with an empty count list; the ammunition, coin and research
    // checks below concern ground vehicles.
    if (vehicle->type == VehicleInfo::Type::Aviation) {
        onVehicleSelected(vehicle, {});
        return;
    }
    if (vehicle->type != VehicleInfo::Type::Ground || !currentVehicleData || !uiReference) return;

    // Every row must hold a count the vehicle can carry before anything else is weighed.
    std::vector<int> counts;
    long long total = 0;  // wide enough that no set of int counts wraps round below the capacity
    for (const auto& row : uiReference->AmmunitionList) {
        // A row whose count field is missing reads as empty text and so is refused as not being a
        // number.
        auto* field = row ? Widget<Engine::InputField>(row.get(), "Count") : nullptr;
        const std::string text = field ? field->text() : std::string();
        // Negative counts have to be refused row by row, not by the sum: with a capacity of 40,
        // rows of 50 and -10 would add up to an acceptable 40.
        if (const char* problem = AmmunitionProblem(text)) {
            RefuseJoin(uGUI_Localsize::GetContent(problem), true);
            return;
        }
        counts.push_back(*ParseAmmunitionCount(text));
        total += counts.back();
    }
    const int capacity = currentVehicleData->TFParameter.AmmoCount;
    // Loading less than the capacity is allowed, even nothing at all. With a capacity of 40, rows
    // of 30 and 10 pass, while 30 and 11 are refused with "41/40" after the label, which is passed
    // last but printed first.
    if (total > capacity) {
        RefuseJoin(FormatText("{2}: {0}/{1}", {std::to_string(total), std::to_string(capacity),
                                               uGUI_Localsize::GetContent("AmmunitionInvalid")}),
                   true);
        return;
    }
    const int coins = AchievementManager::Instance ? AchievementManager::Instance->GetEco().first : 0;
    // Only a balance below zero blocks the join, and only for a vehicle that costs something to
    // repair. A player in debt can still take one whose repair cost is 0, and a balance of exactly
    // 0 passes.
    if (coins < 0 && vehicle->GetRepairCost(IsMultiplayer()) != 0) {
        RefuseJoin(uGUI_Localsize::GetContent("BattleUIModuleInsufficientCoin"), true);
        return;
    }
    if (!vehicle->IsResearched()) {
        // Shown as a popup alone, since the message has nothing to do with the counts.
        RefuseJoin(uGUI_Localsize::GetContent("VehicleNotResearched"), false);
        return;
    }
    // Reached only after all refusals above, so the receiver gets counts of 0 or more whose sum is
    // within the capacity.
    onVehicleSelected(vehicle, counts);
}

}  // namespace Halvorn::Core
