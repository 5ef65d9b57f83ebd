// The battle screen on a battle map of the staged game, opened by a stand-in mode once the map is in, as the
// offline modes open it: the curtain waits for the bundles the picker asks for, the picker lists the catalogue
// and joins with the load set in the shell rows, which it remembers for the vehicle across a restart, the
// count-down brings the picker back with its coin offer, the menu leads out through the mode. In the window (under a private Xvfb), every text of the screen fits its box, none overlaps
// another and none shows a raw language key.
#include "tests/scenario/GameFixture.h"

#include "battles/IGameModule.h"
#include "battles/ui/BattleMainUIModule.h"
#include "battles/ui/BattleMainUIReferenceModule.h"
#include "battles/ui/ScreenText.h"
#include "engine/assets/Texture.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/services/AdvertService.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/startup/StartUp.h"
#include "foundation/stores/AchievementManager.h"
#include "foundation/touch/MouseLockModule.h"
#include "vehicles/assembly/VehicleTextData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Halvorn::Core;

namespace {

// Stands in for the battle mode: it owns the screen's routines and hears the way out.
class StandInMode : public Engine::Component, public IGameModule {
public:
    int exits = 0;
    void ExitBattle() override { ++exits; }
    bool isMultiplayer() override { return false; }
};

struct Box {
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    static Box Of(const Engine::RectTransform& rt) {
        Box s;
        for (const Engine::Vector3& c : rt.GetWorldCorners()) {
            s.x0 = std::min(s.x0, c.x);
            s.x1 = std::max(s.x1, c.x);
            s.y0 = std::min(s.y0, c.y);
            s.y1 = std::max(s.y1, c.y);
        }
        return s;
    }
    bool Overlaps(const Box& o) const { return x0 < o.x1 - 1 && o.x0 < x1 - 1 && y0 < o.y1 - 1 && o.y0 < y1 - 1; }
};

template <class Base>
struct BattleScreenScenario : Base {
    Engine::Ref<StandInMode> mode;

    // A frame of the fixture's kind.
    virtual void Step() { Engine::Runtime::Frame(1.0f / 60.0f); }
    // Gives up once both this much game time and this much wall-clock time have passed: loads run in wall-clock
    // time on their threads while the frames step game time.
    bool StepUntil(const std::function<bool()>& pred, float seconds) {
        const double end = Engine::Time::timeAsDouble() + seconds;
        const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Engine::Time::timeAsDouble() < end || std::chrono::steady_clock::now() < wallEnd) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    // From the start screen through the garage to the map, then the screen opened by the stand-in mode.
    BattleMainUIModule* OpenOnMap(const std::string& mapName) {
        this->OpenFirstScene();
        if (!StepUntil(
                [] {
                    auto* s = Engine::Entity::FindObjectOfType<StartUp>(true);
                    return s && s->startButtonsShown();
                },
                15.0f))
            return nullptr;
        // Battles start from the garage, where the start screen has gone.
        Engine::Entity::FindObjectOfType<StartUp>(true)->StartUpAction();
        if (!StepUntil(
                [] {
                    return !AssetBundleManager::isLoadingScene && MapDataManager::Instance->currentMap &&
                           MapDataManager::Instance->currentMap->mapName == "garage";
                },
                60.0f))
            return nullptr;
        auto map = MapDataManager::Instance->GetMapData(mapName);
        if (!map) return nullptr;
        bool loaded = false;
        AssetLoader::Instance->StartRoutine(AssetBundleManager::RequestScene(map, nullptr, [&] { loaded = true; }));
        if (!StepUntil([&] { return loaded && !AssetBundleManager::isLoadingScene; }, 60.0f)) return nullptr;
        mode = Engine::Entity::Create("Mode")->template AddComponent<StandInMode>();
        return BattleMainUIModule::Init(mode.get());
    }
    // The picker opened on the catalogue's ground vehicles, the first one picked.
    std::vector<std::shared_ptr<VehicleInfo>> OpenPicker(BattleMainUIModule* ui) {
        std::vector<std::shared_ptr<VehicleInfo>> list;
        for (const auto& v : VehicleInfoManager::Instance->GetAllVehicleList())
            if (v->type == VehicleInfo::Type::Ground) list.push_back(v);
        ui->onToggleSelectVehicleUIObject(true);
        ui->onUpdateVehicleList(list);
        return list;
    }
};

using BattleScreenTest = BattleScreenScenario<TestSupport::GameFixture>;

}  // namespace

TEST_F(BattleScreenTest, OnABattleMapTheScreenPicksJoinsCountsDownAndLeavesThroughTheMode) {
    TestSupport::LogCapture log;
    BattleMainUIModule* ui = OpenOnMap("Riverside");
    ASSERT_TRUE(ui) << "the start screen, the map and the screen";
    ASSERT_TRUE(ui->uiReference);
    BattleMainUIReferenceModule& refs = *ui->uiReference;
    EXPECT_EQ(ui->registeredGameModule, mode.get());

    // The wallet of the progress store, in dollars.
    const auto eco = AchievementManager::Instance->GetEco();
    EXPECT_EQ(refs.coinText->text, CurrencyText(eco.first));
    EXPECT_EQ(refs.goldText->text, CurrencyText(eco.second));

    // The picker asks for the first vehicle's data while the curtain is up; the curtain waits for it.
    const auto list = OpenPicker(ui);
    ASSERT_GE(list.size(), 2u);
    mode->StartRoutine(ui->DoPending(false));
    EXPECT_TRUE(refs.loadingBar->activeSelf());
    EXPECT_FALSE(AssetBundleManager::assetTaskQueue.empty()) << "the first vehicle's data is on its way";
    ASSERT_TRUE(StepUntil([&] { return !refs.loadingBar->activeSelf(); }, 20.0f));
    EXPECT_TRUE(AssetBundleManager::assetTaskQueue.empty());
    EXPECT_EQ(ui->currentSelectedVehicle, list[0]);
    // The curtain waits for the queue only: the last task leaves it when its asset starts decoding, so the data
    // may arrive a few frames after the curtain lifts on a busy machine.
    ASSERT_TRUE(StepUntil([&] { return refs.JoinBattleButton->entity()->activeSelf(); }, 20.0f))
        << "the data is in, the vehicle can join";

    // The background camera stands where the map's scene camera does.
    const MapData& map = *MapDataManager::Instance->currentMap;
    EXPECT_EQ(map.mapName, "Riverside");
    EXPECT_TRUE(refs.BGCamera->activeSelf());
    EXPECT_LT(Engine::Math::Distance(refs.BGCamera->transform().position(), map.sceneCameraPos), 1e-3f);

    // Pick the second vehicle: its picture, its rows, its load.
    Engine::Entity* row = ui->VehicleBars[list[1]].get();
    ASSERT_TRUE(row);
    EXPECT_NE(row->Find("VehicleThumbnail")->GetComponent<Engine::Image>()->sprite, ui->defaultThumbnail)
        << list[1]->vehicleName << " has its own picture";
    row->GetComponent<Engine::Button>()->Click();
    ASSERT_TRUE(StepUntil([&] { return refs.JoinBattleButton->entity()->activeSelf(); }, 10.0f));
    ASSERT_TRUE(ui->currentVehicleData);
    const VehicleTextData& data = *ui->currentVehicleData;
    ASSERT_EQ(refs.AmmunitionList.size(), data.TFParameter.bulletData.size());
    EXPECT_GT(data.TFParameter.AmmoCount, 0) << list[1]->vehicleName << " joins with shells";
    EXPECT_EQ(refs.AmmunitionList[0]->Find("Count")->GetComponent<Engine::InputField>()->text(),
              std::to_string(data.TFParameter.AmmoCount));
    ASSERT_GE(refs.AmmunitionList.size(), 2u) << list[1]->vehicleName << " carries two kinds of shell";
    std::shared_ptr<VehicleInfo> joined;
    std::vector<int> counts;
    ui->onVehicleSelected = [&](std::shared_ptr<VehicleInfo> v, std::vector<int> c) {
        joined = v;
        counts = c;
        ui->onToggleSelectVehicleUIObject(false);
    };
    auto rowPart = [&](std::size_t slot, const char* name) { return refs.AmmunitionList[slot]->Find(name); };
    auto press = [&](std::size_t slot, const char* name) {
        rowPart(slot, name)->GetComponent<Engine::Button>()->Click();
    };
    // One shell of the first kind traded for one of the second; a count below zero is refused in its row.
    press(0, "Minus");
    press(1, "Plus");
    rowPart(1, "Count")->GetComponent<Engine::InputField>()->SetText("-1");
    EXPECT_TRUE(rowPart(1, "CountInvalid")->activeSelf());
    EXPECT_EQ(rowPart(1, "CountInvalid")->GetComponent<Engine::Text>()->text,
              uGUI_Localsize::GetContent("AmmunitionCountNegative"));
    refs.JoinBattleButton->Click();
    EXPECT_FALSE(joined);
    rowPart(1, "Count")->GetComponent<Engine::InputField>()->SetText("1");
    EXPECT_FALSE(rowPart(1, "CountInvalid")->activeSelf());
    refs.JoinBattleButton->Click();
    EXPECT_EQ(joined, list[1]);
    std::vector<int> expected(data.TFParameter.bulletData.size(), 0);
    expected[0] = data.TFParameter.AmmoCount - 1;
    expected[1] = 1;
    EXPECT_EQ(counts, expected);
    EXPECT_FALSE(refs.SelectVehiclePanel->activeSelf());
    EXPECT_FALSE(refs.BGCamera->activeSelf());
    // A video for coins is ready from now on: the picker offers it when it comes back.
    Engine::AdvertService::SetPlacement(BattleMainUIModule::kCoinPlacement, true);

    // The vehicle falls: the count-down, then the picker again.
    std::vector<std::string> texts;
    bool back = false;
    mode->StartRoutine(ui->ShowDeadCountDown(5.0f, [&] { ui->onToggleSelectVehicleUIObject(true); back = true; }));
    ASSERT_TRUE(StepUntil(
        [&] {
            if (texts.empty() || texts.back() != refs.RespawnText->text) texts.push_back(refs.RespawnText->text);
            return back;
        },
        6.0f));
    EXPECT_EQ(texts.front(), "Back in battle in 4 s");
    EXPECT_EQ(texts.back(), "Back in battle in 0 s");
    EXPECT_EQ(texts.size(), 5u);
    EXPECT_TRUE(refs.SelectVehiclePanel->activeSelf());

    // The second opening offers the video and holds the battle; watched to the end, it pays and lets go.
    ASSERT_TRUE(refs.ADBar->activeSelf());
    EXPECT_EQ(refs.ADText->text, FormatText(uGUI_Localsize::GetContent("ADReward{0}Coin"), {"150,000.00"}));
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    const int coinsBefore = AchievementManager::Instance->GetEco().first;
    refs.PlayADBtn->Click();
    ASSERT_TRUE(StepUntil([&] { return !refs.ADBar->activeSelf(); }, 2.0f));
    EXPECT_EQ(AchievementManager::Instance->GetEco().first, coinsBefore + BattleMainUIModule::kAdvertCoins);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    // The load chosen for the vehicle comes back with it, also after the preferences are read anew.
    for (bool restart : {false, true}) {
        if (restart) Engine::Preferences::SetFilePath(playerDir() + "/prefs.json");
        ui->VehicleBars[list[0]]->GetComponent<Engine::Button>()->Click();
        ASSERT_TRUE(StepUntil([&] { return refs.JoinBattleButton->entity()->activeSelf(); }, 10.0f));
        ui->VehicleBars[list[1]]->GetComponent<Engine::Button>()->Click();
        ASSERT_TRUE(StepUntil([&] { return refs.JoinBattleButton->entity()->activeSelf(); }, 10.0f));
        EXPECT_EQ(rowPart(0, "Count")->GetComponent<Engine::InputField>()->text(), std::to_string(expected[0]))
            << (restart ? "after a restart" : "in the battle");
        EXPECT_EQ(rowPart(1, "Count")->GetComponent<Engine::InputField>()->text(), "1");
    }

    // Escape opens the menu; its exit leaves through the mode.
    Engine::Keyboard::current().FeedKeyDown(Engine::Key::Escape);
    Step();
    Engine::Keyboard::current().FeedKeyUp(Engine::Key::Escape);
    Step();
    ASSERT_TRUE(refs.Menu->activeSelf());
    refs.ExitGame->Click();
    EXPECT_EQ(mode->exits, 1);

    BattleMainUIModule::RemoveInstance();
    Step();
    EXPECT_FALSE(BattleMainUIModule::instance);
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    for (const auto& e : log.entries())
        if (e.type == Engine::LogType::Error) ADD_FAILURE() << e.message;
}

namespace {

struct BattleScreenWindowTest : BattleScreenScenario<TestSupport::WindowedGameFixture> {
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        OpenWindow(1280, 720);
    }
    void Step() override { Engine::DesktopWindow::Frame(1.0f / 60.0f); }

    // Every shown text under root: it fits its box, shows no raw key, and overlaps no other shown text.
    static void ExpectReadable(Engine::Entity* root, const std::string& what) {
        std::vector<std::pair<Engine::Text*, Box>> shown;
        for (Engine::Text* t : root->GetComponentsInChildren<Engine::Text>(false)) {
            if (!t->enabled() || t->text.empty()) continue;
            const auto* rt = Engine::RectTransform::Of(t->entity());
            EXPECT_LE(t->preferredWidth(), rt->rect().width + 1) << what << ": \"" << t->text << "\" is wider than its box";
            EXPECT_LE(t->preferredHeight(), rt->rect().height + 1) << what << ": \"" << t->text << "\" is taller";
            // A key shows itself only when the table has no entry for it ("Cancel" may well read "Cancel").
            if (auto* key = t->entity()->GetComponent<uGUI_Localsize>(); key && t->text == key->Key)
                EXPECT_TRUE(uGUI_Localization::LanguageKey.count(key->Key))
                    << what << ": the key \"" << key->Key << "\" has no text";
            shown.emplace_back(t, Box::Of(*rt));
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].second.Overlaps(shown[j].second))
                    << what << ": \"" << shown[i].first->text << "\" overlaps \"" << shown[j].first->text << "\"";
    }
};

}  // namespace

TEST_F(BattleScreenWindowTest, EveryPanelIsReadableAt1280By720) {
    if (IsSkipped()) return;
    BattleMainUIModule* ui = OpenOnMap("Riverside");
    ASSERT_TRUE(ui);
    BattleMainUIReferenceModule& refs = *ui->uiReference;
    ui->skirmishMode.Initialize(900);
    ui->skirmishMode.UpdateProgress(3, 1);
    const auto list = OpenPicker(ui);
    ASSERT_TRUE(StepUntil([&] { return refs.JoinBattleButton->entity()->activeSelf(); }, 20.0f));
    // A new player's settings draw at three quarters of the window; the layout is checked at the full size.
    ASSERT_NE(uGUI_QualitySetting::Instance, nullptr);
    uGUI_QualitySetting::Instance->SetResolution(true);
    for (int i = 0; i < 90; ++i) Step();  // the coin animation ends
    ASSERT_EQ(Engine::Screen::width(), 1280);
    ExpectReadable(refs.SelectVehiclePanel.get(), "the picker");
    ExpectReadable(refs.skirmishUI.Content.get(), "the score bars");
    ExpectReadable(refs.coinText->transform().parent()->entity(), "the wallet");
    Engine::ScreenCapture::CaptureScreenshot((install / "picker.png").string());
    Step();
    // A refused count says why under its shell, without crowding the row.
    ASSERT_GE(refs.AmmunitionList.size(), 2u);
    refs.AmmunitionList[1]->Find("Count")->GetComponent<Engine::InputField>()->SetText("-1");
    Step();
    ExpectReadable(refs.SelectVehiclePanel.get(), "the picker with a refused count");
    Engine::ScreenCapture::CaptureScreenshot((install / "picker-refused.png").string());
    Step();
    refs.AmmunitionList[1]->Find("Count")->GetComponent<Engine::InputField>()->SetText("0");

    // The pointer reaches the rows and the join button through everything drawn over the map.
    auto clickAt = [&](Engine::Entity* e) {
        const Box b = Box::Of(*Engine::RectTransform::Of(e));
        const Engine::Vector2 at((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
        auto& events = Engine::EventSystem::Current();
        events.PointerDown(0, at);
        events.PointerUp(0, at);
        Step();
    };
    // The first other row in view, in the list's order; a vehicle with a copyright notice is passed over, as
    // its notice would stand in front of the join button.
    std::shared_ptr<VehicleInfo> second;
    for (const auto& vehicle : list) {
        const auto row = ui->VehicleBars[vehicle];
        if (vehicle != ui->currentSelectedVehicle && vehicle->copyRightClaim.empty() && row &&
            Box::Of(*Engine::RectTransform::Of(row.get())).y0 > 200) {
            second = vehicle;
            break;
        }
    }
    ASSERT_TRUE(second) << "a second row in view";
    clickAt(ui->VehicleBars[second].get());
    EXPECT_EQ(ui->currentSelectedVehicle, second);
    ASSERT_TRUE(StepUntil([&] { return refs.JoinBattleButton->entity()->activeSelf(); }, 10.0f));
    std::shared_ptr<VehicleInfo> joined;
    ui->onVehicleSelected = [&](std::shared_ptr<VehicleInfo> v, std::vector<int>) { joined = v; };
    clickAt(refs.JoinBattleButton->entity());
    EXPECT_EQ(joined, second);

    // The coin offer of the next opening, answered with the pointer.
    ui->onToggleSelectVehicleUIObject(false);
    Engine::AdvertService::SetPlacement(BattleMainUIModule::kCoinPlacement, true,
                                        Engine::AdvertService::ShowResult::Skipped);
    ui->onToggleSelectVehicleUIObject(true);
    Step();
    ASSERT_TRUE(refs.ADBar->activeSelf());
    ExpectReadable(refs.ADBar.get(), "the coin offer");
    Engine::ScreenCapture::CaptureScreenshot((install / "coin-offer.png").string());
    Step();
    clickAt(refs.CancelADBtn->entity());
    EXPECT_FALSE(refs.ADBar->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    ui->onToggleSelectVehicleUIObject(false);
    mode->StartRoutine(ui->ShowDeadCountDown(3.0f, nullptr));
    Step();
    ExpectReadable(refs.RespanPanel.get(), "the count-down");
    refs.Menu->SetActive(true);
    Step();
    ExpectReadable(refs.Menu.get(), "the menu");
    refs.Menu->SetActive(false);
    ui->skirmishMode.ShowEnd(nullptr);
    Step();
    ExpectReadable(refs.skirmishUI.MatchEndContent.get(), "the end panel");
    mode->StartRoutine(ui->DoPending(false));
    Step();
    ExpectReadable(refs.loadingBar.get(), "the curtain");
}
