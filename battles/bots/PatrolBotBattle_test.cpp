// Patrol bots in a real battle: sample vehicles assembled as bots with copies of the endless battle's bot logic
// on the sample battle map patrol toward each other, find their enemies and fire at them on both sides, until
// both sides have destroyed a vehicle or one side is gone.
#include "battles/bots/SimpleBotLogic.h"
#include "engine/physics/NavMeshAgent.h"
#include "testing/battles/PatrolBattleRig.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/bots/BotModule.h"

#include <gtest/gtest.h>

#include <string>

using namespace Halvorn::Core;

TEST(PatrolBotBattleTest, PatrollingBotsOfBothSidesFindAndFightEachOther) {
    PatrolBattleTest::PatrolBattle battle;
    ASSERT_TRUE(battle.Open(20261230));
    // From here on: the rig's own start-up logs that the bare temporary install has no loading screen.
    TestSupport::LogCapture log;
    auto problems = [&] {
        std::string out;
        for (const auto& e : log.entries())
            if (e.type != Engine::LogType::Log) out += e.message + "\n";
        return out;
    };
    ASSERT_TRUE(battle.Spawn(3)) << problems();
    for (TankInitSystem* v : battle.battle.vehicles) {
        ASSERT_TRUE(v->InstanceMesh) << v->VehicleName;
        auto* bot = v->InstanceMesh->GetComponent<BotModule>();
        ASSERT_TRUE(bot) << v->VehicleName;
        auto* logic = dynamic_cast<SimpleBotLogic*>(bot->thinkLogic.get());
        ASSERT_NE(logic, nullptr) << v->VehicleName << ": each bot plays its own copy of the patrol bot";
        EXPECT_NE(bot->thinkLogic.get(), battle.logicAsset.get());
        EXPECT_EQ(logic->patorlPoints.size(), 5u);
        EXPECT_TRUE(bot->thinkData->agent->isOnNavMesh()) << v->VehicleName;
    }

    const float seconds = battle.RunUntilDecided(300.0f);
    const std::string score = "after " + std::to_string(seconds) + " s: red fired " + std::to_string(battle.shotsRed) +
                              " and destroyed " + std::to_string(battle.killsRed) + ", blue fired " +
                              std::to_string(battle.shotsBlue) + " and destroyed " + std::to_string(battle.killsBlue);
    EXPECT_GT(battle.shotsRed, 0) << score;
    EXPECT_GT(battle.shotsBlue, 0) << score;
    ASSERT_GT(battle.killsRed + battle.killsBlue, 0) << score;
    // A side without a kill has lost every vehicle: nobody stood idle while there was an enemy to fight.
    if (battle.killsRed == 0) EXPECT_EQ(battle.Alive(TeamManager::Team::red), 0) << score;
    if (battle.killsBlue == 0) EXPECT_EQ(battle.Alive(TeamManager::Team::blue), 0) << score;
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0) << problems();
}
