// A keyframe animation clip: curves that move an entity's children (position, Euler rotation, scale, active
// flag), each keyed by a child path relative to the animated entity. Loaded from content as a data asset:
//   {"type": "AnimationClip", "payload": {"length": 1.2, "wrapMode": 1, "curves": [
//       {"path": "MainModel", "property": "localEulerAngles.x", "curve": {"keys": [...]}}]}}
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/AnimationCurve.h"
#include "engine/serial/Reflect.h"

#include <string>
#include <vector>

namespace Engine {

// What one curve of a clip drives. Content spells them "localPosition.x", "localEulerAngles.y",
// "localScale.z", "active" (the entity is active while the curve is above 0.5).
enum class AnimatedProperty {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    Active,
};

// The property of a content name; false for a name that is none.
bool AnimatedPropertyFromName(const std::string& name, AnimatedProperty& out);

struct AnimationClipCurve {
    // Child path from the animated entity ("MainModel", "Gear/Left"); empty for the animated entity itself.
    std::string path;
    std::string property;
    AnimationCurve curve;
    HALVORN_REFLECT(AnimationClipCurve, path, property, curve)

    // Filled from `property` when the clip is checked.
    AnimatedProperty target = AnimatedProperty::LocalPositionX;
};

class AnimationClip : public DataAsset {
public:
    // Seconds; 0 (the default) takes the time of the last key of any curve.
    float length = 0.0f;
    // What playing past the end does: Once/Clamp stop there, Loop starts again, PingPong turns round,
    // ClampForever holds the last pose while the time keeps running. Default leaves it to the player.
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationClipCurve> curves;
    HALVORN_REFLECT(AnimationClip, length, wrapMode, curves)

    // Checks what was read and completes it (property names, length). Empty when the clip is sound, else the
    // first fault, naming its field ("curves[1].property: ...").
    std::string Check();

    // The time inside the clip that playing time `t` shows under `mode` (the clamping modes hold the ends).
    float WrapTime(float t, WrapMode mode) const;

    // The registered type name for content ("AnimationClip").
    static constexpr const char* kTypeName = "AnimationClip";
};

}  // namespace Engine
