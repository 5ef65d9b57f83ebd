// Disc and ring triangles of the circle widget.
#include "engine/ui/UICircle.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Turns the widget's rectangle into a triangle fan for a disc or a band of quads for a ring. The
// diameter is derived from the rectangle whenever it is asked for, so SetDiameter stores nothing
// and resizes the rectangle instead. Mesh building clamps unusable settings locally and leaves the
// fields as they were set.
float UICircle::diameter() const {
    const Rect r = rectTransform()->rect();
    return std::max(0.0f, std::min(r.width, r.height));
}

void UICircle::SetDiameter(float d) {
    // NaN would slip past the comparison with zero, so finiteness is tested separately.
    if (!std::isfinite(d) || d < 0.0f) {
        Debug::LogWarning("UICircle::SetDiameter on '" + entity()->name + "': diameter must be a number >= 0");
        return;
    }
    RectTransform* rt = rectTransform();
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, d);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, d);
}

void UICircle::PopulateMesh(UIMesh& mesh) const {
    int steps = arcSteps;
    if (steps < 3) {
        // Meshes can be built repeatedly, so the flag limits the warning to one per widget; it is
        // mutable because this method is const.
        if (!warnedSteps_) {
            warnedSteps_ = true;
            Debug::LogWarning("UICircle on '" + entity()->name + "': arcSteps " + std::to_string(arcSteps) +
                              " is too few for a circle; drawing 3");
        }
        steps = 3;
    }
    const Rect r = rectTransform()->rect();
    const Vector2 c = r.center();
    const float outer = diameter() * 0.5f;
    // An empty rectangle must stop here, because rim divides by outer.
    if (outer <= 0.0f) return;
    // With outer 5, a thickness of 2 gives inner 3 and one of 100 gives 0. A negative or
    // non-finite thickness leaves inner equal to outer, a ring without width.
    const float inner = fill ? 0.0f : std::clamp(outer - (std::isfinite(thickness) ? thickness : 0.0f), 0.0f, outer);

    auto rim = [&](int i, float radius) {
        const float a = 2.0f * Math::PI * static_cast<float>(i) / static_cast<float>(steps);
        const Vector2 dir(std::cos(a), std::sin(a));
        // Texture coordinates follow the position within the full disc: a point at radius 3 of 5
        // lies 0.3 from the centre (0.5, 0.5), and the outer rim lies 0.5 from it.
        const Vector2 uv = Vector2(0.5f) + dir * (radius / outer) * 0.5f;
        return UIVertex{c + dir * radius, color, uv};
    };
    const auto n = static_cast<std::uint32_t>(steps);
    if (fill) {
        mesh.vertices.push_back(UIVertex{c, color, {0.5f, 0.5f}});
        for (int i = 0; i < steps; ++i) mesh.vertices.push_back(rim(i, outer));
        // Vertex 0 is the centre and the rim starts at 1. The modulo closes the circle: with 4
        // steps the last triangle is 0, 4, 1.
        for (std::uint32_t i = 0; i < n; ++i) mesh.AddTriangle(0, 1 + i, 1 + (i + 1) % n);
        return;
    }
    for (int i = 0; i < steps; ++i) {
        mesh.vertices.push_back(rim(i, outer));
        mesh.vertices.push_back(rim(i, inner));
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        // Outer vertices have even indices and inner ones odd. With 3 steps the last pass joins 4
        // and 5 back to 0 and 1.
        const std::uint32_t o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
        mesh.AddTriangle(o0, o1, i1);
        mesh.AddTriangle(i1, i0, o0);
    }
}

}  // namespace Engine
