// The ground-vehicle assembly: data asset, then model, through the asset queue; then one pass that adds and
// wires every part of the vehicle, and the announcement.
#include "vehicles/assembly/TankInitSystem.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Material.h"
#include "engine/assets/PhysicMaterialAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/serial/Json.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/input/GameControl.h"
#include "foundation/settings/PostCameraEffect.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/shaders/AssetShaderManager.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/stores/CommonDataManager.h"
#include "vehicles/assembly/VehicleAssembly.h"
#include "vehicles/assembly/VehicleDataValidator.h"
#include "vehicles/assembly/VehicleRemoveManagerModule.h"
#include "vehicles/assembly/WheelOverrideManager.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/camera/VehicleControlEvents.h"
#include "vehicles/camera/VehicleFireCrossEffect.h"
#include "vehicles/buffs/BuffManager.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/marks/VehicleDamageStickManager.h"
#include "vehicles/sound/EngineSoundModule.h"
#include "vehicles/player/PlayerState.h"
#include "vehicles/state/VehicleState.h"
#include "vehicles/state/VehiclesStateLayer.h"
#include "vehicles/tracks/TrackSpring.h"
#include "vehicles/tracks/TracksController.h"

#include <nlohmann/json.hpp>

namespace Halvorn::Core {

namespace {

using Engine::Debug;
using Engine::Entity;

// The local vehicle that turned the shared input map on last; a respawned vehicle takes it over.
Engine::Ref<TankInitSystem> gInputHolder;

// The settings screen's camera-height handler: one vehicle's at a time, the last local vehicle set up.
Engine::EventToken gCameraHeightToken = 0;
bool gHasCameraHeightHandler = false;

constexpr float kForcedDispersion = 0.56f;
const Engine::Color kDestroyedColor{0.2f, 0.2f, 0.2f, 1.0f};

std::shared_ptr<GameControl> SharedInput() {
    return StaticResourcesReferences::Instance ? StaticResourcesReferences::Instance->gameControl : nullptr;
}

// The first node of the template, depth first, carrying the component type.
Engine::ComponentData* FindComponent(Engine::EntityNode& node, const std::string& type) {
    for (Engine::ComponentData& c : node.components)
        if (c.type == type) return &c;
    for (Engine::EntityNode& child : node.children)
        if (Engine::ComponentData* c = FindComponent(child, type)) return c;
    return nullptr;
}

// This vehicle's own copy of the wheel template with the official wheel set written into its wheel collider.
// The bundle's template stays as it is, so a later vehicle with the override off gets the original wheels.
std::shared_ptr<Engine::EntityTemplate> OfficialWheelTemplate(const Engine::EntityTemplate& shared,
                                                              const std::string& vehicleName) {
    auto own = std::make_shared<Engine::EntityTemplate>();
    own->name = shared.name;
    own->root = shared.root;
    own->assets = shared.assets;
    Engine::ComponentData* wheel = FindComponent(own->root, "WheelCollider");
    if (!wheel) {
        Debug::LogWarning("TankInitSystem \"" + vehicleName + "\": the wheel template \"" + shared.name +
                          "\" has no WheelCollider; the official wheel set is not applied");
        return nullptr;
    }
    nlohmann::ordered_json fields =
        wheel->fields ? *wheel->fields : nlohmann::ordered_json::object();
    if (!fields.is_object()) fields = nlohmann::ordered_json::object();
    const Engine::JointSpring spring{205000.0f, 14500.0f, 0.5f};
    const Engine::WheelFrictionCurve forward{1.0f, 1.0f, 1.0f, 1.0f, 1.7f};
    const Engine::WheelFrictionCurve sideways{1.2f, 1.2f, 1.0f, 1.0f, 4.0f};
    fields["suspensionSpring"] = nlohmann::ordered_json::parse(Engine::Json::ToJson(spring));
    fields["suspensionDistance"] = 0.2f;
    fields["forceAppPointDistance"] = 0.8f;
    fields["forwardFriction"] = nlohmann::ordered_json::parse(Engine::Json::ToJson(forward));
    fields["sidewaysFriction"] = nlohmann::ordered_json::parse(Engine::Json::ToJson(sideways));
    wheel->fields = std::make_shared<const nlohmann::ordered_json>(std::move(fields));
    return own;
}

Engine::MeshRenderer* RendererOf(const Engine::Ref<Entity>& e) {
    return e ? e->GetComponent<Engine::MeshRenderer>() : nullptr;
}

}  // namespace

TankFire* TankInitSystem::VehicleComponents::mainTankFire() const {
    return fireSystemList.empty() ? nullptr : fireSystemList.front().tankFire.get();
}
TurretController* TankInitSystem::VehicleComponents::mainTurretController() const {
    return fireSystemList.empty() ? nullptr : fireSystemList.front().turretController.get();
}

PlayerTankControllerParameter& TankInitSystem::PTCParameter() { return vehicleTextData->PTCParameter; }
PlayerStateParameter& TankInitSystem::PSParameter() { return vehicleTextData->PSParameter; }
TankFireParameter TankInitSystem::TFParameter() const { return vehicleTextData->TFParameter; }
MouseTurretParameter TankInitSystem::MTParameter() const { return vehicleTextData->MTParameter; }

void TankInitSystem::InitTankInitSystem() {
    if (_InstanceNetType == Halvorn::Core::InstanceNetType::None) {
        Debug::Log("Return");
        return;
    }
    if (hasInited) return;

    // The handlers run only while this vehicle is still there.
    VehicleAssembly::RequestData(*this, [this](const Engine::AssetPtr& asset) { OnDataLoaded(asset); });
    hasInited = true;
}

void TankInitSystem::OnDataLoaded(const std::shared_ptr<Engine::Asset>& asset) {
    auto data = Engine::AssetCast<VehicleTextData>(asset);
    if (!data) {
        Debug::Log("Missing local vehicle : " + VehicleName);
        return;
    }
    // Every later change applies to this vehicle's copy only.
    vehicleTextData = data->Clone();

    VehicleAssembly::RequestModel(*this, [this](const Engine::AssetPtr& model) { OnModelLoaded(model); });
}

void TankInitSystem::OnModelLoaded(const std::shared_ptr<Engine::Asset>& asset) {
    auto model = Engine::AssetCast<Engine::EntityTemplate>(asset);
    if (!model) {
        Debug::LogWarning("TankInitSystem \"" + VehicleName + "\": no model in the bundle \"" + VehicleName +
                          "_pre\"; the vehicle is not assembled");
        return;
    }
    Assemble(model);
}

// The whole vehicle in one pass, each step in its own function below in the order it runs here. The identity
// goes into the record of parts just before the role's state component, the drive only once every part is
// wired.
void TankInitSystem::Assemble(const std::shared_ptr<Engine::EntityTemplate>& model) {
    using R = Halvorn::Core::InstanceNetType;
    const R role = _InstanceNetType;
    const bool localPlayer = IsLocalPlayer(role);

    // The component is known to be alive here: the model request hands the model on only then.
    std::shared_ptr<VehicleInfo> info = LookUpCatalogueEntry();
    Entity* mesh = InstantiateModel(*model);
    if (!mesh) return;
    auto* refs = mesh->GetComponent<VehicleComponentsReferenceManager>();

    MatchShaderFamily(*mesh, info.get());
    VehicleAssembly::ApplyModOverrides(VehicleName, *vehicleTextData);
    vehicleComponents.buffManager = std::make_shared<BuffManager>();
    VehicleAssembly::MountEquipment(*vehicleComponents.buffManager, equipmentBuffDataList, *vehicleTextData);
    AddDamageMarksAndBoundObjects(*mesh);
    Engine::Rigidbody* body = TakeReferencePointsAndBody(*mesh, *refs);

    auto* drive = mesh->AddComponent<PlayerTracksController>();
    auto* identity = mesh->AddComponent<Identity>();
    ApplyVehiclePhysicMaterial(*mesh);
    rig = body;
    PutHullOnVehicleLayer(*mesh);

    Entity* cameraEntity = localPlayer ? CreateLocalPlayerCamera(mesh) : nullptr;
    MountTurretsAndGuns(*mesh, *refs, cameraEntity, role, ListGunMounts(*refs), ListGunParameters());
    if (localPlayer) SetUpLocalPlayerCamera(cameraEntity);

    EngineSoundModule* engineSound = AddEngineSound(*mesh, *refs);
    RequestEngineSmoke(*refs);
    AddVehicleState(*mesh, *engineSound, *drive);

    FitWheelTemplate(*drive);
    WrapWheels(*refs);
    GiveDriveItsWheels(*drive, *refs);
    LayTracks(*drive, *refs, localPlayer || isForceAdvanceTrack);
    GiveDriveItsDynamics(*drive, *refs);

    AddRoleStateComponent(role, *drive, *identity);
    vehicleComponents.playerTracksController = drive;
    vehicleComponents.identity = identity;
    RememberAsPlayerVehicle(role, *identity);
    MarkDestroyedAndGreyOnDeath();

    VehicleAssembly::AnnounceSpawned(*this);
    VehicleAssembly::AnnounceLoaded(*this);
}

std::shared_ptr<VehicleInfo> TankInitSystem::LookUpCatalogueEntry() const {
    return VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo(VehicleName) : nullptr;
}

// The model under this entity at its origin, or nothing: a model that lacks a point the parts need is refused
// whole, with every missing piece named.
Entity* TankInitSystem::InstantiateModel(const Engine::EntityTemplate& model) {
    Entity* mesh = model.Instantiate(&transform());
    if (!mesh) {
        Debug::LogError("TankInitSystem \"" + VehicleName + "\": the model cannot be instantiated");
        return nullptr;
    }
    mesh->transform().SetLocalPositionAndRotation(Engine::Vector3(0.0f), Engine::Math::Identity());
    auto* refs = mesh->GetComponent<VehicleComponentsReferenceManager>();
    const std::string problems = refs ? VehicleDataValidator::CheckModel(*vehicleTextData, *refs)
                                      : std::string("the model root has no VehicleComponentsReferenceManager");
    if (!problems.empty()) {
        Debug::LogError("TankInitSystem \"" + VehicleName + "\": the model cannot be assembled: " + problems);
        Engine::DestroyImmediate(mesh);
        return nullptr;
    }
    InstanceMesh = mesh;
    return mesh;
}

// Shaders of the target family, unless the catalogue lets the vehicle keep its own.
void TankInitSystem::MatchShaderFamily(Entity& mesh, const VehicleInfo* info) {
    if (info && !info->allowCustomShader) AssetShaderManager::ReplaceShader(mesh, info->isExtraFile);
}

// Damage marks, and the list of objects that go with the vehicle, emptied when it dies.
void TankInitSystem::AddDamageMarksAndBoundObjects(Entity& mesh) {
    vehicleComponents.damageStickManager = mesh.AddComponent<VehicleDamageStickManager>();
    vehicleRemoveManagerModule = mesh.AddComponent<VehicleRemoveManagerModule>();
    Engine::Ref<VehicleRemoveManagerModule> removeList = vehicleRemoveManagerModule;
    onVehicleDestroyed.Add([removeList] {
        if (removeList) removeList->Clean();
    });
}

Engine::Rigidbody* TankInitSystem::TakeReferencePointsAndBody(Entity& mesh, VehicleComponentsReferenceManager& refs) {
    referenceManager = &refs;
    auto* body = mesh.GetComponent<Engine::Rigidbody>();
    vehicleComponents.rigidbody = body;
    return body;
}

void TankInitSystem::PutHullOnVehicleLayer(Entity& mesh) {
    if (Entity* mainBody = mesh.Find("MainBody")) {
        const int layer = Engine::LayerMask::NameToLayer("VehicleRig");
        if (layer >= 0) mainBody->layer = layer;
        else Debug::LogWarning("TankInitSystem: no physics layer is named 'VehicleRig'; \"MainBody\" keeps its layer");
    } else {
        Debug::LogWarning("TankInitSystem \"" + VehicleName + "\": the model has no \"MainBody\"");
    }
}

// One transform entry per gun on the model, the main gun first.
std::vector<FireSystemTransform> TankInitSystem::ListGunMounts(const VehicleComponentsReferenceManager& refs) const {
    std::vector<FireSystemTransform> transforms;
    transforms.push_back(FireSystemTransform{refs.TurretGameObject, refs.GunGameObject, refs.GunDymGameObject,
                                             refs.FFPoint, refs.EffectStart, refs.FFPoint});
    transforms.insert(transforms.end(), refs.mutiTurretTrans.begin(), refs.mutiTurretTrans.end());
    return transforms;
}

// One parameter entry per gun, the main gun's from the vehicle's own blocks first.
std::vector<FireSystemData> TankInitSystem::ListGunParameters() const {
    std::vector<FireSystemData> parameters;
    {
        FireSystemData main;
        main.tankFireParameter = TFParameter();
        main.turretParameter = MTParameter();
        parameters.push_back(std::move(main));
    }
    parameters.insert(parameters.end(), vehicleTextData->MultiFireSystemData.begin(),
                      vehicleTextData->MultiFireSystemData.end());
    return parameters;
}

// A turret and a gun per entry (the model check guarantees a parameter entry for each).
void TankInitSystem::MountTurretsAndGuns(Entity& mesh, const VehicleComponentsReferenceManager& refs,
                                         Entity* cameraEntity, Halvorn::Core::InstanceNetType role,
                                         const std::vector<FireSystemTransform>& transforms,
                                         const std::vector<FireSystemData>& parameters) {
    const bool spg = PSParameter().vehicleType == VehicleType::SPG;
    for (std::size_t i = 0; i < transforms.size() && i < parameters.size(); ++i) {
        const FireSystemTransform& t = transforms[i];
        const FireSystemData& p = parameters[i];

        auto* turret = mesh.AddComponent<TurretController>();
        // The local player's turrets aim at the point the camera looks at.
        if (cameraEntity)
            if (Entity* aim = cameraEntity->Find("CameraTarget")) turret->target = aim;
        turret->turretTransform = t.turret;
        turret->gunTransform = t.gun;
        turret->dymTransform = t.dym;
        turret->turretParams = p.turretParameter;
        turret->tankInitSystem = this;
        turret->Initialized();

        auto* gun = mesh.AddComponent<TankFire>();
        if (i > 0) gun->isExtraTurret = true;
        gun->tankInitSystem = this;
        gun->tankFireParams = p.tankFireParameter;
        gun->GunDym = t.dym;
        gun->FFPoint = t.ffPoint;
        gun->FireEffectPoint = t.fireEffectPoint;
        gun->FireRecoilPoint = refs.FireForceFeedbackPoint;
        if (isForceDispersion && gun->tankFireParams.dispersion == 0.0f)
            gun->tankFireParams.dispersion = kForcedDispersion;
        gun->bulletCountList =
            i == 0 ? BulletCountList : std::vector<int>{p.tankFireParameter.AmmoCount, 0, 0};
        gun->MainBody = &mesh;
        gun->netType = role;
        if (spg) gun->isAutoCaclulateGravity = true;

        vehicleComponents.fireSystemList.push_back(FireSystemConfigure{gun, turret});
    }
}

EngineSoundModule* TankInitSystem::AddEngineSound(Entity& mesh, const VehicleComponentsReferenceManager& refs) {
    auto* engineSound = mesh.AddComponent<EngineSoundModule>();
    engineSound->tankInitSystem = this;
    engineSound->engineData = PTCParameter().vehicleEngineSoundData;
    engineSound->Init(&refs.EngineSound->transform());
    return engineSound;
}

// Engine smoke, when the effect arrives and the vehicle is still there.
void TankInitSystem::RequestEngineSmoke(const VehicleComponentsReferenceManager& refs) {
    Engine::Ref<TankInitSystem> self(this);
    Engine::Ref<Entity> smokePoint = refs.EngineSmoke;
    AssetBundleManager::Request("EngineSmoke", "VFX", [self, smokePoint](Engine::AssetPtr asset) {
        auto effect = Engine::AssetCast<Engine::EntityTemplate>(asset);
        if (!effect || !self || !smokePoint || self->entity()->isDestroying()) return;
        if (Entity* smoke = effect->Instantiate(&smokePoint->transform()))
            smoke->transform().SetLocalPositionAndRotation(Engine::Vector3(0.0f), Engine::Math::Identity());
    });
}

// The vehicle state, which feeds the engine sound from the drive.
void TankInitSystem::AddVehicleState(Entity& mesh, EngineSoundModule& engineSound, PlayerTracksController& drive) {
    auto* state = mesh.AddComponent<VehicleState>();
    state->engineSoundModule = &engineSound;
    state->tankTracksController = &drive;
    drive.tankInitSystem = this;
}

// The wheel template the drive builds its wheels from; the official wheel set goes into this vehicle's own copy.
void TankInitSystem::FitWheelTemplate(PlayerTracksController& drive) {
    std::shared_ptr<Engine::EntityTemplate> wheelTemplate = PTCParameter().TankWheelCollider;
    if (wheelTemplate && WheelOverrideManager::Instance &&
        WheelOverrideManager::Instance->GetOverrideInfo(VehicleName) ==
            WheelOverrideManager::WheelOverrideType::Official) {
        if (auto own = OfficialWheelTemplate(*wheelTemplate, VehicleName)) {
            wheelTemplate = own;
            PTCParameter().TankWheelCollider = own;
        }
    }
    drive.colliderFromPrefab = wheelTemplate;
}

// Every wheel of the four wheel lists in a wrapper facing along the hull.
void TankInitSystem::WrapWheels(VehicleComponentsReferenceManager& refs) {
    for (auto* list : {&refs.RightUpperWheels, &refs.LeftUpperWheels, &refs.RightWheels, &refs.LeftWheels})
        for (auto& wheel : *list)
            if (wheel) wheel = CreateWrapper(wheel);
}

// The drive's wheels and track meshes.
void TankInitSystem::GiveDriveItsWheels(PlayerTracksController& drive, const VehicleComponentsReferenceManager& refs) {
    drive.rightUpperWheels = refs.RightUpperWheels;
    drive.leftUpperWheels = refs.LeftUpperWheels;
    drive.rightWheels = refs.RightWheels;
    drive.leftWheels = refs.LeftWheels;
    drive.leftTrack = RendererOf(refs.LeftTrack);
    drive.rightTrack = RendererOf(refs.RightTrack);
    drive.IsMobile = IsMobile();
}

// Link-by-link tracks when wanted (the player, the garage display) and the settings allow them; otherwise the
// track bones are the wheels and the model's track meshes stay.
void TankInitSystem::LayTracks(PlayerTracksController& drive, VehicleComponentsReferenceManager& refs,
                               bool wantLinks) {
    if (wantLinks && PTCParameter().TrackData && uGUI_QualitySetting::graphic.isAdvanceTrack) {
        drive.B_CalculateWheelOrBonePosition = true;
        drive.leftTrackBones = CreateTrack(true, refs.VehicleDynamics, drive);
        drive.rightTrackBones = CreateTrack(false, refs.VehicleDynamics, drive);
        if (refs.LeftTrack) refs.LeftTrack->SetActive(false);
        if (refs.RightTrack) refs.RightTrack->SetActive(false);
    } else {
        drive.B_CalculateWheelOrBonePosition = false;
        drive.leftTrackBones = drive.leftWheels;
        drive.rightTrackBones = drive.rightWheels;
    }
}

// The drive's dynamics root, centre of mass and parameters.
void TankInitSystem::GiveDriveItsDynamics(PlayerTracksController& drive, const VehicleComponentsReferenceManager& refs) {
    drive.vehicleDynamicsTransform = refs.VehicleDynamics;
    drive.COM = refs.CenterOfGravity;
    drive.PtcParameter = PTCParameter();
}

// The state component of the role. Garage (9) and the other roles (5, 6, 7) get none, and their armour is left
// unset: a hit on a box without a state is reported nowhere (the armour box logs it).
void TankInitSystem::AddRoleStateComponent(Halvorn::Core::InstanceNetType role, PlayerTracksController& drive,
                                           Identity& identity) {
    vehicleComponents.identity = &identity;
    if (IsLocalPlayer(role)) SetUpLocalPlayer(drive);
    else if (IsBot(role)) SetUpBot(drive);
}

// The last vehicle that is not a bot is the one the player's screens read.
void TankInitSystem::RememberAsPlayerVehicle(Halvorn::Core::InstanceNetType role, Identity& identity) {
    if (IsBot(role)) return;
    PlayerGameData::playerIdentity = &identity;
    PlayerGameData::playerState = vehicleComponents.playerState;
    PlayerGameData::playerCamera = entity()->GetComponentInChildren<Engine::Camera>(true);
    if (PlayerState* state = vehicleComponents.playerState) state->Initialized();
}

// Death: marked destroyed, then greyed.
void TankInitSystem::MarkDestroyedAndGreyOnDeath() {
    Engine::Ref<TankInitSystem> self(this);
    onVehicleDestroyed.Add([self] {
        if (self) self->isDestroyed = true;
    });
    onVehicleDestroyed.Add([self] {
        if (self) self->GreyOut();
    });
}

void TankInitSystem::ApplyVehiclePhysicMaterial(Entity& model) {
    // A run without the service set (a tool, a test rig) has none; the boxes keep the default surface.
    if (!StaticResourcesReferences::Instance || !StaticResourcesReferences::Instance->VehiclePhysicMaterial) return;
    auto shared = Engine::AssetCast<Engine::PhysicMaterialAsset>(StaticResourcesReferences::Instance->VehiclePhysicMaterial);
    if (!shared) {
        Debug::LogWarning("TankInitSystem \"" + VehicleName + "\": the shared VehiclePhysicMaterial '" +
                          StaticResourcesReferences::Instance->VehiclePhysicMaterial->name +
                          "' is not a physic material; the hull keeps the default surface");
        return;
    }
    for (Engine::BoxCollider* box : model.GetComponentsInChildren<Engine::BoxCollider>(true))
        if (!box->isTrigger) box->sharedMaterial = shared->material;
}

Entity* TankInitSystem::CreateLocalPlayerCamera(Entity* model) {
    VehicleControlEvents::CleanEvents();
    auto camera = Engine::Resources::Load<Engine::EntityTemplate>("MainCamera");
    if (!camera) {
        Debug::LogError("TankInitSystem \"" + VehicleName + "\": no built-in \"MainCamera\"; the vehicle has no camera");
        return nullptr;
    }
    Entity* e = camera->Instantiate(&model->transform());
    e->name = "MainCamera";
    e->transform().SetLocalPositionAndRotation(Engine::Vector3(0.0f), Engine::Quaternion());
    return e;
}

// Camera set-up of the local player's vehicle: the pivot and the settings screen's camera height, then the
// camera's orbit and sight points, the turret hidden in the sight view, the sight effect and the damage marks
// that only the orbit view shows.
void TankInitSystem::SetUpLocalPlayerCamera(Entity* cameraEntity) {
    Entity* target = referenceManager ? referenceManager->MainCameraFollowTarget.get() : nullptr;
    if (Engine::Transform* pivot = target ? target->transform().parent() : nullptr) {
        defaultCameraPivot = pivot->localPosition();
        UpdateCameraHeight(defaultCameraPivot);
        if (gHasCameraHeightHandler) uGUI_QualitySetting::OnCameraHeightChanged.Remove(gCameraHeightToken);
        Engine::Ref<TankInitSystem> self(this);
        const Engine::Vector3 defaultPivot = defaultCameraPivot;
        gCameraHeightToken = uGUI_QualitySetting::OnCameraHeightChanged.Add([self, defaultPivot] {
            if (self) self->UpdateCameraHeight(defaultPivot);
        });
        gHasCameraHeightHandler = true;
    }
    if (!cameraEntity) return;

    vehicleComponents.mainCamera = cameraEntity->GetComponent<Engine::Camera>();
    PlayerCamera* camera = cameraEntity->GetComponent<PlayerCamera>();
    vehicleComponents.vehicleCamera = camera;
    if (!camera) {
        Debug::LogError("TankInitSystem \"" + VehicleName + "\": \"MainCamera\" has no PlayerCamera");
        return;
    }
    camera->currentTargetPoint = target;
    camera->topTrans = target;
    camera->gunnerTrans = referenceManager->FFPoint;
    camera->IsMobile = IsMobile();
    camera->isAllowZoom = PSParameter().vehicleType != VehicleType::SPG;
    camera->SetCameraDirection(transform().forward());
    if (Entity* turret = referenceManager->TurretGameObject.get())
        for (Engine::MeshRenderer* r : turret->GetComponentsInChildren<Engine::MeshRenderer>(true))
            camera->cullObjectsMeshs.push_back(r);
    // The camera's post-processing profile is its own: each instance of the template carries a copy.

    VehicleFireCrossEffect* cross = cameraEntity->GetComponent<VehicleFireCrossEffect>();
    vehicleComponents.vehicleFireCrossEffect = cross;
    if (cross) {
        if (TurretController* main = vehicleComponents.mainTurretController()) cross->GunTransfrom = main->gunTransform;
        Engine::Ref<VehicleFireCrossEffect> crossRef(cross);
        camera->OnZoomStateChanged.Add([crossRef](bool zoomedIn) {
            if (!crossRef) return;
            if (zoomedIn) crossRef->OnUseFireCross();
            else crossRef->OnStopUsingFireCross();
        });
        cross->Initialize();
    }
    if (auto* post = cameraEntity->GetComponent<PostCameraEffect>()) post->Initialize();
    Engine::Ref<VehicleDamageStickManager> marks(vehicleComponents.damageStickManager.get());
    camera->OnZoomStateChanged.Add([marks](bool zoomedIn) {
        if (marks) marks->ToggleSticks(!zoomedIn);
    });
}

// The local player's state step: the player's state component with this vehicle, its parameters, name, hit
// points, touch flag and cameras; its own set-up (Initialized) runs once the record is complete
// (RememberAsPlayerVehicle).
void TankInitSystem::SetUpLocalPlayer(PlayerTracksController&) {
    auto* state = InstanceMesh->AddComponent<PlayerState>();
    state->tankInitSystem = this;
    state->playerStateParameter = PSParameter();
    state->vehicleName = VehicleName;
    state->HP = PSParameter().Health;
    state->IsMobile = IsMobile();
    state->mainCamera = vehicleComponents.mainCamera;
    state->tankCamera = vehicleComponents.vehicleCamera;
    basePlayerState = state;
    vehicleComponents.basePlayerState = state;
    vehicleComponents.playerState = state;

    VehicleAssembly::InitIdentity(*this, *vehicleComponents.identity, Halvorn::Core::InstanceNetType::GameNetWorkOffline,
                                  VehicleInfo::Type::Ground, PSParameter().Health);
    InitializeHitBoxes();
    if (auto input = SharedInput()) {
        input->Enable();
        gInputHolder = this;
    }
}

void TankInitSystem::SetUpBot(PlayerTracksController& drive) {
    auto* bot = InstanceMesh->AddComponent<BotModule>();
    auto think = std::make_shared<BotThinkData>();
    think->ptc = &drive;
    think->team = ownerTeam;
    think->tankFire = vehicleComponents.mainTankFire();
    think->turretController = vehicleComponents.mainTurretController();
    think->identity = vehicleComponents.identity;
    think->tankInitSystem = this;
    bot->thinkData = think;
    bot->thinkLogic = thinkLogic;
    bot->HP = PSParameter().Health;
    bot->vehicleName = VehicleName;

    VehicleAssembly::InitIdentity(*this, *vehicleComponents.identity,
                                  Halvorn::Core::InstanceNetType::GameNetWorkBotClient, VehicleInfo::Type::Ground,
                                  PSParameter().Health);
    bot->Initialize();
    basePlayerState = bot;
    vehicleComponents.basePlayerState = bot;
    InitializeHitBoxes();
}

void TankInitSystem::InitializeHitBoxes() {
    VehicleAssembly::InitializeHitBoxes(*this, entity()->GetComponentsInChildren<HitBox>(true),
                                        vehicleComponents.HitBoxes);
}

void TankInitSystem::GreyOut() {
    for (Engine::MeshRenderer* r : entity()->GetComponentsInChildren<Engine::MeshRenderer>(true))
        for (Engine::Material* m : r->materials()) {
            if (!m) continue;
            m->color = kDestroyedColor;
            m->colors["_Color"] = kDestroyedColor;
        }
}

Engine::Entity* TankInitSystem::CreateWrapper(Engine::Entity* t) {
    Engine::Transform& original = t->transform();
    Entity* wrapper = Entity::Create(t->name + "_Wrapper", original.parent());
    wrapper->transform().SetLocalPosition(original.localPosition());
    wrapper->transform().SetLocalScale(original.localScale());
    const Entity* cog = referenceManager ? referenceManager->CenterOfGravity.get() : nullptr;
    const Engine::Vector3 forward = cog ? cog->transform().forward() : transform().forward();
    wrapper->transform().SetRotation(Engine::Math::LookRotation(forward, Engine::Vector3(0.0f, 1.0f, 0.0f)));
    original.SetParent(&wrapper->transform(), true);
    return wrapper;
}

std::vector<Engine::Ref<Engine::Entity>> TankInitSystem::CreateTrack(bool isLeft, Engine::Entity* parent,
                                                                     PlayerTracksController& drive) {
    const VehicleTrackData& data = *PTCParameter().TrackData;
    Entity* track = Entity::Create(std::string("Track") + (isLeft ? "True" : "False"));
    auto* links = track->AddComponent<TracksController>();
    if (!isLeft) links->isRight = true;
    links->Distance = data.TrackDistance;
    links->TrackMesh = isLeft && data.LeftTrackMesh ? data.LeftTrackMesh : data.TrackMesh;

    std::vector<Engine::Ref<Entity>> nodes;
    nodes.reserve(data.RelativeBones.size());
    for (const Engine::Vector3& bone : data.RelativeBones) {
        Entity* node = Entity::Create("Node", &track->transform());
        node->transform().SetLocalPosition(bone);
        nodes.push_back(node);
    }
    links->TrackPoints = nodes;

    links->TTC = &drive;
    track->transform().SetParent(parent ? &parent->transform() : nullptr, false);
    track->transform().SetLocalRotation(Engine::Math::Identity());
    track->transform().SetLocalPosition(isLeft ? data.LeftTrackCenter : data.RightTrackCenter);
    links->isAnimated = true;

    // Spring nodes count from 1.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (int springNode : data.SpringNode)
            if (springNode == static_cast<int>(i) + 1) nodes[i]->AddComponent<TrackSpring>()->Init(&drive);

    links->Initialized();
    return nodes;
}

void TankInitSystem::UpdateCameraHeight(const Engine::Vector3& defaultPivot) {
    if (!CommonDataManager::Instance || !referenceManager || !referenceManager->MainCameraFollowTarget) return;
    Engine::Transform* pivot = referenceManager->MainCameraFollowTarget->transform().parent();
    if (!pivot) return;
    for (const CommonData::CameraHeight& entry : CommonDataManager::Instance->GetCameraHeightList()) {
        if (entry.vehicleName != VehicleName) continue;
        pivot->SetLocalPosition(defaultPivot + entry.height * Engine::Vector3(0.0f, 1.0f, 0.0f));
        return;
    }
}

void TankInitSystem::OnDestroy() {
    BaseInitSystem::OnDestroy();
    if (!IsLocalPlayer(_InstanceNetType)) return;
    // A respawned local vehicle that already took the input keeps it.
    if (gInputHolder && gInputHolder.get() != this) return;
    if (auto input = SharedInput()) input->Disable();
    if (gInputHolder.get() == this) gInputHolder = nullptr;
}

namespace {
const Engine::GameStateRegistrar kPlayerGameDataState{"PlayerGameData", {kVehiclesStateLayer, 0},
                                                      &PlayerGameData::Reset};
}

}  // namespace Halvorn::Core
