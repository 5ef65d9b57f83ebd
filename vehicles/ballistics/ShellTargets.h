// Where shells meet the objects of the battle and the infantry: buildings and soldiers are theirs, so those
// layers register their handlers here at start-up and the shells call them without knowing the types.
#pragma once

#include "engine/core/Event.h"

#include <functional>

namespace Engine {
class Collider;
class Component;
}  // namespace Engine

namespace Halvorn::Core {

// What a soldier hit by a shell tells the weapon; defined by the infantry.
struct WeaponDamageCallBackInfo;

class ShellTargets {
public:
    using ArmyDamageEvent = Engine::Event<const WeaponDamageCallBackInfo&>;

    // The building on the collider or one of its parents, or null.
    static inline std::function<Engine::Component*(Engine::Collider&)> FindBuilding;
    // Takes damage from a building found by FindBuilding.
    static inline std::function<void(Engine::Component& building, int damage)> ApplyAmmoHit;
    // When the collider carries a soldier's hit zone, it takes the damage and true is returned.
    static inline std::function<bool(Engine::Collider&, float damage, ArmyDamageEvent& onDamagedArmy)>
        ApplyArmyDamage;
    // Whether the collider belongs to a soldier's ragdoll (a body with a ragdoll joint) that blasts push.
    static inline std::function<bool(Engine::Collider&)> IsRagdollPart;

    // Forget every handler (tests, and a battle layer that goes away).
    static void Clear() {
        FindBuilding = nullptr;
        ApplyAmmoHit = nullptr;
        ApplyArmyDamage = nullptr;
        IsRagdollPart = nullptr;
    }
};

}  // namespace Halvorn::Core
