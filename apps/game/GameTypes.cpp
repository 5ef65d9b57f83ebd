// Registers every layer's component and data types, so content can name them.
#include "apps/game/GameTypes.h"

#include "battles/BattlesTypes.h"
#include "engine/EngineTypes.h"
#include "foundation/FoundationTypes.h"
#include "garage/GarageTypes.h"
#include "garage/rewards/RewardScreenTypes.h"
#include "multiplayer/MultiplayerTypes.h"
#include "vehicles/VehiclesTypes.h"

namespace Halvorn {

void RegisterGameTypes() {
    Engine::RegisterEngineTypes();
    Core::RegisterFoundationTypes();
    Core::RegisterVehiclesTypes();
    Core::RegisterBattlesTypes();
    Core::RegisterGarageTypes();
    Core::RegisterRewardScreenTypes();
    Core::MultiPlayer::RegisterMultiplayerTypes();
}

}  // namespace Halvorn
