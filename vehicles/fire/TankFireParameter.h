// The parameters of one gun: reload model (single shot or salvo, magazine, drum), ammunition kinds, effects,
// sound, dispersion, fire hook and the gun's own sight.
#pragma once

#include "engine/assets/EntityTemplate.h"
#include "engine/serial/Reflect.h"
#include "foundation/sights/UserSightData.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/ballistics/BulletSound.h"
#include "vehicles/fire/TankFireActionData.h"

#include <memory>
#include <vector>

namespace Halvorn::Core {

struct TankFireParameter {
    enum class FireState : int { Simple = 0, Advance = 1, Drum = 2 };
    enum class MuzzleFire : int {
        MuzzleFire_Small = 0,
        MuzzleFire_Middle = 1,
        MuzzleFire_Large = 2,
        Muzzle_Smoke = 3,
        Custom = 4
    };

    // The magazine model.
    struct AdvanceFireClass {
        bool LargeFinish = false;      // magazine loaded
        float LargeNowTime = 0.0f;     // magazine timer, s
        float smallNowTime = 0.0f;     // timer between shots, s
        float SmallReloadTime = 0.0f;  // time between shots of a magazine, s
        float LargeReloadTime = 0.0f;  // time to load a magazine, s
        int SmallAmmoLeft = 0;         // shells left in the magazine
        int MaxSmallAmmo = 0;          // magazine size
        HALVORN_REFLECT(AdvanceFireClass, LargeFinish, LargeNowTime, smallNowTime, SmallReloadTime, LargeReloadTime,
                        SmallAmmoLeft, MaxSmallAmmo)
    };

    // The autoloader drum: one slot per entry of reloadState, each loaded after its own reloadTime entry.
    struct DrumFire {
        float fireDuration = 0.0f;           // least time between two shots, s
        std::vector<float> reloadTime;       // time to load slot i, s
        float reloadNowTime = 0.0f;          // loading timer of the next slot, s
        float reloadDurationNowTime = 0.0f;  // time since the last shot, s
        std::vector<bool> reloadState;       // slot i loaded
        HALVORN_REFLECT(DrumFire, fireDuration, reloadTime, reloadNowTime, reloadDurationNowTime, reloadState)
    };

    // Single-shot reload time, s.
    float ReloadTime = 0.0f;
    // Rounds of an extra gun.
    int AmmoCount = 0;
    // Salvo gun: slotCount shells over slotDuration seconds for one round.
    bool hasSlot = false;
    float slotCount = 0.0f;
    float slotDuration = 0.0f;
    // Scale of the recoil travel of the barrel.
    float fireDymScale = 0.0f;
    // An extra gun plays the recoil animation too.
    bool isFireDymIfExtraTurret = false;
    // Standard deviation of each shell's spread.
    float dispersion = 0.0f;
    std::shared_ptr<BulletSound> bulletSound;
    // The ammunition kinds, one to three (the ammunition keys select index 0, 1 and 2).
    std::vector<std::shared_ptr<BulletData>> bulletData;
    MuzzleFire muzzleFire = MuzzleFire::MuzzleFire_Small;
    // The muzzle effect for MuzzleFire::Custom.
    std::shared_ptr<Engine::EntityTemplate> overrideMuzzleFire;
    FireState fireState = FireState::Simple;
    AdvanceFireClass advanceFireClass;
    DrumFire drumFire;
    std::shared_ptr<TankFireActionData> fireActionData;
    std::shared_ptr<UserSightData> customSightData;

    HALVORN_REFLECT(TankFireParameter, ReloadTime, AmmoCount, hasSlot, slotCount, slotDuration, fireDymScale,
                    isFireDymIfExtraTurret, dispersion, bulletSound, bulletData, muzzleFire, overrideMuzzleFire,
                    fireState, advanceFireClass, drumFire, fireActionData, customSightData)
};

}  // namespace Halvorn::Core
