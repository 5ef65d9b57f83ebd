// One fired shell: it flies its ballistic path with spread, casts a ray over each physics step, and hands what
// it hits (terrain, building, armour, soldier) to its shell kind.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "vehicles/ballistics/ShellTargets.h"
#include "vehicles/fire/ProjectileManager.h"

#include <memory>

namespace Engine {
class Entity;
struct RaycastHit;
}  // namespace Engine

namespace Halvorn::Core {

class BaseFireSystem;
class BaseInitSystem;
class BulletData;
class TerrainManager;

class Bullet : public Engine::Component {
public:
    // (terrain, point, crater size): a real shell dug a crater; the network game's server records it.
    static inline Engine::Event<TerrainManager*, Engine::Vector3, float> OnHitTerrain;
    // (building): raised by a building when it collapses; kept here beside the other scene event.
    static inline Engine::Event<Engine::Component*> OnCollapseBuilding;

    // Passed to every soldier hit zone the shell damages; vehicle guns leave it empty.
    ShellTargets::ArmyDamageEvent OnDamagedArmy;
    // Standard deviation of the spread; set before Initialize. 0 = no spread.
    float Dispersion = 0.0f;
    // This shell's own copy of its kind.
    std::shared_ptr<BulletData> bulletData;
    // False: the shell flies straight.
    bool useGravity = true;
    // The weapon that fired; it hears the armour's reports.
    Engine::Ref<BaseFireSystem> fireOwner;
    // Only shows a shot: it flies, hits and shows its effects but digs no crater and harms no building.
    bool isFakeBullet = false;

    // A shell that keeps glancing off is spent at the ricochet after this many.
    static constexpr int kMaxRicochets = 3;
    // A shell still flying after this many seconds bursts in the air.
    static constexpr float kLifetime = 15.0f;

    // The one entry point: the caller has placed the entity at the muzzle with its rotation and set
    // useGravity, isFakeBullet and Dispersion.
    void Initialize(BaseFireSystem* owner, const BulletData& data);
    void FixedUpdate() override;

    bool IsSpent() const { return isHit; }
    const Engine::Vector3& LaunchPoint() const { return P0; }
    float FlightTime() const { return t; }
    int RicochetCount() const { return ricochets; }

    // Forget the static events' listeners (tests).
    static void ResetStatics();

private:
    void RayTest();
    // Handles one impact; true when the shell goes on through (soldier, ragdoll, ricochet).
    bool OnHit(const Engine::RaycastHit& hit);
    void Explode();
    void SplashAndGroundEffect(const Engine::Vector3& point, const Engine::Vector3& forward, float angle,
                               float distance);
    void StartBlastWave(const Engine::Vector3& point, const Engine::Vector3& direction);

    int terrainLayer = -1, buildingLayer = -1, hitBoxLayer = -1, ragDollLayer = -1;
    Engine::Vector3 DispersionDir{0.0f};
    ProjectileManager projectile;
    Engine::Ref<Engine::Entity> weaponProjectileEffect;
    bool tracerIsCopy = false;
    Engine::Vector3 P0{0.0f};
    Engine::Vector3 Previous{0.0f};
    float t = 0.0f;
    // Where the current stretch of path begins, and the seconds along it: the muzzle at first, then the
    // point of the last ricochet, so a glancing shell flies on from where it glanced.
    Engine::Vector3 pathStart{0.0f};
    float pathTime = 0.0f;
    int ricochets = 0;
    // The vehicle the weapon sits on; its own armour does not stop its shells.
    Engine::Ref<BaseInitSystem> shooterVehicle;
    bool isHit = false;
    bool isInitialized = false;
    bool updatePosition = true;
};

}  // namespace Halvorn::Core
