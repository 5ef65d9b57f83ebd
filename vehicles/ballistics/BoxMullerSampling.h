// Gaussian samples for shell and bullet spread, from the game's one random source.
#pragma once

namespace Halvorn::Core {

class BoxMullerSampling {
public:
    // One sample of the normal distribution with the given mean and standard deviation; sigma 0 gives the mean.
    static float GetRandom(float mean = 0.0f, float sigma = 1.0f);
};

}  // namespace Halvorn::Core
