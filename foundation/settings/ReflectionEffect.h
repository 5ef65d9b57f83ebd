// Moves a reflection object steadily forward, so the water's reflection drifts.
#pragma once

#include "engine/scene/Component.h"

namespace Halvorn::Core {

class ReflectionEffect : public Engine::Component {
public:
    static constexpr float kSpeed = 350.0f;  // units per second along the entity's own forward axis
    void Update() override;
};

}  // namespace Halvorn::Core
