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
#include "foundation/bundles/AssetRequestTask.h"
#include "foundation/catalogue/VehicleInfoManager.h"
#include "foundation/input/GameControl.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "foundation/mods/ScriptableModManager.h"
#include "foundation/settings/PostCameraEffect.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/shaders/AssetShaderManager.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "foundation/state/GameEventManager.h"
#include "foundation/stores/CommonDataManager.h"
#include "vehicles/assembly/VehicleDataValidator.h"
#include "vehicles/assembly/VehicleExternalTextData.h"
#include "vehicles/assembly/VehicleExternalTextDataManager.h"
#include "vehicles/assembly/VehicleRemoveManagerModule.h"
#include "vehicles/assembly/WheelOverrideManager.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/camera/VehicleControlEvents.h"
#include "vehicles/camera/VehicleFireCrossEffect.h"
#include "vehicles/buffs/BuffData.h"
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

#include <functional>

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

    AssetRequestTask task;
    task.SetAssetBundleName(VehicleName, "data");
    Engine::Ref<TankInitSystem> self(this);
    task.onAssetLoaded = [self](Engine::AssetPtr asset) {
        // A vehicle removed while its bundles load builds nothing.
        if (self && !self->entity()->isDestroying()) self->OnDataLoaded(asset);
    };
    AssetBundleManager::LoadAssetFromAssetBundle(std::move(task));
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

    AssetRequestTask task;
    task.SetAssetBundleName(VehicleName + "_pre", AssetBundleManager::vehicleABVariant);
    Engine::Ref<TankInitSystem> self(this);
    task.onAssetLoaded = [self](Engine::AssetPtr model) {
        if (self && !self->entity()->isDestroying()) self->OnModelLoaded(model);
    };
    AssetBundleManager::LoadAssetFromAssetBundle(std::move(task));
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

void TankInitSystem::Assemble(const std::shared_ptr<Engine::EntityTemplate>& model) {
    using R = Halvorn::Core::InstanceNetType;
    const R role = _InstanceNetType;
    const bool localPlayer = IsLocalPlayer(role);

    // 1-2. Catalogue entry; the component is known to be alive here.
    std::shared_ptr<VehicleInfo> info =
        VehicleInfoManager::Instance ? VehicleInfoManager::Instance->GetVehicleInfo(VehicleName) : nullptr;

    // 3. The model under this entity.
    Entity* mesh = model->Instantiate(&transform());
    if (!mesh) {
        Debug::LogError("TankInitSystem \"" + VehicleName + "\": the model cannot be instantiated");
        return;
    }
    mesh->transform().SetLocalPositionAndRotation(Engine::Vector3(0.0f), Engine::Math::Identity());
    // A model that lacks a point the parts need is refused whole, with every missing piece named.
    auto* refs = mesh->GetComponent<VehicleComponentsReferenceManager>();
    const std::string problems = refs ? VehicleDataValidator::CheckModel(*vehicleTextData, *refs)
                                      : std::string("the model root has no VehicleComponentsReferenceManager");
    if (!problems.empty()) {
        Debug::LogError("TankInitSystem \"" + VehicleName + "\": the model cannot be assembled: " + problems);
        Engine::DestroyImmediate(mesh);
        return;
    }
    InstanceMesh = mesh;

    // 4. Shaders of the target family.
    if (info && !info->allowCustomShader) AssetShaderManager::ReplaceShader(*mesh, info->isExtraFile);

    // 5. The player's parameter override for this vehicle.
    if (VehicleExternalTextDataManager::Instance)
        if (auto over = VehicleExternalTextDataManager::Instance->GetVehicleData(VehicleName))
            over->ApplyTo(*vehicleTextData);

    // 6. Equipment.
    vehicleComponents.buffManager = std::make_shared<BuffManager>();
    for (const auto& item : equipmentBuffDataList)
        if (item) vehicleComponents.buffManager->AddEquipmentBuff(item);
    vehicleComponents.buffManager->Initialize();
    vehicleComponents.buffManager->ApplyToVehicleData(*vehicleTextData);

    // 7. Damage marks and the objects that go with the vehicle.
    vehicleComponents.damageStickManager = mesh->AddComponent<VehicleDamageStickManager>();
    vehicleRemoveManagerModule = mesh->AddComponent<VehicleRemoveManagerModule>();
    {
        Engine::Ref<VehicleRemoveManagerModule> removeList = vehicleRemoveManagerModule;
        onVehicleDestroyed.Add([removeList] {
            if (removeList) removeList->Clean();
        });
    }

    // 8. Points and body.
    referenceManager = refs;
    auto* body = mesh->GetComponent<Engine::Rigidbody>();
    vehicleComponents.rigidbody = body;

    // 9. Drive and identity.
    auto* drive = mesh->AddComponent<PlayerTracksController>();
    auto* identity = mesh->AddComponent<Identity>();

    // 10. The shared vehicle physic material on the hull's contact boxes, so hulls slide off walls and each
    // other the same way whatever the model says.
    ApplyVehiclePhysicMaterial(*mesh);
    // 11. The vehicle's rigid body.
    rig = body;

    // 12. The hull on the vehicle layer.
    if (Entity* mainBody = mesh->Find("MainBody")) {
        const int layer = Engine::LayerMask::NameToLayer("VehicleRig");
        if (layer >= 0) mainBody->layer = layer;
        else Debug::LogWarning("TankInitSystem: no physics layer is named 'VehicleRig'; \"MainBody\" keeps its layer");
    } else {
        Debug::LogWarning("TankInitSystem \"" + VehicleName + "\": the model has no \"MainBody\"");
    }

    // 13. The local player's camera.
    Entity* cameraEntity = localPlayer ? CreateLocalPlayerCamera(mesh) : nullptr;

    // 14. One transform entry and one parameter entry per gun, the main gun first.
    std::vector<FireSystemTransform> transforms;
    transforms.push_back(FireSystemTransform{refs->TurretGameObject, refs->GunGameObject, refs->GunDymGameObject,
                                             refs->FFPoint, refs->EffectStart, refs->FFPoint});
    transforms.insert(transforms.end(), refs->mutiTurretTrans.begin(), refs->mutiTurretTrans.end());
    std::vector<FireSystemData> parameters;
    {
        FireSystemData main;
        main.tankFireParameter = TFParameter();
        main.turretParameter = MTParameter();
        parameters.push_back(std::move(main));
    }
    parameters.insert(parameters.end(), vehicleTextData->MultiFireSystemData.begin(),
                      vehicleTextData->MultiFireSystemData.end());

    // 15. A turret and a gun per entry (the model check guarantees a parameter entry for each).
    const bool spg = PSParameter().vehicleType == VehicleType::SPG;
    for (std::size_t i = 0; i < transforms.size() && i < parameters.size(); ++i) {
        const FireSystemTransform& t = transforms[i];
        const FireSystemData& p = parameters[i];

        auto* turret = mesh->AddComponent<TurretController>();
        // The local player's turrets aim at the point the camera looks at.
        if (cameraEntity)
            if (Entity* aim = cameraEntity->Find("CameraTarget")) turret->target = aim;
        turret->turretTransform = t.turret;
        turret->gunTransform = t.gun;
        turret->dymTransform = t.dym;
        turret->turretParams = p.turretParameter;
        turret->tankInitSystem = this;
        turret->Initialized();

        auto* gun = mesh->AddComponent<TankFire>();
        if (i > 0) gun->isExtraTurret = true;
        gun->tankInitSystem = this;
        gun->tankFireParams = p.tankFireParameter;
        gun->GunDym = t.dym;
        gun->FFPoint = t.ffPoint;
        gun->FireEffectPoint = t.fireEffectPoint;
        gun->FireRecoilPoint = refs->FireForceFeedbackPoint;
        if (isForceDispersion && gun->tankFireParams.dispersion == 0.0f)
            gun->tankFireParams.dispersion = kForcedDispersion;
        gun->bulletCountList =
            i == 0 ? BulletCountList : std::vector<int>{p.tankFireParameter.AmmoCount, 0, 0};
        gun->MainBody = mesh;
        gun->netType = role;
        if (spg) gun->isAutoCaclulateGravity = true;

        vehicleComponents.fireSystemList.push_back(FireSystemConfigure{gun, turret});
    }

    // 16. The local player's camera set-up.
    if (localPlayer) SetUpLocalPlayerCamera(cameraEntity);

    // 17. Engine sound.
    auto* engineSound = mesh->AddComponent<EngineSoundModule>();
    engineSound->tankInitSystem = this;
    engineSound->engineData = PTCParameter().vehicleEngineSoundData;
    engineSound->Init(&refs->EngineSound->transform());

    // 18. Engine smoke, when the effect arrives and the vehicle is still there.
    {
        Engine::Ref<TankInitSystem> self(this);
        Engine::Ref<Entity> smokePoint = refs->EngineSmoke;
        AssetBundleManager::Request("EngineSmoke", "VFX", [self, smokePoint](Engine::AssetPtr asset) {
            auto effect = Engine::AssetCast<Engine::EntityTemplate>(asset);
            if (!effect || !self || !smokePoint || self->entity()->isDestroying()) return;
            if (Entity* smoke = effect->Instantiate(&smokePoint->transform()))
                smoke->transform().SetLocalPositionAndRotation(Engine::Vector3(0.0f), Engine::Math::Identity());
        });
    }

    // 19. Engine sound fed from the drive.
    auto* state = mesh->AddComponent<VehicleState>();
    state->engineSoundModule = engineSound;
    state->tankTracksController = drive;
    drive->tankInitSystem = this;

    // 20. The wheel template; the official wheel set goes into this vehicle's own copy.
    std::shared_ptr<Engine::EntityTemplate> wheelTemplate = PTCParameter().TankWheelCollider;
    if (wheelTemplate && WheelOverrideManager::Instance &&
        WheelOverrideManager::Instance->GetOverrideInfo(VehicleName) ==
            WheelOverrideManager::WheelOverrideType::Official) {
        if (auto own = OfficialWheelTemplate(*wheelTemplate, VehicleName)) {
            wheelTemplate = own;
            PTCParameter().TankWheelCollider = own;
        }
    }
    drive->colliderFromPrefab = wheelTemplate;

    // 21. Wheel wrappers.
    for (auto* list : {&refs->RightUpperWheels, &refs->LeftUpperWheels, &refs->RightWheels, &refs->LeftWheels})
        for (auto& wheel : *list)
            if (wheel) wheel = CreateWrapper(wheel);

    // 22. Wheels and track meshes.
    drive->rightUpperWheels = refs->RightUpperWheels;
    drive->leftUpperWheels = refs->LeftUpperWheels;
    drive->rightWheels = refs->RightWheels;
    drive->leftWheels = refs->LeftWheels;
    drive->leftTrack = RendererOf(refs->LeftTrack);
    drive->rightTrack = RendererOf(refs->RightTrack);
    drive->IsMobile = IsMobile();

    // 23. Link-by-link tracks for the player (and the garage display) when the settings allow them.
    if ((localPlayer || isForceAdvanceTrack) && PTCParameter().TrackData && uGUI_QualitySetting::graphic.isAdvanceTrack) {
        drive->B_CalculateWheelOrBonePosition = true;
        drive->leftTrackBones = CreateTrack(true, refs->VehicleDynamics, *drive);
        drive->rightTrackBones = CreateTrack(false, refs->VehicleDynamics, *drive);
        if (refs->LeftTrack) refs->LeftTrack->SetActive(false);
        if (refs->RightTrack) refs->RightTrack->SetActive(false);
    } else {
        drive->B_CalculateWheelOrBonePosition = false;
        drive->leftTrackBones = drive->leftWheels;
        drive->rightTrackBones = drive->rightWheels;
    }

    // 24. Dynamics root, centre of mass, parameters.
    drive->vehicleDynamicsTransform = refs->VehicleDynamics;
    drive->COM = refs->CenterOfGravity;
    drive->PtcParameter = PTCParameter();

    // 25. The state component of the role.
    vehicleComponents.identity = identity;
    if (localPlayer) SetUpLocalPlayer(*drive);
    else if (IsBot(role)) SetUpBot(*drive);
    // Garage (9) and the other roles (5, 6, 7) get no state component, and their armour is left unset: a hit
    // on a box without a state is reported nowhere (the armour box logs it).

    // 26. The record.
    vehicleComponents.playerTracksController = drive;
    vehicleComponents.identity = identity;

    // 27. The last vehicle that is not a bot.
    if (!IsBot(role)) {
        PlayerGameData::playerIdentity = identity;
        PlayerGameData::playerState = vehicleComponents.playerState;
        PlayerGameData::playerCamera = entity()->GetComponentInChildren<Engine::Camera>(true);
        if (PlayerState* state = vehicleComponents.playerState) state->Initialized();
    }

    // 28. Death: marked destroyed, then greyed.
    {
        Engine::Ref<TankInitSystem> self(this);
        onVehicleDestroyed.Add([self] {
            if (self) self->isDestroyed = true;
        });
        onVehicleDestroyed.Add([self] {
            if (self) self->GreyOut();
        });
    }

    // 29. The announcement.
    const int instanceId = entity()->GetInstanceID();
    if (GameEventManager::onNewVehicleSpawned.HasSubscribers()) GameEventManager::onNewVehicleSpawned.Invoke(this);
    if (ScriptableModManager::OnVehicleLoaded.HasSubscribers()) ScriptableModManager::OnVehicleLoaded.Invoke(instanceId);
    if (onVehicleLoaded.HasSubscribers()) onVehicleLoaded.Invoke();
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
// points, touch flag and cameras; its own set-up (Initialized) runs once the record is complete (step 27).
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

    Identity* identity = vehicleComponents.identity;
    identity->Init(ownerTeam, Halvorn::Core::InstanceNetType::GameNetWorkOffline, VehicleInfo::Type::Ground);
    identity->SetOwnerInfo(PlayerName, uGUI_Localsize::GetContent(VehicleName), PSParameter().Health);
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

    Identity* identity = vehicleComponents.identity;
    identity->Init(ownerTeam, Halvorn::Core::InstanceNetType::GameNetWorkBotClient, VehicleInfo::Type::Ground);
    identity->SetOwnerInfo(PlayerName, uGUI_Localsize::GetContent(VehicleName), PSParameter().Health);
    bot->Initialize();
    basePlayerState = bot;
    vehicleComponents.basePlayerState = bot;
    InitializeHitBoxes();
}

void TankInitSystem::InitializeHitBoxes() {
    for (HitBox* box : entity()->GetComponentsInChildren<HitBox>(true)) {
        box->Initialized(this);
        vehicleComponents.HitBoxes.push_back(box);
    }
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
