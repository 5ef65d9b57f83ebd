// The Box-Muller transform over the game's random source.
#include "vehicles/ballistics/BoxMullerSampling.h"

#include "engine/core/Random.h"

#include <cmath>
#include <numbers>

namespace Halvorn::Core {

float BoxMullerSampling::GetRandom(float mean, float sigma) {
    // The first draw must stay above 0: ln(0) would give an infinite sample and an infinite spread.
    float u1 = Engine::Random::value();
    while (u1 <= 0.0f) u1 = Engine::Random::value();
    const float u2 = Engine::Random::value();
    return std::sqrt(-2.0f * std::log(u1)) * std::sin(2.0f * std::numbers::pi_v<float> * u2) * sigma + mean;
}

}  // namespace Halvorn::Core
