// The engine sound set of a vehicle: the start clip and the idle and running loops.
#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"

#include <memory>

namespace Halvorn::Core {

class VehicleEngineSoundData : public Engine::DataAsset {
public:
    std::shared_ptr<Engine::AudioClip> EngineStart;
    std::shared_ptr<Engine::AudioClip> EngineIdle;
    std::shared_ptr<Engine::AudioClip> EngineRunning;

    HALVORN_REFLECT(VehicleEngineSoundData, EngineStart, EngineIdle, EngineRunning)
};

}  // namespace Halvorn::Core
