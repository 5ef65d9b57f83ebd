// Folding a vehicle's equipment into its coefficients.
#include "vehicles/buffs/BuffManager.h"

#include "engine/core/Log.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/buffs/BuffData.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

namespace {

// Items are checked one by one when they load, but several items with large negative increments can still sum
// to -1 or less: that would divide by zero, or turn reload times and damage negative. A divisor never goes
// below this, a factor never below 0.
constexpr float kLeastDivisor = 0.05f;

float Divisor(float sum, const char* what) {
    float base = 1.0f + sum;
    if (!(base >= kLeastDivisor)) {
        Engine::Debug::LogWarning(std::string("Equipment: the ") + what + " increments sum to " + std::to_string(sum) +
                                  "; the coefficient is held at " + std::to_string(1.0f / kLeastDivisor));
        base = kLeastDivisor;
    }
    return base;
}

float Factor(float sum, const char* what) {
    float base = 1.0f + sum;
    if (!(base >= 0.0f)) {
        Engine::Debug::LogWarning(std::string("Equipment: the ") + what + " increments sum to " + std::to_string(sum) +
                                  "; the coefficient is held at 0");
        base = 0.0f;
    }
    return base;
}

}  // namespace

void BuffManager::AddEquipmentBuff(std::shared_ptr<const IPropertiesBuff> item) {
    if (item) propertiesBuffList.push_back(std::move(item));
}

void BuffManager::Initialize() {
    float reload = 0, damage = 0, penetrate = 0, engine = 0, view = 0, resistance = 0, repair = 0;
    for (const auto& b : propertiesBuffList) {
        reload += b->ReloadSpeedBuffed();
        damage += b->DamageBuffed();
        penetrate += b->PenetrateBuffeded();
        engine += b->EnginePowerBuffed();
        view += b->ViewRangeBuffed();
        resistance += b->DamageResistanceBuffed();
        repair += b->RepairSpeedBuffed();
    }
    ReloadSpeedBuffedCoff = 1.0f / Divisor(reload, "reload");
    DamageResistanceBuffedCoff = 1.0f / Divisor(resistance, "damage resistance");
    RepairSpeedBuffedCoff = 1.0f / Divisor(repair, "repair");
    DamageBuffedCoff = Factor(damage, "damage");
    PenetrateBuffededCoff = Factor(penetrate, "penetration");
    EnginePowerBuffedCoff = Factor(engine, "engine power");
    ViewRangeBuffedCoff = Factor(view, "view range");
}

void BuffManager::ApplyToVehicleData(VehicleTextData& data) const {
    data.PTCParameter.engineTorque *= EnginePowerBuffedCoff;
    data.PTCParameter.reversingEngineTorque *= EnginePowerBuffedCoff;
    data.PSParameter.viewRange =
        static_cast<int>(std::trunc(static_cast<double>(ViewRangeBuffedCoff) * data.PSParameter.viewRange));
    data.PSParameter.repairCoff *= RepairSpeedBuffedCoff;
}

}  // namespace Halvorn::Core
