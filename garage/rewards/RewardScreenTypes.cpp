// Registers the garage reward screen's component types.
#include "garage/rewards/RewardScreenTypes.h"

#include "engine/scene/ComponentRegistration.h"
#include "garage/rewards/BattleRewardScreen.h"
#include "garage/rewards/BattleRewardUILayout.h"

namespace Halvorn::Core {

void RegisterRewardScreenTypes() {
    Engine::RegisterComponent<BattleRewardScreen>("BattleRewardScreen");
    Engine::RegisterComponent<BattleRewardUILayout>("BattleRewardUILayout");
}

}  // namespace Halvorn::Core
