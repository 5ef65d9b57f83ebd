/*
 * Builds drivable sample vehicles and the ground they stand on, without running the full assembly.
 * Build loads the data asset and the model, instantiates the model, copies its wheel lists and
 * parameters into a new drive component, and then starts the drive. An optional hook gets its turn
 * between the wiring and Init, which is where track set-up fits in. ResetWorld belongs before all
 * of this, since it clears the runtime and registers the types.
 */
#include "testing/vehicles/SampleDriveRig.h"

#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/drive/TankTracksController.h"

namespace Halvorn::Core::SampleDriveRig {

void ResetWorld() {
    Engine::Runtime::Reset();
    Engine::RegisterEngineTypes();
    RegisterVehiclesTypes();
}

Engine::Terrain* MakeFlatGround(float size) {
    auto data = std::make_shared<Engine::TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize({size, 10.0f, size});
    Engine::Entity* e = Engine::Entity::Create("Terrain");
    // The terrain extends from its entity's position towards +X and +Z, so half a side is taken
    // off to centre it. A size of 4096 covers -2048 to 2048 on both axes.
    e->transform().SetPosition({-size * 0.5f, 0.0f, -size * 0.5f});
    auto* terrain = e->AddComponent<Engine::Terrain>();
    terrain->terrainData = data;
    e->AddComponent<Engine::TerrainCollider>();
    return terrain;
}

Engine::Terrain* MakeBattleGround(float size) {
    Engine::Terrain* ground = MakeFlatGround(size);
    // The lookup gives a negative number for a name without a layer, so the layers must be named
    // before this runs.
    ground->entity()->layer = Engine::LayerMask::NameToLayer("Terrian");
    return ground;
}

void ApplyOfficialWheel(Engine::WheelCollider& w) {
    w.suspensionSpring = {205000.0f, 14500.0f, 0.5f};
    w.suspensionDistance = 0.2f;
    w.forceAppPointDistance = 0.8f;
    w.forwardFriction = {1.0f, 1.0f, 1.0f, 1.0f, 1.7f};
    w.sidewaysFriction = {1.2f, 1.2f, 1.0f, 1.0f, 4.0f};
}

template <class Drive>
Vehicle Build(const std::string& name, const Engine::Vector3& position, bool officialWheels,
              const std::function<bool(Vehicle&, Drive&)>& beforeInit) {
    Vehicle v;
    auto dataBundle = OpenBundle(name + ".data");
    auto modelBundle = OpenBundle(name + "_pre.clientextramesh");
    // The empty lists are ruled out here because front() is called on both below, which is
    // undefined on an empty vector.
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
    // A model without a rigid body gets one here, so the hook and the caller find body set on
    // every vehicle that was built.
    if (!v.body) v.body = v.root->AddComponent<Engine::Rigidbody>();
    auto* refs = v.root->GetComponent<VehicleComponentsReferenceManager>();

    auto* drive = v.root->AddComponent<Drive>();
    // Without the reference component the drive keeps its own defaults for the wheels, tracks and
    // centre of mass, and the build still goes on.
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
    // The hook must use its second argument for the drive, because v.drive is still null at this
    // point. A refusal returns a fresh Vehicle, not v, whose root and body are already set.
    if (beforeInit && !beforeInit(v, *drive)) return {};
    drive->Init();
    // The override has to wait for Init, since it goes through the wheel colliders the drive lists
    // afterwards. Null entries in that list are skipped.
    if (officialWheels)
        for (auto& w : drive->allWheelColliders)
            if (w) ApplyOfficialWheel(*w);
    v.drive = drive;
    return v;
}

// The template's body is visible only in this source file, so these instantiations are what
// callers link against. Another Drive type needs its own line here and a matching extern
// declaration in the header.
template Vehicle Build<TankTracksController>(const std::string&, const Engine::Vector3&, bool,
                                             const std::function<bool(Vehicle&, TankTracksController&)>&);
template Vehicle Build<PlayerTracksController>(const std::string&, const Engine::Vector3&, bool,
                                               const std::function<bool(Vehicle&, PlayerTracksController&)>&);

}  // namespace Halvorn::Core::SampleDriveRig
