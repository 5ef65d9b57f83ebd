// Registration of the stores' services and records by name.
#include "foundation/stores/StoreTypes.h"

#include "engine/assets/DataAssetRegistration.h"
#include "engine/scene/ComponentRegistration.h"
#include "foundation/stores/AchievementManager.h"
#include "foundation/stores/CommonDataManager.h"
#include "foundation/stores/HistoricalMatchingData.h"

namespace Halvorn::Core {

// Puts two component types and one data asset type into the engine's registries, each under a
// string equal to its class name. The string is written by hand, so renaming a class leaves its
// registered name as it was.
void RegisterStoreTypes() {
    Engine::RegisterComponent<CommonDataManager>("CommonDataManager");
    Engine::RegisterComponent<AchievementManager>("AchievementManager");
    Engine::RegisterDataAsset<HistoricalMatchingData>("HistoricalMatchingData");
}

}  // namespace Halvorn::Core
