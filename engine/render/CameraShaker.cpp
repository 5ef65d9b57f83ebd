// Noise-driven shakes with fade in and fade out.
#include "engine/render/CameraShaker.h"

#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace {

// A well-mixed 32-bit hash of a lattice point of one noise channel.
std::uint32_t Hash(std::uint32_t seed, std::int32_t cell) {
    // The cast to unsigned makes the multiplication wrap in a defined way, for negative cells too.
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(cell) * 0x9E3779B1u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Gradient at a lattice point, in [-1, 1].
float Gradient(std::uint32_t seed, std::int32_t cell) {
    // The low 16 bits map 0 to -1 and 65535 to 1.
    return static_cast<float>(Hash(seed, cell) & 0xFFFFu) / 32767.5f - 1.0f;
}

// Smooth one-dimensional gradient noise in [-1, 1]; zero on every lattice point, continuous in value and slope.
float Noise(std::uint32_t seed, float t) {
    const float cellF = std::floor(t);
    const auto cell = static_cast<std::int32_t>(cellF);
    const float f = t - cellF;
    const float a = Gradient(seed, cell) * f;
    const float b = Gradient(seed, cell + 1) * (f - 1.0f);
    const float s = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // With gradients 1 and -1, the middle of a cell gives a = b = 0.5, so doubling stretches the
    // noise to the full range.
    return std::clamp(2.0f * (a + (b - a) * s), -1.0f, 1.0f);
}

}  // namespace

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    // Written as a negation so that NaN is refused as well.
    if (!(magnitude > 0.0f)) return;
    Shake s;
    s.magnitude = magnitude;
    s.roughness = std::max(0.0f, roughness);
    s.fadeIn = std::max(0.0f, fadeInTime);
    s.fadeOut = std::max(0.0f, fadeOutTime);
    if (s.fadeIn + s.fadeOut <= 0.0f) return;
    // Random phases, so two shakes started together do not move in step.
    for (unsigned& seed : s.seed) seed = static_cast<unsigned>(Random::Range(0, 0x7FFFFFFF));
    s.noiseTime = Random::Range(0.0f, 1000.0f);
    shakes_.push_back(s);
}

float CameraShaker::Strength(const Shake& s) {
    // Being younger than fadeIn means fadeIn is above zero, so the division holds. With fades 0.1
    // and 0.5, age 0.05 gives 0.5 and age 0.35 gives 0.5 again.
    if (s.age < s.fadeIn) return s.age / s.fadeIn;
    if (s.fadeOut <= 0.0f) return 0.0f;
    return std::clamp(1.0f - (s.age - s.fadeIn) / s.fadeOut, 0.0f, 1.0f);
}

void CameraShaker::Update() {
    const float dt = Time::deltaTime();
    Vector3 sum(0.0f);
    for (Shake& s : shakes_) {
        s.age += dt;
        s.noiseTime += dt * s.roughness;
        const float k = s.magnitude * Strength(s);
        if (k <= 0.0f) continue;
        for (int axis = 0; axis < 3; ++axis) sum[axis] += Noise(s.seed[axis], s.noiseTime) * k;
    }
    std::erase_if(shakes_, [](const Shake& s) { return s.age >= s.fadeIn + s.fadeOut; });
    // Once the last shake is gone the offset must be exactly zero, so that Apply takes off all of
    // it.
    if (shakes_.empty()) sum = Vector3(0.0f);
    Apply(sum * positionInfluence, sum * rotationInfluence);
}

void CameraShaker::OnDisable() {
    shakes_.clear();
    Apply(Vector3(0.0f), Vector3(0.0f));
}

void CameraShaker::Apply(const Vector3& position, const Vector3& rotation) {
    // An idle shaker stops here and leaves the transform untouched.
    if (position == appliedPosition_ && rotation == appliedRotation_) return;
    Transform& t = transform();
    // The offset was multiplied on the right, so its inverse must be too. What remains is the pose
    // others gave the entity, including changes made since the last call.
    const Quaternion base = t.localRotation() * Math::Inverse(Math::Euler(appliedRotation_));
    const Vector3 rest = t.localPosition() - appliedPosition_;
    t.SetLocalPositionAndRotation(rest + position, base * Math::Euler(rotation));
    // The next call subtracts these values, so they must change together with the transform.
    appliedPosition_ = position;
    appliedRotation_ = rotation;
}

}  // namespace Engine
