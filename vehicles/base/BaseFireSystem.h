// The weapon side of a hit: what every fire system (tank gun, aircraft weapon) hears back from the armour its
// shells strike. The tank gun and the aircraft weapons derive from it and count blocked shots and ricochets.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>

namespace Halvorn::Core {

class BaseFireSystem : public Engine::Component {
public:
    // Set: the armour's texts ("NotPierced", "OnRicochet", ...) float over the boxes this weapon strikes.
    bool isShowHitDamage = false;

    // A shell of this weapon took hit points from the named vehicle at the point.
    virtual void AddDamage(int damage, const std::string& victim, const Engine::Vector3& point) {}
    // A shell of this weapon hit a team-mate.
    virtual void KillFriend(const std::string& victim) {}
    // A shell of this weapon destroyed the named vehicle.
    virtual void DestroyVehicle(const std::string& victim) {}
    // A shot or blast was stopped by armour of the given thickness.
    virtual void NotPierced(int armor);
    // A shell bounced off.
    virtual void Ricochet();
};

}  // namespace Halvorn::Core
