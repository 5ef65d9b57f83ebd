// The weapon side of a hit: what every fire system (tank gun, aircraft weapon) hears back from the armour its
// shells strike. The tank gun and the aircraft weapons derive from it and count blocked shots and ricochets.
#pragma once

#include "engine/scene/Component.h"

namespace Halvorn::Core {

class BaseFireSystem : public Engine::Component {
public:
    // Set: the armour's texts ("NotPierced", "OnRicochet", ...) float over the boxes this weapon strikes.
    bool isShowHitDamage = false;

    // A shot or blast was stopped by armour of the given thickness.
    virtual void NotPierced(int armor);
    // A shell bounced off.
    virtual void Ricochet();
};

}  // namespace Halvorn::Core
