// Game-wide values and the vehicle events hub.
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

// Checks that the hub drops its subscribers on reset and that the shared values return to their
// defaults, both through the static members themselves.
TEST(GameEventManager, ResetActionsRemovesEverySubscriber) {
    int calls = 0;
    GameEventManager::onNewVehicleSpawned.Add([&](BaseInitSystem*) { ++calls; });
    GameEventManager::onNewVehicleDestroyed.Add([&](BaseInitSystem*) { ++calls; });
    GameEventManager::onPlayerVehicleDestroyed.Add([&] { ++calls; });
    GameEventManager::onNewVehicleSpawned.Invoke(nullptr);
    GameEventManager::onPlayerVehicleDestroyed.Invoke();
    // Two, not three: the destroyed event has a subscriber but has not been raised yet.
    EXPECT_EQ(calls, 2);
    GameEventManager::ResetActions();
    GameEventManager::onNewVehicleSpawned.Invoke(nullptr);
    GameEventManager::onNewVehicleDestroyed.Invoke(nullptr);
    GameEventManager::onPlayerVehicleDestroyed.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(GameEventManager::onNewVehicleSpawned.HasSubscribers());
}

TEST(GameDataManager, StartValues) {
    // The statics are shared by every test in the process, so the reset comes first to keep this
    // test independent of what ran before.
    GameDataManager::ResetStatics();
    EXPECT_EQ(GameDataManager::LocalVersion, "2020.3p2");
    EXPECT_TRUE(GameDataManager::OfflineMode);
    EXPECT_EQ(GameDataManager::OfflinePlayerTeam, TeamManager::Team::red);
    EXPECT_FALSE(GameDataManager::showEnemyTag);
    EXPECT_EQ(GameDataManager::GetCurrentDifficulty(), 1);
}
