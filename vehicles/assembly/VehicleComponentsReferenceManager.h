// The named points of a vehicle model, on the model's root: camera targets, dynamics root, centre of gravity,
// tracks, the main gun's turret, gun, barrel and muzzle, effect points, the wheel lists and the extra guns.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <vector>

namespace Engine {
class Entity;
class Rigidbody;
}  // namespace Engine

namespace Halvorn::Core {

// One gun's parts on the model.
struct FireSystemTransform {
    Engine::Ref<Engine::Entity> turret;
    Engine::Ref<Engine::Entity> gun;
    // The barrel part the recoil moves back.
    Engine::Ref<Engine::Entity> dym;
    // Muzzle: shells start here along its forward.
    Engine::Ref<Engine::Entity> ffPoint;
    Engine::Ref<Engine::Entity> fireEffectPoint;
    // Not read by the game.
    Engine::Ref<Engine::Entity> gunFollowerTrans;

    HALVORN_REFLECT(FireSystemTransform, turret, gun, dym, ffPoint, fireEffectPoint, gunFollowerTrans)
};

class VehicleComponentsReferenceManager : public Engine::Component {
public:
    // The player camera's orbit target; its parent is the pivot the stored camera height raises.
    Engine::Ref<Engine::Entity> MainCameraFollowTarget;
    Engine::Ref<Engine::Entity> MainCameraGunner;
    // Where other vehicles aim.
    Engine::Ref<Engine::Entity> BotPoint;
    // The drive's dynamics root and the parent of link-by-link tracks.
    Engine::Ref<Engine::Entity> VehicleDynamics;
    Engine::Ref<Engine::Entity> CenterOfGravity;
    // Track meshes; may be empty (wheeled vehicles).
    Engine::Ref<Engine::Entity> LeftTrack;
    Engine::Ref<Engine::Entity> RightTrack;
    // The main gun.
    Engine::Ref<Engine::Entity> TurretGameObject;
    Engine::Ref<Engine::Entity> GunGameObject;
    Engine::Ref<Engine::Entity> GunDymGameObject;
    Engine::Ref<Engine::Entity> FFPoint;
    Engine::Ref<Engine::Entity> EffectStart;
    // Recoil point of every gun; its forward is the recoil axis.
    Engine::Ref<Engine::Entity> FireForceFeedbackPoint;
    Engine::Ref<Engine::Entity> EngineSmoke;
    Engine::Ref<Engine::Entity> EngineSound;
    // Not read by the game.
    Engine::Ref<Engine::Entity> TurretHitBox;
    Engine::Ref<Engine::Entity> MainHitBox;
    Engine::Ref<Engine::Entity> GunHitBox;
    Engine::Ref<Engine::Entity> DymHitBox;
    Engine::Ref<Engine::Rigidbody> VehiclePhysic;
    // Wheel models, front to back. A side needs three road wheels; only the first ten are simulated.
    std::vector<Engine::Ref<Engine::Entity>> RightUpperWheels;
    std::vector<Engine::Ref<Engine::Entity>> LeftUpperWheels;
    std::vector<Engine::Ref<Engine::Entity>> RightWheels;
    std::vector<Engine::Ref<Engine::Entity>> LeftWheels;
    // The extra guns, in the order of the data asset's MultiFireSystemData.
    std::vector<FireSystemTransform> mutiTurretTrans;

    HALVORN_REFLECT(VehicleComponentsReferenceManager, MainCameraFollowTarget, MainCameraGunner, BotPoint,
                    VehicleDynamics, CenterOfGravity, LeftTrack, RightTrack, TurretGameObject, GunGameObject,
                    GunDymGameObject, FFPoint, EffectStart, FireForceFeedbackPoint, EngineSmoke, EngineSound,
                    TurretHitBox, MainHitBox, GunHitBox, DymHitBox, VehiclePhysic, RightUpperWheels, LeftUpperWheels,
                    RightWheels, LeftWheels, mutiTurretTrans)
};

}  // namespace Halvorn::Core
