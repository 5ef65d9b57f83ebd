// Gaussian spread samples.
#include "vehicles/ballistics/BoxMullerSampling.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Halvorn::Core;

// Checks the Gaussian sampler exactly at zero sigma and statistically over a long run, with fixed
// seeds so that the draws repeat.
TEST(BoxMullerSampling, SigmaZeroGivesTheMean) {
    for (int seed : {1, 7, 12345}) {
        Engine::Random::InitState(seed);
        for (int i = 0; i < 200; ++i) EXPECT_EQ(BoxMullerSampling::GetRandom(0.56f, 0.0f), 0.56f);
    }
}

TEST(BoxMullerSampling, SamplesAreFiniteWithTheAskedMeanAndSpread) {
    Engine::Random::InitState(2024);
    const int n = 40000;
    double sum = 0, squares = 0;
    for (int i = 0; i < n; ++i) {
        const float s = BoxMullerSampling::GetRandom(2.0f, 0.5f);
        ASSERT_TRUE(std::isfinite(s));
        sum += s;
        squares += double(s) * s;
    }
    const double mean = sum / n;
    const double sd = std::sqrt(squares / n - mean * mean);
    // The mean of 40000 samples has a standard error of 0.5 / 200 = 0.0025, so the tolerance of
    // 0.02 is eight times that.
    EXPECT_NEAR(mean, 2.0, 0.02);
    EXPECT_NEAR(sd, 0.5, 0.02);
}
