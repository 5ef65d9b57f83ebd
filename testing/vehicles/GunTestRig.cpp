/*
 * Loads a sample vehicle from its two bundles and fits it with a state, hit boxes and guns, so
 * that tests can fire from it and at it. Build runs LoadSample, makes the state and the hit boxes,
 * then lets AddGuns call AddGun for each gun, and initialises the guns last, when all of them are
 * wired. A hit that reaches a Reporting state is noted in its calls and credited to the shooter.
 * When a step fails, a test failure is added and Build returns the Vehicle as far as it got.
 */
#include "testing/vehicles/GunTestRig.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "testing/vehicles/ShellTestScene.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/player/PlayerState.h"

#include <gtest/gtest.h>

namespace Halvorn::Core::GunTestRig {

// A state with no hit points left ignores further hits, so a kill is reported once. With 600 left,
// a hit of 700 gives -100 without clamping, notes "damage 700", and tells the attacker first of
// the damage and then of the destruction.
template <class Base>
void Reporting<Base>::ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) {
    // Names BasePlayerState and not Base, so in ReportingPlayerState any override in PlayerState
    // is passed over.
    BasePlayerState::ApplyHitBoxDamage(damage, angle, attacker, box);
    if (this->HP <= 0) return;
    this->HP -= damage;
    calls.push_back("damage " + std::to_string(damage));
    // Damage without a shooter still counts and is noted, but nobody is credited.
    if (!attacker) return;
    attacker->AddDamage(damage, this->vehicleName, box ? box->transform().position() : Engine::Vector3(0.0f));
    if (this->HP <= 0) attacker->DestroyVehicle(this->vehicleName);
}

template <class Base>
void Reporting<Base>::OnRicochet(BaseFireSystem*, HitBox*) {
    calls.push_back("ricochet");
}

// The cast gives null for a null attacker or for a fire system that is not a TankFire; the block
// is then only noted. A missing box is reported as armour 0.
template <class Base>
void Reporting<Base>::OnNotBreakDown(BaseFireSystem* attacker, HitBox* box) {
    calls.push_back("blocked");
    if (auto* gun = dynamic_cast<TankFire*>(attacker)) gun->OnBlockedDamage(box ? box->Armor : 0);
}

// The member bodies are in this source file, so a Reporting on any further base needs its own line
// here to link.
template class Reporting<PlayerState>;
template class Reporting<BasePlayerState>;

// Takes the first asset of each bundle. On failure root is left as the caller passed it, though
// data may already have been assigned.
bool LoadSample(const std::string& name, const Engine::Vector3& position, std::shared_ptr<VehicleTextData>& data,
                Engine::Entity*& root) {
    auto dataBundle = OpenBundle(name + ".data");
    auto modelBundle = OpenBundle(name + "_pre.clientextramesh");
    if (!dataBundle || !modelBundle || dataBundle->GetAllAssetNames().empty() ||
        modelBundle->GetAllAssetNames().empty()) {
        ADD_FAILURE() << "cannot open the bundles of " << name << " in " << SampleContent::GameDir();
        return false;
    }
    data = dataBundle->LoadAsset<VehicleTextData>(dataBundle->GetAllAssetNames().front());
    auto model = modelBundle->LoadAsset<Engine::EntityTemplate>(modelBundle->GetAllAssetNames().front());
    if (!data || !model) {
        ADD_FAILURE() << "cannot load " << name;
        return false;
    }
    root = model->Instantiate();
    root->transform().SetPosition(position);
    SampleContent::HoldStill(root->GetComponent<Engine::Rigidbody>());
    return true;
}

// Needs v.root and v.init to be set. All guns and turret controllers sit on the same root entity,
// so tell them apart through v.guns or the pairs in fireSystemList, not by looking up a component
// on the root.
TankFire* AddGun(Vehicle& v, const FireSystemTransform& parts, const TankFireParameter& params,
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
    // An extra gun has a single shell kind: an AmmoCount of 30 gives {30, 0, 0}. The main gun
    // takes the counts from the options.
    gun->bulletCountList = extra ? std::vector<int>{params.AmmoCount, 0, 0} : o.bulletCounts;
    gun->MainBody = v.root;
    gun->netType = o.role;
    v.init->vehicleComponents.fireSystemList.push_back({gun, tc});
    v.guns.push_back(gun);
    return gun;
}

bool AddGuns(Vehicle& v, const std::string& name, const Options& o) {
    auto* refs = v.root->GetComponent<VehicleComponentsReferenceManager>();
    if (!refs) {
        ADD_FAILURE() << name << " has no reference manager";
        return false;
    }
    FireSystemTransform main;
    main.turret = refs->TurretGameObject;
    main.gun = refs->GunGameObject;
    main.dym = refs->GunDymGameObject;
    main.ffPoint = refs->FFPoint;
    main.fireEffectPoint = refs->EffectStart;
    main.gunFollowerTrans = refs->FFPoint;
    // The main gun must be added first, since Vehicle::main() returns the front of the list.
    AddGun(v, main, v.data->TFParameter, v.data->MTParameter, false, o);
    // Stops at the shorter of the two lists: three turret entries in the model with two in the
    // data make two extra guns.
    for (std::size_t i = 0; i < refs->mutiTurretTrans.size() && i < v.data->MultiFireSystemData.size(); ++i)
        AddGun(v, refs->mutiTurretTrans[i], v.data->MultiFireSystemData[i].tankFireParameter,
               v.data->MultiFireSystemData[i].turretParameter, true, o);
    return true;
}

// The role and the playerState option are not tied together: the role decides whether guns get bot
// mode, the option which state class is added. For a bot's vehicle the caller has to set both.
Vehicle Build(const std::string& name, const Engine::Vector3& position, const Options& o) {
    Vehicle v;
    if (!LoadSample(name, position, v.data, v.root)) return v;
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
        // Points into the state component, so it is valid only as long as that component lives.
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
    // Runs after the state has been stored in init, so the hit boxes are given a complete record.
    v.boxes = ShellTest::InitializeHitBoxes(v.root, v.init);

    if (!AddGuns(v, name, o)) return v;
    if (o.initialize) {
        for (TankFire* gun : v.guns) {
            if (BaseInitSystem::IsBot(o.role)) gun->SetBotMode();
            gun->Initialize();
        }
    }
    return v;
}

// Turns the muzzle point alone, not the turret or the gun. The direction is worked out once, so
// aim again after the vehicle or the target moves. The point must differ from the muzzle's
// position, as a zero vector has no direction.
void AimAt(TankFire& gun, const Engine::Vector3& point) {
    Engine::Transform& muzzle = gun.FFPoint->transform();
    muzzle.SetRotation(Engine::Math::LookRotation(Engine::Math::Normalized(point - muzzle.position())));
}

}  // namespace Halvorn::Core::GunTestRig
