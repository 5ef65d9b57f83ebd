// Registers the offline battles' component types, so content can name them.
#include "battles/BattlesTypes.h"

#include "battles/bots/PathData.h"
#include "battles/bots/PatrolPoint.h"
#include "battles/bots/SimpleBotLogic.h"
#include "battles/bots/TrainBotLogic.h"
#include "battles/buildings/Building.h"
#include "battles/buildings/ClientBuildingManagerModule.h"
#include "battles/buildings/MasterBuildingManagerModule.h"
#include "battles/debug/ModRuntimeDebugManager.h"
#include "battles/manager/OfflineBattleEntry.h"
#include "battles/manager/OfflineGameManager.h"
#include "battles/modes/OfflineGameInfiniteModeModule.h"
#include "battles/respawn/RespawnPointModule.h"
#include "battles/points/PointFunctions.h"
#include "battles/tutorial/TutorialSceneManager.h"
#include "battles/ui/BattleMainUIModule.h"
#include "battles/ui/BattleMainUIReferenceModule.h"
#include "engine/assets/DataAssetRegistration.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/touch/Joystick.h"
#include "vehicles/bots/BotLogic.h"

namespace Halvorn::Core {

// Ties the names used in content to the battle classes, so that an entity or data record naming
// one of them can be built. Each class is registered under its own name as a string, either as a
// component or as a data asset; the two bot logics also go into BotLogicRegistry with a function
// that creates them. RegisterGameTypes calls this after the engine, foundation and vehicle types,
// and PrepareContent runs all of it before the start scene is opened. The strings are what content
// refers to, so renaming a class must leave its string alone.
void RegisterBattlesTypes() {
    Engine::RegisterComponent<TutorialSceneManager>("TutorialSceneManager");
    Engine::RegisterComponent<ModRuntimeDebugManager>("ModRuntimeDebugManager");
    Engine::RegisterComponent<BattleMainUIModule>("BattleMainUIModule");
    Engine::RegisterComponent<BattleMainUIReferenceModule>("BattleMainUIReferenceModule");
    Engine::RegisterComponent<ClientBuildingManagerModule>("ClientBuildingManagerModule");
    Engine::RegisterComponent<OfflineGameManager>("OfflineGameManager");
    Engine::RegisterComponent<OfflineBattleEntry>("OfflineBattleEntry");
    Engine::RegisterComponent<OfflineGameInfiniteModeModule>("OfflineGameInfiniteModeModule");
    Engine::RegisterComponent<RespawnPointModule>("RespawnPointModule");
    RegisterOfflineModes();
    Engine::RegisterComponent<MasterBuildingManagerModule>("MasterBuildingManagerModule");
    Engine::RegisterComponent<Building>("Building");
    Engine::RegisterComponent<BuildingTrigger>("BuildingTrigger");
    Engine::RegisterComponent<PointFunctions>("PointFunctions");
    Building::RegisterShellHooks();
    Engine::RegisterDataAsset<SimpleBotLogic>("SimpleBotLogic");
    // Each call of this function makes a new object, so two bots created through the registry do
    // not share one logic. The name is the same as in the data asset line above; the two must be
    // changed together.
    BotLogicRegistry::Register("SimpleBotLogic", [] { return std::make_shared<SimpleBotLogic>(); });
    Engine::RegisterDataAsset<TrainBotLogic>("TrainBotLogic");
    // A further bot logic needs the same pair of lines, as the two registrations are separate and
    // neither fills in the other.
    BotLogicRegistry::Register("TrainBotLogic", [] { return std::make_shared<TrainBotLogic>(); });
    Engine::RegisterComponent<PatrolPoint>("PatrolPoint");
    Engine::RegisterDataAsset<PathData>("PathData");
}

}  // namespace Halvorn::Core
