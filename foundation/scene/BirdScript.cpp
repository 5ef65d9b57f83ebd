// The bird's flight between "BirdPath" points and its calls.
#include "foundation/scene/BirdScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"

namespace Halvorn::Core {

// Steers a bird towards one randomly chosen tagged point after another. Update moves and turns it
// each frame, while two endless routines started by Start check the distance and play the call.
// They share the target position, which is a copy: a point that moves later is not followed until
// it is picked again.
bool BirdScript::PickTarget() {
    const std::vector<Engine::Entity*> points = Engine::Entity::FindAllWithTag("BirdPath");
    if (points.empty()) return false;
    target_ = points[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(points.size())))]->transform().position();
    return true;
}

void BirdScript::Start() {
    // A map without the bird's path or model has no bird rather than one that flies off for ever.
    if (!brid || !lookat) {
        Engine::Debug::LogWarning("BirdScript on '" + entity()->name + "': brid or lookat is not set; the bird stays still");
        SetEnabled(false);
        return;
    }
    if (!PickTarget()) {
        Engine::Debug::LogWarning("BirdScript on '" + entity()->name +
                                  "': the scene has no object tagged \"BirdPath\"; the bird stays still");
        SetEnabled(false);
        return;
    }
    StartRoutine(CheckDistance());
    // Set before Sing starts, since that routine reads it on its first pass.
    source_ = GetComponent<Engine::AudioSource>();
    StartRoutine(Sing());
}

void BirdScript::Update() {
    Engine::Entity* bird = brid.get();
    Engine::Entity* aim = lookat.get();
    if (!bird || !aim) return;
    bird->transform().Translate(Engine::Vector3(0.0f, 0.0f, Speed * Engine::Time::deltaTime()));
    aim->transform().LookAt(target_);
    // A blend of 0.001 per frame closes about 6 percent of the angle in 60 frames, so the bird
    // flies wide curves.
    bird->transform().SetRotation(Engine::Math::Lerp(bird->transform().rotation(), aim->transform().rotation(), TurnBlend));
}

void BirdScript::DistanceDective() {
    Engine::Entity* bird = brid.get();
    if (!bird) return;
    lastDistance_ = Engine::Math::Distance(bird->transform().position(), target_);
    // The result can be ignored: with no tagged point left, the old target stays.
    if (lastDistance_ < ArriveDistance) PickTarget();
}

Engine::Routine BirdScript::CheckDistance() {
    for (;;) {
        DistanceDective();
        co_await Engine::WaitForSeconds(CheckInterval);
    }
}

Engine::Routine BirdScript::Sing() {
    for (;;) {
        // A pause of 0 seconds can bring the loop back while the call still sounds; the check
        // keeps it from starting over.
        if (Engine::AudioSource* s = source_.get(); s && !s->isPlaying()) s->Play();
        co_await Engine::WaitForSeconds(static_cast<float>(Engine::Random::Range(0, MaxCallPause + 1)));
    }
}

}  // namespace Halvorn::Core
