// An armour box: one armour value on one collider of a vehicle. Content sets its kind and thickness here; the
// armour test and the hit reports come with the shells.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class HitBox : public Engine::Component {
public:
    // IntermittentArmor: spaced armour, a thin outer plate whose protection adds that of the box behind it.
    enum class HitBoxType : int { Simple = 0, IntermittentArmor = 1 };

    HitBoxType hitBoxType = HitBoxType::Simple;
    // The child "Center" at the centre of a mesh collider's bounds, made at set-up.
    Engine::Ref<Engine::Entity> CenterBound;
    // Armour thickness, in the unit of the shells' penetration and calibre.
    int Armor = 90;
    // Takes hits but reports nothing: the network game's client copies.
    bool isFakeHitBox = false;

    HALVORN_REFLECT(HitBox, hitBoxType, CenterBound, Armor, isFakeHitBox)
};

}  // namespace Halvorn::Core
