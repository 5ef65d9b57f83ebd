// Registers the offline battles' component types, so content can name them.
#include "battles/BattlesTypes.h"

#include "battles/debug/ModRuntimeDebugManager.h"
#include "battles/tutorial/TutorialSceneManager.h"
#include "engine/scene/ComponentRegistration.h"

namespace Halvorn::Core {

void RegisterBattlesTypes() {
    Engine::RegisterComponent<TutorialSceneManager>("TutorialSceneManager");
    Engine::RegisterComponent<ModRuntimeDebugManager>("ModRuntimeDebugManager");
}

}  // namespace Halvorn::Core
