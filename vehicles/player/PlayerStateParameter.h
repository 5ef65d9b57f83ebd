// The state parameters of a ground vehicle: hit points, nation, vehicle class, view range, death effect and
// repair coefficient. Read by the player's and the bots' state and by the strategy mode.
#pragma once

#include "engine/assets/EntityTemplate.h"
#include "engine/serial/Reflect.h"
#include "foundation/catalogue/VehicleInfo.h"

#include <memory>

namespace Halvorn::Core {

// SPG forbids the gun-sight zoom.
enum class VehicleType : int { LT = 0, MT = 1, HT = 2, TD = 3, SPG = 4, Fighter = 5, MBT = 6, Wheels = 7 };

struct PlayerStateParameter {
    // Hit points at spawn.
    int Health = 1200;
    // Picks the crew-voice bundle.
    NationType nationType = NationType::CN;
    VehicleType vehicleType = VehicleType::LT;
    // Metres; the assembly applies the view-range equipment coefficient.
    int viewRange = 220;
    // Death effect used instead of the pooled one when the flag is set.
    bool isCustomExplodeParticle = false;
    std::shared_ptr<Engine::EntityTemplate> customExplodeParticle;
    // The assembly applies the repair equipment coefficient.
    float repairCoff = 1.0f;

    HALVORN_REFLECT(PlayerStateParameter, Health, nationType, vehicleType, viewRange, isCustomExplodeParticle,
                    customExplodeParticle, repairCoff)

    // The strategy mode's view radius: a quarter of viewRange, rounded half to even, within 35..100.
    int rtsViewRange() const;
};

}  // namespace Halvorn::Core
