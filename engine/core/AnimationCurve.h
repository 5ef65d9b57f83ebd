// Keyframed curves: content-authored response curves (aerofoil lift, engine thrust, control input, camera bob).
#pragma once

#include "engine/serial/Reflect.h"

#include <initializer_list>
#include <vector>

namespace Engine {

// One key of a curve. Tangents are slopes (value per second of curve time); an infinite tangent makes the
// segment on that side a step that holds the left key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    Keyframe() = default;
    Keyframe(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    friend bool operator==(const Keyframe&, const Keyframe&) = default;

    HALVORN_REFLECT(Keyframe, time, value, inTangent, outTangent)
};

// What a curve does outside its first and last key. The values are stored in content files.
// Default, Once (= Clamp) and ClampForever all hold the end key's value.
enum class WrapMode {
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

class AnimationCurve {
public:
    // Kept sorted by time; Evaluate relies on it. AddKey keeps the order; the JSON reader sorts what it reads.
    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> k);
    explicit AnimationCurve(std::vector<Keyframe> k);

    // Value at time t: cubic Hermite between the neighbouring keys. 0 for an empty curve, the key's value for a
    // single key. O(log n) in the number of keys.
    float Evaluate(float t) const;

    // Inserts a key in time order and returns its index, or -1 when a key at that time exists already.
    // The (time, value) form gives the new key tangents that keep the curve smooth through its neighbours.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);

    int length() const { return static_cast<int>(keys.size()); }

    // Sets both tangents of key `index` from its neighbours' slopes. weight 0 averages the slopes on either side;
    // +1 takes the slope toward the previous key only, -1 the slope toward the next key only (a
    // Kochanek-Bartels bias). End keys take the slope toward their single neighbour.
    void SmoothTangents(int index, float weight);

    // A straight line from (t0, v0) to (t1, v1); one key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // A flat line at `value` between t0 and t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    // An S-curve from (t0, v0) to (t1, v1) with flat ends; one key when t0 == t1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};

}  // namespace Engine
