// What the player's vehicle did in one battle or one life: the base record of every battle mode's result.
#pragma once

#include "engine/serial/Reflect.h"

#include <string>

namespace Halvorn::Core {

struct BattleResult {
    std::string vehicleName;
    // Damage dealt.
    int damage = 0;
    // Damage the armour stopped.
    int blockDamage = 0;
    // Vehicles destroyed.
    int destroyCount = 0;
    HALVORN_REFLECT(BattleResult, vehicleName, damage, blockDamage, destroyCount)
};

}  // namespace Halvorn::Core
