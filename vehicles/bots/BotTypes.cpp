// Registration of the bot host and the bot logic base by name.
#include "engine/assets/DataAssetRegistration.h"
#include "engine/scene/ComponentRegistration.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/bots/BotModule.h"

namespace Halvorn::Core {

void RegisterBotTypes() {
    Engine::RegisterComponent<BotModule>("BotModule");
    Engine::RegisterDataAsset<BotLogic>("BotLogic");
    BotLogicRegistry::Register("BotLogic", [] { return std::make_shared<BotLogic>(); });
}

}  // namespace Halvorn::Core
