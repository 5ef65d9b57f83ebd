// The game's one random source: seedable, and the same sequence for the same seed on every platform and build.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

// Main thread only: the state is shared and unguarded. Until InitState is called the source starts from a
// seed drawn from the system, so play differs from run to run; tests and replays call InitState first.
// xoshiro128** underneath, so the sequence does not depend on the standard library's distributions.
class Random {
public:
    static void InitState(int seed);

    // Uniform integer in [min, max): the maximum is never returned. Returns min when max <= min.
    static int Range(int min, int max);
    // Uniform float between min and max, both included (either order).
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    static float value();

    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    // A rotation drawn uniformly over all orientations.
    static Quaternion rotation();

private:
    static std::uint32_t Next();
};

}  // namespace Engine
