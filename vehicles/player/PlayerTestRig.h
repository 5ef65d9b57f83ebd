// Test helper for the local player's vehicle: a sample vehicle built as the assembly builds the local player's
// (model, TankInitSystem, identity, one gun and turret per weapon, armour boxes, a real PlayerState), enemy and
// team-mate vehicles from the gun rig, a camera, and the real battle display template from the content.
#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleRemoveManagerModule.h"
#include "vehicles/fire/GunTestRig.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core::PlayerTestRig {

struct Player {
    Engine::Entity* root = nullptr;
    TankInitSystem* init = nullptr;
    PlayerState* state = nullptr;
    Identity* identity = nullptr;
    std::shared_ptr<VehicleTextData> data;
    std::vector<TankFire*> guns;
    std::map<std::string, HitBox*> boxes;
    TankFire* main() const { return guns.empty() ? nullptr : guns.front(); }
    HitBox* anyBox() const { return boxes.empty() ? nullptr : boxes.begin()->second; }
};

// The local player's sample vehicle `name`, its body held still, its state set up the way the assembly sets
// it up, not yet Initialized (the guns are readied by the display, as in the game).
inline Player Build(const std::string& name, const Engine::Vector3& position = Engine::Vector3(0.0f),
                    TeamManager::Team team = TeamManager::Team::blue) {
    Player p;
    auto dataBundle = GunTestRig::OpenBundle(name + ".data");
    auto modelBundle = GunTestRig::OpenBundle(name + "_pre.clientextramesh");
    if (!dataBundle || !modelBundle || dataBundle->GetAllAssetNames().empty() ||
        modelBundle->GetAllAssetNames().empty()) {
        ADD_FAILURE() << "cannot open the bundles of " << name;
        return p;
    }
    p.data = dataBundle->LoadAsset<VehicleTextData>(dataBundle->GetAllAssetNames().front());
    auto model = modelBundle->LoadAsset<Engine::EntityTemplate>(modelBundle->GetAllAssetNames().front());
    if (!p.data || !model) {
        ADD_FAILURE() << "cannot load " << name;
        return p;
    }
    p.root = model->Instantiate();
    p.root->transform().SetPosition(position);
    if (auto* body = p.root->GetComponent<Engine::Rigidbody>()) {
        body->isKinematic = true;
        body->useGravity = false;
    }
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
    p.identity->SetOwnerInfo("Player", name, p.data->PSParameter.Health);
    p.init->vehicleComponents.identity = p.identity;

    p.state = p.root->AddComponent<PlayerState>();
    p.state->tankInitSystem = p.init;
    p.state->playerStateParameter = p.data->PSParameter;
    p.state->vehicleName = name;
    p.state->HP = p.data->PSParameter.Health;
    p.state->IsMobile = false;
    p.init->basePlayerState = p.state;
    p.init->vehicleComponents.basePlayerState = p.state;
    p.init->vehicleComponents.playerState = p.state;
    for (HitBox* box : p.root->GetComponentsInChildren<HitBox>(true)) {
        box->Initialized(p.init);
        p.boxes[box->entity()->name] = box;
    }

    // The guns as the gun rig makes them, without readying them.
    GunTestRig::Vehicle shell;
    shell.root = p.root;
    shell.init = p.init;
    shell.data = p.data;
    GunTestRig::Options o;
    o.initialize = false;
    auto* refs = p.root->GetComponent<VehicleComponentsReferenceManager>();
    if (!refs) {
        ADD_FAILURE() << name << " has no reference manager";
        return p;
    }
    FireSystemTransform main{refs->TurretGameObject, refs->GunGameObject, refs->GunDymGameObject,
                             refs->FFPoint,          refs->EffectStart,   refs->FFPoint};
    o.bulletCounts = p.init->BulletCountList;
    GunTestRig::AddGun(shell, main, p.data->TFParameter, p.data->MTParameter, false, o);
    for (std::size_t i = 0; i < refs->mutiTurretTrans.size() && i < p.data->MultiFireSystemData.size(); ++i)
        GunTestRig::AddGun(shell, refs->mutiTurretTrans[i], p.data->MultiFireSystemData[i].tankFireParameter,
                           p.data->MultiFireSystemData[i].turretParameter, true, o);
    p.guns = shell.guns;
    return p;
}

// Another vehicle from the gun rig (a bot's state that records what reaches it), with its identity.
inline GunTestRig::Vehicle Other(const std::string& name, const Engine::Vector3& position, TeamManager::Team team) {
    GunTestRig::Options o;
    o.role = InstanceNetType::GameNetworkBotOffline;
    o.team = team;
    o.playerState = false;
    GunTestRig::Vehicle v = GunTestRig::Build(name, position, o);
    if (!v.root) return v;
    auto* identity = v.root->AddComponent<Identity>();
    identity->Init(team, InstanceNetType::GameNetWorkBotClient, VehicleInfo::Type::Ground);
    v.init->vehicleComponents.identity = identity;
    for (TankFire* gun : v.guns) gun->isShowHitDamage = true;
    return v;
}

// A camera at a point looking along a direction, as the player's main camera.
inline Engine::Camera* Camera(const Engine::Vector3& at, const Engine::Vector3& forward) {
    Engine::Entity* e = Engine::Entity::Create("MainCamera");
    e->tag = "MainCamera";
    e->transform().SetPosition(at);
    e->transform().SetRotation(Engine::Math::LookRotation(forward));
    return e->AddComponent<Engine::Camera>();
}

// The battle display template of the content pack.
inline std::shared_ptr<Engine::EntityTemplate> Display() {
    auto bundle = GunTestRig::OpenBundle("tankuisystem.ui");
    if (!bundle || bundle->GetAllAssetNames().empty()) {
        ADD_FAILURE() << "cannot open the battle display bundle";
        return nullptr;
    }
    return bundle->LoadAsset<Engine::EntityTemplate>(bundle->GetAllAssetNames().front());
}

}  // namespace Halvorn::Core::PlayerTestRig
