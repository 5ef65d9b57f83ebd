// Registers the foundation's component and data types, so content can name them.
#include "foundation/FoundationTypes.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/account/AccountManagerUI.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/camo/CamoTypes.h"
#include "foundation/catalogue/CatalogueTypes.h"
#include "foundation/log/LogSystem.h"
#include "foundation/mods/ScriptableModManager.h"
#include "foundation/pool/PoolTypes.h"
#include "foundation/scene/SceneTypes.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/sights/SightTypes.h"
#include "foundation/startup/StartUp.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/stores/StoreTypes.h"

namespace Halvorn::Core {

void RegisterFoundationTypes() {
    using Engine::RegisterComponent;
    RegisterComponent<StartUp>("StartUp");
    RegisterComponent<StaticResourcesReferences>("StaticResourcesReferences");
    RegisterComponent<AssetLoader>("AssetLoader");
    RegisterComponent<LogSystem>("LogSystem");
    RegisterComponent<GameDataManager>("GameDataManager");
    RegisterComponent<GameEventManager>("GameEventManager");
    RegisterComponent<ScriptableModManager>("ScriptableModManager");
    RegisterComponent<AccountManagerUI>("AccountManagerUI");
    RegisterComponent<uGUI_QualitySetting>("uGUI_QualitySetting");
    RegisterCatalogueTypes();
    RegisterPoolTypes();
    RegisterSceneTypes();
    RegisterStoreTypes();
    RegisterSightTypes();
    RegisterCamoTypes();
}

}  // namespace Halvorn::Core
