/*
 * Assembles a sample vehicle with one working gun for tests of turret laying and aiming.
 * SetUpWorld goes first, as it prepares the scene, the ground and the camera. Spawn then takes the
 * model and drive from SampleDriveRig, sets a separate vehicle entity above them, and links the
 * two sides by pointers. The turret is initialised and the loaded event raised only when those
 * links are complete.
 */
#include "testing/vehicles/LayingTestRig.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/SPGCamera.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

namespace Halvorn::Core::LayingTest {

// SPGCamera's action is static, so it is cleared here and again in TearDownWorld to keep handlers
// from passing between tests. The camera returned belongs to this world; do not keep it past
// TearDownWorld.
Engine::Camera* SetUpWorld() {
    ShellTest::SetUpScene();
    SPGCamera::CleanAction();
    SampleDriveRig::MakeBattleGround();
    Engine::Entity* eye = Engine::Entity::Create("Main Camera");
    eye->tag = "MainCamera";
    return eye->AddComponent<Engine::Camera>();
}

void TearDownWorld() {
    SPGCamera::CleanAction();
    ShellTest::TearDownScene();
}

// Call after SetUpWorld, because the layer is looked up by name.
Engine::Entity* Wall(const Engine::Vector3& centre, const Engine::Vector3& size) {
    Engine::Entity* e = Engine::Entity::Create("Wall");
    e->layer = Engine::LayerMask::NameToLayer("Building");
    e->transform().SetPosition(centre);
    e->AddComponent<Engine::BoxCollider>()->size = size;
    return e;
}

// If the model cannot be built, the result converts to false. A true result promises a turret but
// not refs, which is null when the model has no reference manager; the named points then stay
// unset.
Vehicle Spawn(const std::string& name, const Options& o) {
    Vehicle v;
    SampleDriveRig::Vehicle built = SampleDriveRig::Build<PlayerTracksController>(name, o.position);
    if (!built.root) return v;
    v.model = built.root;
    // The cast holds because Build was asked for a PlayerTracksController just above.
    v.drive = static_cast<PlayerTracksController*>(built.drive);
    // Only a vehicle in the offline player role listens to user input, so others in the same scene
    // do not drive along with it.
    v.drive->enableUserInput = o.role == InstanceNetType::GameNetWorkOffline;
    v.body = built.body;
    if (o.parked) SampleContent::HoldStill(v.body);
    v.refs = v.model->GetComponent<VehicleComponentsReferenceManager>();

    v.root = Engine::Entity::Create("Vehicle " + name);
    v.root->transform().SetPosition(o.position);
    v.init = v.root->AddComponent<TankInitSystem>();
    v.init->VehicleName = name;
    v.init->ownerTeam = o.team;
    v.init->_InstanceNetType = o.role;
    v.init->vehicleTextData = built.data;
    v.init->InstanceMesh = v.model;
    v.init->referenceManager = v.refs;
    v.init->rig = v.body;
    // Joined only after the vehicle entity has been moved to o.position; moving it later would
    // carry the model along.
    v.model->transform().SetParent(&v.root->transform());

    v.identity = v.root->AddComponent<Identity>();
    v.identity->Init(o.team, o.role, VehicleInfo::Type::Ground);

    v.gun = v.model->AddComponent<TankFire>();
    v.turret = v.model->AddComponent<TurretController>();
    v.gun->tankInitSystem = v.init;
    v.gun->turretController = v.turret;
    v.gun->netType = o.role;
    v.gun->tankFireParams = built.data->TFParameter;
    v.gun->MainBody = v.model;
    if (v.refs) v.gun->FFPoint = v.refs->FFPoint;
    // Spawn does not call the gun's Initialize, so the flight values are copied here from the
    // first shell kind. With an empty list or a null first entry the projectile keeps its
    // defaults.
    if (!v.gun->tankFireParams.bulletData.empty() && v.gun->tankFireParams.bulletData.front()) {
        v.gun->projectile.Velocity = v.gun->tankFireParams.bulletData.front()->velocity;
        v.gun->projectile.Gravity = v.gun->tankFireParams.bulletData.front()->gravityDamper;
    }
    // Other roles get no PlayerState, so v.state stays null for them.
    if (BaseInitSystem::IsLocalPlayer(o.role)) {
        v.state = v.root->AddComponent<PlayerState>();
        v.gun->playerState = v.state;
        v.init->vehicleComponents.playerState = v.state;
    }

    v.turret->tankInitSystem = v.init;
    if (v.refs) {
        v.turret->turretTransform = v.refs->TurretGameObject;
        v.turret->gunTransform = v.refs->GunGameObject;
        v.turret->dymTransform = v.refs->GunDymGameObject;
    }
    v.turret->turretParams = built.data->MTParameter;
    // Works on the turret's own copy and must come before Initialized. An empty function is
    // skipped, as calling one would throw.
    if (o.turret) o.turret(v.turret->turretParams);

    v.init->vehicleComponents.fireSystemList.push_back({v.gun, v.turret});
    v.init->vehicleComponents.playerTracksController = v.drive;
    v.init->vehicleComponents.identity = v.identity;

    // Initialized needs the transforms and parameters set above, and the loaded event comes last
    // so that its handlers find the turret ready and the component lists filled.
    v.turret->Initialized();
    v.init->onVehicleLoaded();
    return v;
}

// A bare point with no collider or identity, so a ray cannot hit it.
Engine::Entity* Marker(const Engine::Vector3& at, const std::string& name) {
    Engine::Entity* e = Engine::Entity::Create(name);
    e->transform().SetPosition(at);
    return e;
}

}  // namespace Halvorn::Core::LayingTest
