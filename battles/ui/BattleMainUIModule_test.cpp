// The battle screen built from its shipped template: one screen per battle, the menu leading out through the
// mode, the respawn count-down, the loading curtain, the background camera, the money read-outs, the clock and
// end panel of the endless battle, the frames-per-second read-out and the vehicle picker.
#include "battles/ui/BattleMainUIModule.h"

#include "battles/BattlesTypes.h"
#include "battles/ui/BattleMainUIReferenceModule.h"
#include "engine/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/services/AdvertService.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/FoundationTypes.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfo.h"
#include "foundation/localization/TextHelper.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/stores/AchievementManager.h"
#include "foundation/touch/MouseLockModule.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/ballistics/BulletData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using namespace Halvorn::Core;

namespace {

// The mode that opens the screen.
class TestMode : public Engine::Component, public IGameModule {
public:
    int exits = 0;
    // Every mode's exits, also those of a mode that is gone.
    static inline int allExits = 0;
    // Only counts, so a test can go on clicking after an exit: the scene, the screen and the mode
    // stay as they were.
    void ExitBattle() override {
        ++exits;
        ++allExits;
    }
    // Decides whether the coin offer may stop the clock; a test sets it before it opens the
    // picker.
    bool multiplayer = false;
    bool isMultiplayer() override { return multiplayer; }
};

// False for a plain type, true for an Engine::Ref of whatever it points to. The visitor below
// branches on it while compiling.
template <class T> struct IsRefField : std::false_type {};
template <class T> struct IsRefField<Engine::Ref<T>> : std::true_type {};

// Names every widget reference of the template that points at nothing.
struct UnsetReferences {
    // The findings, each as a dotted path: with the prefix "outer." an empty reference "inner" is
    // noted as "outer.inner".
    std::vector<std::string> names;
    std::string prefix;
    template <class F>
    void operator()(const char* name, F& field) {
        // The branches have to be if constexpr: testing a field for null compiles only for types
        // that allow it, and calling Reflect only for types that have it. A field of neither kind
        // is passed over without a note, so an empty result speaks for the references and the
        // nested structures alone.
        if constexpr (IsRefField<F>::value) {
            if (!field) names.push_back(prefix + name);
        } else if constexpr (Engine::Reflected<F>) {
            // A nested structure gets a visitor of its own with a longer prefix, and its findings
            // are copied back afterwards. The braces fill names and prefix in the order they are
            // declared.
            UnsetReferences inner{{}, prefix + name + "."};
            field.Reflect(inner);
            names.insert(names.end(), inner.names.begin(), inner.names.end());
        }
    }
};

// Gives each test a fresh runtime, the shipped content, the English texts and a preferences file
// in a temporary directory. What the code keeps in statics outlives a test, so TearDown puts it
// back by hand.
struct BattleMainUIModuleTest : ::testing::Test {
    void SetUp() override {
        const char* source = std::getenv("HALVORN_SOURCE_DIR");
        // A fatal check, because building a std::string from a null pointer below would be
        // undefined behaviour. It leaves SetUp at once, with nothing changed yet.
        ASSERT_NE(source, nullptr) << "HALVORN_SOURCE_DIR is set by ctest";
        Engine::Runtime::Reset();
        Engine::RegisterEngineTypes();
        RegisterFoundationTypes();
        RegisterVehiclesTypes();
        RegisterBattlesTypes();
        Engine::Resources::SetDataPath(std::string(source) + "/content/halvorn_Data");
        Engine::Screen::SetResolution(1280, 720, false);
        // Needs the data path set above. The messages the tests compare word for word, such as
        // "Too many rounds", come from this table, so a missing table stops here and not as many
        // puzzling text differences later.
        auto table = Engine::Resources::Load<Engine::TextAsset>("Localization/Lang_EN");
        ASSERT_TRUE(table);
        uGUI_Localization::LanguageKey = TextHelper::TextAssetToDictionary(*table);
        mode = Engine::Entity::Create("Mode")->AddComponent<TestMode>();
        // Both the player's directory and the preferences file point into the temporary directory,
        // so the counts a test makes the picker remember do not land in a real player's file.
        Engine::Paths::SetPersistentDataPath(player.str());
        Engine::Preferences::SetFilePath((player / "prefs.json").string());
    }
    void TearDown() override {
        // The entities go first, while the services they may still look up are in place; the
        // instance pointers are cleared after that.
        Engine::Runtime::Reset();
        uGUI_Localization::ResetStatics();
        AssetBundleManager::ResetStatics();
        Engine::AudioListener::ResetGlobals();
        // DormantService sets these pointers by hand, so they are cleared by hand too. Left alone,
        // they would point at components of a runtime that has been reset.
        AchievementManager::Instance = nullptr;
        MapDataManager::Instance = nullptr;
        PopMessageManager::Instance = nullptr;
        VehicleInfo::researchedQuery = nullptr;
        Engine::AdvertService::Reset();
        // A test that stops at a failed ASSERT may have left the clock at zero, and the next test
        // would then wait for game time that does not pass.
        Engine::Time::SetTimeScale(1.0f);
        Engine::Paths::Reset();
        Engine::Preferences::SetFilePath("");
    }

    // Lives as long as the fixture, and GoogleTest makes a new fixture for each test, so
    // remembered counts do not pass from one test to the next.
    TestSupport::TempDir player;
    // Owned by its entity in the runtime, not by the fixture. After a test destroys the mode this
    // pointer dangles and must not be read.
    TestMode* mode = nullptr;

    // Runs frames until that much game time has passed: 1.5 s at the default step is about 90
    // frames. The small tolerance keeps rounding in the sum from costing one frame more. The loop
    // waits for the clock, so it would not end while the time scale is zero; tests that pause
    // count their frames themselves.
    static void Frames(float seconds, float dt = 1.0f / 60.0f) {
        const double end = Engine::Time::timeAsDouble() + seconds;
        while (Engine::Time::timeAsDouble() < end - 1e-6) Engine::Runtime::Frame(dt);
    }
    // Valid only while the screen is live; a reference taken from it must not be used after
    // RemoveInstance and a frame.
    static BattleMainUIReferenceModule& Refs(BattleMainUIModule* ui) { return *ui->uiReference; }
    // A service whose start would read the stores from disk: made on an inactive entity and put in place by hand.
    template <class T>
    static T* DormantService() {
        Engine::Entity* e = Engine::Entity::Create(typeid(T).name());
        // Has to come before AddComponent: on an active entity the service could start as soon as
        // it is added.
        e->SetActive(false);
        T* service = e->AddComponent<T>();
        T::Instance = service;
        return service;
    }
    // Fields not named here keep their defaults; a test about research or repair cost sets those
    // on the returned object.
    static std::shared_ptr<VehicleInfo> Vehicle(const std::string& name, int rank, VehicleInfo::Type type) {
        auto v = std::make_shared<VehicleInfo>();
        v->vehicleName = name;
        v->rank = rank;
        v->type = type;
        return v;
    }
    // A vehicle's data with this capacity and this many shell kinds.
    static std::shared_ptr<VehicleTextData> DataOf(int capacity, int kinds) {
        auto data = std::make_shared<VehicleTextData>();
        data->TFParameter.AmmoCount = capacity;
        for (int i = 0; i < kinds; ++i) {
            auto shell = std::make_shared<PenetrateBullet>();
            shell->velocity = 800.0f;
            shell->damage = 100;
            shell->penetration = 90;
            data->TFParameter.bulletData.push_back(shell);
        }
        return data;
    }
    // Picks the vehicle in the open picker and hands it its data, as the bundle would.
    static void ShowVehicle(BattleMainUIModule* ui, const std::shared_ptr<VehicleInfo>& v,
                            std::shared_ptr<VehicleTextData> data) {
        // A vehicle already listed is picked by clicking its row. One that is not gets a list of
        // its own, whose first entry the screen picks by itself. Either way the pick queues a
        // request for the vehicle's data.
        ui->VehicleBars.count(v) ? ui->VehicleBars[v]->GetComponent<Engine::Button>()->Click()
                                 : ui->onUpdateVehicleList({v});
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_FALSE(AssetBundleManager::assetTaskQueue.empty());
        // The newest request belongs to the vehicle just picked, hence back(). Clearing the queue
        // afterwards matters because nothing serves it here: a leftover task would satisfy the
        // check above for the next vehicle.
        AssetBundleManager::assetTaskQueue.back().onAssetLoaded(std::move(data));
        AssetBundleManager::assetTaskQueue.clear();
    }
    // at() throws when the slot has no row, so a missing row fails the test instead of reading
    // past the end.
    static Engine::InputField* Count(BattleMainUIModule* ui, std::size_t slot) {
        return ui->uiReference->AmmunitionList.at(slot)->Find("Count")->GetComponent<Engine::InputField>();
    }
    // The texts in slot order, not parsed numbers, so fields holding "lots" or nothing can be
    // compared as well.
    static std::vector<std::string> Counts(BattleMainUIModule* ui) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < ui->uiReference->AmmunitionList.size(); ++i) out.push_back(Count(ui, i)->text());
        return out;
    }
    // The row's reason for refusing its count, empty while it has none.
    static std::string Reason(BattleMainUIModule* ui, std::size_t slot) {
        // A row without the child and a row whose child is hidden both read as having no reason.
        Engine::Entity* reason = ui->uiReference->AmmunitionList.at(slot)->Find("CountInvalid");
        if (!reason || !reason->activeSelf()) return "";
        return reason->GetComponent<Engine::Text>()->text;
    }
    static void Press(BattleMainUIModule* ui, std::size_t slot, const char* button) {
        ui->uiReference->AmmunitionList.at(slot)->Find(button)->GetComponent<Engine::Button>()->Click();
    }
    // A pop-up service with its own panel, whose last message the test reads.
    static PopMessageManager* Popups() {
        // The panel is put together from bare widgets, since the service is dormant. Tests clear
        // popText before an action and read it afterwards.
        auto* popups = DormantService<PopMessageManager>();
        auto widget = [](const char* name) { return Engine::Entity::Create(name); };
        popups->popBar = widget("PopBar");
        popups->popText = widget("PopText")->AddComponent<Engine::Text>();
        popups->popConfirm = widget("PopConfirm")->AddComponent<Engine::Button>();
        popups->popCancel = widget("PopCancel")->AddComponent<Engine::Button>();
        return popups;
    }
    static void PressEscape() {
        // The key stays down for one whole frame and up for another. Without the second frame, a
        // following call could look like one long press instead of a new one.
        Engine::Keyboard::current().FeedKeyDown(Engine::Key::Escape);
        Engine::Runtime::Frame(1.0f / 60.0f);
        Engine::Keyboard::current().FeedKeyUp(Engine::Key::Escape);
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
};

}  // namespace

TEST_F(BattleMainUIModuleTest, OneScreenPerBattleWithEveryWidgetOfTheTemplate) {
    TestSupport::LogCapture log;
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->entity()->name, "BattleMainUIModule");
    EXPECT_EQ(BattleMainUIModule::instance.get(), ui);
    EXPECT_EQ(ui->registeredGameModule, mode);
    ASSERT_TRUE(ui->mainUIObject && ui->uiReference);

    // Goes through the reference module field by field, so a widget added there is checked without
    // touching this test. The ammunition rows are checked separately below: they are made per
    // shell kind once a vehicle's data is in, so a new screen has none.
    UnsetReferences unset;
    ui->uiReference->Reflect(unset);
    EXPECT_TRUE(unset.names.empty()) << "widgets the template does not set: " << ::testing::PrintToString(unset.names);
    EXPECT_TRUE(ui->uiReference->AmmunitionList.empty());
    EXPECT_TRUE(ui->defaultThumbnail) << "the picker's thumbnail has a picture of its own in the template";

    // A second mode in the same battle shares the screen and is not registered.
    TestMode other;
    // This mode lives on the stack and belongs to no entity. Had Init registered it, the screen
    // would hold a pointer to a dead object when the test ends.
    EXPECT_EQ(BattleMainUIModule::Init(&other), ui);
    EXPECT_EQ(ui->registeredGameModule, mode);
    EXPECT_EQ(Engine::Entity::FindObjectsOfType<BattleMainUIModule>().size(), 1u);
    EXPECT_EQ(Engine::Entity::FindObjectsOfType<BattleMainUIReferenceModule>(true).size(), 1u);
    // A screen can come up complete and still have logged an error on the way; that fails here
    // too.
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
}

TEST_F(BattleMainUIModuleTest, RemovingTakesTheScreenAwayAndIsSafeWithoutOne) {
    BattleMainUIModule::RemoveInstance();  // nothing there yet
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    // The id is kept, not the pointer: a later component may be given the same address, and
    // comparing pointers would then call it the same screen.
    const int firstId = ui->GetInstanceID();
    // Both references are taken while the screen is live, because ui may not be followed after the
    // removal. A Ref reads false once its object is gone, which is what the checks below rely on.
    Engine::Ref<Engine::Entity> screen = ui->mainUIObject;
    Engine::Ref<Engine::Entity> holder = ui->entity();
    BattleMainUIModule::RemoveInstance();
    // Run before anything is checked, so that the removal has had a frame to finish.
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_FALSE(BattleMainUIModule::instance);
    EXPECT_FALSE(screen) << "the template's instance goes with the screen";
    EXPECT_TRUE(holder) << "the entity itself goes with the map scene";
    // Removing again, this time after a screen has existed, must be as harmless as the call at the
    // top.
    BattleMainUIModule::RemoveInstance();
    Engine::Runtime::Frame(1.0f / 60.0f);

    BattleMainUIModule* next = BattleMainUIModule::Init(mode);
    ASSERT_TRUE(next);
    EXPECT_NE(next->GetInstanceID(), firstId);
    EXPECT_TRUE(next->mainUIObject);
}

TEST_F(BattleMainUIModuleTest, EscapeOpensTheMenuWhoseButtonsLeaveOrGoBackToAiming) {
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    auto& refs = Refs(ui);
    EXPECT_FALSE(refs.Menu->activeSelf());
    PressEscape();
    EXPECT_TRUE(refs.Menu->activeSelf());

    // Set to the opposite of what is expected, so the check after the click can only pass if
    // closing the menu changed it.
    MouseLockModule::isHideMode = false;
    refs.CloseMenu->Click();
    EXPECT_TRUE(MouseLockModule::isHideMode) << "closing the menu locks the cursor for aiming again";
    EXPECT_FALSE(refs.Menu->activeSelf()) << "and puts the menu away";
    EXPECT_EQ(mode->exits, 0);

    PressEscape();
    refs.ExitGame->Click();
    EXPECT_EQ(mode->exits, 1) << "leaving goes through the mode";

    // A mode that is gone is not called.
    TestMode::allExits = 0;
    Engine::Destroy(mode);
    Engine::Runtime::Frame(1.0f / 60.0f);
    // The menu outlives the mode, so its button still works. The screen keeps a Ref to the mode
    // beside the plain pointer and has to consult it before calling.
    refs.ExitGame->Click();
    EXPECT_EQ(TestMode::allExits, 0);
}

TEST_F(BattleMainUIModuleTest, TheMenuComesUpWithTheCursorFreeWhateverTheLockWas) {
    // Escape flips the cursor lock as well; the menu must be usable both from aiming (locked) and from the
    // picker or the count-down (free), where the flip alone would lock the cursor under the menu.
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    auto& refs = Refs(ui);
    // Brings the lock module in, so that its own flip on Escape competes with the menu, as in a
    // battle.
    MouseLockModule::Instance();
    // From locked (true) the flip alone already gives false. From free (false) it gives true, and
    // the menu has to set it back, so the second round is the one that tells the two behaviours
    // apart.
    for (const bool lockedBefore : {true, false}) {
        SCOPED_TRACE(lockedBefore ? "from aiming" : "from the picker");
        // Hidden directly and not through CloseMenu, whose click would also change the lock.
        refs.Menu->SetActive(false);
        MouseLockModule::isHideMode = lockedBefore;
        PressEscape();
        EXPECT_TRUE(refs.Menu->activeSelf());
        EXPECT_FALSE(MouseLockModule::isHideMode) << "the menu's buttons need the cursor";
    }
}

TEST_F(BattleMainUIModuleTest, MoneyShowsInCurrencyRedBelowZeroAndGreenOtherwise) {
    const Engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    struct Case {
        int coin, gold;
        const char *coinShown, *goldShown;
        bool coinRed, goldRed;
    };
    // Zero counts as green, the minus stands before the dollar sign, and coins and gold take their
    // colours separately: a debt in one does not redden the other.
    const Case cases[] = {
        {-500, 0, "-$500.00", "$0.00", true, false},
        {0, -1, "$0.00", "-$1.00", false, true},
        {150000, 7, "$150,000.00", "$7.00", false, false},
    };
    auto* store = DormantService<AchievementManager>();
    for (const Case& c : cases) {
        // Set before Init, because the screen shows the money when it is made; this test makes no
        // UpdateEco call.
        store->achievementData.coin = c.coin;
        store->achievementData.gold = c.gold;
        BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
        auto& refs = Refs(ui);
        EXPECT_EQ(refs.coinText->text, c.coinShown);
        EXPECT_EQ(refs.goldText->text, c.goldShown);
        EXPECT_TRUE(refs.coinText->color == (c.coinRed ? red : green)) << c.coinShown;
        EXPECT_TRUE(refs.goldText->color == (c.goldRed ? red : green)) << c.goldShown;
        // Init hands back a live screen if there is one, so without the removal the next case
        // would read the figures of this one.
        BattleMainUIModule::RemoveInstance();
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
}

TEST_F(BattleMainUIModuleTest, TheCoinAnimationCountsInTenthsFromTheLastValues) {
    auto* store = DormantService<AchievementManager>();
    // Making the screen shows these amounts but leaves CurrentEco at zero, so the first animation
    // still counts up from "$0.00".
    store->achievementData.coin = 1000;
    store->achievementData.gold = -10;
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    auto& refs = Refs(ui);
    ui->UpdateEco(true);
    // Read before a frame has run: the starting value must be on screen as soon as the animation
    // is asked for.
    std::vector<std::string> seen{refs.coinText->text};
    // Ten steps of 0.1 s take 1 s; 90 frames are 1.5 s and leave room for the last one. Only
    // changes of the text are recorded.
    for (int i = 0; i < 90; ++i) {
        Engine::Runtime::Frame(1.0f / 60.0f);
        if (refs.coinText->text != seen.back()) seen.push_back(refs.coinText->text);
    }
    // Eleven texts for ten steps, the start included. Step k of ten shows 1000 * k / 10, so the
    // third reads $300.00.
    const std::vector<std::string> expected{"$0.00",   "$100.00", "$200.00", "$300.00", "$400.00",   "$500.00",
                                            "$600.00", "$700.00", "$800.00", "$900.00", "$1,000.00"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(refs.goldText->text, "-$10.00");
    EXPECT_TRUE(refs.goldText->color == Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(ui->CurrentEco, std::make_pair(1000, -10));

    // The next animation starts where this one ended.
    store->achievementData.coin = 500;
    // Counts down from 1000 to 500 this time. The old amount must be showing at once, without a
    // jump to the new one or back to zero.
    ui->UpdateEco(true);
    EXPECT_EQ(refs.coinText->text, "$1,000.00");
    Frames(1.2f);
    EXPECT_EQ(refs.coinText->text, "$500.00");
}

TEST_F(BattleMainUIModuleTest, RespawnCountDownShowsEachSecondThenCallsBack) {
    struct Case {
        float seconds;
        std::vector<std::string> texts;
        float callbackAt;
    };
    // The number is lowered before it is shown: 5 starts with "4 s", and "0 s" stands through the
    // fifth second. It goes down by whole seconds for as long as it is above zero, so 1.5 takes
    // two steps and calls back at 2.0 s. Zero shows nothing and calls back at once.
    const Case cases[] = {
        {5, {"Back in battle in 4 s", "Back in battle in 3 s", "Back in battle in 2 s", "Back in battle in 1 s",
             "Back in battle in 0 s"}, 5.0f},
        {0, {}, 0.0f},
        {1.5f, {"Back in battle in 0.5 s", "Back in battle in -0.5 s"}, 2.0f},
    };
    for (const Case& c : cases) {
        BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
        auto& refs = Refs(ui);
        // Clears whatever the new screen has in the text, which would otherwise be recorded as the
        // first number seen.
        refs.RespawnText->text = "";
        const double start = Engine::Time::timeAsDouble();
        double calledAt = -1;
        bool panelDownAtCall = false;
        Engine::Ref<Engine::Entity> panel = refs.RespanPanel;
        // Started on the mode's component, as a battle does. The callback notes the panel's state
        // at that very moment, because the panel must already be down when the mode goes on to
        // respawn the player.
        mode->StartRoutine(ui->ShowDeadCountDown(c.seconds, [&] {
            calledAt = Engine::Time::timeAsDouble() - start;
            panelDownAtCall = !panel->activeSelf();
        }));
        std::vector<std::string> seen;
        // The limit of 420 frames is 7 s, more than the longest case needs. A callback that does
        // not come fails the checks below instead of hanging the test.
        for (int i = 0; i < 60 * 7 && calledAt < 0; ++i) {
            if (!refs.RespawnText->text.empty() && (seen.empty() || seen.back() != refs.RespawnText->text)) {
                EXPECT_TRUE(panel->activeSelf());
                seen.push_back(refs.RespawnText->text);
            }
            Engine::Runtime::Frame(1.0f / 60.0f);
        }
        EXPECT_EQ(seen, c.texts) << c.seconds << " s";
        // The tolerance is a little over one frame of 1/60 s, as the callback can only come on a
        // frame.
        EXPECT_NEAR(calledAt, c.callbackAt, 0.02) << c.seconds << " s";
        EXPECT_TRUE(panelDownAtCall);
        BattleMainUIModule::RemoveInstance();
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
}

TEST_F(BattleMainUIModuleTest, ACountDownWhoseScreenWentEndsWithoutCallingBack) {
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    bool called = false;
    // The routine belongs to the mode, so removing the screen does not stop it. It has to notice
    // by itself that its screen is gone.
    mode->StartRoutine(ui->ShowDeadCountDown(5, [&] { called = true; }));
    Frames(1.5f);
    BattleMainUIModule::RemoveInstance();
    // 3.5 s of the count-down were left, so it would have run out well within this time.
    Frames(6.0f);
    EXPECT_FALSE(called);
}

TEST_F(BattleMainUIModuleTest, TheLoadingCurtainWaitsForTheAssetQueue) {
    for (bool hideCursor : {false, true}) {
        BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
        Engine::Ref<Engine::Entity> curtain = Refs(ui).loadingBar;
        // Starts locked, so that the check for a free cursor below shows a change made by the
        // curtain.
        MouseLockModule::isHideMode = true;
        AssetBundleManager::assetTaskQueue.emplace_back();  // a bundle still on its way
        mode->StartRoutine(ui->DoPending(hideCursor));
        // No frame has run yet: curtain, silence and free cursor must be there from the call on,
        // or the unfinished map would show for a moment.
        EXPECT_TRUE(curtain->activeSelf());
        EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
        EXPECT_FALSE(MouseLockModule::isHideMode) << "the cursor is free under the curtain";
        // Far longer than the curtain's margins, so only the task in the queue can be keeping it
        // up.
        Frames(3.0f);
        EXPECT_TRUE(curtain->activeSelf()) << "the queue still holds a task";
        AssetBundleManager::assetTaskQueue.clear();
        // The margin after the queue empties is 0.5 s. The checks stand on both sides of it, at
        // 0.45 s and at 0.55 s.
        Frames(0.45f);
        EXPECT_TRUE(curtain->activeSelf()) << "half a second more once the queue is empty";
        Frames(0.1f);
        EXPECT_FALSE(curtain->activeSelf());
        EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
        // The argument decides the lock once the curtain is gone: true locks the cursor for
        // aiming, false leaves it free.
        EXPECT_EQ(MouseLockModule::isHideMode, hideCursor);
        BattleMainUIModule::RemoveInstance();
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
}

TEST_F(BattleMainUIModuleTest, TheBackgroundCameraStandsAtTheMapsSceneCamera) {
    auto* maps = DormantService<MapDataManager>();
    maps->currentMap = std::make_shared<MapData>();
    maps->currentMap->sceneCameraPos = Engine::Vector3(10, 60, -120);
    // In the order w, x, y, z: the cosine and sine of 15 degrees, which is a turn of 30 degrees
    // about the x axis.
    maps->currentMap->sceneCameraRot = Engine::Quaternion(0.9659258f, 0.258819f, 0, 0);
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    Engine::Entity* camera = Refs(ui).BGCamera.get();
    ASSERT_TRUE(camera->GetComponent<Engine::Camera>());
    EXPECT_FALSE(camera->activeSelf());

    ui->ToggleCamera(true);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_NEAR(Engine::Math::Distance(camera->transform().position(), Engine::Vector3(10, 60, -120)), 0.0f, 1e-3f);
    const Engine::Quaternion q = camera->transform().rotation();
    // The product of two unit quaternions is 1 or -1 when they stand for the same rotation, since
    // q and -q turn alike; hence std::abs. The y and z terms are left out because they are zero in
    // the expected value.
    EXPECT_NEAR(std::abs(q.w * 0.9659258f + q.x * 0.258819f), 1.0f, 1e-4f) << "the scene camera's rotation";
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);

    ui->ToggleCamera(false);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
}

TEST_F(BattleMainUIModuleTest, TheClockRunsInWholeGameSecondsAndStandsWhilePaused) {
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    SkirmishMode& skirmish = ui->skirmishMode;
    // The length that holds until a mode calls Initialize, which replaces it with 900 below.
    EXPECT_EQ(skirmish.maxTime, 420.0f);
    EXPECT_FALSE(skirmish.skirmishUI.Content->activeSelf());
    skirmish.Initialize(900);
    EXPECT_TRUE(skirmish.skirmishUI.Content->activeSelf());
    // The text is written by the frame update and not by Initialize, so a frame is needed before
    // it can be read.
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(skirmish.skirmishUI.Time->text, "900");
    Frames(1.5f);
    EXPECT_EQ(skirmish.skirmishUI.Time->text, "898") << "898.5 rounds to the even neighbour";
    Frames(0.2f);
    // About 1.7 s have passed, so about 898.3 are left, and timeLeft gives that as a whole number
    // too.
    EXPECT_EQ(skirmish.timeLeft(), 898.0f);

    Engine::Time::SetTimeScale(0);
    const float passed = skirmish.timePassed;
    // Frames are counted here because Frames() waits for game time, which stands still at scale
    // zero.
    for (int i = 0; i < 120; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(skirmish.timePassed, passed) << "the clock stands while the battle is paused";
    Engine::Time::SetTimeScale(1);

    // Past the end the clock goes on below zero.
    skirmish.timePassed = 904.8f;
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(skirmish.skirmishUI.Time->text, "-5");
}

TEST_F(BattleMainUIModuleTest, ScoreBarsShowEachSidesShareOfTheKills) {
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    SkirmishMode& skirmish = ui->skirmishMode;
    struct Case {
        int a, b;
        float barA, barB;
    };
    // At 0:0 there are no kills to divide by, and both bars must be empty instead of undefined. At
    // 3:1 the shares are 3/4 and 1/4, while the scores beside the bars stay plain counts.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{3, 1, 0.75f, 0.25f}, Case{0, 2, 0, 1}, Case{5, 0, 1, 0}}) {
        skirmish.UpdateProgress(c.a, c.b);
        EXPECT_FLOAT_EQ(skirmish.skirmishUI.TeamAProgress->value(), c.barA) << c.a << ":" << c.b;
        EXPECT_FLOAT_EQ(skirmish.skirmishUI.TeamBProgress->value(), c.barB) << c.a << ":" << c.b;
        EXPECT_EQ(skirmish.skirmishUI.TeamAScore->text, std::to_string(c.a));
        EXPECT_EQ(skirmish.skirmishUI.TeamBScore->text, std::to_string(c.b));
    }
}

TEST_F(BattleMainUIModuleTest, TheEndPanelAnswersExitAndContinueOnce) {
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    SkirmishMode& skirmish = ui->skirmishMode;
    // A list and not a flag, so a callback that runs twice for one click shows up as an extra
    // entry.
    std::vector<bool> answers;
    skirmish.ShowEnd([&](bool go) { answers.push_back(go); });
    EXPECT_TRUE(skirmish.skirmishUI.MatchEndContent->activeSelf());
    // Shown a second time, the panel answers the new callback only.
    std::vector<bool> second;
    // Called without a click in between. If the buttons gathered callbacks instead of replacing
    // them, the first list would receive answers as well.
    skirmish.ShowEnd([&](bool go) { second.push_back(go); });
    // Continue answers true and Exit false. Both buttons still answer here, one after the other;
    // the panel is put away by CloseEnd.
    skirmish.skirmishUI.ContinueButton->Click();
    skirmish.skirmishUI.ExitButton->Click();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(second, (std::vector<bool>{true, false}));
    skirmish.CloseEnd();
    EXPECT_FALSE(skirmish.skirmishUI.MatchEndContent->activeSelf());
}

TEST_F(BattleMainUIModuleTest, FramesPerSecondCountRealTimeAlsoWhilePaused) {
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    Engine::Text* text = Refs(ui).FrameAndLegacy.get();
    Engine::Time::SetTimeScale(0);
    // 70 frames of 1/50 s are 1.4 s of real time, while game time stands still.
    for (int i = 0; i < 70; ++i) Engine::Runtime::Frame(1.0f / 50.0f);
    // rfind from position 0 tests whether the text begins with "FPS:". The check is fatal because
    // substr and stoi below throw on a text that is too short or has no digits.
    ASSERT_EQ(text->text.rfind("FPS:", 0), 0u) << text->text;
    const int fps = std::stoi(text->text.substr(4));
    // A frame on the edge of the measured second may fall inside it or outside, so 49 is as good
    // as 50.
    EXPECT_GE(fps, 49);
    EXPECT_LE(fps, 50);
    Engine::Time::SetTimeScale(1);
}

TEST_F(BattleMainUIModuleTest, ThePickerListsTheVehiclesAndJoinsWithTheOnePicked) {
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    auto& refs = Refs(ui);
    // Aircraft throughout: they can join without ammunition, so this test does not have to hand
    // over vehicle data first.
    const auto tiger = Vehicle("Tiger", 5, VehicleInfo::Type::Aviation);
    const auto matilda = Vehicle("Matilda", 3, VehicleInfo::Type::Aviation);
    const auto t26 = Vehicle("T-26", 1, VehicleInfo::Type::Aviation);
    ui->onToggleSelectVehicleUIObject(true);
    ui->onUpdateVehicleList({tiger, matilda, t26});
    ASSERT_EQ(ui->VehicleBars.size(), 3u);
    EXPECT_EQ(ui->currentSelectedVehicle, tiger) << "the first vehicle listed is picked";
    EXPECT_FALSE(refs.VehicleTemplate->activeSelf());
    Engine::Entity* row = ui->VehicleBars[matilda].get();
    ASSERT_TRUE(row && row->activeSelf());
    // A row is placed beside the template, which itself stays hidden, so it falls under the same
    // layout.
    EXPECT_EQ(row->transform().parent(), refs.VehicleTemplate->transform().parent());
    EXPECT_EQ(row->Find("VehicleName")->GetComponent<Engine::Text>()->text, "Matilda");
    EXPECT_EQ(row->Find("VehicleRank")->GetComponent<Engine::Text>()->text, "3");
    EXPECT_EQ(row->Find("VehicleThumbnail")->GetComponent<Engine::Image>()->sprite, ui->defaultThumbnail)
        << "a vehicle without a picture shows the template's";

    row->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(ui->currentSelectedVehicle, matilda);
    EXPECT_EQ(refs.VehicleRankText->text, "3");
    EXPECT_EQ(refs.VehicleRepairCostText->text, "Repair cost: 2850");
    EXPECT_TRUE(refs.JoinBattleButton->entity()->activeSelf()) << "an aircraft joins without ammunition";

    // The name filter ignores case.
    refs.SearchVehicle->SetText("TI");
    EXPECT_TRUE(ui->VehicleBars[tiger]->activeSelf());
    EXPECT_TRUE(ui->VehicleBars[matilda]->activeSelf());
    EXPECT_FALSE(ui->VehicleBars[t26]->activeSelf());
    refs.SearchVehicle->SetText("");
    EXPECT_TRUE(ui->VehicleBars[t26]->activeSelf());

    std::shared_ptr<VehicleInfo> joined;
    // Starts with an entry, so that the empty list expected at the end must have come from the
    // screen.
    std::vector<int> counts{1};
    ui->onVehicleSelected = [&](std::shared_ptr<VehicleInfo> v, std::vector<int> c) {
        joined = v;
        counts = c;
    };
    refs.JoinBattleButton->Click();
    EXPECT_EQ(joined, matilda);
    EXPECT_TRUE(counts.empty());
}

TEST_F(BattleMainUIModuleTest, AGroundVehicleJoinsWithItsDataOnceItArrives) {
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    auto& refs = Refs(ui);
    const auto first = Vehicle("First", 2, VehicleInfo::Type::Ground);
    const auto second = Vehicle("Second", 2, VehicleInfo::Type::Ground);
    // Each shell is 1 m/s faster than the one before, so a row's text tells which shell it shows:
    // slot 1 must read 781.
    auto dataOf = [](int capacity, int kinds) {
        auto data = std::make_shared<VehicleTextData>();
        data->TFParameter.AmmoCount = capacity;
        for (int i = 0; i < kinds; ++i) {
            auto shell = std::make_shared<PenetrateBullet>();
            shell->velocity = 780.0f + i;
            shell->damage = 120;
            shell->penetration = 95;
            data->TFParameter.bulletData.push_back(shell);
        }
        return data;
    };
    std::vector<int> counts;
    int joins = 0;
    ui->onVehicleSelected = [&](std::shared_ptr<VehicleInfo>, std::vector<int> c) {
        counts = c;
        ++joins;
    };

    ui->onToggleSelectVehicleUIObject(true);
    ui->onUpdateVehicleList({first, second});
    ui->VehicleBars[second]->GetComponent<Engine::Button>()->Click();
    // Both vehicles asked for their "data" bundle; nothing serves the queue here, so the test hands them over.
    ASSERT_EQ(AssetBundleManager::assetTaskQueue.size(), 2u);
    EXPECT_EQ(AssetBundleManager::assetTaskQueue[0].GetABName(), "first.data");
    EXPECT_FALSE(refs.JoinBattleButton->entity()->activeSelf()) << "no join before the data is in";
    // Click() reaches the button's handler although the button is hidden, so the handler must
    // refuse by itself while the data is missing.
    refs.JoinBattleButton->Click();
    EXPECT_EQ(joins, 0);

    // The data of the vehicle picked first comes late: it does not become the second vehicle's.
    AssetBundleManager::assetTaskQueue[0].onAssetLoaded(dataOf(60, 4));
    EXPECT_FALSE(refs.JoinBattleButton->entity()->activeSelf());
    EXPECT_TRUE(refs.AmmunitionList.empty());
    // The defaults put the whole load in the first slot: 40, 0, 0.
    AssetBundleManager::assetTaskQueue[1].onAssetLoaded(dataOf(40, 3));
    ASSERT_EQ(refs.AmmunitionList.size(), 3u);
    EXPECT_TRUE(refs.JoinBattleButton->entity()->activeSelf());
    Engine::Entity* row = refs.AmmunitionList[1].get();
    EXPECT_EQ(row->Find("AmmunitionText")->GetComponent<Engine::Text>()->text,
              "Type:AP Speed:781(m/s) Damage:120(hp) Penetration:95(mm)");
    EXPECT_EQ(refs.AmmunitionList[0]->Find("Count")->GetComponent<Engine::InputField>()->text(), "40");
    EXPECT_EQ(row->Find("Count")->GetComponent<Engine::InputField>()->text(), "0");

    refs.JoinBattleButton->Click();
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(counts, (std::vector<int>{40, 0, 0}));

    // Another vehicle's data replaces the rows.
    ui->VehicleBars[first]->GetComponent<Engine::Button>()->Click();
    // The queue is not cleared in this test, so the request made by the click just now is the last
    // one.
    AssetBundleManager::assetTaskQueue.back().onAssetLoaded(dataOf(30, 1));
    // Gives the old rows a frame to go before the list is counted.
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(refs.AmmunitionList.size(), 1u);
    refs.JoinBattleButton->Click();
    EXPECT_EQ(counts, (std::vector<int>{30}));
}

TEST_F(BattleMainUIModuleTest, ThePickerBringsTheBackgroundCameraAndCountsItsOpenings) {
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    auto& refs = Refs(ui);
    EXPECT_FALSE(refs.SelectVehiclePanel->activeSelf());
    ui->onToggleSelectVehicleUIObject(true);
    EXPECT_TRUE(refs.SelectVehiclePanel->activeSelf());
    EXPECT_TRUE(refs.BGCamera->activeSelf());
    // Openings count and closings do not; the second opening below therefore makes 2. The coin
    // offer depends on this number.
    EXPECT_EQ(ui->adTryPopTimer, 1);
    ui->onToggleSelectVehicleUIObject(false);
    EXPECT_FALSE(refs.SelectVehiclePanel->activeSelf());
    EXPECT_FALSE(refs.BGCamera->activeSelf());
    ui->onToggleSelectVehicleUIObject(true);
    EXPECT_EQ(ui->adTryPopTimer, 2);
}

TEST_F(BattleMainUIModuleTest, JoiningIsRefusedWithTheReasonUntilTheCountsCoinsAndResearchAllowIt) {
    auto* store = DormantService<AchievementManager>();
    // Looks the store up on each call instead of capturing it. The query is static, so TearDown
    // has to clear it.
    VehicleInfo::researchedQuery = [](const std::string& name) {
        return AchievementManager::Instance->IsVehicleResearched(name);
    };
    store->achievementData.researchedVehicleList = {"Researched"};
    auto* popups = Popups();
    const std::string tooMany = "Too many rounds", negative = "No fewer than 0 rounds",
                      notNumber = "Type a whole number of rounds", noCoins = "Not enough coins to repair this vehicle",
                      notResearched = "This vehicle has not been researched yet";
    // One attempt to join: the counts typed, the state of coins and research, and either the
    // counts the mode must receive or the texts of the refusal.
    struct Case {
        const char* what;
        std::vector<std::string> typed;  // capacity 5, one row per entry
        int coins;
        int extraRepairCost;  // -1: repairs are free
        bool needsResearch;
        const char* name;
        std::vector<int> joins;  // empty: refused
        std::string shown;       // in the picker
        std::string popup;
    };
    // 4 and 2 make 6 of 5. Twice 2147483647 is 4294967294, so the sum needs a type wider than int.
    // -2 and 3 make 1, which fits the capacity, so each row must be checked on its own before the
    // sum. Coins of -1 refuse only when there is a repair to pay; zero coins are enough. Missing
    // research is told in the pop-up and leaves the picker's text empty.
    const Case cases[] = {
        {"a full load", {"2", "3"}, 0, 0, false, "Plain", {2, 3}, "", ""},
        {"a typed plus sign", {"+1", "0"}, 10, 0, false, "Plain", {1, 0}, "", ""},
        {"over capacity", {"4", "2"}, 0, 0, false, "Plain", {}, tooMany + ": 6/5", tooMany + ": 6/5"},
        {"counts that would wrap round an int", {"2147483647", "2147483647"}, 0, 0, false, "Plain", {},
         tooMany + ": 4294967294/5", tooMany + ": 4294967294/5"},
        {"a negative count that the sum of sizes would let through", {"-2", "3"}, 0, 0, false, "Plain", {},
         negative, negative},
        {"letters", {"1", "two"}, 0, 0, false, "Plain", {}, notNumber, notNumber},
        {"an empty row", {"", "1"}, 0, 0, false, "Plain", {}, notNumber, notNumber},
        {"a decimal", {"1.5", "1"}, 0, 0, false, "Plain", {}, notNumber, notNumber},
        {"past the int range", {"99999999999", "0"}, 0, 0, false, "Plain", {}, notNumber, notNumber},
        {"coins below zero with a repair to pay", {"1", "1"}, -1, 0, false, "Plain", {}, noCoins, noCoins},
        {"coins below zero and repairs free", {"1", "1"}, -1, -1, false, "Plain", {1, 1}, "", ""},
        {"coins at zero", {"1", "1"}, 0, 0, false, "Plain", {1, 1}, "", ""},
        {"not researched", {"1", "1"}, 100, 0, true, "Unresearched", {}, "", notResearched},
        {"researched", {"1", "1"}, 100, 0, true, "Researched", {1, 1}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->achievementData.coin = c.coins;
        BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
        auto& refs = Refs(ui);
        auto vehicle = Vehicle(c.name, 2, VehicleInfo::Type::Ground);
        vehicle->extraRepairCost = c.extraRepairCost;
        vehicle->isRequireResearch = c.needsResearch;
        // One entry per call, so joining twice on one click would fail the comparison below.
        std::vector<std::vector<int>> joined;
        ui->onVehicleSelected = [&](std::shared_ptr<VehicleInfo>, std::vector<int> counts) { joined.push_back(counts); };
        ui->onToggleSelectVehicleUIObject(true);
        ShowVehicle(ui, vehicle, DataOf(5, 2));
        for (std::size_t i = 0; i < c.typed.size(); ++i) Count(ui, i)->SetText(c.typed[i]);
        // Typing the counts may already have changed these texts. They are cleared so that what is
        // read below comes from the click on Join.
        refs.AmmunitionCount->text = "";
        popups->popText->text = "";
        refs.JoinBattleButton->Click();
        // An empty list in the table means that the mode must not have been called at all.
        if (c.joins.empty()) EXPECT_TRUE(joined.empty());
        else EXPECT_EQ(joined, std::vector<std::vector<int>>{c.joins});
        EXPECT_EQ(refs.AmmunitionCount->text, c.shown);
        EXPECT_EQ(popups->popText->text, c.popup);
        BattleMainUIModule::RemoveInstance();
        Engine::Runtime::Frame(1.0f / 60.0f);
        // The counts are remembered by vehicle name, and "Plain" comes back in many cases; without
        // this, one case would start from the counts of another.
        Engine::Preferences::DeleteAll();
    }
}

TEST_F(BattleMainUIModuleTest, ARowWithABadCountSaysWhyAndJoinStaysRefusedUntilItIsFixed) {
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    auto& refs = Refs(ui);
    int joins = 0;
    std::vector<int> counts;
    ui->onVehicleSelected = [&](std::shared_ptr<VehicleInfo>, std::vector<int> c) {
        ++joins;
        counts = c;
    };
    ui->onToggleSelectVehicleUIObject(true);
    ShowVehicle(ui, Vehicle("Rowed", 1, VehicleInfo::Type::Ground), DataOf(10, 2));
    EXPECT_EQ(Counts(ui), (std::vector<std::string>{"10", "0"}));
    EXPECT_EQ(Reason(ui, 0), "");

    // Minus stops at zero: a count below it is never made by the buttons.
    Press(ui, 1, "Minus");
    EXPECT_EQ(Count(ui, 1)->text(), "0");
    // One round is moved from the first slot to the second: 10 and 0 become 9 and 1, still within
    // the capacity.
    Press(ui, 0, "Minus");
    Press(ui, 1, "Plus");
    EXPECT_EQ(Counts(ui), (std::vector<std::string>{"9", "1"}));

    // Typed: the row says what is wrong, Join refuses, the buttons leave a field that holds no number.
    Count(ui, 1)->SetText("");
    Count(ui, 1)->Type("-3");
    EXPECT_EQ(Reason(ui, 1), "No fewer than 0 rounds");
    EXPECT_EQ(Reason(ui, 0), "");
    refs.JoinBattleButton->Click();
    EXPECT_EQ(joins, 0);
    Count(ui, 1)->SetText("lots");
    EXPECT_EQ(Reason(ui, 1), "Type a whole number of rounds");
    // There is no number to step from, and counting from zero would overwrite what the player
    // typed.
    Press(ui, 1, "Plus");
    Press(ui, 1, "Minus");
    EXPECT_EQ(Count(ui, 1)->text(), "lots");
    refs.JoinBattleButton->Click();
    EXPECT_EQ(joins, 0);
    EXPECT_EQ(refs.AmmunitionCount->text, "Type a whole number of rounds");

    // Fixed, the reason goes and the vehicle joins.
    Count(ui, 1)->SetText("1");
    // The mark goes as soon as the count is right, without waiting for another press on Join.
    EXPECT_EQ(Reason(ui, 1), "");
    refs.JoinBattleButton->Click();
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(counts, (std::vector<int>{9, 1}));
}

TEST_F(BattleMainUIModuleTest, CountsAreRememberedPerVehicleAndSlotAcrossARestart) {
    // The keys are the name followed by the slot, so this vehicle uses "T340" to "T342" and the
    // next one "T30" and "T31".
    const auto first = Vehicle("T34", 2, VehicleInfo::Type::Ground);
    const auto second = Vehicle("T3", 2, VehicleInfo::Type::Ground);  // a name that begins the other one
    {
        BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
        ui->onToggleSelectVehicleUIObject(true);
        ui->onUpdateVehicleList({first, second});
        // Listing the two picked only the first, so the one request waiting is for T34.
        AssetBundleManager::assetTaskQueue.back().onAssetLoaded(DataOf(50, 3));
        AssetBundleManager::assetTaskQueue.clear();
        Count(ui, 0)->SetText("30");
        Press(ui, 2, "Plus");
        Press(ui, 2, "Plus");
        // Slot 1 keeps its last good count: on coming back to this vehicle it reads 0 and not -1.
        Count(ui, 1)->SetText("-1");  // refused: not remembered
        ShowVehicle(ui, second, DataOf(20, 2));
        EXPECT_EQ(Counts(ui), (std::vector<std::string>{"20", "0"})) << "another vehicle has its own counts";
        Count(ui, 1)->Type("7");
        // Back to the first vehicle within the battle.
        ShowVehicle(ui, first, DataOf(50, 3));
        EXPECT_EQ(Counts(ui), (std::vector<std::string>{"30", "0", "2"}));
        BattleMainUIModule::RemoveInstance();
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    // Read after the screen has been removed, so the counts have to be on disk by then, not just
    // in memory.
    const std::string file = TestSupport::ReadFile(player / "prefs.json");
    EXPECT_NE(file.find("\"T340\":30"), std::string::npos) << file;
    EXPECT_NE(file.find("\"T342\":2"), std::string::npos) << file;
    EXPECT_NE(file.find("\"T31\":7"), std::string::npos) << file;
    EXPECT_EQ(file.find("\"T341\""), std::string::npos) << "a refused count is not stored: " << file;

    // A new run reads the file again.
    Engine::Preferences::SetFilePath((player / "prefs.json").string());
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    ui->onToggleSelectVehicleUIObject(true);
    ShowVehicle(ui, first, DataOf(50, 3));
    EXPECT_EQ(Counts(ui), (std::vector<std::string>{"30", "0", "2"}));
    ShowVehicle(ui, second, DataOf(20, 2));
    EXPECT_EQ(Counts(ui), (std::vector<std::string>{"20", "7"}));
}

TEST_F(BattleMainUIModuleTest, AStoredCountThatIsNoCountOfShellsIsIgnoredWithAWarning) {
    // Written before the path is set, since that is when the file is read. Of the five, only "12"
    // is a whole number not below zero. "lots" and "7x" are no numbers, -4 is below zero and 2.5
    // is not whole.
    TestSupport::WriteFile(player / "prefs.json",
                           R"({"Edited0":"lots","Edited1":-4,"Edited2":"12","Edited3":2.5,"Edited4":"7x"})");
    Engine::Preferences::SetFilePath((player / "prefs.json").string());
    TestSupport::LogCapture log;
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    ui->onToggleSelectVehicleUIObject(true);
    // Five shell kinds give one slot per stored entry. Without the file the counts would be 40, 0,
    // 0, 0, 0, so the 12 in slot 2 stands out.
    ShowVehicle(ui, Vehicle("Edited", 1, VehicleInfo::Type::Ground), DataOf(40, 5));
    EXPECT_EQ(Counts(ui), (std::vector<std::string>{"40", "0", "12", "0", "0"}))
        << "the defaults where the file holds no count; a count written as text is still a count";
    // Exactly one warning for each bad entry: silence would hide the edit from the player, and
    // repeats would flood the log.
    for (const char* key : {"Edited0", "Edited1", "Edited3", "Edited4"})
        EXPECT_EQ(log.Count(std::string("\"") + key + "\" is not a count of shells"), 1) << key;
    EXPECT_EQ(log.Count("\"Edited2\""), 0);
}

TEST_F(BattleMainUIModuleTest, TheCoinOfferPaysOnlyForAVideoWatchedToTheEndAndHoldsTheBattleMeanwhile) {
    using Result = Engine::AdvertService::ShowResult;
    Engine::AdvertService::Initialize("test", true);
    Engine::Runtime::Frame(1.0f / 60.0f);
    struct Case {
        Result outcome;
        bool pays;
    };
    // Each case has its own screen, store and advert service, as the number of openings, the coins
    // and the list of videos shown all carry over otherwise.
    for (const Case c : {Case{Result::Finished, true}, Case{Result::Skipped, false}, Case{Result::Failed, false}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        auto* store = DormantService<AchievementManager>();
        store->achievementData.coin = 1000;
        // Marks the video as ready and fixes in advance how watching it will end.
        Engine::AdvertService::SetPlacement("GetCoin", true, c.outcome);
        BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
        auto& refs = Refs(ui);
        ui->onToggleSelectVehicleUIObject(true);
        EXPECT_FALSE(refs.ADBar->activeSelf()) << "never at the first opening";
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        // The second opening is the first that may bring the offer, so the picker is closed and
        // opened again.
        ui->onToggleSelectVehicleUIObject(false);
        ui->onToggleSelectVehicleUIObject(true);
        ASSERT_TRUE(refs.ADBar->activeSelf());
        EXPECT_EQ(refs.ADText->text, "Watch a video for 150,000.00 coins");
        EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "the offline battle waits";

        refs.PlayADBtn->Click();
        refs.PlayADBtn->Click();  // pressed again before the video has ended
        // Counted frames again, because the clock stands while the offer is open; the result has
        // to arrive all the same.
        for (int i = 0; i < 3; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
        EXPECT_EQ(Engine::AdvertService::Shown().size(), 1u) << "one video for one offer";
        // 1000 and the 150000 of the reward make 151000. A video skipped or failed pays nothing.
        EXPECT_EQ(store->achievementData.coin, c.pays ? 151000 : 1000);
        EXPECT_EQ(refs.ADBar->activeSelf(), !c.pays) << "a video not watched leaves the offer open";
        EXPECT_EQ(Engine::Time::timeScale(), c.pays ? 1.0f : 0.0f);
        if (c.pays) {
            // The coins count up in game time, so this also shows that the clock is running again:
            // 1.5 s for an animation of 1 s.
            for (int i = 0; i < 90; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
            EXPECT_EQ(refs.coinText->text, "$151,000.00");
        } else {
            // After a video that did not pay, the offer and the pause are still there, and Cancel
            // has to end both.
            refs.CancelADBtn->Click();
            EXPECT_FALSE(refs.ADBar->activeSelf());
            EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        }
        BattleMainUIModule::RemoveInstance();
        Engine::Runtime::Frame(1.0f / 60.0f);
        // Empties the list of videos shown, so the count of one above holds for the next case too.
        Engine::AdvertService::Reset();
        Engine::AdvertService::Initialize("test", true);
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
}

TEST_F(BattleMainUIModuleTest, TheCoinOfferNeverLeavesTheBattleStoppedAndNeverStopsANetworkBattle) {
    Engine::AdvertService::Initialize("test", true);
    Engine::Runtime::Frame(1.0f / 60.0f);
    // Goes past the first opening, at which the offer does not appear, whatever the adverts say.
    auto openTwice = [](BattleMainUIModule* ui) {
        ui->onToggleSelectVehicleUIObject(true);
        ui->onToggleSelectVehicleUIObject(false);
        ui->onToggleSelectVehicleUIObject(true);
    };
    // No video ready: no offer.
    BattleMainUIModule* ui = BattleMainUIModule::Init(mode);
    // The service is running but the placement has not been set, so there is no video to offer.
    openTwice(ui);
    EXPECT_FALSE(Refs(ui).ADBar->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    // The picker put away past the offer (the player joined) takes the offer and the pause with it.
    Engine::AdvertService::SetPlacement("GetCoin", true);
    // The number of openings is already past the first, so a single further opening brings the
    // offer.
    ui->onToggleSelectVehicleUIObject(true);
    ASSERT_TRUE(Refs(ui).ADBar->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // Neither of the offer's buttons is pressed, so closing the picker has to clean up for them.
    ui->onToggleSelectVehicleUIObject(false);
    EXPECT_FALSE(Refs(ui).ADBar->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    // The battle left while the offer is up: the next scene runs.
    ui->onToggleSelectVehicleUIObject(true);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // The time scale is global and outlasts the screen. A screen removed while it holds the pause
    // must start the clock again on its way out, or the next scene would stand still.
    BattleMainUIModule::RemoveInstance();
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    // A network battle shows the offer and goes on.
    mode->multiplayer = true;
    ui = BattleMainUIModule::Init(mode);
    // The new screen counts its openings from zero again.
    openTwice(ui);
    EXPECT_TRUE(Refs(ui).ADBar->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // This offer did not stop the clock, so closing it has no pause to undo and must leave the
    // scale as it is.
    Refs(ui).CancelADBtn->Click();
    EXPECT_FALSE(Refs(ui).ADBar->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}
