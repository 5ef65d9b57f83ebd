// The track spline: keys at the running distance between the nodes, closed back on the first node, with
// smoothed tangents; the links ride on it at a displacement that moves with the track.
#include "vehicles/tracks/AnimationSpline.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Halvorn::Core {

using Engine::Vector3;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

AnimationSpline::AnimationSpline(Engine::WrapMode wrapMode) { SetWrapMode(wrapMode); }

void AnimationSpline::SetWrapMode(Engine::WrapMode mode) {
    for (Engine::AnimationCurve* c : {&_curveX, &_curveY, &_curveZ}) {
        c->preWrapMode = mode;
        c->postWrapMode = mode;
    }
}

void AnimationSpline::SmoothTangents(int index, float weight) {
    _curveX.SmoothTangents(index, weight);
    _curveY.SmoothTangents(index, weight);
    _curveZ.SmoothTangents(index, weight);
}

void AnimationSpline::Smooth() {
    for (int i = 0; i < length(); ++i) SmoothTangents(i, 0.0f);
}

void AnimationSpline::SetKeys(const std::vector<SplineKeyframe>& keys) {
    _keys = keys;
    // Our curves have no per-key tangent mode; the keys' mode (always 0) would change nothing anyway.
    auto fill = [&](Engine::AnimationCurve& curve, float (SplineKeyframe::*value)() const) {
        curve.keys.clear();
        curve.keys.reserve(keys.size());
        for (const SplineKeyframe& k : keys)
            curve.keys.emplace_back(k.time(), (k.*value)(), k.inTangent(), k.outTangent());
    };
    fill(_curveX, &SplineKeyframe::valueX);
    fill(_curveY, &SplineKeyframe::valueY);
    fill(_curveZ, &SplineKeyframe::valueZ);
}

Vector3 AnimationSpline::Evaluate(float t) const {
    return Vector3(_curveX.Evaluate(t), _curveY.Evaluate(t), _curveZ.Evaluate(t));
}

Vector3 AnimationSpline::GetTangentsVector(float t, float step) const {
    if (!(step != 0.0f) || !std::isfinite(step)) return Vector3(0.0f);
    return (Evaluate(t + step) - Evaluate(t)) / step;
}

void AnimationSpline::InitSpline(const std::vector<Engine::Ref<Engine::Entity>>& points) {
    chainKeys.assign(points.size() + 1, SplineKeyframe());
}

float AnimationSpline::CreateSpline(const std::vector<Engine::Ref<Engine::Entity>>& points, bool draw, float step) {
    std::vector<Vector3> at;
    at.reserve(points.size());
    for (const auto& p : points) {
        if (!p) continue;
        const Vector3 position = p->transform().position();
        if (!Finite(position)) return lastLength_;
        at.push_back(position);
    }
    const std::size_t n = at.size();
    if (n < 2) return lastLength_;
    if (chainKeys.size() != n + 1) chainKeys.assign(n + 1, SplineKeyframe());

    chainKeys[0] = SplineKeyframe(0.0f, at[0]);
    float s = 0.0f;
    for (std::size_t i = 1; i < n; ++i) {
        s += Engine::Math::Distance(at[i - 1], at[i]);
        chainKeys[i] = SplineKeyframe(s, at[i]);
    }
    const float closed = s + Engine::Math::Distance(at[n - 1], at[0]);
    chainKeys[n] = SplineKeyframe(closed, at[0]);
    SetKeys(chainKeys);
    Smooth();
    // `draw` traces the loop in the content editor's scene view; the game itself draws no guides.
    (void)draw;
    (void)step;
    lastLength_ = closed;
    return closed;
}

void AnimationSpline::AnimateTracks(const std::vector<Engine::Ref<Engine::Entity>>& points,
                                    const std::vector<Engine::Ref<Engine::Entity>>& links, float spacing, bool flag,
                                    int orient, float speed, float length) {
    AnimateTracks(points, links, spacing, flag, orient, speed, length, Engine::Time::deltaTime());
}

void AnimationSpline::AnimateTracks(const std::vector<Engine::Ref<Engine::Entity>>& points,
                                    const std::vector<Engine::Ref<Engine::Entity>>& links, float spacing, bool flag,
                                    int orient, float speed, float length, float elapsed) {
    (void)points;
    (void)flag;
    for (std::size_t i = 0; i < links.size(); ++i) {
        Engine::Entity* link = links[i].get();
        if (!link) continue;
        const float t = tracksDisplacement + static_cast<float>(i) * spacing;
        // The tangent as GetTangentsVector takes it, sharing the point at t with the link's own position.
        const float step = 0.1f * spacing;
        const Vector3 p = Evaluate(t);
        const bool steps = step != 0.0f && std::isfinite(step);
        const Vector3 tangent = steps ? (Evaluate(t + step) - p) / step : Vector3(0.0f);
        Engine::Transform& tr = link->transform();
        tr.SetPosition(p);
        const Engine::Transform* parent = tr.parent();
        const Vector3 origin = parent ? parent->position() : Vector3(0.0f);
        const Vector3 up = Engine::Math::Normalized(p - origin) * static_cast<float>(-orient);
        const Vector3 forward = tangent * spacing;
        // Where the loop has no length there is no direction to face; the link keeps its turn.
        if (Engine::Math::SqrMagnitude(forward) > 1e-12f && Finite(forward))
            tr.SetRotation(Engine::Math::LookRotation(forward, up));
    }
    const float advance = speed * elapsed;
    if (std::isfinite(advance)) tracksDisplacement += advance;
    if (!std::isfinite(tracksDisplacement) || std::abs(tracksDisplacement) > length) tracksDisplacement = 0.0f;
}

}  // namespace Halvorn::Core
