// Particle emission and motion.
#include "engine/render/ParticleSystem.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Update passes the frame's time to Simulate, which ages and moves living particles, removes
// expired ones and then turns the elapsed time into births through Emit and Spawn. Enabled systems
// stand in one static list, joined in OnEnable and left in OnDisable and the destructor;
// activeSystems filters it for drawing.
constexpr float kGravity = 9.81f;
constexpr int kMaxPerFrame = 10000;  // a huge rate or a long hitch must not freeze the frame

std::vector<ParticleSystem*>& Enabled() {
    static std::vector<ParticleSystem*> v;
    return v;
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

float ParticleSystem::Random01() {
    // xorshift32: cheap, and the same sequence each run.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The upper 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    // Mixing in the instance id gives systems different sequences.
    seed_ ^= static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u;
    // Xorshift maps zero to zero, so a zero seed would return 0 forever.
    if (seed_ == 0) seed_ = 1;
}

void ParticleSystem::OnEnable() {
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() {
    std::erase(Enabled(), this);
    // A pooled effect put away and taken out again starts afresh.
    Stop(true);
}

ParticleSystem::~ParticleSystem() { std::erase(Enabled(), this); }

std::vector<ParticleSystem*> ParticleSystem::activeSystems() {
    std::vector<ParticleSystem*> out;
    for (ParticleSystem* p : Enabled())
        if (!p->particles_.empty() && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

void ParticleSystem::Play() {
    // Calling Play on a playing system changes nothing; only a fresh start rewinds the cycle.
    if (!playing_) {
        cycleTime_ = 0.0f;
        emitDebt_ = 0.0f;
    }
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitDebt_ = 0.0f;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // Negative when maxParticles was lowered below the living count; the loop then spawns nothing.
    const int room = std::max(0, maxParticles) - particleCount();
    for (int i = 0; i < std::min(count, room); ++i) Spawn();
}

void ParticleSystem::Spawn() {
    const Transform& t = transform();
    // A direction inside the cone: uniform angle around +Z, tilt up to coneAngle.
    const float tilt = Math::Clamp(Finite(coneAngle, 0.0f), 0.0f, 180.0f) * Math::Deg2Rad * Random01();
    const float spin = 2.0f * Math::PI * Random01();
    const Vector3 local(std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin), std::cos(tilt));
    Particle p;
    p.position = t.position();
    p.velocity = Math::Rotate(t.rotation(), local) * Finite(startSpeed, 0.0f);
    // The floor above zero keeps the division by lifetime in Simulate valid.
    p.lifetime = std::max(0.001f, Finite(startLifetime, 1.0f));
    p.size = std::max(0.0f, Finite(startSize, 1.0f));
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    // The negated comparison also turns away NaN.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    const float g = Finite(gravityModifier, 0.0f) * kGravity;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity.y -= g * seconds;
        p.position += p.velocity * seconds;
    }
    // Expired particles go before Emit runs, so their room is free for births in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    for (Particle& p : particles_) {
        const float k = Math::Clamp01(p.age / p.lifetime);
        // Worked out afresh from startColor, so the fade does not compound from step to step.
        p.color.a = startColor.a * Math::LerpUnclamped(1.0f, Math::Clamp01(Finite(endAlpha, 0.0f)), k);
    }

    if (!playing_) return;
    float emitTime = seconds;
    const float cycle = std::max(0.001f, Finite(duration, 1.0f));
    if (!loop && cycleTime_ + seconds >= cycle) {
        // The last step of a one-shot emits only for what is left: duration 0.5 at 0.45 with a
        // step of 0.1 gives 0.05 s.
        emitTime = std::max(0.0f, cycle - cycleTime_);
        playing_ = false;
    }
    cycleTime_ = loop ? std::fmod(cycleTime_ + seconds, cycle) : std::min(cycle, cycleTime_ + seconds);
    emitDebt_ += std::max(0.0f, Finite(rateOverTime, 0.0f)) * emitTime;
    const int n = std::min(kMaxPerFrame, static_cast<int>(emitDebt_));
    // The fraction carries over: 10 per second at 0.05 s steps owes 0.5 each, so one particle is
    // born every second step.
    emitDebt_ -= static_cast<float>(n);
    if (emitDebt_ > kMaxPerFrame) emitDebt_ = 0.0f;
    Emit(n);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace Engine
