// The garage screen's frame: the counters' counting, the forum and its pause, the first-run control choice,
// the view's pointer surface, the utility loader and the inert decal component.
#include "garage/shell/GarageUIModule.h"

#include "battles/ui/ScreenText.h"
#include "engine/EngineTypes.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Url.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/stores/AchievementManager.h"
#include "garage/decals/GarageVehicleDecalManager.h"
#include "garage/shell/GarageBeginnerControlGuidance.h"
#include "garage/shell/GarageDropdownList.h"
#include "engine/ui/RectTransform.h"
#include "garage/shell/GarageTouchBar.h"
#include "garage/shell/GarageUtilityLoader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// Drives the garage components without a scene file: each test builds the entities it needs in
// code, wires their fields by hand, and steps the runtime with Frames so that Start, Update and
// the routines run. SetUp and TearDown put back the global state the tests share, such as the
// platform, paths, time scale and volume. Results are read from the widgets, from recorded
// requests and opened pages, or from handlers that note what they were given.
struct GarageShellTest : ::testing::Test {
    TestSupport::TempDir dir;
    // Data path and preferences point into the test's own temporary folder, so a key written by
    // one test is not found by another. The desktop is the starting platform; tests about phones
    // switch it themselves.
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::RegisterEngineTypes();
        std::filesystem::create_directories(dir / "halvorn_Data");
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
        Engine::Url::ClearOpened();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        Engine::Preferences::SetFilePath((dir / "prefs.json").string());
        uGUI_Localization::curretLanguage = "EN";
    }
    // Time scale and volume are global, so a test that stops between the forum's appearing and
    // disappearing would otherwise leave the next one frozen and silent.
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Platform::Reset();
        Engine::Paths::Reset();
        Engine::Time::SetTimeScale(1.0f);
        Engine::AudioListener::SetVolume(1.0f);
    }
    // Each frame is a fixed sixtieth of a second, so waits are counted in frames and not by the
    // real clock: a wait of 0.1 s takes about 6.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
    }
    // Builds a shell whose Start has not run yet: the caller's next Frames call starts it, with
    // the texts and the button already in place for it to bind.
    GarageUIModule* Shell(std::pair<int, int> wallet) {
        auto* store = Engine::Entity::Create("AchievementManager")->AddComponent<AchievementManager>();
        // The store gets its first frame before the wallet is written, so nothing it does on
        // starting can replace these numbers.
        Frames(1);
        store->achievementData.coin = wallet.first;
        store->achievementData.gold = wallet.second;
        Engine::Entity* e = Engine::Entity::Create("GarageUI");
        auto* shell = e->AddComponent<GarageUIModule>();
        shell->CoinText = Engine::Entity::Create("Coin", &e->transform())->AddComponent<Engine::Text>();
        shell->GoldText = Engine::Entity::Create("Gold", &e->transform())->AddComponent<Engine::Text>();
        shell->communityBtn = Engine::Entity::Create("Community", &e->transform())->AddComponent<Engine::Button>();
        return shell;
    }
};

TEST_F(GarageShellTest, CountersCountToTheWalletInTenStepsOfATenthOfASecond) {
    GarageUIModule* shell = Shell({1234, 50});
    Frames(1);  // starts: the first step shows the old values
    EXPECT_EQ(shell->CoinText->text, "$0.00");
    std::vector<std::string> coins{shell->CoinText->text};
    // Ten steps of 0.1 s are about 60 frames; the limit of 70 leaves some slack and still ends the
    // loop if the count never settles. CurrentEco changes only when the count is over, which makes
    // it the stop signal.
    for (int i = 0; i < 70 && shell->CurrentEco.first != 1234; ++i) {
        Frames(1);
        // Many frames pass within one step, so a text is kept only when it differs from the last.
        if (coins.back() != shell->CoinText->text) coins.push_back(shell->CoinText->text);
    }
    // Eleven texts for ten steps: the old value, nine tenths on the way at 123.40 apiece, and the
    // full wallet set after the loop.
    EXPECT_EQ(coins, (std::vector<std::string>{"$0.00", "$123.40", "$246.80", "$370.20", "$493.60", "$617.00",
                                               "$740.40", "$863.80", "$987.20", "$1,110.60", "$1,234.00"}));
    EXPECT_EQ(shell->GoldText->text, "$50.00");
    EXPECT_EQ(shell->CurrentEco, (std::pair<int, int>{1234, 50}));

    // A purchase while a count runs starts a second one; the counters end on the new wallet.
    shell->UpdateEco();
    // About 0.17 s, so the first count is still near its beginning when the wallet changes.
    Frames(10);
    AchievementManager::Instance->achievementData.coin = 200;
    shell->UpdateEco();
    // 1.5 s outlasts both counts. Each reads the wallet anew at every step, so both end on 200,
    // whichever finishes last.
    Frames(90);
    EXPECT_EQ(shell->CoinText->text, "$200.00");
    EXPECT_EQ(shell->CurrentEco.first, 200);
}

// Covers both ways of OpenCommunityForum: the desktop's page, picked by language and passed to
// Engine::Url, and the phone's recorded request.
TEST_F(GarageShellTest, TheForumOpensOnlyAsAWebPage) {
    GarageUIModule* shell = Shell({0, 0});
    // Start must run first, since it binds the button clicked below.
    Frames(1);
    struct Case {
        const char* language;
        std::string page;
        bool opened;
    };
    const Case cases[] = {
        {"EN", "https://forum.example.org/", true},
        {"CN", "http://cn.forum.example.org/", true},
        {"EN", "file:///etc/passwd", false},
        {"EN", "javascript:alert(1)", false},
        {"EN", "steam://run/1", false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison sees only what this click opened; a refused
        // address must leave the list empty.
        Engine::Url::ClearOpened();
        uGUI_Localization::curretLanguage = c.language;
        (std::string(c.language) == "CN" ? shell->forumUrlCN : shell->forumUrl) = c.page;
        shell->communityBtn->Click();
        EXPECT_EQ(Engine::Url::Opened(), c.opened ? std::vector<std::string>{c.page} : std::vector<std::string>{})
            << c.page;
    }

    // On a phone the platform's overlay is asked for, in the game's language.
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Android);
    Engine::Url::ClearOpened();
    uGUI_Localization::curretLanguage = "CN";
    shell->OpenCommunityForum();
    // No page may open here: the phone way records its request and never reaches Url::Open.
    EXPECT_TRUE(Engine::Url::Opened().empty());
    EXPECT_EQ(GarageUIModule::lastOverlayRequest.locale, "zh-CN");
    EXPECT_EQ(GarageUIModule::lastOverlayRequest.siteCode, shell->forumSiteCodeCN);
    EXPECT_EQ(GarageUIModule::lastOverlayRequest.orientation, 1);
    // A language that is neither "CN" nor "EN" falls to the global choice.
    uGUI_Localization::curretLanguage = "RU";
    shell->OpenCommunityForum();
    EXPECT_EQ(GarageUIModule::lastOverlayRequest.locale, "en-US");
}

// The callback touches only the global time scale and volume, so it is tested without a shell or
// any frames.
TEST_F(GarageShellTest, TheGameHoldsStillAndSilentWhileTheForumIsUp) {
    CommunityForumCallback callback;
    callback.OnForumAppear();
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    callback.OnForumDisappear();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
}

// Plain pointers into the runtime's entities, not to be used after the next Runtime::Reset.
struct Guidance {
    GarageBeginnerControlGuidance* guidance;
    Engine::Entity* bar;
};

// Builds the choice bar closed, with its button and widgets as children. The Assistance toggle is
// left unset, as Start does not use it.
Guidance MakeGuidance() {
    Engine::Entity* e = Engine::Entity::Create("Guidance");
    auto* g = e->AddComponent<GarageBeginnerControlGuidance>();
    Engine::Entity* bar = Engine::Entity::Create("ControlSettingBar", &e->transform());
    bar->SetActive(false);
    g->controlSettingBar = bar;
    g->confirmBtn = Engine::Entity::Create("Confirm", &bar->transform())->AddComponent<Engine::Button>();
    g->settingUI.ControlType = Engine::Entity::Create("ControlType", &bar->transform())->AddComponent<Engine::Dropdown>();
    // The order matters: the handler casts the index straight to MobileControllerType, and index 1
    // must mean Key.
    g->settingUI.ControlType->AddOptions({"JoyStick", "Key"});
    g->settingUI.DynamicJoystick = Engine::Entity::Create("Dynamic", &bar->transform())->AddComponent<Engine::Toggle>();
    return {g, bar};
}

// Each platform gets two garage visits. The first checks whether the bar opens and what confirming
// it leaves behind, the second that the stored key keeps it closed.
TEST_F(GarageShellTest, TheControlChoiceIsOfferedOnceOnPhonesAndNeverOnTheDesktop) {
    struct Case {
        Engine::RuntimePlatform platform;
        bool offered;
    };
    for (const Case& c : {Case{Engine::RuntimePlatform::LinuxPlayer, false},
                          Case{Engine::RuntimePlatform::WindowsPlayer, false},
                          Case{Engine::RuntimePlatform::Android, true},
                          Case{Engine::RuntimePlatform::IPhonePlayer, true}}) {
        const char* name = Engine::RuntimePlatformName(c.platform);
        // The cases share one test, so SetUp does not run between them. Entities and preferences
        // are cleared here, or the key confirmed on Android would hide the offer on the iPhone.
        Engine::Runtime::Reset();
        Engine::Preferences::DeleteAll();
        Engine::Platform::SetCurrent(c.platform);
        Guidance first = MakeGuidance();
        Frames(1);
        // The bar was built closed, so finding it open shows that Start opened it.
        EXPECT_EQ(first.bar->activeSelf(), c.offered) << name;
        if (c.offered) {
            // Unlike SetValueWithoutNotify, this has to reach the handler, which writes the static
            // setting checked next.
            first.guidance->settingUI.ControlType->SetValue(1);
            EXPECT_EQ(uGUI_ControllorSetting::controlSetting.ControlType, MobileControllerType::Key) << name;
            first.guidance->confirmBtn->Click();
            EXPECT_FALSE(first.bar->activeSelf()) << name;
        }
        // On the desktop nothing was confirmed, so there must be no key.
        EXPECT_EQ(Engine::Preferences::HasKey(GarageBeginnerControlGuidance::kPreference), c.offered) << name;

        // The next garage visit: never offered again.
        Guidance second = MakeGuidance();
        // Opened by hand this time, so that closing it is something Start must do. With the key it
        // does; on the desktop it returns early and the bar stays open.
        second.bar->SetActive(true);
        Frames(1);
        EXPECT_EQ(second.bar->activeSelf(), !c.offered) << name << ": the scene's own state stays on the desktop";
        // This is a new drop-down, so the 1 can only have come from the static setting, through
        // Start.
        if (c.offered) EXPECT_EQ(second.guidance->settingUI.ControlType->value(), 1) << name;
        // The setting is static and would carry Key into the next platform's case.
        uGUI_ControllorSetting::controlSetting = ControlSetting{};
    }
}

// The handlers are called directly with made-up pointer events, so no frame has to run.
TEST_F(GarageShellTest, TheTouchBarTurnsTheViewUnlessDisabledAndCastsClicksIntoIt) {
    Engine::Entity* e = Engine::Entity::Create("TouchBar");
    auto* bar = e->AddComponent<GarageTouchBar>();
    auto* cam = Engine::Entity::Create("InspectorCamera")->AddComponent<Engine::Camera>();
    bar->armorInspectorCamera = cam;
    std::vector<float> turns;
    std::vector<Engine::Vector2> cameraDrags;
    int clicks = 0;
    bar->OnViewDrag += [&](float d) { turns.push_back(d); };
    bar->OnCameraDrag += [&](Engine::Vector2 d) { cameraDrags.push_back(d); };
    bar->OnClicked += [&](Engine::Ray) { ++clicks; };
    Engine::PointerEventData drag;
    drag.delta = {12.0f, -3.0f};
    bar->OnDrag(drag);
    bar->isDisableDrag = true;
    bar->OnDrag(drag);
    // Only the first drag arrives, and only its horizontal part: 12 out of (12, -3).
    EXPECT_EQ(turns, std::vector<float>{12.0f});
    EXPECT_EQ(cameraDrags.size(), 2u) << "the camera drag is reported in every case";
    Engine::PointerEventData click;
    click.position = {640.0f, 360.0f};
    bar->OnPointerClick(click);
    EXPECT_EQ(clicks, 1);
    bar->armorInspectorCamera = nullptr;
    bar->OnPointerClick(click);  // no camera: nothing to cast, and no crash
    EXPECT_EQ(clicks, 1);
}

// Hands the loader a null asset, as a failed load would, and checks that it returns before
// destroying anything.
TEST_F(GarageShellTest, AMissingUtilityResourceKeepsThePlaceholderCamera) {
    Engine::Entity* camera = Engine::Entity::Create("SceneCamera");
    // A handle and not the raw pointer, because it can be tested after the entity is destroyed.
    Engine::Ref<Engine::Entity> cameraRef(camera);
    auto* loader = Engine::Entity::Create("Loader")->AddComponent<GarageUtilityLoader>();
    loader->sceneDefaultCamera = camera;
    Engine::Ref<GarageUtilityLoader> loaderRef(loader);
    loader->OnUtilityLoaded(nullptr);
    Frames(2);
    EXPECT_TRUE(cameraRef);
}

TEST_F(GarageShellTest, TheDecalComponentRemembersTheCameraPoseAndNothingElse) {
    Engine::Entity* camEntity = Engine::Entity::Create("GarageCamera");
    camEntity->transform().SetPosition({1.0f, 2.0f, -8.0f});
    auto* decals = Engine::Entity::Create("Decals")->AddComponent<GarageVehicleDecalManager>();
    decals->garageCamera = camEntity->AddComponent<Engine::Camera>();
    // The pose is taken during the component's first frames, so the camera must be placed before
    // this.
    Frames(1);
    EXPECT_EQ(decals->originCamPos, Engine::Vector3(1.0f, 2.0f, -8.0f));
    EXPECT_EQ(GarageVehicleDecalManager::maxDecalSlot, 4);
}

}  // namespace

namespace {

// Follows a pick all the way round: options become rows, showing the drop-down opens the panel,
// and a row's click selects the option and closes it again.
TEST_F(GarageShellTest, ADropDownsOpenListPicksItsOption) {
    Engine::Entity* e = Engine::Entity::Create("RankFilter");
    Engine::RectTransform::Of(e);
    auto* dropdown = e->AddComponent<Engine::Dropdown>();
    dropdown->AddOptions({"1", "2", "3"});
    Engine::Entity* bar = Engine::Entity::Create("Options", &e->transform());
    Engine::RectTransform::Of(bar);
    Engine::Entity* row = Engine::Entity::Create("Row", &bar->transform());
    Engine::RectTransform::Of(row);
    row->AddComponent<Engine::Button>();
    Engine::Entity::Create("Label", &row->transform())->AddComponent<Engine::Text>();
    auto* list = e->AddComponent<GarageDropdownList>();
    list->dropdown = dropdown;
    list->listBar = bar;
    list->optionTemplate = row;
    // Starts at -1 because 0 is a real option index.
    int picked = -1;
    dropdown->onValueChanged += [&](int i) { picked = i; };
    // Rows are made even while the drop-down is closed, so they can be counted before it is shown.
    Frames(2);
    EXPECT_FALSE(bar->activeSelf()) << "closed until the drop-down opens";
    ASSERT_EQ(list->rowCount(), 3);
    dropdown->Show();
    Frames(1);
    ASSERT_TRUE(bar->activeSelf());
    // Rows are named from 0, so the third option is "Option2"; the copies lie beside the template,
    // under the bar.
    Engine::Transform* thirdRow = bar->transform().Find("Option2");
    ASSERT_NE(thirdRow, nullptr);
    Engine::Entity* third = thirdRow->entity();
    Engine::Transform* label = third->transform().Find("Label");
    ASSERT_NE(label, nullptr) << third->transform().childCount();
    auto* labelText = label->entity()->GetComponent<Engine::Text>();
    ASSERT_NE(labelText, nullptr);
    EXPECT_EQ(labelText->text, "3");
    third->GetComponent<Engine::Button>()->Click();
    // The pick is reported by the click, but the panel closes only when Update next looks at the
    // drop-down.
    Frames(1);
    EXPECT_EQ(picked, 2);
    EXPECT_FALSE(bar->activeSelf());

    // New options make new rows.
    dropdown->ClearOptions();
    dropdown->AddOptions({"1", "2", "3", "4", "5"});
    // Update compares texts once a frame, so clearing and refilling within one frame make a single
    // rebuild.
    Frames(2);
    EXPECT_EQ(list->rowCount(), 5);
}

}  // namespace
