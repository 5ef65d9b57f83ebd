// Test helpers for shells and armour: a headless scene with the shell layers named, a sample vehicle's model
// instantiated with its armour set up, a recording vehicle state and a recording weapon.
#pragma once

#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/state/GameDataManager.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/ballistics/ShellTargets.h"
#include "vehicles/base/BaseFireSystem.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/marks/VehicleDamageStickManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Halvorn::Core::ShellTest {

// Takes hit points the way the vehicle states do and records every report in order.
class RecordingState : public BasePlayerState {
public:
    std::vector<std::string> calls;
    std::vector<HitBox*> boxes;
    void ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) override {
        BasePlayerState::ApplyHitBoxDamage(damage, angle, attacker, box);
        HP -= damage;
        calls.push_back("damage " + std::to_string(damage));
        boxes.push_back(box);
    }
    void OnRicochet(BaseFireSystem*, HitBox* box) override {
        calls.push_back("ricochet");
        boxes.push_back(box);
    }
    void OnNotBreakDown(BaseFireSystem*, HitBox* box) override {
        calls.push_back("blocked");
        boxes.push_back(box);
    }
};

// Stands in for a gun: counts what the armour tells the shooter.
class RecordingWeapon : public BaseFireSystem {
public:
    std::vector<int> notPierced;
    int ricochets = 0;
    void NotPierced(int armor) override { notPierced.push_back(armor); }
    void Ricochet() override { ++ricochets; }
};

inline std::filesystem::path GameDir() {
    if (const char* env = std::getenv("HALVORN_GAME_DIR")) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "build/game";
}

// Names the shell layers as the content does.
inline void NameShellLayers() {
    const char* names[] = {"Terrian", "HitBox", "Building", "RagDoll"};
    int layer = 8;
    for (const char* n : names) {
        if (Engine::LayerMask::NameToLayer(n) >= 0) continue;
        while (!Engine::LayerMask::LayerToName(layer).empty()) ++layer;
        Engine::LayerMask::SetLayerName(layer, n);
    }
}

struct Vehicle {
    Engine::Entity* root = nullptr;
    BaseInitSystem* init = nullptr;
    RecordingState* state = nullptr;
    VehicleDamageStickManager* marks = nullptr;
    std::map<std::string, HitBox*> boxes;
};

// The sample vehicle's "_pre" model at the given place, its body held still, a recording state and every
// armour box set up as the assembly does.
inline Vehicle LoadSample(const std::string& bundle, const Engine::Vector3& position = Engine::Vector3(0.0f),
                          TeamManager::Team team = TeamManager::Team::blue) {
    Vehicle v;
    auto modelBundle =
        Engine::AssetBundle::LoadFromFile((GameDir() / "packages" / (bundle + "_pre.clientextramesh")).string());
    EXPECT_TRUE(modelBundle) << bundle;
    if (!modelBundle) return v;
    auto model = modelBundle->LoadAsset<Engine::EntityTemplate>(modelBundle->GetAllAssetNames().front());
    EXPECT_TRUE(model) << bundle;
    if (!model) return v;
    v.root = model->Instantiate();
    v.root->transform().SetPosition(position);
    if (auto* body = v.root->GetComponent<Engine::Rigidbody>()) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    v.init = v.root->AddComponent<BaseInitSystem>();
    v.init->ownerTeam = team;
    v.init->VehicleName = bundle;
    v.state = v.root->AddComponent<RecordingState>();
    v.state->HP = 1000;
    v.init->basePlayerState = v.state;
    v.init->rig = v.root->GetComponent<Engine::Rigidbody>();
    v.marks = v.root->AddComponent<VehicleDamageStickManager>();
    for (HitBox* box : v.root->GetComponentsInChildren<HitBox>(true)) {
        box->Initialized(v.init);
        v.boxes[box->entity()->name] = box;
    }
    return v;
}

// Registers what the sample models use and names the layers; call from SetUp.
inline void SetUpScene() {
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
    Engine::RegisterEngineTypes();
    RegisterVehiclesTypes();
    NameShellLayers();
    Bullet::ResetStatics();
    ShellTargets::Clear();
    Identity::ResetStatics();
}

inline void TearDownScene() {
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
    Bullet::ResetStatics();
    ShellTargets::Clear();
    Identity::ResetStatics();
}

// A shell entity at the muzzle point looking along direction, initialised with a copy of the kind.
inline Bullet* Fire(BaseFireSystem* weapon, const BulletData& kind, const Engine::Vector3& muzzle,
                    const Engine::Vector3& direction, bool useGravity = false, float dispersion = 0.0f,
                    bool fake = false) {
    Engine::Entity* e = Engine::Entity::Create("Bullet");
    e->transform().SetPositionAndRotation(muzzle, Engine::Math::LookRotation(direction));
    auto* shell = e->AddComponent<Bullet>();
    shell->useGravity = useGravity;
    shell->Dispersion = dispersion;
    shell->isFakeBullet = fake;
    shell->Initialize(weapon, kind);
    return shell;
}

}  // namespace Halvorn::Core::ShellTest
