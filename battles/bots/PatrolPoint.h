// A patrol point of a map, for the bots that care which points are meant for artillery. Patrol bots find
// their points by the tag "PatorlPoint" alone.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

class PatrolPoint : public Engine::Component {
public:
    // Meant for artillery: where a map has any such point, artillery bots patrol only those.
    bool isSPG = false;

    HALVORN_REFLECT(PatrolPoint, isSPG)
};

}  // namespace Halvorn::Core
