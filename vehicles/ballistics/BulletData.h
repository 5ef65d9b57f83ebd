// Shell kinds as content and as rules: the common ballistic and damage figures, and how each kind
// (armour-piercing, shaped charge, high explosive, guided missile, bomb) acts when it starts, flies and hits.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/serial/Reflect.h"
#include "vehicles/ballistics/BulletVFX.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Component;
class Entity;
class Transform;
}  // namespace Engine

namespace Halvorn::Core {

class BaseFireSystem;
class Bullet;
class HitBox;
class TerrainManager;

// Angles are degrees between the reversed flight direction and the surface normal (0 head-on, 90 grazing);
// distance is metres from the launch point; direction is the shell's forward direction.
class BulletData : public Engine::DataAsset {
public:
    // Every kind needs its effects; content without them is refused when it loads.
    std::shared_ptr<BulletVFX> bulletVFX;
    // Armour defeated, in the unit of the hit boxes' Armor.
    std::int16_t penetration = 0;
    // Hit points taken from a vehicle.
    std::int16_t damage = 0;
    // Muzzle speed, m/s.
    float velocity = 750.0f;
    // Fall acceleration, m/s^2.
    float gravityDamper = 9.8f;
    // How hard the gun pushes the hull back.
    float fireRecoil = 120.0f;
    // Calibre in the unit of Armor; 20 and above leaves damage marks and hurts soldiers by blast.
    std::int16_t caliber = 20;

    HALVORN_REFLECT(BulletData, bulletVFX, penetration, damage, velocity, gravityDamper, fireRecoil, caliber)

    // Each shot flies with its own copy, so a gun's buffs never reach the stored kind.
    virtual std::shared_ptr<BulletData> Clone() const;

    // A direct hit on an armour box; the damage dealt, 0 when none (the shell picks its damage mark by it).
    virtual float ApplyDamage(HitBox* box, BaseFireSystem* attacker, const Engine::Vector3& direction,
                              const Engine::Vector3& point, float angle, float distance);
    // The blast of an impact on terrain or a building, or of a direct hit that did not pierce.
    virtual void ApplySplashDamage(BaseFireSystem* attacker, const Engine::Vector3& direction,
                                   const Engine::Vector3& point, float angle, float distance);
    // Digs the crater and returns its diameter in metres.
    virtual float OnHitGround(TerrainManager* terrain, const Engine::Vector3& point);
    // Damages the building and returns the damage.
    virtual int OnHitBuilding(Engine::Component* building);
    virtual bool isRicochet(float angle, int armour);
    virtual void OnRicochet(HitBox* box, BaseFireSystem* attacker);
    // Once, when the shell starts.
    virtual void OnInitalized(Bullet* shell);
    // Every physics step of the shell.
    virtual void OnUpdated(Bullet* shell);
    // The kind's short name, also the localization key of its label.
    virtual std::string GetBulletStr() const;

protected:
    void CopyTo(BulletData& to) const;
};

// Armour-piercing ("AP").
class PenetrateBullet : public BulletData {
public:
    // Degrees taken off the impact angle.
    int normalizeAngle = 5;
    HALVORN_REFLECT_DERIVED(PenetrateBullet, BulletData, normalizeAngle)

    std::shared_ptr<BulletData> Clone() const override;
    float ApplyDamage(HitBox* box, BaseFireSystem* attacker, const Engine::Vector3& direction,
                      const Engine::Vector3& point, float angle, float distance) override;
    float OnHitGround(TerrainManager* terrain, const Engine::Vector3& point) override;
    int OnHitBuilding(Engine::Component* building) override;
    bool isRicochet(float angle, int armour) override;
    void OnRicochet(HitBox* box, BaseFireSystem* attacker) override;
    std::string GetBulletStr() const override { return "AP"; }
};

// Shaped charge ("HEAT"): the armour-piercing rules, ricochet without the normalisation.
class HEATBullet : public PenetrateBullet {
public:
    HALVORN_REFLECT_DERIVED(HEATBullet, PenetrateBullet)

    std::shared_ptr<BulletData> Clone() const override;
    bool isRicochet(float angle, int armour) override;
    std::string GetBulletStr() const override { return "HEAT"; }
};

// High explosive ("HE").
class ExplosionBullet : public BulletData {
public:
    // Blast radius, metres.
    float ExplosionRange = 0.0f;
    HALVORN_REFLECT_DERIVED(ExplosionBullet, BulletData, ExplosionRange)

    std::shared_ptr<BulletData> Clone() const override;
    float ApplyDamage(HitBox* box, BaseFireSystem* attacker, const Engine::Vector3& direction,
                      const Engine::Vector3& point, float angle, float distance) override;
    void ApplySplashDamage(BaseFireSystem* attacker, const Engine::Vector3& direction, const Engine::Vector3& point,
                           float angle, float distance) override;
    float OnHitGround(TerrainManager* terrain, const Engine::Vector3& point) override;
    int OnHitBuilding(Engine::Component* building) override;
    std::string GetBulletStr() const override { return "HE"; }

protected:
    void CopyTo(ExplosionBullet& to) const;
};

// Guided missile ("ATGM"): flies along the sight's line (or to the point fixed at launch), HE on impact.
class ATGMBullet : public ExplosionBullet {
public:
    // Turn rate, degrees per second.
    float maxRotateDegree = 15.0f;
    // True: the target point is fixed at launch; false: the missile follows the sight's line.
    bool isAutoGuided = false;
    HALVORN_REFLECT_DERIVED(ATGMBullet, ExplosionBullet, maxRotateDegree, isAutoGuided)

    std::shared_ptr<BulletData> Clone() const override;
    void OnInitalized(Bullet* shell) override;
    void OnUpdated(Bullet* shell) override;
    std::string GetBulletStr() const override { return "ATGM"; }

    // The sight whose line the missile follows (the vehicle's camera, else the muzzle); a fire system sets it
    // before firing. Without one the missile follows its weapon's line.
    void SetAimStartPoint(Engine::Transform* sight);
    // Null once the sight's entity is gone; the missile then flies on to its last point.
    Engine::Transform* aimStartPoint() const;

private:
    Engine::Ref<Engine::Entity> aimEntity;
    Engine::Vector3 destination{0.0f};
    float currentVelocity = 0.0f;
};

// Aircraft bomb: falls from the aircraft's velocity with drag, HE on impact.
class Bomb : public ExplosionBullet {
public:
    // Fraction of the forward speed lost per second.
    float drag = 0.25f;
    HALVORN_REFLECT_DERIVED(Bomb, ExplosionBullet, drag)

    std::shared_ptr<BulletData> Clone() const override;
    void OnUpdated(Bullet* shell) override;
    std::string GetBulletStr() const override { return "HE"; }

    // The forward velocity it starts with: the aircraft's (its weapon sets it); zero falls straight down.
    Engine::Vector3 defaultVelocity{0.0f};

private:
    float t = 0.0f;
};

}  // namespace Halvorn::Core
