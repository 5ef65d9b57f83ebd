// The flight of one shell, its ray test each physics step, and the dispatch of its impacts.
#include "vehicles/ballistics/Bullet.h"

#include "engine/assets/EntityTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "foundation/pool/PoolManager.h"
#include "vehicles/ballistics/BoxMullerSampling.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/base/BaseFireSystem.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/marks/VehicleDamageStickManager.h"
#include "vehicles/state/VehiclesStateLayer.h"
#include "vehicles/terrain/TerrainManager.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

namespace {

constexpr int kMarkCaliber = 20;
// A shell that passes through something moves this far on before its ray is cast again, so the ray starts
// inside what it just met and does not meet it twice.
constexpr float kRecastStep = 1e-3f;
// At most this many casts in one step (soldiers and ragdolls in a row), so a crowd cannot stall a step.
constexpr int kMaxCastsPerStep = 16;

int Bit(int layer) { return layer >= 0 ? 1 << layer : 0; }

// Places an impact effect: a fresh copy of the template when the kind overrides it, else one from the pool.
void ImpactEffect(bool isOverride, const std::shared_ptr<Engine::EntityTemplate>& override,
                  const std::string& poolName, const Engine::Vector3& point, const Engine::Vector3& normal) {
    const Engine::Quaternion look = Engine::Math::LookRotation(normal);
    if (isOverride) {
        if (!override) return;
        if (Engine::Entity* e = override->Instantiate()) e->transform().SetPositionAndRotation(point, look);
        return;
    }
    if (!poolName.empty()) PoolManager::CreateObject(poolName, point, Engine::Math::EulerAngles(look));
}

}  // namespace

void Bullet::ResetStatics() {
    OnHitTerrain.Clear();
    OnCollapseBuilding.Clear();
}

void Bullet::Initialize(BaseFireSystem* owner, const BulletData& data) {
    fireOwner = owner;
    shooterVehicle = owner ? owner->GetComponentInParent<BaseInitSystem>() : nullptr;
    bulletData = data.Clone();
    if (!bulletData->bulletVFX) {
        Engine::Debug::LogError("Bullet: shell kind '" + data.name + "' has no bulletVFX and cannot be fired");
        isHit = true;
        Engine::Destroy(entity());
        return;
    }
    if (!std::isfinite(bulletData->velocity) || !std::isfinite(bulletData->gravityDamper)) {
        Engine::Debug::LogError("Bullet: shell kind '" + data.name + "' has a velocity or gravityDamper that is not a number");
        isHit = true;
        Engine::Destroy(entity());
        return;
    }
    bulletData->OnInitalized(this);

    terrainLayer = Engine::LayerMask::NameToLayer("Terrian");
    buildingLayer = Engine::LayerMask::NameToLayer("Building");
    hitBoxLayer = Engine::LayerMask::NameToLayer("HitBox");
    ragDollLayer = Engine::LayerMask::NameToLayer("RagDoll");
    projectile.Velocity = bulletData->velocity;
    projectile.Gravity = useGravity ? bulletData->gravityDamper : 0.0f;
    P0 = Previous = pathStart = transform().position();

    const BulletVFX& vfx = *bulletData->bulletVFX;
    if (vfx.isOverrideWeaponProjectileEffect) {
        if (vfx.overrideWeaponProjectileEffect) {
            weaponProjectileEffect = vfx.overrideWeaponProjectileEffect->Instantiate();
            tracerIsCopy = true;
            if (weaponProjectileEffect)
                weaponProjectileEffect->transform().SetPositionAndRotation(P0, transform().rotation());
        }
    } else if (!vfx.weaponProjectileEffect.empty()) {
        weaponProjectileEffect = PoolManager::CreateObject(vfx.weaponProjectileEffect, P0, transform().eulerAngles());
    }

    StartRoutine([](Bullet* self) -> Engine::Routine {
        co_await Engine::WaitForSeconds(kLifetime);
        if (!self->isHit) self->Explode();
    }(this));

    if (Dispersion != 0.0f && std::isfinite(Dispersion))
        DispersionDir = Engine::Random::insideUnitSphere() * BoxMullerSampling::GetRandom(0.0f, Dispersion);
    updatePosition = !dynamic_cast<ATGMBullet*>(bulletData.get()) && !dynamic_cast<Bomb*>(bulletData.get());
    isInitialized = true;
}

void Bullet::FixedUpdate() {
    if (isHit || !isInitialized) return;
    Engine::Transform& tr = transform();
    const float dt = Engine::Time::fixedDeltaTime();
    if (updatePosition) {
        t += dt;
        pathTime += dt;
        const Engine::Vector2 xy = projectile.XY(pathTime);
        const float d = Engine::Math::Magnitude(Engine::Vector3(xy.x, xy.y, 0.0f));
        const Engine::Vector3 euler = tr.eulerAngles();
        tr.SetPosition(pathStart + d * DispersionDir * 0.01f +
                       ProjectileManager::ProcessedXY(Engine::Vector3(0.0f, -xy.y, xy.x), euler.x, euler.y));
    }
    bulletData->OnUpdated(this);
    if (Engine::Entity* tracer = weaponProjectileEffect.get()) {
        const Engine::Vector3 step = tr.position() - Previous;
        tracer->transform().SetPosition(tr.position());
        if (Engine::Math::SqrMagnitude(step) > 1e-12f) tracer->transform().SetRotation(Engine::Math::LookRotation(step));
    }
    RayTest();
    if (!isHit) Previous = tr.position();
}

void Bullet::RayTest() {
    const int mask = Bit(hitBoxLayer) | Bit(buildingLayer) | Bit(terrainLayer) | Bit(ragDollLayer);
    Engine::Vector3 from = Previous;
    for (int cast = 0; cast < kMaxCastsPerStep && !isHit; ++cast) {
        const Engine::Vector3 to = transform().position();
        const Engine::Vector3 span = to - from;
        const float length = Engine::Math::Magnitude(span);
        if (!(length > 0.0f)) return;
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(from, span, hit, length, mask) || !hit.collider) return;
        const int ricochetsBefore = ricochets;
        if (!OnHit(hit) || isHit) return;
        // A ricochet moved the shell to the hit point: its next stretch starts from there at the next step.
        if (ricochets != ricochetsBefore) return;
        // Through a soldier or a ragdoll: the rest of the step is cast again from just past the hit.
        from = hit.point + (span / length) * kRecastStep;
    }
}

bool Bullet::OnHit(const Engine::RaycastHit& hit) {
    Engine::Transform& tr = transform();
    const Engine::Vector3 forward = tr.forward();
    const Engine::Vector3 point = hit.point;
    // Casts never report back faces, so the angle lies in 0..90; the clamp only absorbs rounding.
    const float angle = std::clamp(Engine::Math::Angle(-forward, hit.normal), 0.0f, 90.0f);
    const float distance = Engine::Math::Distance(P0, tr.position());
    const int layer = hit.collider->entity()->layer;

    HitBox* box = layer == hitBoxLayer ? hit.collider->GetComponent<HitBox>() : nullptr;
    // A gun inside its own vehicle's armour (a muzzle behind the mantlet) never hits its own vehicle.
    if (box && box->GetOwner() && box->GetOwner() == shooterVehicle.get()) return true;

    StartBlastWave(point, forward);

    if (layer == terrainLayer) {
        auto* terrain = hit.collider->GetComponent<TerrainManager>();
        if (terrain && !isFakeBullet) {
            const float size = bulletData->OnHitGround(terrain, point);
            if (OnHitTerrain.Count() > 0) OnHitTerrain(terrain, point, size);
        }
        SplashAndGroundEffect(point, forward, angle, distance);
        ImpactEffect(bulletData->bulletVFX->isOverrideHitGround, bulletData->bulletVFX->overrideHitGround,
                     bulletData->bulletVFX->hitGround, point, hit.normal);
        Explode();
        return false;
    }
    if (layer == buildingLayer) {
        Engine::Component* building = ShellTargets::FindBuilding ? ShellTargets::FindBuilding(*hit.collider) : nullptr;
        if (building && !isFakeBullet) {
            // The gun hears of the damage its shell did to the building, as it does of a vehicle's.
            const int dealt = bulletData->OnHitBuilding(building);
            if (dealt > 0 && fireOwner) fireOwner->AddDamage(dealt, building->entity()->name, point);
        }
        SplashAndGroundEffect(point, forward, angle, distance);
        ImpactEffect(bulletData->bulletVFX->isOverrideHitGround, bulletData->bulletVFX->overrideHitGround,
                     bulletData->bulletVFX->hitGround, point, hit.normal);
        Explode();
        return false;
    }
    if (layer == hitBoxLayer) {
        if (ShellTargets::ApplyArmyDamage) ShellTargets::ApplyArmyDamage(*hit.collider, bulletData->damage, OnDamagedArmy);
        ImpactEffect(bulletData->bulletVFX->isOverrideHitArmor, bulletData->bulletVFX->overrideHitArmord,
                     bulletData->bulletVFX->hitArmor, point, hit.normal);
        if (!box) return true;  // a soldier does not stop a shell

        const bool ricochet = bulletData->isRicochet(angle, box->Armor);
        VehicleDamageStickManager* marks = nullptr;
        if (BaseInitSystem* owner = box->GetOwner()) {
            // Ground vehicles carry a mark manager (the assembly adds it); aircraft neither get marks nor a push.
            marks = owner->entity()->GetComponentInChildren<VehicleDamageStickManager>(true);
            Engine::Rigidbody* body = owner->rig ? owner->rig.get() : hit.rigidbody;
            if (marks && body)
                body->AddForceAtPosition(Engine::Math::Normalized(forward) * bulletData->velocity * 0.1f *
                                             static_cast<float>(std::clamp<int>(bulletData->damage, 0, 500)),
                                         point, Engine::ForceMode::Impulse);
        }
        const bool markable = marks && bulletData->caliber >= kMarkCaliber;
        if (ricochet) {
            tr.SetPosition(point);
            tr.LookAt(point + Engine::Math::Reflect(forward, hit.normal));
            if (markable) marks->ApplyRicochetStick(point, hit.normal, &box->transform());
            bulletData->OnRicochet(box, fireOwner.get());
            ++ricochets;
            pathStart = point;
            pathTime = 0.0f;
            Previous = point;
            if (ricochets > kMaxRicochets) {
                Explode();
                return false;
            }
            return true;
        }
        const float result = bulletData->ApplyDamage(box, fireOwner.get(), forward, point, angle, distance);
        if (markable) {
            if (result != 0.0f) marks->ApplyStick(point, hit.normal, &box->transform());
            else marks->ApplyNotPenetrateStick(point, hit.normal, &box->transform());
        }
        Explode();
        return false;
    }
    // The ragdoll layer: only the blast wave; the shell flies on.
    return true;
}

void Bullet::SplashAndGroundEffect(const Engine::Vector3& point, const Engine::Vector3& forward, float angle,
                                   float distance) {
    bulletData->ApplySplashDamage(fireOwner.get(), forward, point, angle, distance);
}

void Bullet::StartBlastWave(const Engine::Vector3& point, const Engine::Vector3& direction) {
    // Only soldiers feel the blast wave; without the infantry there is nothing to sweep for.
    if (!ShellTargets::ApplyArmyDamage && !ShellTargets::IsRagdollPart) return;
    StartRoutine([](Bullet* self, Engine::Vector3 point, Engine::Vector3 direction) -> Engine::Routine {
        const std::int16_t caliber = self->bulletData->caliber;
        const float damage = self->bulletData->damage;
        const float power = caliber / 75.0f;
        const float range = 5.0f * power;
        // The sweep reaches down from above the impact; what the sphere already holds at its start counts too
        // (a sphere cast alone does not report it, and that is where the nearest soldiers stand).
        auto sweep = [&] {
            const Engine::Vector3 start = point + Engine::Vector3(0, 1, 0) * range * 0.5f;
            std::vector<Engine::RaycastHit> met =
                Engine::Physics::SphereCastAll(start, range, Engine::Vector3(0, -1, 0), Engine::Physics::Infinity,
                                               Engine::Physics::DefaultRaycastLayers);
            for (Engine::Collider* c :
                 Engine::Physics::OverlapSphere(start, range, Engine::Physics::DefaultRaycastLayers)) {
                const bool known = std::any_of(met.begin(), met.end(),
                                               [c](const Engine::RaycastHit& h) { return h.collider == c; });
                if (known) continue;
                Engine::RaycastHit h;
                h.collider = c;
                h.rigidbody = c->attachedRigidbody();
                h.point = c->ClosestPoint(start);
                met.push_back(h);
            }
            return met;
        };
        if (range > 0.0f && caliber >= kMarkCaliber && ShellTargets::ApplyArmyDamage)
            for (const Engine::RaycastHit& h : sweep())
                if (h.collider) ShellTargets::ApplyArmyDamage(*h.collider, damage, self->OnDamagedArmy);
        co_await Engine::WaitForFixedUpdate();
        if (!(range > 0.0f) || !ShellTargets::IsRagdollPart) co_return;
        for (const Engine::RaycastHit& h : sweep()) {
            if (!h.collider || !h.rigidbody || !ShellTargets::IsRagdollPart(*h.collider)) continue;
            if (caliber >= kMarkCaliber)
                h.rigidbody->AddExplosionForce(50.0f * power, point, 15.0f * power, 150.0f * power,
                                               Engine::ForceMode::Impulse);
            else h.rigidbody->AddForce(25.0f * direction, Engine::ForceMode::Impulse);
        }
    }(this, point, direction));
}

void Bullet::Explode() {
    if (isHit) return;
    isHit = true;
    if (Engine::Entity* tracer = weaponProjectileEffect.get()) {
        if (tracerIsCopy) Engine::Destroy(tracer);
        else tracer->SetActive(false);
    }
    Engine::Destroy(entity());
}

namespace {
const Engine::GameStateRegistrar kBulletState{"Bullet", {kVehiclesStateLayer, 0}, &Bullet::ResetStatics};
}

}  // namespace Halvorn::Core
