// A marker component that scenes carry; it has no fields and does nothing.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

class Sync : public Engine::Component {
public:
    HALVORN_REFLECT(Sync)
};

}  // namespace Halvorn::Core
