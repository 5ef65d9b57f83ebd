// The developer-support note: the conditions under which it shows (language, played battles, the coin toss,
// once a run) and what its buttons do.
#include "foundation/service/SupportDevManager.h"

#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/Url.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/stores/AchievementManager.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Engine::SystemLanguage;

namespace {

// A seed whose first draw from 0 to 9 is at least 5 (high) or below 5.
int SeedFor(bool high) {
    // Tests the note by making its random draw predictable: SeedFor searches for a seed with the
    // wanted first draw, and the test feeds that seed back before opening the screen. The fixture
    // supplies a progress store whose result count is set by SetPlayed, and OpenScreen builds the
    // note with a hidden panel and runs the frame in which Start decides. Language, result count
    // and seed must therefore be in place before OpenScreen is called.
    for (int seed = 0;; ++seed) {
        // Seeding again on each pass makes the tested number the first draw. The test uses it up,
        // so callers must pass the returned seed to InitState once more.
        Engine::Random::InitState(seed);
        if ((Engine::Random::Range(0, 10) >= 5) == high) return seed;
    }
}

struct SupportNoteTest : ::testing::Test {
    TestSupport::TempDir dir;
    AchievementManager* store = nullptr;

    void SetUp() override {
        ::setenv("HALVORN_TEST", "1", 1);  // the browser is only recorded
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        SupportDevManager::ResetStatics();
        Engine::Url::ClearOpened();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        std::filesystem::create_directories(dir / "halvorn_Data");
        // The data path points into the test's temporary folder and is set before the store
        // component is created.
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
        store = Engine::Entity::Create("AchievementManager")->AddComponent<AchievementManager>();
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        SupportDevManager::ResetStatics();
        // The language is a plain static that the tests assign directly, so it is put back by
        // hand.
        uGUI_Localization::curretLanguage = "EN";
        Engine::DeviceLanguage::SetOverride(std::nullopt);
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }

    // Start looks at the number of results and not at their contents, so default-made entries are
    // enough.
    void SetPlayed(std::size_t battles) { store->GetInfiniteBattleResult().resize(battles); }

    SupportDevManager* OpenScreen(Engine::Entity*& bar) {
        Engine::Entity* root = Engine::Entity::Create("SupportDev");
        auto* note = root->AddComponent<SupportDevManager>();
        bar = Engine::Entity::Create("SupportCNBar", &root->transform());
        // The panel starts hidden, so finding it active later proves that Start showed it.
        bar->SetActive(false);
        note->uiComponent.supportCNBar = bar;
        note->uiComponent.buyPCBtn = Engine::Entity::Create("BuyPC", &bar->transform())->AddComponent<Engine::Button>();
        note->uiComponent.supportDevBtn = Engine::Entity::Create("Support", &bar->transform())->AddComponent<Engine::Button>();
        note->uiComponent.confirmBtn = Engine::Entity::Create("Confirm", &bar->transform())->AddComponent<Engine::Button>();
        // The widgets are assigned by now; Start skips the ones that are empty, so running the
        // frame earlier would leave the buttons without handlers.
        Engine::Runtime::Frame(1.0f / 60.0f);
        return note;
    }
};

}  // namespace

TEST_F(SupportNoteTest, ShowsOnlyToChineseSpeakersWithTwoEndlessBattlesInHalfTheCases) {
    struct Case {
        const char* what;
        const char* language;
        SystemLanguage device;
        std::size_t played;
        bool highDraw;
        bool shows;
    };
    // Each hidden row fails one condition and meets the others. "One battle only", for example,
    // has the language and a high draw, but 1 result is below the minimum of 2.
    const Case table[] = {
        {"Chinese table", "CN", SystemLanguage::English, 2, true, true},
        {"simplified Chinese device", "EN", SystemLanguage::ChineseSimplified, 5, true, true},
        {"plain Chinese device", "EN", SystemLanguage::Chinese, 2, true, false},
        {"traditional Chinese device", "EN", SystemLanguage::ChineseTraditional, 2, true, false},
        {"English", "EN", SystemLanguage::English, 9, true, false},
        {"one battle only", "CN", SystemLanguage::ChineseSimplified, 1, true, false},
        {"the toss says no", "CN", SystemLanguage::ChineseSimplified, 2, false, false},
    };
    for (const Case& c : table) {
        // A row that shows the note sets the once-a-run flag, which would hide it in the rows
        // after it.
        SupportDevManager::ResetStatics();
        uGUI_Localization::curretLanguage = c.language;
        Engine::DeviceLanguage::SetOverride(c.device);
        SetPlayed(c.played);
        // Seeding comes last before the screen opens, because SeedFor itself draws numbers.
        Engine::Random::InitState(SeedFor(c.highDraw));
        Engine::Entity* bar = nullptr;
        OpenScreen(bar);
        EXPECT_EQ(bar->activeSelf(), c.shows) << c.what;
        EXPECT_EQ(SupportDevManager::notifiedPlayer, c.shows) << c.what;
    }
}

TEST_F(SupportNoteTest, ShowsOnceARunAndItsButtonsOpenThePagesOrClose) {
    uGUI_Localization::curretLanguage = "CN";
    SetPlayed(2);
    Engine::Random::InitState(SeedFor(true));
    Engine::Entity* bar = nullptr;
    SupportDevManager* note = OpenScreen(bar);
    // The handlers are added only when the note shows, so the clicks below mean nothing if this
    // fails.
    ASSERT_TRUE(bar->activeSelf());
    note->uiComponent.buyPCBtn->Click();
    note->uiComponent.supportDevBtn->Click();
    EXPECT_EQ(Engine::Url::Opened(), (std::vector<std::string>{note->desktopStorePageUrl, note->supportPageUrl}));
    note->uiComponent.confirmBtn->Click();
    EXPECT_FALSE(bar->activeSelf());

    // Another winning seed rules out the draw as the reason why the second note stays hidden.
    Engine::Random::InitState(SeedFor(true));
    Engine::Entity* again = nullptr;
    OpenScreen(again);
    EXPECT_FALSE(again->activeSelf()) << "already shown in this run";
}

TEST_F(SupportNoteTest, WithoutTheProgressStoreNoBattlesCount) {
    // Language and draw both favour the note here, so the missing store, which Start counts as 0
    // results, is what hides it.
    Engine::DestroyImmediate(store);
    uGUI_Localization::curretLanguage = "CN";
    Engine::Random::InitState(SeedFor(true));
    Engine::Entity* bar = nullptr;
    OpenScreen(bar);
    EXPECT_FALSE(bar->activeSelf());
}
