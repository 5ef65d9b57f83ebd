// The reward queue of the garage.
#include "battles/results/BattleRewardManager.h"

#include "battles/state/BattlesStateLayer.h"
#include "engine/core/GameState.h"

namespace Halvorn::Core {

// Holds the one queue of battle rewards that the whole program shares, and registers ResetStatics
// with the registry of game-wide state so that a new run starts with it empty.
std::deque<std::shared_ptr<BattleRewardData>> BattleRewardManager::battleRewardQueue;

void BattleRewardManager::ResetStatics() { battleRewardQueue.clear(); }

namespace {
const Engine::GameStateRegistrar kBattleRewardManagerState{"BattleRewardManager", {kBattlesStateLayer, 0},
                                                           &BattleRewardManager::ResetStatics};
}  // namespace

}  // namespace Halvorn::Core
