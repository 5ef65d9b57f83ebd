/*
 * Runs the real vehicle assembly in tests, against a temporary install filled with the staged
 * bundles. The base fixture is set up first, then types, layers and game-wide statics, and the
 * asset loader starts once the bundles have been copied. Spawn fills in a vehicle's role fields,
 * starts its assembly and drains the queue before it returns. The player fixture adds resources,
 * input and ground on top, and undoes its data path change at the end.
 */
#include "testing/vehicles/StagedAssemblyFixture.h"

#include "engine/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "foundation/FoundationTypes.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "testing/vehicles/CameraTestRig.h"
#include "testing/vehicles/SampleContent.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/fire/SPGCamera.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <memory>

namespace Halvorn::Core {

void StagedAssemblyFixture::SetUp() {
    AssetQueueTestFixture::SetUp();
    Engine::PhysicsWorld::Reset();
    Engine::RegisterEngineTypes();
    RegisterVehiclesTypes();
    SampleContent::NameAssemblyLayers();
    GameEventManager::ResetActions();
    Identity::ResetStatics();
    PlayerGameData::Reset();
    uGUI_QualitySetting::ResetStatics();
    // This list is static and outlives a single test, so it is emptied on the way in as well as in
    // TearDown.
    PlayerState::UIs.clear();
    // The staged sample bundles, as an installed game has them, served by the asset queue as the game's
    // services run it.
    SampleContent::CopyStagedPackages(packages());
    Engine::Entity::Create("AssetLoader")->AddComponent<AssetLoader>()->Init();
}

void StagedAssemblyFixture::TearDown() {
    GameEventManager::ResetActions();
    PlayerGameData::Reset();
    uGUI_QualitySetting::ResetStatics();
    PlayerState::UIs.clear();
    AssetQueueTestFixture::TearDown();
    Identity::ResetStatics();
}

TankInitSystem* StagedAssemblyFixture::Spawn(const std::string& name, InstanceNetType role, const Engine::Vector3& at,
                                             TeamManager::Team team, std::vector<int> bulletCounts,
                                             const std::function<void(TankInitSystem&)>& prepare) {
    auto* v = Engine::Entity::Create("Vehicle")->AddComponent<TankInitSystem>();
    v->VehicleName = name;
    v->_InstanceNetType = role;
    v->ownerTeam = team;
    v->BulletCountList = std::move(bulletCounts);
    // Only bot roles get a think logic; for other roles the field stays as the component created
    // it.
    if (BaseInitSystem::IsBot(role)) v->thinkLogic = std::make_shared<BotLogic>();
    v->transform().SetPosition(at);
    // The callback runs after the fields above are set and before the assembly starts, so it can
    // replace any of them, including the bot logic and the position.
    if (prepare) prepare(*v);
    v->InitTankInitSystem();
    // Assembly loads its bundles through the asset queue, so the vehicle is complete only once the
    // queue has run dry. Code that starts the assembly itself must do the same before looking at
    // the parts.
    RunUntilIdle();
    return v;
}

void AssembledPlayerFixture::SetUp() {
    StagedAssemblyFixture::SetUp();
    RegisterFoundationTypes();
    // The current path is read before it is replaced, because the setting is process-wide and
    // TearDown has to put it back for later tests.
    resources = Engine::Resources::dataPath();
    Engine::Resources::SetDataPath(CameraTest::DataDir());
    SPGCamera::CleanAction();
    Engine::InputSystem::Reset();
    // The ground looks up the "Terrian" layer, which the base SetUp has named by now.
    SampleDriveRig::MakeBattleGround();
}

void AssembledPlayerFixture::TearDown() {
    SPGCamera::CleanAction();
    Engine::InputSystem::Reset();
    StagedAssemblyFixture::TearDown();
    Engine::Resources::SetDataPath(resources);
}

}  // namespace Halvorn::Core
