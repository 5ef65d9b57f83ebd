// Test and benchmark helper: a flat test ground and the sample vehicles' drives built from their data asset and
// model the way the vehicle assembly will (model instance, hull body, wheel lists, parameter block, Init).
#pragma once

#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/drive/TankTracksController.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Halvorn::Core::SampleDriveRig {

// Bundle names of the sample vehicles.
inline const char* const kVehicles[] = {"t-26", "m109", "strv-103", "ebr-75"};

inline std::filesystem::path GameDir() {
    if (const char* env = std::getenv("HALVORN_GAME_DIR")) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "build/game";
}

// Fresh scene and physics with every type the models name registered.
inline void ResetWorld() {
    Engine::Runtime::Reset();
    Engine::PhysicsWorld::Reset();
    Engine::RegisterEngineTypes();
    RegisterVehiclesTypes();
}

// A flat square of ground, `size` metres a side, centred on the origin with its surface at y = 0.
inline Engine::Terrain* MakeFlatGround(float size = 4096.0f) {
    auto data = std::make_shared<Engine::TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize({size, 10.0f, size});
    Engine::Entity* e = Engine::Entity::Create("Terrain");
    e->transform().SetPosition({-size * 0.5f, 0.0f, -size * 0.5f});
    auto* terrain = e->AddComponent<Engine::Terrain>();
    terrain->terrainData = data;
    e->AddComponent<Engine::TerrainCollider>();
    return terrain;
}

struct Vehicle {
    Engine::Entity* root = nullptr;
    TankTracksController* drive = nullptr;
    Engine::Rigidbody* body = nullptr;
    std::shared_ptr<VehicleTextData> data;
};

// The sample bundles, opened once per process.
inline std::shared_ptr<Engine::AssetBundle> OpenBundle(const std::string& file) {
    static std::map<std::string, std::shared_ptr<Engine::AssetBundle>> open;
    auto& b = open[file];
    if (!b) b = Engine::AssetBundle::LoadFromFile((GameDir() / "packages" / file).string());
    return b;
}

// The wheel values of the "Official" wheel override, written onto a built wheel.
inline void ApplyOfficialWheel(Engine::WheelCollider& w) {
    w.suspensionSpring = {205000.0f, 14500.0f, 0.5f};
    w.suspensionDistance = 0.2f;
    w.forceAppPointDistance = 0.8f;
    w.forwardFriction = {1.0f, 1.0f, 1.0f, 1.0f, 1.7f};
    w.sidewaysFriction = {1.2f, 1.2f, 1.0f, 1.0f, 4.0f};
}

// Builds one sample vehicle's drive standing at `position` (its wheels just above the ground) facing +Z.
// Returns an empty Vehicle, with a log line, when its bundles cannot be read. Drive is the drive component to
// add: the plain drive, or the player's drive input on top of it.
// beforeInit, when given, runs on the built vehicle and its drive just before the drive's Init (track set-up);
// it may refuse the vehicle by returning false.
template <class Drive = TankTracksController>
inline Vehicle Build(const std::string& name, const Engine::Vector3& position, bool officialWheels = false,
                     const std::function<bool(Vehicle&, Drive&)>& beforeInit = {}) {
    Vehicle v;
    auto dataBundle = OpenBundle(name + ".data");
    auto modelBundle = OpenBundle(name + "_pre.clientextramesh");
    if (!dataBundle || !modelBundle || dataBundle->GetAllAssetNames().empty() ||
        modelBundle->GetAllAssetNames().empty()) {
        Engine::Debug::LogError("SampleDriveRig: cannot open the bundles of \"" + name + "\" in " + GameDir().string());
        return v;
    }
    auto data = dataBundle->LoadAsset<VehicleTextData>(dataBundle->GetAllAssetNames().front());
    auto model = modelBundle->LoadAsset<Engine::EntityTemplate>(modelBundle->GetAllAssetNames().front());
    if (!data || !model) return v;
    v.data = data;
    v.root = model->Instantiate();
    v.root->transform().SetPosition(position);
    v.body = v.root->GetComponent<Engine::Rigidbody>();
    if (!v.body) v.body = v.root->AddComponent<Engine::Rigidbody>();
    auto* refs = v.root->GetComponent<VehicleComponentsReferenceManager>();

    auto* drive = v.root->AddComponent<Drive>();
    if (refs) {
        drive->vehicleDynamicsTransform = refs->VehicleDynamics;
        drive->COM = refs->CenterOfGravity;
        drive->leftWheels = refs->LeftWheels;
        drive->rightWheels = refs->RightWheels;
        drive->leftUpperWheels = refs->LeftUpperWheels;
        drive->rightUpperWheels = refs->RightUpperWheels;
        if (refs->LeftTrack) drive->leftTrack = refs->LeftTrack->GetComponent<Engine::MeshRenderer>();
        if (refs->RightTrack) drive->rightTrack = refs->RightTrack->GetComponent<Engine::MeshRenderer>();
    }
    drive->PtcParameter = data->PTCParameter;
    drive->colliderFromPrefab = data->PTCParameter.TankWheelCollider;
    if (beforeInit && !beforeInit(v, *drive)) return {};
    drive->Init();
    if (officialWheels)
        for (auto& w : drive->allWheelColliders)
            if (w) ApplyOfficialWheel(*w);
    v.drive = drive;
    return v;
}

}  // namespace Halvorn::Core::SampleDriveRig
