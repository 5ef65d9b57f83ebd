// Segment quads of the line renderer.
#include "engine/ui/UILineRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

// Converts points into independent quads, one for each segment long enough to have a direction.
// Points are scaled and moved into the rectangle first and widened afterwards, so the thickness
// stays in rectangle units even when points are fractions. Neighbouring segments of a strip share
// no vertices, and no joint is added at corners.
void UILineRenderer::PopulateMesh(UIMesh& mesh) const {
    if (points.size() < 2) return;
    if (!std::isfinite(lineThickness) || lineThickness <= 0.0f) return;
    const Rect r = rectTransform()->rect();
    const Vector2 scale = relativeSize ? r.size() : Vector2(1.0f);
    // In a rectangle from (-100, -50) to (100, 50), the relative point (0, 0.5) lands at (-100,
    // 0).
    auto place = [&](const Vector2& p) { return r.min() + p * scale; };
    const float half = lineThickness * 0.5f;

    auto segment = [&](const Vector2& a0, const Vector2& b0) {
        const Vector2 a = place(a0), b = place(b0);
        const Vector2 d = b - a;
        const float len = glm::length(d);
        // The negated comparison also rejects NaN, and very short segments must go because the
        // next step divides by len.
        if (!(len > 1e-6f) || !std::isfinite(len)) return;
        // The normal is half the thickness long: a segment from (0, 0) to (10, 0) that is 2 thick
        // gets (0, 1), so its quad spans y -1 to 1.
        const Vector2 n = Vector2(-d.y, d.x) / len * half;
        auto v = [&](const Vector2& p, float u, float w) { return UIVertex{p, color, {u, w}}; };
        mesh.AddQuad(v(a - n, 0, 0), v(a + n, 0, 1), v(b + n, 1, 1), v(b - n, 1, 0));
    };

    if (lineList) {
        if (points.size() % 2 != 0 && !warnedOdd_) {
            warnedOdd_ = true;
            Debug::LogWarning("UILineRenderer on '" + entity()->name +
                              "': a segment list needs pairs of points; the last point is left out");
        }
        // Testing i + 1 keeps the pair within bounds: with three points the loop draws 0-1 and
        // stops.
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) segment(points[i], points[i + 1]);
    } else {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) segment(points[i], points[i + 1]);
    }
}

}  // namespace Engine
