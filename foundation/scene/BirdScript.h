// A bird that flies from one "BirdPath" point to another over the map, calling now and then.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class AudioSource;
}

namespace Halvorn::Core {

class BirdScript : public Engine::Component {
public:
    // The bird's model.
    Engine::Ref<Engine::Entity> brid;
    // A helper turned towards the target each frame; the bird eases towards its rotation.
    Engine::Ref<Engine::Entity> lookat;

    HALVORN_REFLECT(BirdScript, brid, lookat)

    static constexpr float Speed = 10.0f;          // units per second along the bird's own forward axis
    static constexpr float ArriveDistance = 20.0f;  // a new target below this distance
    static constexpr float CheckInterval = 5.0f;    // seconds between distance checks
    static constexpr float TurnBlend = 0.001f;      // of the way to lookat's rotation, per frame
    static constexpr int MaxCallPause = 24;          // whole seconds between calls, 0 to this

    void Start() override;
    void Update() override;

    // Picks a new target when the bird is close to its current one.
    void DistanceDective();
    const Engine::Vector3& target() const { return target_; }

private:
    bool PickTarget();
    Engine::Routine CheckDistance();
    Engine::Routine Sing();

    Engine::Vector3 target_{0.0f, 0.0f, 0.0f};
    float lastDistance_ = 0.0f;
    Engine::Ref<Engine::AudioSource> source_;
};

}  // namespace Halvorn::Core
