// A supply zone of a map: vehicles that stay inside get their ammunition or hit points back after a 15 s
// count-down, then may not supply here again for 90 s. Capture zones keep the same books and tell nobody.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "vehicles/state/ISupplyable.h"

#include <vector>

namespace Engine {
class Collider;
}

namespace Halvorn::Core {

// The vehicle state behind an ISupplyable, read as null once that state is gone with its vehicle.
class SupplyableRef {
public:
    SupplyableRef() = default;
    explicit SupplyableRef(ISupplyable* s);
    ISupplyable* get() const { return owner_.get() ? supplyable_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ISupplyable* s) const { return s && get() == s; }

private:
    ISupplyable* supplyable_ = nullptr;
    Engine::Ref<Engine::Component> owner_;
};

class PointFunctions : public Engine::Component {
public:
    enum class Function : int { SupplyAmmo = 0, RepairTank = 1, CaptureArea = 2 };

    struct SupplyCache {
        SupplyableRef supplyable;
        float supplyTime = 0.0f;  // game time of entry
        bool startSupply = false;
        bool completeSupply = false;
    };
    struct SupplyCoolDown {
        SupplyableRef supplyable;
        float lastSupplyTime = 0.0f;  // game time of completion
    };

    Function PointFunction = Function::SupplyAmmo;
    std::vector<SupplyCache> supplyCaches;
    std::vector<SupplyCoolDown> supplyCoolDowns;
    float supplyTime = 15.0f;
    float lastUpdateTime = 0.0f;
    float CoolDownTime = 90.0f;
    HALVORN_REFLECT(PointFunctions, PointFunction, supplyTime, CoolDownTime)

    void Update() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    // The vehicle state a collider belongs to: the first ISupplyable of its root entity and the children.
    static ISupplyable* FindSupplyable(Engine::Collider& collider);

private:
    // A vehicle touches the zone with several colliders at once; it has left only when the last one has.
    struct Presence {
        SupplyableRef supplyable;
        std::vector<Engine::Ref<Engine::Collider>> colliders;
    };
    std::vector<Presence> inside_;

    void Tick(float now);
    void Report(ISupplyable& vehicle, SupplyState state, float timeLeft) const;
    void Leave(ISupplyable& vehicle);
};

}  // namespace Halvorn::Core
