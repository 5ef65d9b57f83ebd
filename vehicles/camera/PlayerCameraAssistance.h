// An empty marker component: content puts it on objects that belong with the player's camera.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

class PlayerCameraAssistance : public Engine::Component {
public:
    HALVORN_REFLECT(PlayerCameraAssistance)
};

}  // namespace Halvorn::Core
