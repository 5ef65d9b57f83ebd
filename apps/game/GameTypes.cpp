// Registers every layer's component and data types, so content can name them.
#include "apps/game/GameTypes.h"

#include "battles/BattlesTypes.h"
#include "engine/EngineTypes.h"
#include "garage/GarageTypes.h"
#include "foundation/FoundationTypes.h"
#include "multiplayer/MultiplayerTypes.h"
#include "vehicles/VehiclesTypes.h"

namespace Halvorn {

void RegisterGameTypes() {
    Engine::RegisterEngineTypes();
    Core::RegisterFoundationTypes();
    Core::RegisterVehiclesTypes();
    Core::RegisterBattlesTypes();
    Core::RegisterGarageTypes();
    Core::MultiPlayer::RegisterMultiplayerTypes();
}

}  // namespace Halvorn
