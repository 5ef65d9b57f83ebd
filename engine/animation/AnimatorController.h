// The state machine an Animator runs, loaded from content as a data asset: parameters (bools, triggers,
// floats), states that each play a clip, a default state, and transitions taken when their conditions hold.
//   {"type": "AnimatorController", "payload": {
//     "parameters": [{"name": "Collapse", "type": "Trigger"}, {"name": "Run", "type": "Bool"}],
//     "defaultState": "Standing",
//     "states": [{"name": "Standing"}, {"name": "Fall", "clip": "Animation/House/Fall", "speed": 1, "loop": false}],
//     "transitions": [{"from": "Standing", "to": "Fall", "conditions": [{"parameter": "Collapse"}]},
//                     {"from": "*", "to": "Standing", "conditions": [{"parameter": "Run", "equals": false}]},
//                     {"from": "Fall", "to": "Standing", "exitTime": 1}]}}
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Bool, Trigger, Float };

struct AnimatorParameter {
    std::string name;
    // "Bool", "Trigger" or "Float".
    std::string type = "Bool";
    // A bool starts true when this is not 0; a trigger always starts unset.
    float defaultValue = 0.0f;
    HALVORN_REFLECT(AnimatorParameter, name, type, defaultValue)

    AnimatorParameterType kind = AnimatorParameterType::Bool;  // from `type`, when checked
};

// One test on a parameter. A trigger holds when set; a bool when it equals `equals` (true when left out);
// a float when it is above `above` and/or below `below`.
struct AnimatorCondition {
    std::string parameter;
    std::optional<bool> equals;
    std::optional<float> above;
    std::optional<float> below;
    HALVORN_REFLECT(AnimatorCondition, parameter, equals, above, below)

    int parameterIndex = -1;  // when checked
};

struct AnimatorState {
    std::string name;
    // May be left out: the state then writes nothing and holds the pose it was entered with.
    std::shared_ptr<AnimationClip> clip;
    // Multiplies the clip's time, with the animator's own speed.
    float speed = 1.0f;
    // Starts the clip again at its end; otherwise the last pose holds.
    bool loop = false;
    HALVORN_REFLECT(AnimatorState, name, clip, speed, loop)
};

struct AnimatorTransition {
    // A state's name, or "*" for any state (taken from every state but `to` itself, before the current
    // state's own transitions).
    std::string from;
    std::string to;
    // All must hold. Triggers they name are consumed when the transition is taken.
    std::vector<AnimatorCondition> conditions;
    // When set, the transition also waits until the state's normalised time reaches this (1 = the clip's end);
    // a looping state passes it once a cycle.
    std::optional<float> exitTime;
    HALVORN_REFLECT(AnimatorTransition, from, to, conditions, exitTime)

    int fromIndex = -1;  // -1 for any state; when checked
    int toIndex = -1;
};

class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorParameter> parameters;
    // Left empty, the first state.
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    HALVORN_REFLECT(AnimatorController, parameters, defaultState, states, transitions)

    // Checks what was read and resolves the names to indices. Empty when the controller is sound, else the
    // first fault, naming its field ("transitions[2].to: ...").
    std::string Check();

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    // The default state's index (0 once checked).
    int defaultStateIndex() const { return defaultIndex_; }

    static constexpr const char* kTypeName = "AnimatorController";
    static constexpr const char* kAnyState = "*";

private:
    int defaultIndex_ = 0;
};

}  // namespace Engine
