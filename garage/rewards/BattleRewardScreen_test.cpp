// The garage's reward screen: what a queued reward shows, the order of the queue across garage loads, and the
// bonus for a video advert, paid only for one watched to the end.
#include "garage/rewards/BattleRewardScreen.h"

#include "battles/results/BattleRewardData.h"
#include "battles/results/BattleRewardManager.h"
#include "engine/scene/Entity.h"
#include "engine/services/AdvertService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ads/ADUtility.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/stores/AchievementManager.h"
#include "garage/rewards/BattleRewardUILayout.h"
#include "testing/garage/RewardScreenRig.h"
#include "vehicles/buffs/EquipmentBuffManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace Halvorn::Core;
using Outcome = Engine::AdvertService::ShowResult;

namespace {

// Runs the reward screen in a loaded garage, with rewards put straight into the static queue and
// adverts answered by a placement whose outcome the test sets. A typical test prepares the random
// hook or the advert, queues rewards, loads the garage, presses the panel's buttons and reads
// texts, visibility and the store's balance. The order matters: the screen shows the front reward
// and decides on the bonus button when the garage loads, and a video's answer comes only after
// some frames. The queue and the random hook outlive a test, so TearDown clears both.
struct BattleRewardScreenTest : ::testing::Test {
    GarageTest::RewardScreenRig rig;
    void SetUp() override {
        rig.services.vehicles->vehicleList = {BattleTest::Vehicle("T-26", GameYearEnum::WW2Early, 1),
                                              BattleTest::Vehicle("Tiger I", GameYearEnum::WW2Middle, 4)};
        rig.services.equipment->equipmentBuffDataList = {BattleTest::Item("Tool Box", BuffRarity::Common)};
        rig.services.Start();
        BattleRewardData::randomRange = [](int, int max) { return max - 1; };  // no drops unless a test asks
    }
    void TearDown() override {
        BattleRewardManager::battleRewardQueue.clear();
        // The hook may still hold references to a test's local variables, so it must not survive
        // the test.
        BattleRewardData::randomRange = nullptr;
    }
    // A reward as the endless battle makes one (already saved into the store).
    static std::shared_ptr<BattleRewardData> Queue(const std::string& vehicle, int damage, int kills, int blocked = 0) {
        InfiniteBattleResult life;
        life.vehicleName = vehicle;
        life.damage = damage;
        life.destroyCount = kills;
        life.blockDamage = blocked;
        auto reward = std::make_shared<BattleRewardData>(life);
        // The same object is queued and returned, so a test can still change it before the garage
        // shows it.
        BattleRewardManager::battleRewardQueue.push_back(reward);
        return reward;
    }
    static BattleRewardUILayout& Layout(BattleRewardScreen* screen) { return *screen->layout; }
    // A marker for a missing widget keeps it apart from an empty text, which the case without a
    // vehicle expects.
    static std::string TextOf(const Engine::Ref<Engine::Text>& text) { return text ? text->text : "<none>"; }
    static bool PanelShown(BattleRewardScreen* screen) { return Layout(screen).RewardBar->activeSelf(); }
    static bool BonusShown(BattleRewardScreen* screen) {
        return Layout(screen).BattleRewardBounsBtn->entity()->activeSelf();
    }
    static void AdvertReady(Outcome outcome) {
        ADUtility::Initialize();
        // The true marks the placement as ready and the outcome is what a shown video will answer;
        // this has to run before the garage loads for the bonus button to appear.
        Engine::AdvertService::SetPlacement(Engine::AdvertService::DefaultPlacement, true, outcome);
        GarageTest::RewardScreenRig::Frames(1);
    }
    // The equipment rows on screen, by their text.
    static std::vector<std::string> EquipmentRows(BattleRewardScreen* screen) {
        std::vector<std::string> out;
        // Reads the screen's own list, so the hidden template row is not counted.
        for (const auto& row : screen->ToDeleteList)
            if (row && row->activeSelf()) out.push_back(row->Find("Text")->GetComponent<Engine::Text>()->text);
        return out;
    }
    // Coins first, gold second.
    std::pair<int, int> Eco() const { return rig.services.store->GetEco(); }
};

// Tells Ref fields from others at compile time. The primary template answers false, and the
// specialization matches an Engine::Ref whatever type it points to.
template <class T> struct IsRefField : std::false_type {};
template <class T> struct IsRefField<Engine::Ref<T>> : std::true_type {};

TEST_F(BattleRewardScreenTest, TheTemplateSetsEveryWidgetOfThePanel) {
    BattleRewardScreen* screen = rig.LoadGarage();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->layout);
    std::vector<std::string> unset;
    // The field arrives as a reference, so its type is stripped with remove_cvref_t before it can
    // match Ref; otherwise the check would skip each field and the test would pass on an empty
    // panel. Names are gathered first, so one failure lists the lot.
    screen->layout->Reflect([&unset](const char* name, auto& field) {
        if constexpr (IsRefField<std::remove_cvref_t<decltype(field)>>::value)
            if (!field) unset.push_back(name);
    });
    EXPECT_TRUE(unset.empty()) << "unset: " << ::testing::PrintToString(unset);
}

TEST_F(BattleRewardScreenTest, AQueuedRewardShowsItsVehicleCountsAndEquipment) {
    struct Case {
        const char* why;
        const char* vehicle;
        int damage, kills, blocked;
        // Answers for the random hook, in order; once they run out it answers max - 1, which drops
        // nothing.
        std::vector<int> draws;
        const char* coin;
        bool coinRed;
        const char* gold;
        const char* exp;
        const char* damageText;
        const char* blockedText;
        const char* kills_;
        const char* name;
        const char* rank;
        std::vector<std::string> equipment;
    };
    const Case cases[] = {
        {"a life that cost its repair: red coins", "T-26", 0, 0, 0, {}, "-$950.00", true, "$0.00", "0", "0", "0", "0",
         "T-26", "1", {}},
        {"thousands separated, gold as money", "Tiger I", 12345, 4, 2100, {}, "$120,250.00", false, "$4.00", "1,323",
         "12,345", "2,100", "4", "Tiger I", "4", {}},
        {"the equipment won, one row each", "T-26", 100, 2, 0, {0, 0, 1, 0}, "$350.00", false, "$2.00", "257", "100",
         "0", "2", "T-26", "1", {"Tool Box", "Tool Box"}},
        {"a vehicle the catalogue lost: its name, no rank", "Gone Tank", 30, 0, 0, {}, "$300.00", false, "$0.00", "2",
         "30", "0", "0", "Gone Tank", "-", {}},
        {"no vehicle at all", "", 0, 0, 0, {}, "$0.00", false, "$0.00", "0", "0", "0", "0", "", "-", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> draws = c.draws;
        std::size_t next = 0;
        // Set before Queue, so draws made while the reward is built come from this case. It refers
        // to locals of this pass of the loop, and the next pass replaces it.
        BattleRewardData::randomRange = [&draws, &next](int, int max) {
            return next < draws.size() ? draws[next++] : max - 1;
        };
        Queue(c.vehicle, c.damage, c.kills, c.blocked);
        BattleRewardScreen* screen = rig.LoadGarage();
        ASSERT_NE(screen, nullptr) << c.why;
        ASSERT_TRUE(screen->layout) << c.why;
        BattleRewardUILayout& ui = Layout(screen);
        ASSERT_TRUE(PanelShown(screen)) << c.why;
        EXPECT_FALSE(GarageTest::RewardScreenRig::GarageBar()->activeSelf()) << c.why << ": the garage bar is hidden";
        EXPECT_EQ(TextOf(ui.Coin), c.coin) << c.why;
        // Red is told by r = 1 and g = 0; the other colour has r = 0 and g = 1, so one comparison
        // serves both kinds of case.
        EXPECT_EQ(ui.Coin->color.r == 1.0f && ui.Coin->color.g == 0.0f, c.coinRed) << c.why;
        EXPECT_EQ(TextOf(ui.Gold), c.gold) << c.why;
        EXPECT_EQ(TextOf(ui.Exp), c.exp) << c.why;
        EXPECT_EQ(TextOf(ui.Damage), c.damageText) << c.why;
        EXPECT_EQ(TextOf(ui.BlockDamage), c.blockedText) << c.why;
        EXPECT_EQ(TextOf(ui.DestroyCount), c.kills_) << c.why;
        EXPECT_EQ(TextOf(ui.vehicleName), c.name) << c.why;
        EXPECT_EQ(TextOf(ui.vehicleRank), c.rank) << c.why;
        EXPECT_EQ(TextOf(ui.BattleResult), "Battle complete") << c.why;
        // The sample content has pictures of its vehicles; others show the template's.
        EXPECT_EQ(ui.vehicleIcon->sprite == screen->defaultThumbnail, std::string(c.rank) == "-") << c.why;
        EXPECT_NE(ui.vehicleIcon->sprite, nullptr) << c.why;
        EXPECT_NE(screen->defaultThumbnail, nullptr) << "the template's picture";
        EXPECT_EQ(EquipmentRows(screen), c.equipment) << c.why;
        EXPECT_EQ(ui.EquipmentBar->activeSelf(), !c.equipment.empty()) << c.why;
        EXPECT_FALSE(ui.VIP->activeSelf());
        ui.OKBtn->Click();
        EXPECT_FALSE(PanelShown(screen)) << c.why;
        EXPECT_TRUE(GarageTest::RewardScreenRig::GarageBar()->activeSelf()) << c.why << ": the garage bar is back";
        EXPECT_TRUE(BattleRewardManager::battleRewardQueue.empty()) << c.why;
    }
}

TEST_F(BattleRewardScreenTest, RewardsComeInTheOrderTheyWereMadeAcrossGarageLoads) {
    BattleRewardScreen* screen = rig.LoadGarage();
    EXPECT_FALSE(PanelShown(screen)) << "no reward, no panel";
    EXPECT_TRUE(GarageTest::RewardScreenRig::GarageBar()->activeSelf());

    Queue("T-26", 100, 0);
    Queue("Tiger I", 200, 0);
    Queue("T-26", 300, 0);
    screen = rig.LoadGarage();
    ASSERT_TRUE(PanelShown(screen));
    EXPECT_EQ(TextOf(Layout(screen).Damage), "100");
    Layout(screen).OKBtn->Click();
    EXPECT_EQ(TextOf(Layout(screen).Damage), "200") << "OK shows the next one";
    EXPECT_EQ(TextOf(Layout(screen).vehicleName), "Tiger I");

    // The garage is left with the second on screen: it is still there at the next garage, before the third.
    screen = rig.LoadGarage();
    ASSERT_TRUE(PanelShown(screen));
    EXPECT_EQ(TextOf(Layout(screen).Damage), "200");
    // A reward made meanwhile waits behind the others.
    Queue("Tiger I", 400, 0);
    // The press dismisses the 200 reward; the new 400 was appended, so 300 comes next.
    Layout(screen).OKBtn->Click();
    EXPECT_EQ(TextOf(Layout(screen).Damage), "300");
    Layout(screen).OKBtn->Click();
    EXPECT_EQ(TextOf(Layout(screen).Damage), "400");
    Layout(screen).OKBtn->Click();
    EXPECT_FALSE(PanelShown(screen)) << "the last OK restores the garage";
    EXPECT_TRUE(GarageTest::RewardScreenRig::GarageBar()->activeSelf());
    EXPECT_TRUE(BattleRewardManager::battleRewardQueue.empty());

    screen = rig.LoadGarage();
    EXPECT_FALSE(PanelShown(screen)) << "nothing is shown twice";
}

TEST_F(BattleRewardScreenTest, TheBonusPaysOnlyForAVideoWatchedToTheEnd) {
    struct Case {
        const char* why;
        Outcome outcome;
        bool paid;
    };
    const Case cases[] = {
        {"watched to the end", Outcome::Finished, true},
        {"skipped", Outcome::Skipped, false},
        {"failed", Outcome::Failed, false},
    };
    for (const Case& c : cases) {
        AdvertReady(c.outcome);
        Queue("T-26", 1000, 2);  // 10300 - 950 coins, 2 gold
        BattleRewardScreen* screen = rig.LoadGarage();
        ASSERT_TRUE(BonusShown(screen)) << c.why << ": a video is ready";
        int raised = 0;
        screen->OnADReward.Add([&raised] { ++raised; });
        // Read after Queue, because making the reward has already put its own 9350 coins and 2
        // gold in the store; what follows measures the bonus alone.
        const auto before = Eco();
        Layout(screen).BattleRewardBounsBtn->Click();
        EXPECT_EQ(Eco(), before) << c.why << ": nothing before the video has ended";
        GarageTest::RewardScreenRig::Frames(2);
        const auto expected = c.paid ? std::make_pair(before.first + 9350, before.second + 2) : before;
        EXPECT_EQ(Eco(), expected) << c.why;
        EXPECT_EQ(raised, c.paid ? 1 : 0) << c.why;
        EXPECT_EQ(BonusShown(screen), !c.paid) << c.why << ": a bonus not paid is still offered";
        // Pressed again: a paid bonus is not paid twice, an unpaid one may be tried again.
        Layout(screen).BattleRewardBounsBtn->Click();
        // For the paid case the reward's bonusPaid flag rules out a second payment; for the others
        // a second video ends the same way as the first, so the balance is again unchanged.
        GarageTest::RewardScreenRig::Frames(2);
        EXPECT_EQ(Eco(), expected) << c.why;
        // Dismisses the reward, or it would still be first when the next case loads the garage.
        Layout(screen).OKBtn->Click();
    }
}

TEST_F(BattleRewardScreenTest, TheBonusPaysTheRewardOnScreenAndNeverMakesALossAGain) {
    AdvertReady(Outcome::Finished);
    Queue("T-26", 0, 0);       // -950 coins
    Queue("Tiger I", 500, 1);  // 5150 - 3800 coins, 1 gold
    const auto start = Eco();
    BattleRewardScreen* screen = rig.LoadGarage();
    Layout(screen).BattleRewardBounsBtn->Click();
    GarageTest::RewardScreenRig::Frames(2);
    EXPECT_EQ(Eco(), std::make_pair(start.first + 950, start.second))
        << "the loss is given back, and the life comes to nothing rather than to a gain";
    Layout(screen).OKBtn->Click();
    ASSERT_TRUE(BonusShown(screen)) << "the next reward has its own bonus";
    Layout(screen).BattleRewardBounsBtn->Click();
    GarageTest::RewardScreenRig::Frames(2);
    // 5150 - 3800 is 1350, so the second video adds only that and 1 gold on top of the 950 from
    // the first.
    EXPECT_EQ(Eco(), std::make_pair(start.first + 950 + 1350, start.second + 1)) << "the second reward's values only";

    // Without a video ready there is no offer.
    Engine::AdvertService::SetPlacement(Engine::AdvertService::DefaultPlacement, false);
    Layout(screen).OKBtn->Click();
    Queue("T-26", 10, 0);
    screen = rig.LoadGarage();
    EXPECT_FALSE(BonusShown(screen));
}

TEST_F(BattleRewardScreenTest, AWatchedBonusIsPaidWhateverCameOnScreenMeanwhile) {
    AdvertReady(Outcome::Finished);
    Queue("T-26", 1000, 0);  // 9050 coins
    Queue("T-26", 10, 0);
    BattleRewardScreen* screen = rig.LoadGarage();
    const auto before = Eco();
    Layout(screen).BattleRewardBounsBtn->Click();
    // Before the video answers: a message replaces whatever pop-up was up, the player presses OK (the next
    // reward comes), and the garage is even loaded again.
    if (PopMessageManager::Instance) PopMessageManager::Instance->PushPopup("Another message", nullptr, false);
    // The first reward leaves the queue here while its video still plays; the advert's callback
    // holds its own pointer to it, so it can still be paid.
    Layout(screen).OKBtn->Click();
    EXPECT_EQ(TextOf(Layout(screen).Damage), "10");
    // The screen that started the video is replaced, so the answer finds it gone: it pays, then
    // returns before it touches a button.
    screen = rig.LoadGarage();
    GarageTest::RewardScreenRig::Frames(2);
    EXPECT_EQ(Eco(), std::make_pair(before.first + 9050, before.second)) << "the watched video's bonus is paid";
    ASSERT_TRUE(PanelShown(screen));
    EXPECT_TRUE(BonusShown(screen)) << "the reward on screen keeps its own offer";
}

TEST_F(BattleRewardScreenTest, TheBiggestLossStillHasABonusThatFitsTheWallet) {
    AdvertReady(Outcome::Finished);
    auto reward = Queue("T-26", 0, 0);
    // Changed after the reward was made, so the store is not charged with it; only the panel and
    // the bonus read the new value.
    reward->coin = INT_MIN;
    // The balance starts from 0, so that it can end at exactly INT_MAX; coins already there would
    // push the sum past the int range.
    rig.services.store->AddEco(-Eco().first, 0);
    BattleRewardScreen* screen = rig.LoadGarage();
    EXPECT_EQ(TextOf(Layout(screen).Coin), "-$2,147,483,648.00");
    Layout(screen).BattleRewardBounsBtn->Click();
    GarageTest::RewardScreenRig::Frames(2);
    EXPECT_EQ(Eco().first, INT_MAX) << "the size of the lowest int is held to the highest";
}

}  // namespace
