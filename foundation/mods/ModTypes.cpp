// Registers the mod folder's data and component types.
#include "foundation/mods/ModTypes.h"

#include "engine/assets/DataAssetRegistration.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/mods/ModPackageData.h"
#include "foundation/modhub/ModHubUIManager.h"

namespace Halvorn::Core {

// Binds three type names, two for data assets and one for a component, to the C++ types behind
// them; the strings are lookup keys, so their exact spelling, "Pipline" included, matters to
// content.
void RegisterModTypes() {
    Engine::RegisterDataAsset<ModPackageData>("ModPackageData");
    Engine::RegisterDataAsset<ModPackageBuildPiplineData>("ModPackageBuildPiplineData");
    Engine::RegisterComponent<ModHubUIManager>("ModHubUIManager");
}

}  // namespace Halvorn::Core
