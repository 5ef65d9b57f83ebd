// The firing sound of one gun: a near and a far clip, each with its volume by distance.
#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/AnimationCurve.h"
#include "engine/serial/Reflect.h"

#include <memory>

namespace Halvorn::Core {

class BulletSound : public Engine::DataAsset {
public:
    // Heard within 20 m of the listener.
    std::shared_ptr<Engine::AudioClip> fireNear;
    // Heard farther away.
    std::shared_ptr<Engine::AudioClip> fireFar;
    // Volume by distance in metres.
    Engine::AnimationCurve nearCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 5.0f, 0.0f);
    Engine::AnimationCurve farCurve = Engine::AnimationCurve::Linear(5.0f, 1.0f, 200.0f, 0.0f);

    HALVORN_REFLECT(BulletSound, fireNear, fireFar, nearCurve, farCurve)
};

}  // namespace Halvorn::Core
