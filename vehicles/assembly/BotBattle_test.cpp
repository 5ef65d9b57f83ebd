// The done-when battle: two teams of sample vehicles, assembled as bots through the asset queue on the sample
// battle map, drive at each other on the navigation mesh and fire until one destroys another with its shells.
#include "engine/physics/NavMeshAgent.h"
#include "testing/vehicles/BotBattleRig.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/bots/BotModule.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

TEST(BotBattleTest, TwoTeamsOfBotsFightUntilAShellDestroysAVehicle) {
    BotBattle::Battle battle;
    TestSupport::LogCapture log;
    auto problems = [&] {
        std::string out;
        for (const auto& e : log.entries())
            if (e.type != Engine::LogType::Log) out += e.message + "\n";
        return out;
    };
    ASSERT_TRUE(battle.Open(20261230)) << problems();
    ASSERT_TRUE(battle.Spawn(3)) << problems();
    ASSERT_EQ(battle.vehicles.size(), 6u);
    for (TankInitSystem* v : battle.vehicles) {
        ASSERT_TRUE(v->InstanceMesh) << v->VehicleName;
        auto* bot = v->InstanceMesh->GetComponent<BotModule>();
        ASSERT_TRUE(bot) << v->VehicleName;
        ASSERT_TRUE(bot->thinkData && bot->thinkData->agent) << v->VehicleName;
        EXPECT_TRUE(bot->thinkData->agent->isOnNavMesh()) << v->VehicleName;
    }

    const float seconds = battle.RunUntilKill(240.0f);
    ASSERT_FALSE(battle.record.kills.empty()) << "no kill in " << seconds << " s; shots fired: " << battle.record.shots;
    EXPECT_GT(battle.record.shots, 0);
    ASSERT_FALSE(battle.record.destroyed.empty()) << "the kill is announced game-wide";

    // The victim is one of ours, of the other team, dead and greyed; the shooter's team still stands.
    const BotBattle::Record::Kill& kill = battle.record.kills.front();
    int dead = 0;
    for (TankInitSystem* v : battle.vehicles) {
        if (!v->isDestroyed) continue;
        ++dead;
        EXPECT_NE(v->ownerTeam, kill.shooterTeam) << "a shell of the other side";
        EXPECT_LE(v->basePlayerState->HP, 0);
        EXPECT_EQ(v->vehicleComponents.identity.get(), nullptr) << "the dead lose their identity";
    }
    EXPECT_GE(dead, 1);
}
