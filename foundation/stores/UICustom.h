// The stored place and size of one movable on-screen button, kept in the settings store's layout list.
#pragma once

#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"

#include <string>

namespace Halvorn::Core {

struct UICustom {
    // The control's entity name; every copy of a control with that name shares the entry.
    std::string buttonName = "null";
    // Anchored position.
    Engine::Vector2 pos{0.0f, 0.0f};
    // Current width over the control's starting width.
    float scale = 1.0f;
    HALVORN_REFLECT(UICustom, buttonName, pos, scale)
};

}  // namespace Halvorn::Core
