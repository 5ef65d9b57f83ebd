/*
 * Builds a small scene for player camera tests, with a vehicle of bare entities and the built-in
 * camera template instantiated under it. Fixture::SetUp has to run before Build, because Build
 * loads the template by name through the data path set there. Build links the camera to the
 * vehicle's points, passes its zoom events to the fire cross and to the Rig's record, and runs one
 * frame before it returns.
 */
#include "testing/vehicles/CameraTestRig.h"

#include "engine/EngineTypes.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "foundation/FoundationTypes.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/input/GameControl.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/touch/MouseLockModule.h"
#include "testing/vehicles/SampleContent.h"
#include "vehicles/VehiclesTypes.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/camera/VehicleControlEvents.h"
#include "vehicles/camera/VehicleFireCrossEffect.h"

#include <cstdlib>
#include <filesystem>

namespace Halvorn::Core::CameraTest {

// The staged folder is taken only when it holds MainCamera.json, so a HALVORN_GAME_DIR that is set
// but lacks the file falls through to the source tree. With HALVORN_GAME_DIR=/g and the file
// present the result is /g/halvorn_Data. The two fallback paths are not checked here.
std::string DataDir() {
    namespace fs = std::filesystem;
    if (const char* game = std::getenv("HALVORN_GAME_DIR")) {
        const fs::path staged = fs::path(game) / "halvorn_Data";
        if (fs::exists(staged / "Resources/MainCamera.json")) return staged.string();
    }
    if (const char* source = std::getenv("HALVORN_SOURCE_DIR")) return (fs::path(source) / "content/halvorn_Data").string();
    return (fs::path(HALVORN_SOURCE_ROOT) / "content/halvorn_Data").string();
}

void NameLayers() { SampleContent::NameLayers({"Terrian", "HitBox", "Building"}); }

// The layer is looked up by name, so call this after NameLayers, which Fixture::SetUp does.
Engine::Entity* Wall(const char* layer, const Engine::Vector3& centre, const Engine::Vector3& size) {
    Engine::Entity* e = Engine::Entity::Create(std::string("Wall-") + layer);
    e->layer = Engine::LayerMask::NameToLayer(layer);
    e->transform().SetPosition(centre);
    e->AddComponent<Engine::BoxCollider>()->size = size;
    return e;
}

// EXPECT_TRUE records a failure but does not leave the function, hence the plain returns after it.
// The Rig then comes back with null members, so test cam before using it.
Rig Build(const std::shared_ptr<GameControl>& control, Options o) {
    Rig r;
    auto tmpl = Engine::Resources::Load<Engine::EntityTemplate>("MainCamera");
    EXPECT_TRUE(tmpl) << "built-in resource MainCamera";
    if (!tmpl) return r;
    r.vehicle = Engine::Entity::Create("Vehicle");
    r.pivot = Engine::Entity::Create("MainCameraFollowTarget", &r.vehicle->transform());
    r.pivot->transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    r.turret = Engine::Entity::Create("Turret", &r.vehicle->transform());
    r.turret->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    r.turretMesh = r.turret->AddComponent<Engine::MeshRenderer>();
    r.muzzle = Engine::Entity::Create("FFPoint", &r.turret->transform());
    r.muzzle->transform().SetLocalPosition({0.0f, 0.0f, 2.0f});

    // As the assembly does it.
    VehicleControlEvents::CleanEvents();
    // Follows CleanEvents so that a handler added while the template's components are created is
    // not wiped.
    r.cameraEntity = tmpl->Instantiate(&r.vehicle->transform());
    r.cameraEntity->name = "MainCamera";
    r.camera = r.cameraEntity->GetComponent<Engine::Camera>();
    r.cam = r.cameraEntity->GetComponent<PlayerCamera>();
    r.cross = r.cameraEntity->GetComponent<VehicleFireCrossEffect>();
    EXPECT_TRUE(r.camera && r.cam && r.cross) << "the camera template's components";
    if (!r.camera || !r.cam || !r.cross) return r;
    r.cam->gameControl = control;
    r.cam->currentTargetPoint = r.pivot;
    r.cam->topTrans = r.pivot;
    r.cam->gunnerTrans = r.muzzle;
    r.cam->IsMobile = o.mobile;
    r.cam->isAllowZoom = o.allowZoom;
    r.cam->SetCameraDirection(r.vehicle->transform().forward());
    r.cam->cullObjectsMeshs.push_back(r.turretMesh);
    // The handler outlives this function, so it captures the component pointer and a shared
    // pointer to the record, not the local r. Copies of the Rig share that one record.
    VehicleFireCrossEffect* cross = r.cross;
    std::shared_ptr<std::vector<bool>> events = r.zoomEvents;
    r.cam->OnZoomStateChanged.Add([cross, events](bool zoomIn) {
        events->push_back(zoomIn);
        if (zoomIn) cross->OnUseFireCross();
        else cross->OnStopUsingFireCross();
    });
    r.cross->Initialize();
    Engine::Runtime::Frame(kFrame);
    return r;
}

// Reset comes first so that it cannot undo the steps below it.
void Fixture::SetUp() {
    Engine::Runtime::Reset();
    Engine::RegisterEngineTypes();
    RegisterFoundationTypes();
    RegisterVehiclesTypes();
    NameLayers();
    Engine::Resources::SetDataPath(DataDir());
    // This setting and the two mouse lock flags are statics that outlive a test, so each test
    // assigns them anew.
    uGUI_QualitySetting::graphic.playerCameraDistance = 15.0f;
    VehicleControlEvents::CleanEvents();
    MouseLockModule::isHideMode = true;
    MouseLockModule::isForceShow = false;
    control = std::make_shared<GameControl>();
    control->Enable();
}

// The events are static too and are cleaned after Reset, when the world that used them is gone.
void Fixture::TearDown() {
    control.reset();
    Engine::Runtime::Reset();
    VehicleControlEvents::CleanEvents();
}

}  // namespace Halvorn::Core::CameraTest
