/*
 * Gives shell tests a vehicle whose armour reports can be read back. SetUpScene comes first, then
 * LoadSample wires an init system, a recording state and the armour boxes together, and Fire sends
 * shells at them. The recording state writes each report to two lists in step, so boxes[i] is the
 * box that caused calls[i]. TearDownScene clears the same statics again, so neither shells nor
 * targets carry over to the next test.
 */
#include "testing/vehicles/ShellTestScene.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/ballistics/ShellTargets.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/marks/VehicleDamageStickManager.h"

#include <gtest/gtest.h>

namespace Halvorn::Core::ShellTest {

// The base class handles the hit first, then the hit points are taken off here without a floor at
// zero. A hit for 120 is recorded as "damage 120", and the angle and attacker are not kept.
void RecordingState::ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) {
    BasePlayerState::ApplyHitBoxDamage(damage, angle, attacker, box);
    HP -= damage;
    calls.push_back("damage " + std::to_string(damage));
    boxes.push_back(box);
}

void RecordingState::OnRicochet(BaseFireSystem*, HitBox* box) {
    calls.push_back("ricochet");
    boxes.push_back(box);
}

void RecordingState::OnNotBreakDown(BaseFireSystem*, HitBox* box) {
    calls.push_back("blocked");
    boxes.push_back(box);
}

// The map is keyed by entity name. When two boxes share a name both are still initialised, but
// only the later one can be found in the result.
std::map<std::string, HitBox*> InitializeHitBoxes(Engine::Entity* root, BaseInitSystem* init) {
    std::map<std::string, HitBox*> boxes;
    for (HitBox* box : root->GetComponentsInChildren<HitBox>(true)) {
        box->Initialized(init);
        boxes[box->entity()->name] = box;
    }
    return boxes;
}

Vehicle LoadSample(const std::string& bundle, const Engine::Vector3& position, TeamManager::Team team) {
    Vehicle v;
    auto modelBundle =
        Engine::AssetBundle::LoadFromFile((GameDir() / "packages" / (bundle + "_pre.clientextramesh")).string());
    // EXPECT_TRUE marks the test as failed but does not stop it, so the null check after it is
    // what prevents a null dereference. The caller then receives a Vehicle whose pointers are all
    // null.
    EXPECT_TRUE(modelBundle) << bundle;
    if (!modelBundle) return v;
    auto model = modelBundle->LoadAsset<Engine::EntityTemplate>(modelBundle->GetAllAssetNames().front());
    EXPECT_TRUE(model) << bundle;
    if (!model) return v;
    v.root = model->Instantiate();
    v.root->transform().SetPosition(position);
    SampleContent::HoldStill(v.root->GetComponent<Engine::Rigidbody>());
    v.init = v.root->AddComponent<BaseInitSystem>();
    // The init system's team, name, state and body are filled in before InitializeHitBoxes hands
    // it to the boxes, so they are in place when each box's Initialized runs.
    v.init->ownerTeam = team;
    v.init->VehicleName = bundle;
    v.state = v.root->AddComponent<RecordingState>();
    v.state->HP = 1000;
    v.init->basePlayerState = v.state;
    v.init->rig = v.root->GetComponent<Engine::Rigidbody>();
    v.marks = v.root->AddComponent<VehicleDamageStickManager>();
    v.boxes = InitializeHitBoxes(v.root, v.init);
    return v;
}

void SetUpScene() {
    SampleDriveRig::ResetWorld();
    NameShellLayers();
    Bullet::ResetStatics();
    ShellTargets::Clear();
    Identity::ResetStatics();
}

void TearDownScene() {
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
    Bullet::ResetStatics();
    ShellTargets::Clear();
    Identity::ResetStatics();
}

Bullet* Fire(BaseFireSystem* weapon, const BulletData& kind, const Engine::Vector3& muzzle,
             const Engine::Vector3& direction, bool useGravity, float dispersion, bool fake) {
    Engine::Entity* e = Engine::Entity::Create("Bullet");
    e->transform().SetPositionAndRotation(muzzle, Engine::Math::LookRotation(direction));
    auto* shell = e->AddComponent<Bullet>();
    // Gravity, dispersion and the fake flag go onto the component before Initialize, so that they
    // already hold when the shell is started with its weapon and kind.
    shell->useGravity = useGravity;
    shell->Dispersion = dispersion;
    shell->isFakeBullet = fake;
    shell->Initialize(weapon, kind);
    return shell;
}

}  // namespace Halvorn::Core::ShellTest
