/*
 * Sets up the surroundings of a reward screen and registers a scene builder for it; no garage
 * exists until LoadGarage loads that scene, and each load runs the builder again. The bar and the
 * screen are therefore new after every load, and pointers from an earlier one must not be kept.
 * The destructor takes back the scene registration and resets the static state.
 */
#include "testing/garage/RewardScreenRig.h"

#include "battles/BattlesTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdvertService.h"
#include "engine/ui/Screen.h"
#include "foundation/FoundationTypes.h"
#include "foundation/ads/ADUtility.h"
#include "foundation/localization/TextHelper.h"
#include "foundation/localization/uGUI_Localization.h"
#include "garage/rewards/BattleRewardScreen.h"
#include "garage/rewards/RewardScreenTypes.h"
#include "vehicles/VehiclesTypes.h"

#include <cstdlib>
#include <string>

namespace Halvorn::Core::GarageTest {

RewardScreenRig::RewardScreenRig() {
    RegisterFoundationTypes();
    RegisterVehiclesTypes();
    RegisterBattlesTypes();
    RegisterRewardScreenTypes();
    // Without the variable the error is logged and the path falls back to the working directory,
    // so resources load only when run from the source root.
    const char* source = std::getenv("HALVORN_SOURCE_DIR");
    if (!source) Engine::Debug::LogError("RewardScreenRig: HALVORN_SOURCE_DIR is not set (ctest sets it)");
    Engine::Resources::SetDataPath(std::string(source ? source : ".") + "/content/halvorn_Data");
    Engine::Screen::SetResolution(1280, 720, false);
    if (auto table = Engine::Resources::Load<Engine::TextAsset>("Localization/Lang_EN"))
        uGUI_Localization::LanguageKey = TextHelper::TextAssetToDictionary(*table);
    Engine::SceneManager::RegisterScene(kSceneName, [](Engine::Scene& scene) {
        Engine::Entity* bar = Engine::Entity::Create("GarageCanvas", &scene);
        Engine::Entity* manager = Engine::Entity::Create("BattleRewardManager", &scene);
        // The entity is inactive while the screen is added, so the screen is not woken before
        // MiddleBar is set.
        manager->SetActive(false);
        auto* screen = manager->AddComponent<BattleRewardScreen>();
        screen->MiddleBar = bar;
        manager->SetActive(true);
        return true;
    });
}

RewardScreenRig::~RewardScreenRig() {
    Engine::SceneManager::UnregisterScene(kSceneName);
    uGUI_Localization::ResetStatics();
    ADUtility::ResetStatics();
    Engine::AdvertService::Reset();
}

BattleRewardScreen* RewardScreenRig::LoadGarage() {
    Engine::SceneManager::LoadScene(kSceneName);
    Frames(2);
    return Engine::Entity::FindObjectOfType<BattleRewardScreen>();
}

Engine::Entity* RewardScreenRig::GarageBar() {
    // The argument true includes inactive objects, so the bar is found even when the screen's
    // entity is switched off.
    BattleRewardScreen* screen = Engine::Entity::FindObjectOfType<BattleRewardScreen>(true);
    return screen ? screen->MiddleBar.get() : nullptr;
}

void RewardScreenRig::Frames(int count) {
    for (int i = 0; i < count; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
}

}  // namespace Halvorn::Core::GarageTest
