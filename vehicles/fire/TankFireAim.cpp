// The gun's aim lock on the enemy nearest the view, the artillery aim point and the impact prediction.
#include "vehicles/fire/TankFire.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "foundation/localization/uGUI_Localsize.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/player/PlayerState.h"

#include <limits>

namespace Halvorn::Core {

using Engine::Vector3;
namespace Math = Engine::Math;

namespace {

// The point other vehicles aim at on the vehicle that carries this identity; null for anything that is not an
// assembled ground vehicle (an aircraft, a soldier), which cannot be locked.
Engine::Entity* AimPointOf(const Identity& identity) {
    auto* refs = identity.entity()->GetComponentInChildren<VehicleComponentsReferenceManager>(true);
    // Null also when the vehicle has no BotPoint set; MinDegreeTarget then passes over it.
    return refs ? refs->BotPoint.get() : nullptr;
}


// A lock note on the player's display (bots have no display).
void ShowAimNote(const TankFire& gun, const char* key) {
    if (PlayerState* state = gun.playerState.get()) state->UpdataGameNote(uGUI_Localsize::GetContent(key));
}

}  // namespace

void TankFire::ToggleLockTarget() {
    if (isLockTarget) UnlockTarget();
    else LockTarget();
}

// When the search finds nothing, only the note is shown: the turret target, the flag and the event
// stay untouched. The target is chosen once, here, and is not searched for again while the lock
// holds.
void TankFire::LockTarget() {
    Engine::Entity* found = MinDegreeTarget();
    if (!found) {
        ShowAimNote(*this, "FindNoTarget");
        return;
    }
    if (turretController) turretController->target = found;
    isLockTarget = true;
    ShowAimNote(*this, "UseAutoAim");
    // Raised after the target and flag are set, so a listener that reads the gun sees the new
    // state.
    OnToggleLockTargetState(true);
}

// Does not test isLockTarget, so a call without a lock still resets the turret target, shows the
// note and raises the event.
void TankFire::UnlockTarget() {
    if (turretController) turretController->target = originalTurretTarget;
    isLockTarget = false;
    ShowAimNote(*this, "UnuseAutoAim");
    OnToggleLockTargetState(false);
}

// Walks the global identity list and keeps the visible enemy with the smallest angle to the
// camera's forward direction. There is no angle limit, so a lone enemy far off the view can still
// be chosen.
Engine::Entity* TankFire::MinDegreeTarget() const {
    Engine::Camera* camera = Engine::Camera::main();
    TurretController* turret = turretController.get();
    if (!camera || !turret || !turret->turretTransform) return nullptr;
    const TeamManager::Team ownTeam = tankInitSystem ? tankInitSystem->ownerTeam : TeamManager::Team::none;
    const Vector3 cameraPos = camera->transform().position();
    const Vector3 cameraForward = camera->transform().forward();
    const Vector3 turretPos = turret->turretTransform->transform().position();
    const int blockers = Engine::LayerMask::GetMask({"Building", "Terrian"});

    float best = std::numeric_limits<float>::infinity();
    Engine::Entity* kept = nullptr;
    for (Identity* candidate : Identity::GlobalTeamList) {
        if (!candidate || candidate->ownerTeam == ownTeam) continue;
        Engine::Entity* aimPoint = AimPointOf(*candidate);
        if (!aimPoint) continue;
        const Vector3 position = candidate->transform().position();
        const float a = Math::Angle(cameraForward, position - cameraPos);
        // Comparing angles first saves a raycast for candidates that cannot win. With angles 12, 8
        // and 10, the third is dropped if the second was visible; if the second was blocked, best
        // is still 12 and the third gets its own ray.
        if (a >= best) continue;
        // Line of sight from the turret to 2 m above the candidate's origin.
        const Vector3 d = position + Math::Up - turretPos + Math::Up;
        if (Engine::Physics::Raycast(turretPos, d, Math::Magnitude(d), blockers)) continue;
        // Updated only after the sight test, otherwise a hidden vehicle would shut out a visible
        // one at a wider angle.
        best = a;
        kept = aimPoint;
    }
    return kept;
}

// Stores the point that GetCalibrateData aims at for artillery. Without a camera the previous
// point stays; with no terrain within 1000 m the point lies 1000 m along the view.
void TankFire::SetSPGAimCircleTarget() {
    PlayerCamera* camera = vehicleCamera.get();
    if (!camera) return;
    const Engine::Transform* view = &camera->transform();
    const Vector3 origin = view->position();
    const Vector3 forward = view->forward();
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(origin, forward, hit, 1000.0f, Engine::LayerMask::GetMask({"Terrian"})))
        SPGCalibratedPoint = hit.point;
    else
        SPGCalibratedPoint = origin + forward * 1000.0f;
}

// Early returns leave isCalibrated false and passPoints empty, so check the flag before using the
// rest.
TankFire::CalibratedData TankFire::GetCalibrateData(bool level, bool withPassPoints) const {
    CalibratedData data;
    if (!FFPoint) return data;
    const Engine::Transform& muzzle = FFPoint->transform();
    const Vector3 origin = muzzle.position();

    Vector3 aim;
    const bool artillery = tankInitSystem && tankInitSystem->vehicleTextData &&
                           tankInitSystem->PSParameter().vehicleType == VehicleType::SPG;
    if (artillery) {
        aim = SPGCalibratedPoint;
    } else {
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(origin, muzzle.forward(), hit, 750.0f,
                                      Engine::LayerMask::GetMask({"HitBox", "Building", "Terrian"})))
            return data;
        aim = hit.point;
    }

    // Height is dropped because the flight time is looked up by horizontal distance. A muzzle at
    // (0, 10, 0) and an aim point at (30, 2, 40) give 50.
    Vector3 across = origin - aim;
    across.y = 0.0f;
    data.distance = Math::Magnitude(across);
    data.gunAngle = ProjectileManager::FireAngle(muzzle.forward(), Math::Up);
    data.time2Target = projectile.x2t(data.distance);

    const Vector3 euler = muzzle.eulerAngles();
    // A level prediction drops the muzzle's pitch but keeps its yaw; gunAngle above still reports
    // the real elevation.
    const float pitch = level ? 0.0f : euler.x;
    const float yaw = euler.y;
    const Engine::Vector2 xy = projectile.XY(data.time2Target);
    // The flat path's x becomes local forward (z) and its y is negated into local height, then
    // pitch and yaw turn the offset into the muzzle's direction.
    data.finalPos = origin + ProjectileManager::ProcessedXY(Vector3(0.0f, -xy.y, xy.x), pitch, yaw);

    data.passPoints.assign(10, Vector3(0.0f));
    if (withPassPoints) {
        for (int i = 0; i < 10; ++i) {
            // Samples start at the muzzle time of zero and stop one step short of impact: a 2 s
            // flight gives 0, 0.2 and so on to 1.8 s.
            const Engine::Vector2 p = projectile.XY(data.time2Target / 10.0f * static_cast<float>(i));
            data.passPoints[i] = origin + ProjectileManager::ProcessedXY(Vector3(0.0f, -p.y, p.x), pitch, yaw);
        }
    }
    data.endPos = aim;
    data.isCalibrated = true;
    return data;
}

}  // namespace Halvorn::Core
