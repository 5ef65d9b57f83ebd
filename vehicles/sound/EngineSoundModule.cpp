// Engine start, then the idle and running loops faded by the drive's acceleration input.
#include "vehicles/sound/EngineSoundModule.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "vehicles/assembly/VehicleEngineSoundData.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

namespace {

// Runs the start sequence as a coroutine: a 2 s delay, the start clip for its full length, then
// both loops. A missing start source or clip leaves length at 0, so the loops follow right after
// the delay. With a 1.5 s clip they begin about 3.5 s after Init.
Engine::Routine StartEngine(EngineSoundModule* self) {
    co_await Engine::WaitForSeconds(2.0f);
    Engine::AudioSource* start = self->EngineStart.get();
    float length = 0.0f;
    if (start && start->clip) {
        start->Play();
        length = start->clip->length();
    }
    co_await Engine::WaitForSeconds(length);
    // Opens the gate in Update. No co_await lies between this and the loop below, so the volumes
    // are zeroed in the same resumption.
    self->isStartEngineFinished = true;
    for (Engine::AudioSource* loop : {self->EngineIdle.get(), self->EngineRun.get()}) {
        if (!loop) continue;
        loop->loop = true;
        loop->volume = 0.0f;
        if (loop->clip) loop->Play();
    }
}

}  // namespace

void EngineSoundModule::Start() {
    if (isDebug) Init(nullptr);
}

// A null clip still gives a source, under a fallback name; StartEngine checks the clip before
// playing.
Engine::AudioSource* EngineSoundModule::MakeSource(const std::shared_ptr<Engine::AudioClip>& clip,
                                                   Engine::Transform* parent) {
    Engine::Entity* e = Engine::Entity::Create(clip ? clip->name : std::string("EngineSound"), parent);
    // A new source must not start on its own: the start routine decides when each one plays.
    auto* source = e->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->spatialBlend = 1.0f;
    if (parent) e->transform().SetLocalPositionAndRotation(Engine::Vector3(0.0f), Engine::Math::Identity());
    return source;
}

// Each call creates new sources and starts another start routine, so call it once per module.
// Without data nothing is created and isStartEngineFinished stays false, which keeps Update idle.
void EngineSoundModule::Init(Engine::Transform* parent) {
    if (!engineData) {
        Engine::Debug::LogWarning("EngineSoundModule on \"" + entity()->name + "\": no engine sound data, the engine is silent");
        return;
    }
    EngineStart = MakeSource(engineData->EngineStart, parent);
    EngineIdle = MakeSource(engineData->EngineIdle, parent);
    EngineRun = MakeSource(engineData->EngineRunning, parent);
    StartRoutine(StartEngine(this));
}

void EngineSoundModule::Update() {
    if (!isStartEngineFinished) return;
    Engine::AudioSource* idle = EngineIdle.get();
    Engine::AudioSource* run = EngineRun.get();
    const float dt = Engine::Time::deltaTime();
    // Inputs within 0.2 of zero count as idling. Using dt as the blend factor closes about 1/60 of
    // the remaining gap per frame at 60 frames per second, so the fade slows as it nears its
    // target.
    if (std::abs(AccelG) <= 0.2f) {
        if (idle) idle->volume = Engine::Math::Lerp(idle->volume, 1.0f, dt);
        if (run) run->volume = Engine::Math::Lerp(run->volume, 0.0f, dt);
    } else {
        if (idle) idle->volume = 0.0f;
        // The lower clamp makes the loop audible at once: from 0 with full input, one 1/60 s frame
        // gives 0.017, raised to 0.2. Negative input pulls towards a negative target and so rests
        // at 0.2.
        if (run) run->volume = std::clamp(Engine::Math::Lerp(run->volume, AccelG, dt), 0.2f, 1.0f);
    }
}

}  // namespace Halvorn::Core
