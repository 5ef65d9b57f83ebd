// Equipment items as content: the item's key, text and picture, rarity, kind, price, and the increments it
// adds to a vehicle's seven buffed properties while mounted.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace Halvorn::Core {

// The seven increments one mounted item adds; the buff manager sums them over a vehicle's items.
class IPropertiesBuff {
public:
    virtual ~IPropertiesBuff() = default;
    virtual float ReloadSpeedBuffed() const = 0;
    virtual float DamageBuffed() const = 0;
    virtual float PenetrateBuffeded() const = 0;
    virtual float EnginePowerBuffed() const = 0;
    virtual float ViewRangeBuffed() const = 0;
    virtual float DamageResistanceBuffed() const = 0;
    virtual float RepairSpeedBuffed() const = 0;
};

enum class BuffRarity : int { Common = 0, Rare = 1 };

class BuffData : public Engine::DataAsset {
public:
    // The item's key: stored equipment names and shop entries refer to it.
    std::string buffName;
    std::string buffDescription;
    std::shared_ptr<Engine::Sprite> buffImg;

    HALVORN_REFLECT(BuffData, buffName, buffDescription, buffImg)
};

class EquipmentBuffData : public BuffData, public IPropertiesBuff {
public:
    enum class EquipmentBuffType : int {
        Mobility = 0,
        FirePower = 1,
        ViewRange = 2,
        Repairment = 3,
        ArmorEnhancement = 4
    };

    BuffRarity buffRarity = BuffRarity::Common;
    EquipmentBuffType equipmentBuffType = EquipmentBuffType::FirePower;
    float ReloadSpeedBuffedCoff = 0.0f;
    float DamageBuffedCoff = 0.0f;
    float PenetrateBuffededCoff = 0.0f;
    float EnginePowerBuffedCoff = 0.0f;
    float ViewRangeBuffedCoff = 0.0f;
    float DamageResistanceBuffedCoff = 0.0f;
    float RepairSpeedBuffedCoff = 0.0f;
    bool isPurchaseable = false;
    int coin = 0;
    int gold = 0;

    HALVORN_REFLECT_DERIVED(EquipmentBuffData, BuffData, buffRarity, equipmentBuffType, ReloadSpeedBuffedCoff,
                            DamageBuffedCoff, PenetrateBuffededCoff, EnginePowerBuffedCoff, ViewRangeBuffedCoff,
                            DamageResistanceBuffedCoff, RepairSpeedBuffedCoff, isPurchaseable, coin, gold)

    float ReloadSpeedBuffed() const override { return ReloadSpeedBuffedCoff; }
    float DamageBuffed() const override { return DamageBuffedCoff; }
    float PenetrateBuffeded() const override { return PenetrateBuffededCoff; }
    float EnginePowerBuffed() const override { return EnginePowerBuffedCoff; }
    float ViewRangeBuffed() const override { return ViewRangeBuffedCoff; }
    float DamageResistanceBuffed() const override { return DamageResistanceBuffedCoff; }
    float RepairSpeedBuffed() const override { return RepairSpeedBuffedCoff; }
    // The shop's reading of isPurchaseable.
    bool IsLock() const { return isPurchaseable; }
    int CoinCost() const { return coin; }
    int GoldCost() const { return gold; }
};

}  // namespace Halvorn::Core
