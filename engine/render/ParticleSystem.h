// A minimal particle emitter: particles are born at a rate (or in bursts by Emit), fly from the emitter with a
// speed inside a cone around its +Z, fall with gravity, and fade out over their lifetime. They are simulated
// in the engine, so headless runs see the same counts; the desktop renderer draws them as camera-facing quads.
#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

struct Particle {
    Vector3 position{0.0f};  // world space
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color = Color::White();
};

class ParticleSystem : public Component {
public:
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;  // times the world's gravity of 9.81 m/s^2
    float rateOverTime = 10.0f;    // particles per second while playing
    int maxParticles = 1000;
    float coneAngle = 25.0f;       // degrees around +Z
    // Fades each particle's alpha to this fraction at the end of its life.
    float endAlpha = 0.0f;
    std::shared_ptr<Material> material;

    HALVORN_REFLECT(ParticleSystem, duration, loop, playOnAwake, startLifetime, startSpeed, startSize, startColor,
                    gravityModifier, rateOverTime, maxParticles, coneAngle, endAlpha, material)

    void Play();
    // Stops emitting; particles already out live on unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles at once (also while stopped).
    void Emit(int count);
    // Advances the system by seconds of game time (the frame loop does this in Update).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    // Playing, or particles still out (the object-liveness IsAlive is a different question).
    bool IsRunning() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current emission cycle.
    float time() const { return cycleTime_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~ParticleSystem() override;

    // Enabled systems on active entities with particles to draw.
    static std::vector<ParticleSystem*> activeSystems();

private:
    float Random01();
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    // Its own random sequence: effects must not shift the game's shared seeded random source.
    std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace Engine
