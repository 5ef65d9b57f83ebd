// The health of one vehicle of any kind and the receiver of its armour boxes' reports. It does nothing itself:
// the local player's vehicle, the bot vehicle and the aircraft derive from it and fill in its operations, each
// calling the base ApplyHitBoxDamage first. Everything that hurts a vehicle ends in one of them.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <string>

namespace Halvorn::Core {

class BaseFireSystem;
class HitBox;

class BasePlayerState : public Engine::Component {
public:
    // (damage, direction): raised by the derived kinds when they take hit points. The vector is the vehicle's
    // position minus the attacker's (zero without an attacker), the hit direction the player's indicator shows.
    Engine::Event<int, Engine::Vector3> OnDamaged;
    // The vehicle's catalogue name, used in the kill and damage credits sent to the shooter.
    std::string vehicleName;
    // Current hit points; the derived kind sets the vehicle's health.
    int HP = 1000;
    // Network clients keep a copy whose hit points only the server changes; the derived kinds then ignore
    // shell damage.
    bool isFakeHP = false;
    // Full hit points.
    int DefaultHP = 0;

    HALVORN_REFLECT(BasePlayerState, vehicleName, HP, isFakeHP, DefaultHP)

    // A hit that pierced, or blast damage. angle: the impact angle in radians as the armour box passes it (0 for
    // blasts). attacker and box are null for damage that comes from no shot (ramming, falls, remote hits).
    virtual void ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box);
    // A shell bounced off.
    virtual void OnRicochet(BaseFireSystem* attacker, HitBox* box);
    // A shell or blast did not break through.
    virtual void OnNotBreakDown(BaseFireSystem* attacker, HitBox* box);
    // This vehicle's armour stopped a shot that would have dealt `damage` (after the state slot above). The
    // local player's state counts it on the battle display.
    virtual void OnArmourBlockedDamage(int damage) {}
    // The death sequence.
    virtual void OnDeadActionCalled();
};

}  // namespace Halvorn::Core
