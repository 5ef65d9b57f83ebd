// The scene's lighting surroundings: ambient colour and distance fog. A loaded scene brings its own values.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

struct SceneSettings;

class RenderSettings {
public:
    // The values match the fog modes content names.
    enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.0f;  // linear fog
    static inline float fogEndDistance = 300.0f;
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    static inline float ambientIntensity = 1.0f;

    // Takes a scene's ambient and fog values.
    static void Apply(const SceneSettings& s);
    // How much of a colour at this distance remains unfogged (1 without fog).
    static float FogFactor(float distance);
    // Back to the values a new run starts with (tests).
    static void Reset();

private:
    RenderSettings() = delete;
};

}  // namespace Engine
