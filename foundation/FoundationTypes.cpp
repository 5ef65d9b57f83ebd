// Registers the foundation's component and data types, so content can name them.
#include "foundation/FoundationTypes.h"

#include "engine/assets/DataAssetRegistration.h"
#include "foundation/startup/GameLayers.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/assets/Material.h"
#include "engine/assets/TextAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MaterialWidgets.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/account/AccountManager.h"
#include "foundation/account/AccountManagerUI.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/camo/CamoTypes.h"
#include "foundation/catalogue/CatalogueTypes.h"
#include "foundation/controls/ControlsTypes.h"
#include "foundation/input/InputTypes.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/log/LogSystem.h"
#include "foundation/mods/ModTypes.h"
#include "foundation/mods/ScriptableModManager.h"
#include "foundation/music/BattleBackGroundMusic.h"
#include "foundation/music/BattleBackGroundMusicData.h"
#include "foundation/pool/PoolTypes.h"
#include "foundation/popup/PopMessageManager.h"
#include "foundation/scene/SceneTypes.h"
#include "foundation/service/FreeConvertHelper.h"
#include "foundation/service/SupportDevManager.h"
#include "foundation/service/Sync.h"
#include "foundation/service/uGUI_PanelSwitch.h"
#include "foundation/service/uGUI_PlayKit.h"
#include "foundation/settings/PostCameraEffect.h"
#include "foundation/settings/ReflectionEffect.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/shaders/AssetShaderManager.h"
#include "foundation/sights/SightTypes.h"
#include "foundation/startup/StartUp.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/stores/StoreTypes.h"
#include "foundation/touch/TouchTypes.h"

namespace Halvorn::Core {

// Binds C++ types to the text names by which content refers to them, and has to run before content
// using those names is loaded. Types listed here are registered directly, while whole areas such
// as the catalogue, stores and sights are delegated to registration functions of their own. The
// function returns nothing and checks no results, so a caller cannot tell from it whether a
// registration succeeded.
void RegisterFoundationTypes() {
    using Engine::RegisterComponent;
    // Names the game's layers, a separate step from the type registrations that follow.
    NameGameLayers();
    // The template argument picks the class and the string is the name content uses. The compiler
    // does not compare the two, so renaming a class leaves the string as it was, and changing the
    // string cuts off content that still uses the old name.
    RegisterComponent<StartUp>("StartUp");
    RegisterComponent<StaticResourcesReferences>("StaticResourcesReferences");
    RegisterComponent<AssetLoader>("AssetLoader");
    RegisterComponent<LogSystem>("LogSystem");
    RegisterComponent<GameDataManager>("GameDataManager");
    RegisterComponent<GameEventManager>("GameEventManager");
    RegisterComponent<ScriptableModManager>("ScriptableModManager");
    RegisterComponent<AccountManagerUI>("AccountManagerUI");
    RegisterComponent<AccountManager>("AccountManager");
    RegisterComponent<BattleBackGroundMusic>("BattleBackGroundMusic");
    // This is a data asset rather than a component, so it goes through a different registration
    // call from the BattleBackGroundMusic component above, and the two names must stay distinct.
    Engine::RegisterDataAsset<BattleBackGroundMusicData>("BattleBackGroundMusicData");
    RegisterComponent<SupportDevManager>("SupportDevManager");
    RegisterComponent<FreeConvertHelper>("FreeConvertHelper");
    RegisterComponent<uGUI_PlayKit>("uGUI_PlayKit");
    RegisterComponent<Sync>("Sync");
    RegisterComponent<uGUI_PanelSwitch>("uGUI_PanelSwitch");
    RegisterComponent<uGUI_QualitySetting>("uGUI_QualitySetting");
    RegisterComponent<uGUI_Localization>("uGUI_Localization");
    // Differs from the line above by a few letters; the spelling is part of the name and has to
    // match content exactly.
    RegisterComponent<uGUI_Localsize>("uGUI_Localsize");
    RegisterComponent<PopMessageManager>("PopMessageManager");
    RegisterComponent<PostCameraEffect>("PostCameraEffect");
    RegisterComponent<ReflectionEffect>("ReflectionEffect");
    RegisterComponent<AssetShaderManager>("AssetShaderManager");
    // From here on the names are chosen inside the called functions, so a type absent from the
    // list above may still be registered by one of these.
    RegisterCatalogueTypes();
    RegisterPoolTypes();
    RegisterSceneTypes();
    RegisterStoreTypes();
    RegisterSightTypes();
    RegisterCamoTypes();
    RegisterModTypes();
    RegisterInputTypes();
    RegisterControlsTypes();
    RegisterTouchTypes();
}

}  // namespace Halvorn::Core
