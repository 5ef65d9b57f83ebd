// The effects and ammunition icon of one shell kind: pooled effect names, or templates copied fresh instead.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace Halvorn::Core {

class BulletVFX : public Engine::DataAsset {
public:
    // Pool name of the effect where the shell hits the ground (or a building).
    std::string hitGround;
    // Set: a new copy of overrideHitGround is made instead of taking hitGround from the pool.
    bool isOverrideHitGround = false;
    std::shared_ptr<Engine::EntityTemplate> overrideHitGround;
    // Pool name of the effect where the shell hits armour.
    std::string hitArmor;
    bool isOverrideHitArmor = false;
    std::shared_ptr<Engine::EntityTemplate> overrideHitArmord;
    // Pool name of the tracer that follows the shell.
    std::string weaponProjectileEffect;
    bool isOverrideWeaponProjectileEffect = false;
    std::shared_ptr<Engine::EntityTemplate> overrideWeaponProjectileEffect;
    // The ammunition icon of the battle display and the ammunition picker.
    std::shared_ptr<Engine::Sprite> bulletSprite;

    HALVORN_REFLECT(BulletVFX, hitGround, isOverrideHitGround, overrideHitGround, hitArmor, isOverrideHitArmor,
                    overrideHitArmord, weaponProjectileEffect, isOverrideWeaponProjectileEffect,
                    overrideWeaponProjectileEffect, bulletSprite)
};

}  // namespace Halvorn::Core
