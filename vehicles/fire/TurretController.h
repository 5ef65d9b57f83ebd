// Lays one turret (yaw) and its gun (pitch) toward a target after every frame, within the traverse and
// elevation limits and speeds of its parameters, then runs the turret's own behaviour. Each gun of a vehicle
// has one, paired with its TankFire.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "vehicles/fire/MouseTurretParameter.h"

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class TankInitSystem;

class TurretController : public Engine::Component {
public:
    // What the gun aims at: the camera's aim object, a bot's aim object, a locked enemy or the artillery aim.
    Engine::Ref<Engine::Entity> target;
    Engine::Ref<Engine::Entity> turretTransform;
    // Child of the turret; its local rotation is the elevation.
    Engine::Ref<Engine::Entity> gunTransform;
    // The recoil part (kept for others).
    Engine::Ref<Engine::Entity> dymTransform;
    MouseTurretParameter turretParams;
    // The rest pose, made by Initialized under the turret's parent.
    Engine::Ref<Engine::Entity> InitialTrans;
    // False while the turret is past its traverse limit.
    bool isTargetWithinRange = true;
    // Laying suspended (the player's turret lock).
    bool isLocked = false;
    Engine::Ref<TankInitSystem> tankInitSystem;
    // Extra elevation dialled in for lobbed fire, degrees.
    float fireAngle = 0.0f;
    // The point aimed at this frame.
    Engine::Vector3 targetPos{0.0f};

    // Called by the assembly once the transforms and parameters are set: applies the yaw offset, makes the
    // rest pose and sets up this turret's own copy of its behaviour.
    void Initialized();
    void LateUpdate() override;

    // One laying step of dt seconds (what LateUpdate does with the frame time).
    void Lay(float dt);
};

}  // namespace Halvorn::Core
