// Shell kinds as content: the common ballistic and damage figures, and what each kind adds (armour-piercing,
// shaped charge, high explosive, guided missile, bomb). How each kind acts on a hit comes with the shells.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"
#include "vehicles/ballistics/BulletVFX.h"

#include <cstdint>
#include <memory>

namespace Halvorn::Core {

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
};

// Armour-piercing ("AP").
class PenetrateBullet : public BulletData {
public:
    // Degrees taken off the impact angle.
    int normalizeAngle = 5;
    HALVORN_REFLECT_DERIVED(PenetrateBullet, BulletData, normalizeAngle)
};

// Shaped charge ("HEAT"): the armour-piercing figures, no range loss.
class HEATBullet : public PenetrateBullet {
public:
    HALVORN_REFLECT_DERIVED(HEATBullet, PenetrateBullet)
};

// High explosive ("HE").
class ExplosionBullet : public BulletData {
public:
    // Blast radius, metres.
    float ExplosionRange = 0.0f;
    HALVORN_REFLECT_DERIVED(ExplosionBullet, BulletData, ExplosionRange)
};

// Guided missile ("ATGM").
class ATGMBullet : public ExplosionBullet {
public:
    // Turn rate, degrees per second.
    float maxRotateDegree = 15.0f;
    // True: the target point is fixed at launch; false: the missile follows the sight's line.
    bool isAutoGuided = false;
    HALVORN_REFLECT_DERIVED(ATGMBullet, ExplosionBullet, maxRotateDegree, isAutoGuided)
};

// Aircraft bomb.
class Bomb : public ExplosionBullet {
public:
    // Fraction of the forward speed lost per second.
    float drag = 0.25f;
    HALVORN_REFLECT_DERIVED(Bomb, ExplosionBullet, drag)
};

}  // namespace Halvorn::Core
