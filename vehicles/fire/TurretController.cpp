// Laying of one turret and its gun: the turret yaws about its own up toward the target within its traverse
// limit from the rest pose, the gun pitches within its elevation limits, both at their rated speeds, after
// the frame's Update so that every aim object has moved first.
#include "vehicles/fire/TurretController.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <cmath>

namespace Halvorn::Core {

using Engine::Quaternion;
using Engine::Vector3;
namespace Math = Engine::Math;

void TurretController::Initialized() {
    if (!turretTransform || !gunTransform) {
        Engine::Debug::LogWarning("TurretController on \"" + entity()->name +
                                  "\": no turret or gun transform, the gun is not laid");
        return;
    }
    Engine::Transform& turret = turretTransform->transform();
    Vector3 euler = turret.localEulerAngles();
    euler.y += turretParams.offset;
    turret.SetLocalEulerAngles(euler);

    // The rest pose: a sibling of the turret, so it follows the hull and marks where the traverse is measured from.
    Engine::Entity* rest = Engine::Entity::Create("InitialTrans", turret.parent());
    rest->transform().SetLocalPositionAndRotation(turret.localPosition(), turret.localRotation());
    InitialTrans = rest;

    if (turretParams.actionData) {
        turretParams.actionData = turretParams.actionData->Clone();
        turretParams.actionData->OnIntialized(*this);
    }
}

void TurretController::LateUpdate() { Lay(Engine::Time::deltaTime()); }

void TurretController::Lay(float dt) {
    if (isLocked || !target || !turretTransform || !gunTransform || !InitialTrans) return;

    Engine::Transform& turret = turretTransform->transform();
    Engine::Transform& gun = gunTransform->transform();

    targetPos = target->transform().position();
    if (fireAngle != 0.0f) {
        const float range = Math::Distance(target->transform().position(), gun.position());
        targetPos += Math::Up * (range * std::sin(fireAngle * Math::Deg2Rad));
    }

    // Turret: yaw only, about the turret's own up.
    const Vector3 turretUp = turret.up();
    const Vector3 flat = Math::ProjectOnPlane(targetPos - turret.position(), turretUp);
    const Quaternion restRotation = InitialTrans->transform().rotation();
    const float current = Math::Angle(restRotation, turret.rotation());
    const bool within = current <= turretParams.maxTurretAngle;
    // A target straight above or below the turret gives no direction to turn to; the turret holds.
    if (Math::SqrMagnitude(flat) > 1e-8f) {
        const Quaternion desired = Math::LookRotation(flat, turretUp);
        const float wanted = Math::Angle(restRotation, desired);
        // Past the limit the turret still turns back toward a pose inside it.
        if (!(current > turretParams.maxTurretAngle && wanted > turretParams.maxTurretAngle))
            turret.SetRotation(Math::RotateTowards(turret.rotation(), desired, turretParams.turretDegreesPerSecond * dt));
    }

    // Gun: pitch in the turret's frame, from the height of the target over the turret's plane.
    const Vector3 w = targetPos - gun.position();
    const float h = glm::dot(w, turretUp);
    const float level = Math::Magnitude(w - turretUp * h);
    const Quaternion desiredLocal = Math::LookRotation(Vector3(0.0f, h, level));
    const float currentElevation =
        Math::Sign(glm::dot(turretUp, gun.forward())) * Math::Angle(Math::Identity(), gun.localRotation());
    const float wantedElevation = Math::Sign(h) * Math::Angle(Math::Identity(), desiredLocal);
    const auto inside = [this](float e) { return e >= -turretParams.DownMaxDegree && e <= turretParams.UpMaxDegree; };
    if (inside(currentElevation) || inside(wantedElevation))
        gun.SetLocalRotation(Math::RotateTowards(gun.localRotation(), desiredLocal, turretParams.gunDegreesPerSecond * dt));

    isTargetWithinRange = within;
    if (turretParams.actionData) turretParams.actionData->OnUpdated();
}

}  // namespace Halvorn::Core
