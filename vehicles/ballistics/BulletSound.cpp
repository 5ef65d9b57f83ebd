// Playing one gun shot near or far from the listener.
#include "vehicles/ballistics/BulletSound.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "vehicles/state/VehiclesStateLayer.h"

namespace Halvorn::Core {

void BulletSound::playSound(const Engine::Vector3& position) const {
    // The listeners keep their own list; a shot never searches the scene for one.
    if (!listener) listener = Engine::AudioListener::Active();
    if (!listener) return;
    Engine::Entity* sound = Engine::Entity::Create("Sound");
    sound->transform().SetPosition(position);
    auto* source = sound->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    source->rolloffMode = Engine::AudioRolloffMode::Custom;
    if (Engine::Math::Distance(listener->transform().position(), position) < 20.0f) {
        source->clip = fireNear;
        source->spatialBlend = 0.0f;
        source->pitch = Engine::Random::Range(0.8f, 1.2f);
        source->customRolloffCurve = nearCurve;
    } else {
        source->clip = fireFar;
        source->minDistance = 15.0f;
        source->maxDistance = 200.0f;
        source->spatialBlend = 1.0f;
        source->customRolloffCurve = farCurve;
    }
    if (source->clip) source->Play();
    Engine::Destroy(sound, 5.0f);
}

// The listener is found again in the next world.
namespace {
const Engine::GameStateRegistrar kBulletSoundState{"BulletSound", {kVehiclesStateLayer, 0},
                                                   [] { BulletSound::listener = nullptr; }};
}

}  // namespace Halvorn::Core
