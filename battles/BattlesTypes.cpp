// Registers the offline battles' component types, so content can name them.
#include "battles/BattlesTypes.h"

#include "battles/bots/PathData.h"
#include "battles/bots/PatrolPoint.h"
#include "battles/bots/SimpleBotLogic.h"
#include "battles/buildings/ClientBuildingManagerModule.h"
#include "battles/debug/ModRuntimeDebugManager.h"
#include "battles/tutorial/TutorialSceneManager.h"
#include "battles/ui/BattleMainUIModule.h"
#include "engine/assets/DataAssetRegistration.h"
#include "engine/scene/ComponentRegistration.h"
#include "vehicles/bots/BotLogic.h"

namespace Halvorn::Core {

void RegisterBattlesTypes() {
    Engine::RegisterComponent<TutorialSceneManager>("TutorialSceneManager");
    Engine::RegisterComponent<ModRuntimeDebugManager>("ModRuntimeDebugManager");
    Engine::RegisterComponent<BattleMainUIModule>("BattleMainUIModule");
    Engine::RegisterComponent<ClientBuildingManagerModule>("ClientBuildingManagerModule");
    Engine::RegisterDataAsset<SimpleBotLogic>("SimpleBotLogic");
    BotLogicRegistry::Register("SimpleBotLogic", [] { return std::make_shared<SimpleBotLogic>(); });
    Engine::RegisterComponent<PatrolPoint>("PatrolPoint");
    Engine::RegisterDataAsset<PathData>("PathData");
}

}  // namespace Halvorn::Core
