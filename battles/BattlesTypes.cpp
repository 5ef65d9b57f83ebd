// Registers the offline battles' component types, so content can name them.
#include "battles/BattlesTypes.h"

#include "battles/tutorial/TutorialSceneManager.h"
#include "engine/scene/ComponentRegistration.h"

namespace Halvorn::Core {

void RegisterBattlesTypes() { Engine::RegisterComponent<TutorialSceneManager>("TutorialSceneManager"); }

}  // namespace Halvorn::Core
