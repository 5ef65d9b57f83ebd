/*
 * Builds the world a battle map test runs in, loads a staged map into it and makes plain vehicles
 * to move through it. A test calls ResetWorld first, then LoadMap or MakeVehicle, moves the
 * vehicles with Drive and Place, and finishes with TearDown. The names of loaded scenes are kept
 * in one static set, which is how TearDown knows what to take off the scene manager.
 */
#include "testing/battles/BattleMapRig.h"

#include "battles/BattlesTypes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "foundation/FoundationTypes.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/startup/GameLayers.h"
#include "testing/vehicles/CameraTestRig.h"
#include "testing/vehicles/SampleContent.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/ShellTargets.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/drive/TankTracksController.h"

#include <set>

namespace Halvorn::Core::BattleMapRig {

namespace {
// Being a set, it holds a map loaded twice only once, so each scene is unregistered a single time.
std::set<std::string>& Registered() {
    static std::set<std::string> scenes;
    return scenes;
}
}  // namespace

void ResetWorld() {
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
    Engine::LayerMask::ResetNames();
    Engine::RegisterEngineTypes();
    RegisterFoundationTypes();
    RegisterVehiclesTypes();
    RegisterBattlesTypes();
    NameGameLayers();
    Bullet::ResetStatics();
    PoolManager::ResetStatics();
    // Shared content a map's scene names by path (the buildings' collapse controller) comes from the data folder.
    Engine::Resources::SetDataPath(CameraTest::DataDir());
}

void TearDown() {
    for (const std::string& s : Registered()) Engine::SceneManager::UnregisterScene(s);
    Registered().clear();
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
    Bullet::ResetStatics();
    PoolManager::ResetStatics();
    ShellTargets::Clear();
}

bool LoadMap(const std::string& bundleName, const std::string& sceneName) {
    auto bundle = SampleContent::OpenBundle(bundleName);
    // A missing bundle also ends as a null scene, so the one check below covers both failures.
    auto scene = bundle ? bundle->LoadAsset<Engine::SceneAsset>(sceneName) : nullptr;
    if (!scene) {
        Engine::Debug::LogError("BattleMapRig: no scene " + sceneName + " in the staged " + bundleName +
                                "; build the default target first");
        return false;
    }
    // The asset is captured by value because the scene manager keeps this function and may call it
    // after LoadMap has returned.
    Engine::SceneManager::RegisterScene(sceneName, [scene](Engine::Scene& s) {
        scene->Instantiate(s);
        return true;
    });
    Registered().insert(sceneName);
    auto op = Engine::SceneManager::LoadScene(sceneName);
    // The load is only requested above; the operation's outcome is read after this frame has given
    // it a chance to finish.
    Engine::Runtime::Frame(1.0f / 60.0f);
    return op->isDone && !op->failed;
}

void RecordingSupply::SupplyAmmuniton(SupplyState state, float timeLeft) {
    // Both kinds of call go into the same list, which keeps their order relative to each other;
    // the flag tells them apart.
    calls.push_back({true, state, timeLeft, Engine::Time::time()});
}
void RecordingSupply::SupplyHP(SupplyState state, float timeLeft) {
    calls.push_back({false, state, timeLeft, Engine::Time::time()});
}

Vehicle MakeVehicle(const Engine::Vector3& position, bool withGun, bool withTracks) {
    Vehicle v;
    v.root = Engine::Entity::Create("Vehicle");
    v.root->transform().SetPosition(position);
    v.body = v.root->AddComponent<Engine::Rigidbody>();
    v.body->useGravity = false;
    v.body->mass = 10000.0f;
    v.init = v.root->AddComponent<BaseInitSystem>();
    v.init->rig = v.body;
    Engine::Entity* hull = Engine::Entity::Create("Hull", &v.root->transform());
    hull->AddComponent<Engine::BoxCollider>()->size = {3.0f, 1.5f, 5.0f};
    if (withGun) {
        Engine::Entity* gun = Engine::Entity::Create("Gun", &v.root->transform());
        // The barrel's centre is 4.5 m ahead and its half length 2 m, so its rear end at 2.5 m
        // meets the front face of the 5 m hull.
        gun->transform().SetLocalPosition({0.0f, 0.5f, 4.5f});
        gun->AddComponent<Engine::BoxCollider>()->size = {0.3f, 0.3f, 4.0f};
    }
    if (withTracks) {
        Engine::Entity* tracks = Engine::Entity::Create("Tracks", &v.root->transform());
        v.tracks = tracks->AddComponent<TankTracksController>();
        v.tracks->rigid = v.body;
    }
    v.supply = v.root->AddComponent<RecordingSupply>();
    return v;
}

void Drive(Vehicle& v, const Engine::Vector3& velocity) {
    v.body->SetVelocity(velocity);
    // From m/s to km/h: 10 m/s reads 36. The magnitude has no sign, so reversing gives a positive
    // speed as well.
    if (v.tracks) v.tracks->currentSpeed = Engine::Math::Magnitude(velocity) * 3.6f;
}

void Place(Vehicle& v, const Engine::Vector3& position) {
    // Without this the body would carry its old velocity into the next physics step and leave the
    // new spot.
    v.body->SetVelocity(Engine::Vector3(0.0f));
    v.root->transform().SetPosition(position);
}

}  // namespace Halvorn::Core::BattleMapRig
