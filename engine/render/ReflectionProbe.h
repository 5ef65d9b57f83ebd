// Captures what the scene looks like around a point, six square pictures (+X, -X, +Y, -Y, +Z, -Z), for the
// reflections of shiny surfaces. A map renders its first probe once it has loaded.
#pragma once

#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <array>
#include <memory>

namespace Engine {

class ReflectionProbe : public Component {
public:
    // Pixels along each side of a face (16 to 2048).
    int resolution = 128;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};

    HALVORN_REFLECT(ReflectionProbe, resolution, nearClipPlane, farClipPlane, cullingMask, backgroundColor)

    // Draws the six faces from the probe's position now. False, logged, when the resolution is out of range.
    bool RenderProbe();
    // A face's picture (0..5 in the order above), null before the first render.
    const std::shared_ptr<RenderTexture>& face(int i) const { return faces_[static_cast<std::size_t>(i)]; }
    // Counts renders.
    int renders() const { return renders_; }

    void OnEnable() override;
    void OnDisable() override;
    ~ReflectionProbe() override;

    // The first enabled probe on an active entity, in enable order, or null.
    static ReflectionProbe* first();

private:
    std::array<std::shared_ptr<RenderTexture>, 6> faces_;
    int renders_ = 0;
};

}  // namespace Engine
