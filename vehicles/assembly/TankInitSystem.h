// A complete ground vehicle made from an empty entity: the vehicle's data asset and model come from their
// bundles through the asset queue, the model is instantiated under the entity, mod overrides and equipment
// are folded into the vehicle's own copy of the parameters, and every part is added and wired (drive,
// identity, one turret and one gun per weapon, camera for the local player, engine sound, effects, vehicle
// state, tracks, armour boxes, the state component of the role). The spawner then hears onVehicleLoaded.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/stores/AchievementData.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/base/BaseInitSystem.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Asset;
class Camera;
class EntityTemplate;
class Entity;
class Material;
class Rigidbody;
}  // namespace Engine

namespace Halvorn::Core {

class BotLogic;
class BuffManager;
class CamouflageData;
class EngineSoundModule;
class EquipmentBuffData;
class HitBox;
class Identity;
class PlayerCamera;
class PlayerState;
class PlayerTracksController;
class TankFire;
class TurretController;
class VehicleDamageStickManager;
class VehicleFireCrossEffect;
class VehicleInfo;
class VehicleRemoveManagerModule;

// One gun: its fire system and its turret.
struct FireSystemConfigure {
    Engine::Ref<TankFire> tankFire;
    Engine::Ref<TurretController> turretController;
};

class TankInitSystem : public BaseInitSystem {
public:
    // The parts of the assembled vehicle.
    struct VehicleComponents {
        Engine::Ref<PlayerTracksController> playerTracksController;
        Engine::Ref<PlayerCamera> vehicleCamera;
        Engine::Ref<Engine::Camera> mainCamera;
        // Entry 0 is the main gun.
        std::vector<FireSystemConfigure> fireSystemList;
        Engine::Ref<Identity> identity;
        Engine::Ref<PlayerState> playerState;
        Engine::Ref<BasePlayerState> basePlayerState;
        std::shared_ptr<BuffManager> buffManager;
        Engine::Ref<VehicleDamageStickManager> damageStickManager;
        std::vector<Engine::Ref<HitBox>> HitBoxes;
        Engine::Ref<Engine::Rigidbody> rigidbody;
        Engine::Ref<VehicleFireCrossEffect> vehicleFireCrossEffect;
        std::vector<std::shared_ptr<Engine::Material>> vehicleMats;

        // Valid once the guns are made.
        TankFire* mainTankFire() const;
        TurretController* mainTurretController() const;
    };

    // The instantiated model, a child of this entity.
    Engine::Ref<Engine::Entity> InstanceMesh;
    // This vehicle's own copy of its data asset.
    std::shared_ptr<VehicleTextData> vehicleTextData;
    bool ShowHitBoxInspecter = true;
    // Link-by-link tracks even for a vehicle that is not the player's (the garage display).
    bool isForceAdvanceTrack = false;
    Engine::Ref<VehicleRemoveManagerModule> vehicleRemoveManagerModule;
    Engine::Ref<VehicleComponentsReferenceManager> referenceManager;
    VehicleComponents vehicleComponents;
    // A bot's behaviour, set by the spawner.
    std::shared_ptr<BotLogic> thinkLogic;
    // Mounted equipment, set by the spawner.
    std::vector<std::shared_ptr<EquipmentBuffData>> equipmentBuffDataList;
    // Camouflage choice; none keeps the model's paint.
    std::optional<VehicleCamoData> vehicleCamoData;
    // Guns without dispersion get 0.56 (offline bot spawners).
    bool isForceDispersion = false;

    HALVORN_REFLECT_DERIVED(TankInitSystem, BaseInitSystem, ShowHitBoxInspecter, isForceAdvanceTrack,
                            isForceDispersion)

    // Starts the assembly once; it completes in a later frame.
    void InitTankInitSystem();
    bool HasInited() const { return hasInited; }

    // The vehicle copy's parameter blocks (valid once the data asset is in).
    PlayerTankControllerParameter& PTCParameter();
    PlayerStateParameter& PSParameter();
    TankFireParameter TFParameter() const;
    MouseTurretParameter MTParameter() const;

    // Parts of the assembly, public for the tests.
    Engine::Entity* CreateWrapper(Engine::Entity* t);
    std::vector<Engine::Ref<Engine::Entity>> CreateTrack(bool isLeft, Engine::Entity* parent,
                                                         PlayerTracksController& drive);
    void UpdateCameraHeight(const Engine::Vector3& defaultPivot);

    // Dressing of the assembled model (vehicles/look/VehicleCamo.cpp): the camouflage of the current map's
    // season, a given camouflage (null: the plain paint), and the player's decals.
    void ApplyVehicleCamoData();
    void ApplyCamo(std::shared_ptr<CamouflageData> camouflage);
    void ApplyDecal(const VehicleDecalPlacementData& placement);

    void OnDestroy() override;

    // The camera pivot's model position, kept when the local player's camera is set up; every camera-height
    // change starts from it.
    Engine::Vector3 defaultCameraPivot{0.0f};

private:
    void OnDataLoaded(const std::shared_ptr<Engine::Asset>& asset);
    void OnModelLoaded(const std::shared_ptr<Engine::Asset>& asset);
    // The assembly proper, once the model is in: the steps below, in this order.
    void Assemble(const std::shared_ptr<Engine::EntityTemplate>& model);
    std::shared_ptr<VehicleInfo> LookUpCatalogueEntry() const;
    Engine::Entity* InstantiateModel(const Engine::EntityTemplate& model);
    void MatchShaderFamily(Engine::Entity& mesh, const VehicleInfo* info);
    void AddDamageMarksAndBoundObjects(Engine::Entity& mesh);
    Engine::Rigidbody* TakeReferencePointsAndBody(Engine::Entity& mesh, VehicleComponentsReferenceManager& refs);
    void PutHullOnVehicleLayer(Engine::Entity& mesh);
    std::vector<FireSystemTransform> ListGunMounts(const VehicleComponentsReferenceManager& refs) const;
    std::vector<FireSystemData> ListGunParameters() const;
    void MountTurretsAndGuns(Engine::Entity& mesh, const VehicleComponentsReferenceManager& refs,
                             Engine::Entity* cameraEntity, Halvorn::Core::InstanceNetType role,
                             const std::vector<FireSystemTransform>& transforms,
                             const std::vector<FireSystemData>& parameters);
    EngineSoundModule* AddEngineSound(Engine::Entity& mesh, const VehicleComponentsReferenceManager& refs);
    void RequestEngineSmoke(const VehicleComponentsReferenceManager& refs);
    void AddVehicleState(Engine::Entity& mesh, EngineSoundModule& engineSound, PlayerTracksController& drive);
    void FitWheelTemplate(PlayerTracksController& drive);
    void WrapWheels(VehicleComponentsReferenceManager& refs);
    void GiveDriveItsWheels(PlayerTracksController& drive, const VehicleComponentsReferenceManager& refs);
    void LayTracks(PlayerTracksController& drive, VehicleComponentsReferenceManager& refs, bool wantLinks);
    void GiveDriveItsDynamics(PlayerTracksController& drive, const VehicleComponentsReferenceManager& refs);
    void AddRoleStateComponent(Halvorn::Core::InstanceNetType role, PlayerTracksController& drive, Identity& identity);
    void RememberAsPlayerVehicle(Halvorn::Core::InstanceNetType role, Identity& identity);
    void MarkDestroyedAndGreyOnDeath();
    // The shared vehicle physic material on every box collider of the model that is not a trigger.
    void ApplyVehiclePhysicMaterial(Engine::Entity& model);
    // The local player's camera: made from the built-in "MainCamera" under the model.
    Engine::Entity* CreateLocalPlayerCamera(Engine::Entity* model);
    // The camera's wiring: pivot and stored height, orbit and sight points, turret culling, sight effect.
    void SetUpLocalPlayerCamera(Engine::Entity* cameraEntity);
    // The local player's state step: identity, armour, input.
    void SetUpLocalPlayer(PlayerTracksController& drive);
    void SetUpBot(PlayerTracksController& drive);
    void InitializeHitBoxes();
    void GreyOut();

    bool hasInited = false;
};

}  // namespace Halvorn::Core
