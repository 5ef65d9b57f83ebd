/*
 * Puts together the local player's vehicle for player state tests, along with a bot vehicle, a
 * main camera and the battle display template. Build shares LoadSample and AddGuns with the gun
 * rig but adds a plain PlayerState, fed from the data asset, in place of a reporting one. It
 * leaves the guns uninitialised, so a test can set references on them and then has to call
 * Initialize itself. Other goes through GunTestRig::Build and returns with its guns ready.
 */
#include "testing/vehicles/PlayerTestRig.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "testing/vehicles/ShellTestScene.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleRemoveManagerModule.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

namespace Halvorn::Core::PlayerTestRig {

// A failed load leaves root null; a model without a reference manager gives a vehicle with an
// empty guns list.
Player Build(const std::string& name, const Engine::Vector3& position, TeamManager::Team team) {
    Player p;
    if (!GunTestRig::LoadSample(name, position, p.data, p.root)) return p;
    p.init = p.root->AddComponent<TankInitSystem>();
    p.init->VehicleName = name;
    p.init->ownerTeam = team;
    p.init->_InstanceNetType = InstanceNetType::GameNetWorkOffline;
    p.init->BulletCountList = {10, 5, 0};
    p.init->vehicleTextData = p.data;
    p.init->rig = p.root->GetComponent<Engine::Rigidbody>();
    p.init->vehicleRemoveManagerModule = p.root->AddComponent<VehicleRemoveManagerModule>();

    p.identity = p.root->AddComponent<Identity>();
    p.identity->Init(team, InstanceNetType::GameNetWorkOffline, VehicleInfo::Type::Ground);
    // The identity and the state's HP both start from the data asset's Health, so they agree: a
    // Health of 1200 gives 1200 in each.
    p.identity->SetOwnerInfo("Player", name, p.data->PSParameter.Health);
    p.init->vehicleComponents.identity = p.identity;

    p.state = p.root->AddComponent<PlayerState>();
    p.state->tankInitSystem = p.init;
    p.state->playerStateParameter = p.data->PSParameter;
    p.state->vehicleName = name;
    p.state->HP = p.data->PSParameter.Health;
    p.state->IsMobile = false;
    // The state is stored in init before the hit boxes are initialised with it.
    p.init->basePlayerState = p.state;
    p.init->vehicleComponents.basePlayerState = p.state;
    p.init->vehicleComponents.playerState = p.state;
    p.boxes = ShellTest::InitializeHitBoxes(p.root, p.init);

    // The guns as the gun rig makes them, without readying them.
    GunTestRig::Vehicle shell;
    // AddGuns works on a gun rig Vehicle, so this one only carries the pointers in and the list of
    // guns out. The gun components belong to p.root and remain when it goes out of scope.
    shell.root = p.root;
    shell.init = p.init;
    shell.data = p.data;
    GunTestRig::Options o;
    o.initialize = false;
    o.bulletCounts = p.init->BulletCountList;
    if (!GunTestRig::AddGuns(shell, name, o)) return p;
    p.guns = shell.guns;
    return p;
}

// The vehicle has a ReportingBotState, so what hits it can be read from calls. It starts with the
// gun rig's fixed 1000 hit points, not with the Health of its data.
GunTestRig::Vehicle Other(const std::string& name, const Engine::Vector3& position, TeamManager::Team team) {
    GunTestRig::Options o;
    o.role = InstanceNetType::GameNetworkBotOffline;
    o.team = team;
    o.playerState = false;
    GunTestRig::Vehicle v = GunTestRig::Build(name, position, o);
    // Without a root there is nothing to attach an identity to; the failure has already been added
    // by LoadSample.
    if (!v.root) return v;
    auto* identity = v.root->AddComponent<Identity>();
    identity->Init(team, InstanceNetType::GameNetWorkBotClient, VehicleInfo::Type::Ground);
    v.init->vehicleComponents.identity = identity;
    for (TankFire* gun : v.guns) gun->isShowHitDamage = true;
    return v;
}

// The second argument is a direction, not a point to look at: to see the origin from (0, 5, -10),
// pass (0, -5, 10). It must not be zero.
Engine::Camera* Camera(const Engine::Vector3& at, const Engine::Vector3& forward) {
    Engine::Entity* e = Engine::Entity::Create("MainCamera");
    e->tag = "MainCamera";
    e->transform().SetPosition(at);
    e->transform().SetRotation(Engine::Math::LookRotation(forward));
    return e->AddComponent<Engine::Camera>();
}

// Returns the template, not an instance, so the caller instantiates it. Check for null, which is
// what a bundle that is missing or empty gives along with the test failure.
std::shared_ptr<Engine::EntityTemplate> Display() {
    auto bundle = GunTestRig::OpenBundle("tankuisystem.ui");
    if (!bundle || bundle->GetAllAssetNames().empty()) {
        ADD_FAILURE() << "cannot open the battle display bundle";
        return nullptr;
    }
    return bundle->LoadAsset<Engine::EntityTemplate>(bundle->GetAllAssetNames().front());
}

}  // namespace Halvorn::Core::PlayerTestRig
