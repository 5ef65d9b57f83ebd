// Test helper for the guns: a sample vehicle's model with its data asset, a TankInitSystem on the root and one
// TankFire / TurretController pair per gun (the main gun first, then the extra guns in model order), wired the
// way the vehicle assembly wires them, with a vehicle state that reports hits back to the shooter.
#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "foundation/pool/PoolManager.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/ballistics/ShellTestScene.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/player/PlayerState.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core::GunTestRig {

// A vehicle state as far as the guns see it: hit points taken and credited to the shooter as a bot's or
// player's state does, and blocked shots raised on the shooter's OnBlockedDamage. On PlayerState for the local
// player's vehicle, on the bare base for a bot's.
template <class Base>
class Reporting : public Base {
public:
    std::vector<std::string> calls;
    void ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) override {
        BasePlayerState::ApplyHitBoxDamage(damage, angle, attacker, box);
        if (this->HP <= 0) return;
        this->HP -= damage;
        calls.push_back("damage " + std::to_string(damage));
        if (!attacker) return;
        attacker->AddDamage(damage, this->vehicleName, box ? box->transform().position() : Engine::Vector3(0.0f));
        if (this->HP <= 0) attacker->DestroyVehicle(this->vehicleName);
    }
    void OnRicochet(BaseFireSystem*, HitBox*) override { calls.push_back("ricochet"); }
    void OnNotBreakDown(BaseFireSystem* attacker, HitBox* box) override {
        calls.push_back("blocked");
        if (auto* gun = dynamic_cast<TankFire*>(attacker)) gun->OnBlockedDamage(box ? box->Armor : 0);
    }
};
using ReportingPlayerState = Reporting<PlayerState>;
using ReportingBotState = Reporting<BasePlayerState>;

struct Vehicle {
    Engine::Entity* root = nullptr;
    TankInitSystem* init = nullptr;
    BasePlayerState* state = nullptr;
    // The state's record of what reached it.
    std::vector<std::string>* calls = nullptr;
    // Null for a bot's vehicle.
    ReportingPlayerState* player = nullptr;
    std::shared_ptr<VehicleTextData> data;
    std::vector<TankFire*> guns;
    std::map<std::string, HitBox*> boxes;
    TankFire* main() const { return guns.empty() ? nullptr : guns.front(); }
};

struct Options {
    InstanceNetType role = InstanceNetType::GameNetWorkOffline;
    TeamManager::Team team = TeamManager::Team::blue;
    std::vector<int> bulletCounts{10, 5, 0};
    // Initialize every gun (bots get SetBotMode first); off to set display references first.
    bool initialize = true;
    // Gives the vehicle a PlayerState (the local player's); off for a bot's vehicle.
    bool playerState = true;
};

inline std::shared_ptr<Engine::AssetBundle> OpenBundle(const std::string& file) {
    static std::map<std::string, std::shared_ptr<Engine::AssetBundle>> open;
    auto& b = open[file];
    if (!b) b = Engine::AssetBundle::LoadFromFile((ShellTest::GameDir() / "packages" / file).string());
    return b;
}

// One gun of the vehicle, as the assembly makes it.
inline TankFire* AddGun(Vehicle& v, const FireSystemTransform& parts, const TankFireParameter& params,
                        const MouseTurretParameter& turret, bool extra, const Options& o) {
    auto* refs = v.root->GetComponent<VehicleComponentsReferenceManager>();
    auto* tc = v.root->AddComponent<TurretController>();
    tc->turretTransform = parts.turret;
    tc->gunTransform = parts.gun;
    tc->dymTransform = parts.dym;
    tc->turretParams = turret;
    tc->tankInitSystem = v.init;
    auto* gun = v.root->AddComponent<TankFire>();
    gun->isExtraTurret = extra;
    gun->tankInitSystem = v.init;
    gun->tankFireParams = params;
    gun->GunDym = parts.dym;
    gun->FFPoint = parts.ffPoint;
    gun->FireEffectPoint = parts.fireEffectPoint;
    gun->FireRecoilPoint = refs ? refs->FireForceFeedbackPoint : nullptr;
    gun->bulletCountList = extra ? std::vector<int>{params.AmmoCount, 0, 0} : o.bulletCounts;
    gun->MainBody = v.root;
    gun->netType = o.role;
    v.init->vehicleComponents.fireSystemList.push_back({gun, tc});
    v.guns.push_back(gun);
    return gun;
}

// The sample vehicle `name` at `position`, its body held still, every gun made and (by default) initialised.
inline Vehicle Build(const std::string& name, const Engine::Vector3& position = Engine::Vector3(0.0f),
                     const Options& o = Options()) {
    Vehicle v;
    auto dataBundle = OpenBundle(name + ".data");
    auto modelBundle = OpenBundle(name + "_pre.clientextramesh");
    if (!dataBundle || !modelBundle || dataBundle->GetAllAssetNames().empty() ||
        modelBundle->GetAllAssetNames().empty()) {
        ADD_FAILURE() << "cannot open the bundles of " << name << " in " << ShellTest::GameDir();
        return v;
    }
    v.data = dataBundle->LoadAsset<VehicleTextData>(dataBundle->GetAllAssetNames().front());
    auto model = modelBundle->LoadAsset<Engine::EntityTemplate>(modelBundle->GetAllAssetNames().front());
    if (!v.data || !model) {
        ADD_FAILURE() << "cannot load " << name;
        return v;
    }
    v.root = model->Instantiate();
    v.root->transform().SetPosition(position);
    if (auto* body = v.root->GetComponent<Engine::Rigidbody>()) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    v.init = v.root->AddComponent<TankInitSystem>();
    v.init->VehicleName = name;
    v.init->ownerTeam = o.team;
    v.init->_InstanceNetType = o.role;
    v.init->BulletCountList = o.bulletCounts;
    v.init->vehicleTextData = v.data;
    v.init->rig = v.root->GetComponent<Engine::Rigidbody>();
    if (o.playerState) {
        v.player = v.root->AddComponent<ReportingPlayerState>();
        v.init->vehicleComponents.playerState = v.player;
        v.state = v.player;
        v.calls = &v.player->calls;
    } else {
        auto* bot = v.root->AddComponent<ReportingBotState>();
        v.state = bot;
        v.calls = &bot->calls;
    }
    v.state->vehicleName = name;
    v.state->HP = 1000;
    v.init->basePlayerState = v.state;
    v.init->vehicleComponents.basePlayerState = v.state;
    for (HitBox* box : v.root->GetComponentsInChildren<HitBox>(true)) {
        box->Initialized(v.init);
        v.boxes[box->entity()->name] = box;
    }

    auto* refs = v.root->GetComponent<VehicleComponentsReferenceManager>();
    if (!refs) {
        ADD_FAILURE() << name << " has no reference manager";
        return v;
    }
    FireSystemTransform main;
    main.turret = refs->TurretGameObject;
    main.gun = refs->GunGameObject;
    main.dym = refs->GunDymGameObject;
    main.ffPoint = refs->FFPoint;
    main.fireEffectPoint = refs->EffectStart;
    main.gunFollowerTrans = refs->FFPoint;
    AddGun(v, main, v.data->TFParameter, v.data->MTParameter, false, o);
    for (std::size_t i = 0; i < refs->mutiTurretTrans.size() && i < v.data->MultiFireSystemData.size(); ++i)
        AddGun(v, refs->mutiTurretTrans[i], v.data->MultiFireSystemData[i].tankFireParameter,
               v.data->MultiFireSystemData[i].turretParameter, true, o);

    if (o.initialize) {
        for (TankFire* gun : v.guns) {
            if (BaseInitSystem::IsBot(o.role)) gun->SetBotMode();
            gun->Initialize();
        }
    }
    return v;
}

// Points the gun's muzzle straight at a world point.
inline void AimAt(TankFire& gun, const Engine::Vector3& point) {
    Engine::Transform& muzzle = gun.FFPoint->transform();
    muzzle.SetRotation(Engine::Math::LookRotation(Engine::Math::Normalized(point - muzzle.position())));
}

}  // namespace Halvorn::Core::GunTestRig
