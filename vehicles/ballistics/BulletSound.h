// The firing sound of one gun: a near and a far clip, each with its volume by distance.
#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/serial/Reflect.h"

#include <memory>

namespace Engine {
class AudioListener;
}  // namespace Engine

namespace Halvorn::Core {

class BulletSound : public Engine::DataAsset {
public:
    // The scene's listener, looked up once and kept; it reads as null once its scene is gone.
    static inline Engine::Ref<Engine::AudioListener> listener;
    // Heard within 20 m of the listener.
    std::shared_ptr<Engine::AudioClip> fireNear;
    // Heard farther away.
    std::shared_ptr<Engine::AudioClip> fireFar;
    // Volume by distance in metres.
    Engine::AnimationCurve nearCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 5.0f, 0.0f);
    Engine::AnimationCurve farCurve = Engine::AnimationCurve::Linear(5.0f, 1.0f, 200.0f, 0.0f);

    HALVORN_REFLECT(BulletSound, fireNear, fireFar, nearCurve, farCurve)

    // Plays the shot at the position: the near clip, flat and with a varied pitch, within 20 m of the
    // listener, else the far clip in 3-D. Nothing plays without a listener.
    void playSound(const Engine::Vector3& position) const;
};

}  // namespace Halvorn::Core
