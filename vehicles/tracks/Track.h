// A content marker on a running-gear part, with its wheel number.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

// Nothing in the game reads it.
class Track : public Engine::Component {
public:
    int WheelNumber = -1;

    HALVORN_REFLECT(Track, WheelNumber)
};

}  // namespace Halvorn::Core
