// Sides: who is an enemy of the local player, who is on which list, and when a tag hides.
#include "vehicles/identity/Identity.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/state/GameDataManager.h"
#include "vehicles/base/InstanceNetType.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Halvorn::Core;
using Team = TeamManager::Team;

namespace {

// Checks the side rules of Identity through its flags, health values and static team lists, with
// no canvas, camera or tag template set up by the fixture. A vehicle's standing depends on its own
// team and on GameDataManager's player team and enemy tag switch, so the tests set those, call
// Init through Make, and then send OnUpdatePlayerTeam or advance game time. These statics outlive
// a test and are reset on both sides of it.
struct IdentityTest : ::testing::Test {
    void SetUp() override {
        Engine::Runtime::Reset();
        Identity::ResetStatics();
        GameDataManager::OfflinePlayerTeam = Team::red;
        GameDataManager::showEnemyTag = false;
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Identity::ResetStatics();
        GameDataManager::OfflinePlayerTeam = Team::red;
        GameDataManager::showEnemyTag = false;
    }
    static Identity* Make(Team team) {
        auto* id = Engine::Entity::Create("Vehicle")->AddComponent<Identity>();
        id->Init(team, InstanceNetType::GameNetworkBotOffline, VehicleInfo::Type::Ground);
        return id;
    }
    static bool In(const std::vector<Identity*>& list, Identity* id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
};

}  // namespace

TEST_F(IdentityTest, SidesListsAndTheEnemyTest) {
    struct Case {
        Team player, vehicle;
        // List A holds red and list B blue. A vehicle with no team is on neither, though still on
        // the overall list, and counts as an enemy to either side.
        bool enemy, inRed, inBlue;
    } cases[] = {
        {Team::red, Team::red, false, true, false},   {Team::red, Team::blue, true, false, true},
        {Team::blue, Team::blue, false, false, true}, {Team::red, Team::none, true, false, false},
        {Team::blue, Team::none, true, false, false},
    };
    for (const Case& c : cases) {
        GameDataManager::OfflinePlayerTeam = c.player;
        Identity* id = Make(c.vehicle);
        EXPECT_EQ(id->IsEnemy(), c.enemy);
        EXPECT_TRUE(In(Identity::GlobalTeamList, id));
        EXPECT_EQ(In(Identity::GlobalTeamAList, id), c.inRed);
        EXPECT_EQ(In(Identity::GlobalTeamBList, id), c.inBlue);
        // Destroyed at once, without a frame in between; afterwards id serves only as a value to
        // search for.
        Engine::DestroyImmediate(id->entity());
        EXPECT_FALSE(In(Identity::GlobalTeamList, id)) << "leaves the lists with its vehicle";
        EXPECT_FALSE(In(Identity::GlobalTeamAList, id));
        EXPECT_FALSE(In(Identity::GlobalTeamBList, id));
    }
}

TEST_F(IdentityTest, EnemiesStartHiddenUnlessEnemyTagsAreOn) {
    Identity* friendly = Make(Team::red);
    Identity* enemy = Make(Team::blue);
    friendly->SetOwnerInfo("Ann", "T-26", 600);
    enemy->SetOwnerInfo("Bot", "M109", 700);
    EXPECT_FALSE(friendly->isInHide);
    EXPECT_TRUE(enemy->isInHide);
    EXPECT_EQ(enemy->InitialHP, 700);
    EXPECT_EQ(enemy->CurrentHP, 700);

    // Brings the tag out of hiding first, because Hide doing nothing can only be seen on a tag
    // that is shown.
    enemy->Show();
    GameDataManager::showEnemyTag = true;
    enemy->Hide();
    EXPECT_FALSE(enemy->isInHide) << "with enemy tags on, Hide does nothing";

    // The player changes sides: the tags follow at the next notice.
    Engine::Runtime::Frame(0.02f);
    // Switched off again before the notice, since with enemy tags on the red vehicle, now an
    // enemy, would not be hidden.
    GameDataManager::showEnemyTag = false;
    GameDataManager::OfflinePlayerTeam = Team::blue;
    Identity::OnUpdatePlayerTeam();
    EXPECT_TRUE(friendly->isInHide);
    EXPECT_FALSE(enemy->isInHide);
}

TEST_F(IdentityTest, EachHitHoldsAnEnemyTagForFiveSeconds) {
    Identity* enemy = Make(Team::blue);
    enemy->SetOwnerInfo("Bot", "M109", 700);
    ASSERT_TRUE(enemy->isInHide);
    enemy->UpdateHP(600);
    EXPECT_EQ(enemy->CurrentHP, 600);
    EXPECT_FALSE(enemy->isInHide);
    Engine::Runtime::RunSeconds(3.0f, 0.05f);
    enemy->UpdateHP(500);  // a second hit 3 s later
    // Now at 5.5 s: the first hold ran out at 5 s, the second lasts until 8 s. The last check
    // comes at 8.5 s, after both.
    Engine::Runtime::RunSeconds(2.5f, 0.05f);
    EXPECT_FALSE(enemy->isInHide) << "the first hold ended, the second shows it again";
    Engine::Runtime::RunSeconds(3.0f, 0.05f);
    EXPECT_TRUE(enemy->isInHide) << "both holds over";
}
