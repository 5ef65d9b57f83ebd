// Line and trail points, widths, colours and bounds.
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

// Edits and measures the points of a line, and ages those of a trail. LineRenderer checks indices
// and counts before it touches positions, and bounds builds on WorldPoints. TrailRenderer adds a
// birth time per point in born_, which has to stay in step with positions; LateUpdate first
// removes old points and then may drop a new one.
void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Debug::LogError("LineRenderer::SetPositionCount on '" + entity()->name + "': refused " + std::to_string(count) +
                        ", a line cannot have fewer than no points");
        return;
    }
    // Copied before the resize, which may move the storage. Growing an empty line gives points at
    // the origin.
    const Vector3 fill = positions.empty() ? Vector3(0.0f) : positions.back();
    positions.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer::SetPosition on '" + entity()->name + "': index " + std::to_string(index) +
                        " is outside the line's " + std::to_string(positionCount()) + " points");
        return;
    }
    positions[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer::GetPosition on '" + entity()->name + "': index " + std::to_string(index) +
                        " is outside the line's " + std::to_string(positionCount()) + " points");
        return Vector3(0.0f);
    }
    return positions[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    const Transform& t = transform();
    for (const Vector3& p : positions) out.push_back(t.TransformPoint(p));
    return out;
}

float LineRenderer::WidthAt(float t) const {
    // Widths 1 and 3 with multiplier 0.5 give 0.75 at t = 0.25; t outside 0 to 1 uses the nearer
    // end.
    return Math::LerpUnclamped(startWidth, endWidth, Math::Clamp01(t)) * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const { return Math::LerpColor(startColor, endColor, Math::Clamp01(t)); }

Bounds LineRenderer::bounds() const {
    const auto pts = WorldPoints();
    Bounds b;
    if (pts.empty()) {
        // With no points the bounds sit at the entity and keep their default extents.
        b.center = transform().position();
        return b;
    }
    Vector3 lo = pts.front(), hi = pts.front();
    for (const Vector3& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Half the widest end covers the ribbon whichever way it turns: widths 1 and 3 pad by 1.5 on
    // each axis.
    const float pad = std::max(std::abs(startWidth), std::abs(endWidth)) * std::abs(widthMultiplier) * 0.5f;
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f + Vector3(pad);
    return b;
}

// Both lists are emptied together so that their sizes still match.
void TrailRenderer::Clear() {
    positions.clear();
    born_.clear();
}

void TrailRenderer::OnEnable() {
    // Trails live in the world: the points stay where they were dropped when the entity moves on.
    useWorldSpace = true;
    LineRenderer::OnEnable();
}

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    // Points copied in with the entity (or set by code) count as dropped now.
    if (born_.size() != positions.size()) born_.assign(positions.size(), now);
    // A negative or non-finite time counts as zero, so points go as soon as the clock has moved
    // past their birth.
    const float life = std::isfinite(time) ? std::max(0.0f, time) : 0.0f;
    // Points are stored oldest first, so the scan stops at the first live one. With now 10 and
    // life 5, births at 4, 5 and 7 expire only the first, since an age equal to life stays.
    std::size_t expired = 0;
    while (expired < born_.size() && now - born_[expired] > life) ++expired;
    if (expired > 0) {
        positions.erase(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(expired));
        born_.erase(born_.begin(), born_.begin() + static_cast<std::ptrdiff_t>(expired));
    }
    // Tested after the removal, so a trail that has stopped emitting still fades away.
    if (!emitting) return;
    const Vector3 here = transform().position();
    // Distance is measured from the last point kept, so slow movement adds up until it reaches the
    // spacing. An entity standing still gets a new point once its last one has expired.
    if (positions.empty() || Math::Distance(positions.back(), here) >= minVertexDistance) {
        positions.push_back(here);
        born_.push_back(now);
    }
}

}  // namespace Engine
