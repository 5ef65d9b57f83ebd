// A ground vehicle's engine sound: the start clip once, then an idle and a running loop blended by the drive's
// acceleration input.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>

namespace Engine {
class AudioSource;
class AudioClip;
class Transform;
}  // namespace Engine

namespace Halvorn::Core {

class BaseInitSystem;
class VehicleEngineSoundData;

class EngineSoundModule : public Engine::Component {
public:
    Engine::Ref<BaseInitSystem> tankInitSystem;
    std::shared_ptr<VehicleEngineSoundData> engineData;
    // The drive's acceleration input, copied in every frame by VehicleState.
    float AccelG = 0.0f;
    // Test benches set it so the module starts by itself.
    bool isDebug = false;
    Engine::Ref<Engine::AudioSource> EngineStart, EngineIdle, EngineRun, EngineStop;
    bool isStartEngineFinished = false;

    HALVORN_REFLECT(EngineSoundModule, engineData, isDebug)

    // Creates the three sources (under parent when given, else at the top of the scene) and starts the engine:
    // 2 s of silence, the start clip, then both loops at volume 0.
    void Init(Engine::Transform* parent);

    void Start() override;
    void Update() override;

private:
    Engine::AudioSource* MakeSource(const std::shared_ptr<Engine::AudioClip>& clip, Engine::Transform* parent);
};

}  // namespace Halvorn::Core
