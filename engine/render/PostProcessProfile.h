// The post-processing choices of one camera: effect switches and the vignette's parameters. Vehicles clone the
// shared profile into their own camera and tune the vignette from their GUI pass.
#pragma once

#include "engine/core/Math.h"
#include "engine/serial/Reflect.h"

namespace Engine {

struct VignetteSettings {
    // The values are stored in content files.
    enum class Mode { Classic = 0, Masked = 1 };

    bool enabled = false;
    Mode mode = Mode::Classic;
    Color color = Color::Black();
    Vector2 center{0.5f, 0.5f};
    float intensity = 0.45f;   // 0..1
    float smoothness = 0.2f;   // 0.01..1
    float roundness = 1.0f;    // 0..1
    bool rounded = false;
    float opacity = 1.0f;      // 0..1, masked mode

    HALVORN_REFLECT(VignetteSettings, enabled, mode, color, center, intensity, smoothness, roundness, rounded, opacity)
};

struct PostProcessProfile {
    bool antialiasing = false;
    bool motionBlur = false;
    bool bloom = false;
    bool colorGrading = false;
    bool ambientOcclusion = false;
    VignetteSettings vignette;

    HALVORN_REFLECT(PostProcessProfile, antialiasing, motionBlur, bloom, colorGrading, ambientOcclusion, vignette)
};

}  // namespace Engine
