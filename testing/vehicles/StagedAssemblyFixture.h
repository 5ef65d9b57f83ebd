// For tests of vehicles exactly as the assembly makes them: the asset queue's temporary install with every
// staged sample bundle copied in and the asset loader started, the types the models name registered, the
// content's layers named, and the game-wide state the assembly touches reset before and after each test.
#pragma once

#include "engine/core/Math.h"
#include "foundation/state/TeamManager.h"
#include "testing/foundation/AssetQueueTestFixture.h"
#include "vehicles/base/BaseInitSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace Halvorn::Core {

class TankInitSystem;

struct StagedAssemblyFixture : AssetQueueTestFixture {
    void SetUp() override;
    void TearDown() override;

    // A vehicle as a spawner makes it (an entity "Vehicle" with the role fields set, a plain bot logic for a
    // bot), assembled from the staged bundles: the queue is run until idle. `prepare` sets further fields (the
    // equipment, say) as a spawner would before the assembly starts.
    static TankInitSystem* Spawn(const std::string& name, InstanceNetType role, const Engine::Vector3& at,
                                 TeamManager::Team team = TeamManager::Team::blue,
                                 std::vector<int> bulletCounts = {10, 5, 0},
                                 const std::function<void(TankInitSystem&)>& prepare = nullptr);
};

// The same for the local player's vehicle with its camera and display: the foundation types too, the
// built-in resources of the checkout or staged game, the artillery view and the input devices reset, and a
// flat ground on the "Terrian" layer.
struct AssembledPlayerFixture : StagedAssemblyFixture {
    std::string resources;
    void SetUp() override;
    void TearDown() override;
};

}  // namespace Halvorn::Core
