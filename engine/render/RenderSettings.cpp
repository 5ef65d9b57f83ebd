// Scene lighting values and the fog curve the renderer's shaders repeat.
#include "engine/render/RenderSettings.h"

#include "engine/assets/SceneAsset.h"
#include "engine/core/GameState.h"

#include <cmath>

namespace Engine {

// Holds the scene's ambient and fog values as shared statics and turns a distance into the share
// of colour left by fog. Apply leaves the fog mode, the linear distances and the ambient intensity
// as they were; Reset sets all of them.
void RenderSettings::Apply(const SceneSettings& s) {
    ambientLight = s.ambientLight;
    fog = s.fog;
    fogColor = s.fogColor;
    // A negative, infinite or NaN density becomes 0, which means no exponential fog.
    fogDensity = std::isfinite(s.fogDensity) && s.fogDensity >= 0.0f ? s.fogDensity : 0.0f;
}

float RenderSettings::FogFactor(float d) {
    if (!fog || !std::isfinite(d)) return 1.0f;
    d = std::max(0.0f, d);
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // Start and end that coincide would divide by zero, so fog becomes a hard step at the
            // end distance. Otherwise 0 to 300 at distance 75 gives 225 / 300 = 0.75.
            if (!(std::abs(span) > 1e-6f)) return d < fogEndDistance ? 1.0f : 0.0f;
            return Math::Clamp01((fogEndDistance - d) / span);
        }
        case FogMode::Exponential: return Math::Clamp01(std::exp(-fogDensity * d));
        case FogMode::ExponentialSquared: return Math::Clamp01(std::exp(-(fogDensity * d) * (fogDensity * d)));
    }
    return 1.0f;
}

void RenderSettings::Reset() {
    fog = false;
    fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
    ambientIntensity = 1.0f;
}

namespace {
const GameStateRegistrar kRenderSettingsState{"Engine::RenderSettings", {GameState::kEngineLayer, 0},
                                              &RenderSettings::Reset};
}

}  // namespace Engine
