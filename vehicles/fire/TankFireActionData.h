// Fire hooks of a gun as content: the base kind, and the twin gun that fires a second gun of the vehicle
// shortly after the hooked one. Each gun works on its own copy; what the hooks do comes with the guns.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Object.h"
#include "engine/serial/Reflect.h"

#include <memory>

namespace Halvorn::Core {

class TankFire;

class TankFireActionData : public Engine::DataAsset {
public:
    HALVORN_REFLECT(TankFireActionData)

    // A copy of the same kind for one gun, every listed field taken over.
    virtual std::shared_ptr<TankFireActionData> Clone() const;
    virtual void OnIntialized(TankFire& gun) {}
    // Before each shot's shells (and, for a magazine, whenever the between-shot timer has run out).
    virtual void OnBeforeFired() {}
    virtual void OnAfterFired() {}
};

class TwinFireActionData : public TankFireActionData {
public:
    // Seconds between the hooked gun's shot and the second gun's.
    float twinFireDelay = 0.25f;
    // Index of the second gun in the vehicle's gun list (0 is the main gun, then the extra guns in model order).
    int twinTurretID = 0;

    HALVORN_REFLECT_DERIVED(TwinFireActionData, TankFireActionData, twinFireDelay, twinTurretID)

    Engine::Ref<TankFire> currentTankFire;

    std::shared_ptr<TankFireActionData> Clone() const override;
    void OnIntialized(TankFire& gun) override;
    void OnBeforeFired() override;
};

}  // namespace Halvorn::Core
