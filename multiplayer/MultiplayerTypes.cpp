// Registers the network game's component types, so content can name them.
#include "multiplayer/MultiplayerTypes.h"

#include "engine/scene/ComponentRegistration.h"
#include "foundation/startup/StartUp.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "multiplayer/records/HumanBattleRecordManager.h"
#include "multiplayer/server/CoreHostManager.h"

namespace Halvorn::Core::MultiPlayer {

void RegisterMultiplayerTypes() {
    Engine::RegisterComponent<CoreHostManager>("CoreHostManager");
    StaticResourcesReferences::SetRecordManagerFactory(
        [](StaticResourcesReferences* owner) { return std::make_shared<HumanBattleRecordManager>(owner); });
}

}  // namespace Halvorn::Core::MultiPlayer
