// Checking a clip read from content, and mapping playing time into it by wrap mode.
#include "engine/animation/AnimationClip.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Engine {

namespace {

// Checks a clip after it has been read and turns playing time into time inside the clip. Check
// validates the fields in order and returns the first fault as text that starts with the field's
// path, or an empty string. On the way it completes the clip, storing each curve's property as an
// enum value and filling in a length of 0. WrapTime relies on that length, so Check has to run
// before a clip without a given length is played.
struct PropertyName {
    const char* name;
    AnimatedProperty property;
};
// Serves both the lookup by name and the list of allowed names in Check's message, so a new
// property added here appears in both.
constexpr PropertyName kProperties[] = {
    {"localPosition.x", AnimatedProperty::LocalPositionX},  {"localPosition.y", AnimatedProperty::LocalPositionY},
    {"localPosition.z", AnimatedProperty::LocalPositionZ},  {"localEulerAngles.x", AnimatedProperty::LocalEulerX},
    {"localEulerAngles.y", AnimatedProperty::LocalEulerY},  {"localEulerAngles.z", AnimatedProperty::LocalEulerZ},
    {"localScale.x", AnimatedProperty::LocalScaleX},        {"localScale.y", AnimatedProperty::LocalScaleY},
    {"localScale.z", AnimatedProperty::LocalScaleZ},        {"active", AnimatedProperty::Active},
};

// Longer clips than a day are a typo in the content, and their times would lose the frame in float.
constexpr float kMaxLength = 86400.0f;

std::string At(std::size_t i) { return "curves[" + std::to_string(i) + "]"; }

}  // namespace

// Names must match exactly, including case; out is left untouched when none does.
bool AnimatedPropertyFromName(const std::string& name, AnimatedProperty& out) {
    for (const PropertyName& p : kProperties) {
        if (name == p.name) {
            out = p.property;
            return true;
        }
    }
    return false;
}

std::string AnimationClip::Check() {
    // Written as negated comparisons so that NaN, for which every comparison is false, is refused
    // too.
    if (!(length >= 0.0f) || !(length <= kMaxLength))
        return "length: must be from 0 to " + std::to_string(int(kMaxLength)) + " seconds";
    const int mode = static_cast<int>(wrapMode);
    if (mode != 0 && mode != 1 && mode != 2 && mode != 4 && mode != 8)
        return "wrapMode: " + std::to_string(mode) + " is not 0 (default), 1 (once), 2 (loop), 4 (ping-pong) or 8 (clamp forever)";
    float lastKey = 0.0f;
    std::set<std::pair<std::string, std::string>> seen;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        AnimationClipCurve& c = curves[i];
        if (!AnimatedPropertyFromName(c.property, c.target)) {
            std::string names;
            for (const PropertyName& p : kProperties) names += std::string(names.empty() ? "" : ", ") + p.name;
            return At(i) + ".property: '" + c.property + "' is not one of " + names;
        }
        // The pair of path and property must be unique. One property on two children is fine, but
        // two curves on the same target would overwrite each other.
        if (!seen.insert({c.path, c.property}).second)
            return At(i) + ": '" + c.path + "' " + c.property + " is animated by an earlier curve already";
        const std::vector<Keyframe>& keys = c.curve.keys;
        if (keys.empty()) return At(i) + ".curve.keys: a curve needs at least one key";
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string key = At(i) + ".curve.keys[" + std::to_string(k) + "]";
            if (!(keys[k].time >= 0.0f) || !(keys[k].time <= kMaxLength)) return key + ".time: must be from 0 to the clip's length";
            if (!std::isfinite(keys[k].value)) return key + ".value: must be a number";
            if (k > 0 && keys[k].time == keys[k - 1].time)
                return key + ".time: two keys at " + std::to_string(keys[k].time) + " s";
        }
        lastKey = std::max(lastKey, keys.back().time);
    }
    // Keys ending at 1.5 and 2 s give a length of 2. Without curves the length stays 0, which is
    // accepted, and WrapTime then answers 0.
    if (length == 0.0f) {
        length = lastKey;
    } else if (lastKey > length) {
        return "length: " + std::to_string(length) + " s ends before the last key at " + std::to_string(lastKey) + " s";
    }
    return {};
}

float AnimationClip::WrapTime(float t, WrapMode mode) const {
    // Keeps a zero length away from Repeat and PingPong, which have no cycle to work with.
    if (!(length > 0.0f)) return 0.0f;
    if (mode == WrapMode::Loop) return Math::Repeat(t, length);
    if (mode == WrapMode::PingPong) return Math::PingPong(t, length);
    // Default, Once and ClampForever all end up here; they differ in when the player stops, not in
    // the pose shown.
    return std::clamp(t, 0.0f, length);
}

}  // namespace Engine
