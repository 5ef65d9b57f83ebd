// The tutorial map's scene manager.
#include "battles/tutorial/TutorialSceneManager.h"

#include "foundation/state/GameDataManager.h"

namespace Halvorn::Core {

void TutorialSceneManager::Initialize() {
    GameDataManager::showEnemyTag = true;
    initialized = true;
}

}  // namespace Halvorn::Core
