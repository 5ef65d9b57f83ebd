// A strip of points drawn as a flat ribbon turned towards the camera: skid marks, track links, sight and aim
// lines. Width and colour blend from the first point to the last.
#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // Points are world positions (true) or positions in the entity's own space (false).
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;

    HALVORN_REFLECT_DERIVED(LineRenderer, Renderer, positions, startWidth, endWidth, widthMultiplier, startColor,
                            endColor, useWorldSpace, loop)

    LineRenderer() : Renderer(Kind::Line) {}

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or the origin) and shrinks from the end; negative counts are refused.
    void SetPositionCount(int count);
    // Indices outside the strip are refused with an error and change nothing.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& ps) { positions = ps; }

    // The points in world space, in drawing order.
    std::vector<Vector3> WorldPoints() const;
    // Width and colour at a fraction of the way along the strip.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    Bounds bounds() const override;

protected:
    explicit LineRenderer(Kind k) : Renderer(k) {}
};

// A line that follows the entity: it drops a point each time the entity has moved far enough, and each point
// fades out after `time` seconds (tracer trails, exhaust streaks).
class TrailRenderer : public LineRenderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    HALVORN_REFLECT_DERIVED(TrailRenderer, LineRenderer, time, minVertexDistance, emitting)

    TrailRenderer() : LineRenderer(Kind::Trail) {}

    // Forgets every point (a pooled tracer being reused).
    void Clear();

    void OnEnable() override;
    void LateUpdate() override;

private:
    std::vector<float> born_;  // game time of each point
};

}  // namespace Engine
