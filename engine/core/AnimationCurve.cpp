// Keyframed curve evaluation (cubic Hermite), wrapping and tangent smoothing.
#include "engine/core/AnimationCurve.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

namespace {

// Maps a time outside [start, end] back into it for the looping modes; the clamping modes are handled by the
// caller because they return the end key's value directly.
float WrapTime(float t, float start, float end, WrapMode mode) {
    // Callers have checked that end > start, so the span is positive. With keys from 1 to 3, time
    // 3.5 loops to 1.5 and ping-pongs to 2.5.
    const float span = end - start;
    if (mode == WrapMode::Loop) return start + Math::Repeat(t - start, span);
    return start + Math::PingPong(t - start, span);
}

bool Wraps(WrapMode mode) { return mode == WrapMode::Loop || mode == WrapMode::PingPong; }

// Two keys at one time give a flat slope; a division by zero would yield a tangent that Evaluate
// takes for a step.
float SafeSlope(float dv, float dt) { return dt != 0.0f ? dv / dt : 0.0f; }

}  // namespace

// The keys are taken in the order given, so the caller must pass them sorted by time.
AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

float AnimationCurve::Evaluate(float t) const {
    const size_t n = keys.size();
    if (n == 0) return 0.0f;
    if (n == 1) return keys[0].value;

    const float start = keys.front().time;
    const float end = keys.back().time;
    if (t < start) {
        // When all keys share one time there is no span to wrap into, so even the looping modes
        // hold the end value.
        if (!Wraps(preWrapMode) || end <= start) return keys.front().value;
        t = WrapTime(t, start, end, preWrapMode);
    } else if (t > end) {
        if (!Wraps(postWrapMode) || end <= start) return keys.back().value;
        t = WrapTime(t, start, end, postWrapMode);
    }

    // The segment [keys[i], keys[i + 1]] holding t; the last key belongs to the last segment.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    // The search finds the first key after t, so the segment starts one before it: with keys at 0,
    // 1 and 3, t = 1 gives index 1.
    size_t i = it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
    // At the last key's time the index has no right neighbour, so it moves back one. At least two
    // keys exist here, so n - 2 cannot wrap below zero.
    if (i > n - 2) i = n - 2;
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    if (t >= b.time) return b.value;

    const float dt = b.time - a.time;
    // Written as a negation so that a NaN gap ends here too.
    if (!(dt > 0.0f)) return b.value;
    // Tangents are slopes per unit of curve time, while the blend below runs over s from 0 to 1,
    // so they are scaled by the segment's length.
    const float m0 = a.outTangent * dt;
    const float m1 = b.inTangent * dt;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;  // step

    // The four weights blend the end values and slopes. At s = 0 only the left value counts, and
    // close to 1 the right one takes over. With flat tangents from 0 to 1, s = 0.25 gives h01 =
    // 0.1875 - 0.03125 = 0.15625.
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * m0 + h01 * b.value + h11 * m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float v) { return k.time < v; });
    // Times are compared exactly, and on a match the existing key stays as it was.
    if (it != keys.end() && it->time == key.time) return -1;
    it = keys.insert(it, key);
    return static_cast<int>(it - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int index = AddKey(Keyframe(time, value));
    // Only the new key's tangents are set; its neighbours keep theirs.
    if (index >= 0) SmoothTangents(index, 0.0f);
    return index;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    const int n = length();
    if (index < 0 || index >= n) {
        Debug::LogWarning("AnimationCurve::SmoothTangents: key " + std::to_string(index) + " does not exist (" +
                          std::to_string(n) + " keys)");
        return;
    }
    // A lone key has no neighbour to take a slope from and keeps its tangents.
    if (n < 2) return;
    Keyframe& k = keys[static_cast<size_t>(index)];
    float slope;
    if (index == 0) {
        const Keyframe& next = keys[1];
        slope = SafeSlope(next.value - k.value, next.time - k.time);
    } else if (index == n - 1) {
        const Keyframe& prev = keys[static_cast<size_t>(n - 2)];
        slope = SafeSlope(k.value - prev.value, k.time - prev.time);
    } else {
        const Keyframe& prev = keys[static_cast<size_t>(index - 1)];
        const Keyframe& next = keys[static_cast<size_t>(index + 1)];
        const float left = SafeSlope(k.value - prev.value, k.time - prev.time);
        const float right = SafeSlope(next.value - k.value, next.time - k.time);
        // With slopes 2 on the left and -1 on the right, weight 0.5 gives 0.75 * 2 + 0.25 * -1 =
        // 1.25.
        slope = 0.5f * (1.0f + weight) * left + 0.5f * (1.0f - weight) * right;
    }
    k.inTangent = slope;
    k.outTangent = slope;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below; the single key keeps v0, and v1 is dropped.
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
    const float slope = (v1 - v0) / (t1 - t0);
    AnimationCurve c;
    // The slope goes on the two tangents that face each other, which makes the cubic a straight
    // line; the outer ones play no part inside the segment.
    c.AddKey(Keyframe(t0, v0, 0.0f, slope));
    c.AddKey(Keyframe(t1, v1, slope, 0.0f));
    return c;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve{Keyframe(t0, value)};
    AnimationCurve c;
    c.AddKey(Keyframe(t0, value));
    c.AddKey(Keyframe(t1, value));
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
    AnimationCurve c;
    // The Keyframe overload keeps the zero tangents that flatten the ends. The (time, value) form
    // would smooth the second key towards the first and lose that.
    c.AddKey(Keyframe(t0, v0));
    c.AddKey(Keyframe(t1, v1));
    return c;
}

}  // namespace Engine
