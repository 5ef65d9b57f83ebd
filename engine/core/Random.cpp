// xoshiro128** behind the game's random source, with unbiased integer ranges and inclusive float ranges.
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Engine {

namespace {

struct State {
    std::uint32_t s[4];
};

// SplitMix64 spreads a small seed over the whole state, so nearby seeds give unrelated sequences and the state
// is never all zero.
void Seed(State& st, std::uint64_t seed) {
    for (int i = 0; i < 2; ++i) {
        std::uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        st.s[2 * i] = static_cast<std::uint32_t>(z);
        st.s[2 * i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

State MakeSystemSeeded() {
    State st{};
    std::random_device rd;
    Seed(st, (static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    return st;
}

State& TheState() {
    static State state = MakeSystemSeeded();
    return state;
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(int seed) { Seed(TheState(), static_cast<std::uint64_t>(static_cast<std::int64_t>(seed))); }

std::uint32_t Random::Next() {
    std::uint32_t* s = TheState().s;
    const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-and-shift with rejection of the few low products that would favour some results (Lemire).
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 2^24 evenly spaced values from 0 to 1; the division is exact at both ends.
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float v = value();
    // Weighted sum rather than min + (max - min) * v: hits both ends exactly and cannot overflow.
    const float r = min * (1.0f - v) + max * v;
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    // Uniform height and angle give a uniform point on the sphere (Archimedes).
    const float z = Range(-1.0f, 1.0f);
    const float phi = Range(0.0f, 2.0f * Math::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(phi), r * std::sin(phi), z);
}

Quaternion Random::rotation() {
    // Shoemake's uniform unit quaternion from three uniform numbers.
    const float u1 = value();
    const float a = Range(0.0f, 2.0f * Math::PI);
    const float b = Range(0.0f, 2.0f * Math::PI);
    const float s1 = std::sqrt(1.0f - u1);
    const float s2 = std::sqrt(u1);
    return glm::normalize(Math::Quat(s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)));
}

}  // namespace Engine
