// The equipment of one assembled vehicle folded into seven coefficients, read once by the assembly and by the
// gun and state components. Reload, damage-resistance and repair coefficients are 1 / (1 + S); damage,
// penetration, engine-power and view-range coefficients 1 + S, S being the sum of the items' increments.
#pragma once

#include <memory>
#include <vector>

namespace Halvorn::Core {

class IPropertiesBuff;
class VehicleTextData;

class BuffManager {
public:
    std::vector<std::shared_ptr<const IPropertiesBuff>> propertiesBuffList;

    float ReloadSpeedBuffedCoff = 1.0f;
    float DamageBuffedCoff = 1.0f;
    float PenetrateBuffededCoff = 1.0f;
    float EnginePowerBuffedCoff = 1.0f;
    float ViewRangeBuffedCoff = 1.0f;
    float DamageResistanceBuffedCoff = 1.0f;
    float RepairSpeedBuffedCoff = 1.0f;

    void AddEquipmentBuff(std::shared_ptr<const IPropertiesBuff> item);
    // Computes the seven coefficients from the items added so far; with none every coefficient is 1.
    void Initialize();
    // The assembly's share: engine and reversing torque times the engine coefficient, the view range times
    // the view coefficient (truncated toward zero), the repair coefficient times the repair coefficient.
    void ApplyToVehicleData(VehicleTextData& data) const;
};

}  // namespace Halvorn::Core
