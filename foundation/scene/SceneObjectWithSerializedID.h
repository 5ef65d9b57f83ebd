// A scene object with a number unique in its scene, so the network game and streamed scene pieces can name it
// (destructible buildings derive from it).
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

class SceneObjectWithSerializedID : public Engine::Component {
public:
    int SerializedID = 0;
    HALVORN_REFLECT(SceneObjectWithSerializedID, SerializedID)
};

}  // namespace Halvorn::Core
