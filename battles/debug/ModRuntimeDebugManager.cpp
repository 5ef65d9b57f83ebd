// The mod author's vehicle test scene.
#include "battles/debug/ModRuntimeDebugManager.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Routine.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/localization/uGUI_Localization.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/stores/CommonDataManager.h"
#include "foundation/touch/MouseLockModule.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/bots/BotLogic.h"

namespace Halvorn::Core {

namespace {

TankInitSystem* NewVehicle(const std::string& vehicleName, InstanceNetType role) {
    Engine::Entity* e = Engine::Entity::Create("Vehicle");
    auto* vehicle = e->AddComponent<TankInitSystem>();
    vehicle->_InstanceNetType = role;
    vehicle->VehicleName = vehicleName;
    vehicle->BulletCountList = std::vector<int>(ModRuntimeDebugManager::kAmmoSlots, ModRuntimeDebugManager::kTestAmmo);
    return vehicle;
}

}  // namespace

std::string ModRuntimeDebugManager::AddOnPath() { return Engine::Paths::DataPath() + "/../extra/runtimesupport.addon"; }

void ModRuntimeDebugManager::Start() {
    StartRoutine(LoadServices());
    if (!subscribed) {
        Engine::Ref<ModRuntimeDebugManager> self(this);
        initializedToken = AssetLoader::OnInitialized.Add([self] {
            if (self) self->SpawnVehicles();
        });
        subscribed = true;
    }
}

// The service set from the add-on bundle; its asset loader is started the way the start screen starts it.
Engine::Routine ModRuntimeDebugManager::LoadServices() {
    const std::string path = AddOnPath();
    auto request = Engine::AssetBundle::LoadFromFileAsync(path);
    while (!request->isDone()) co_await Engine::NextFrame();
    addOn = request->result();
    if (!addOn) {
        Engine::Debug::LogError("ModRuntimeDebugManager: the service add-on " + path + " did not load; nothing is spawned");
        co_return;
    }
    auto set = addOn->LoadAsset<Engine::EntityTemplate>("RuntimeSupport");
    if (!set) {
        Engine::Debug::LogError("ModRuntimeDebugManager: " + path + " has no service set \"RuntimeSupport\"");
        co_return;
    }
    Engine::Entity* instance = set->Instantiate();
    services = instance;
    Engine::Entity* loaderEntity = instance ? instance->Find("AssetLoader") : nullptr;
    AssetLoader* loader = loaderEntity ? loaderEntity->GetComponent<AssetLoader>() : nullptr;
    if (!loader) {
        Engine::Debug::LogError("ModRuntimeDebugManager: the service set has no AssetLoader; nothing is spawned");
        co_return;
    }
    loader->Init();
}

// The start screen chooses the language when it reads the graphics settings; this scene goes without that
// screen, so without this every text of the battle display would show its key.
void ModRuntimeDebugManager::ChooseLanguage() {
    if (uGUI_Localization::Loaded) return;
    if (CommonDataManager::Instance)
        uGUI_QualitySetting::graphic.langOption = CommonDataManager::Instance->GetGraphicSetting().langOption;
    int& option = uGUI_QualitySetting::graphic.langOption;
    if (option == -1) option = uGUI_Localization::DeviceLanguageOption(Engine::DeviceLanguage::Current());
    uGUI_Localization::ChangeLanguage(option);
}

void ModRuntimeDebugManager::SpawnVehicles() {
    // Once per scene, even if the loader were started again.
    Unsubscribe();

    // The services have all started by now, the settings store too.
    ChooseLanguage();
    GameDataManager::OfflineMode = true;
    GameDataManager::showEnemyTag = false;
    GameEventManager::ResetActions();

    if (!PoolManager::Instance) PoolManager::Initialize();

    TankInitSystem* player = NewVehicle(vehicleToTest, InstanceNetType::GameNetWorkOffline);
    player->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    player->InitTankInitSystem();
    playerVehicle = player;

    MouseLockModule::Instance()->OnHide();

    for (const TestBots& bot : testBots) {
        TankInitSystem* vehicle = NewVehicle(bot.botVehicle, InstanceNetType::GameNetworkBotOffline);
        vehicle->InitTankInitSystem();
        // The assembly completes in a later frame, so these are in place before it reads them.
        if (Engine::Entity* point = bot.startPoint.get())
            vehicle->transform().SetPositionAndRotation(point->transform().position(), point->transform().rotation());
        vehicle->ownerTeam = TeamManager::Team::blue;
        // A logic keeps per-bot state: every bot gets its own copy of the scene's template.
        vehicle->thinkLogic = bot.botLogic ? bot.botLogic->Clone() : nullptr;
        botVehicles.push_back(vehicle);
    }
}

void ModRuntimeDebugManager::ExitBattle() {
    Engine::Debug::Log("ModRuntimeDebugManager: the vehicle test scene has no battle to leave");
}

void ModRuntimeDebugManager::Unsubscribe() {
    if (subscribed) AssetLoader::OnInitialized.Remove(initializedToken);
    subscribed = false;
}

void ModRuntimeDebugManager::OnDestroy() { Unsubscribe(); }

}  // namespace Halvorn::Core
