// The strategy mode's description of a map, carried by the map catalogue. The catalogue only holds it; the
// strategy mode derives its own record from this one and reads it.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"

namespace Halvorn::Core {

class RTSMapData : public Engine::DataAsset {
public:
    HALVORN_REFLECT(RTSMapData)
};

}  // namespace Halvorn::Core
