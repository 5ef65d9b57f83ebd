// The state machine player: parameters, transitions, state time on the game clock, and the clip's pose.
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <cmath>

namespace Engine {

namespace {

// Advances one state of the bound controller on the game clock and poses the entity's children
// from that state's clip. Each frame binds the controller, moves time on, notes whether the state
// ended, takes at most one transition, writes the pose and raises the event last. Parameters are
// floats in values_, in the order the controller declares them. State and parameter indexes belong
// to bound_, so calls that change values or states bind first.
const char* KindName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
        case AnimatorParameterType::Float: return "float";
    }
    return "?";
}

}  // namespace

// Repeats are judged by key, not by message text. The keys outlive a change of controller.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (warned_.insert(key).second) Debug::LogWarning(DescribeAnimated("Animator", entity()) + ": " + message);
}

// Cheap when the controller is unchanged, so callers run it first. A different controller drops
// the old state and values, as their indexes mean nothing in the new one. state_ stays at -1 until
// something calls Enter.
void Animator::Bind() {
    if (controller == bound_) return;
    bound_ = controller;
    values_.clear();
    state_ = -1;
    currentState_.clear();
    time_ = normalizedTime_ = 0.0f;
    ended_ = endPoseWritten_ = false;
    if (!bound_) return;
    for (const AnimatorParameter& p : bound_->parameters)
        values_.push_back(p.kind == AnimatorParameterType::Trigger ? 0.0f
                          : p.kind == AnimatorParameterType::Bool   ? (p.defaultValue != 0.0f ? 1.0f : 0.0f)
                                                                    : p.defaultValue);
}

// The const getters cannot bind, so values_ may still belong to an earlier controller. The index
// must come from ParameterFor, which checks it against the current one.
float Animator::ValueAt(int index) const {
    if (controller == bound_ && index < static_cast<int>(values_.size())) return values_[index];
    // Asked before the first frame: the declared starting value.
    const AnimatorParameter& p = controller->parameters[index];
    return p.kind == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue;
}

// The sign gives the direction: speed -1 on a state of speed 2 runs at -2, while two negative
// speeds play forwards.
float Animator::Rate() const {
    return state_ < 0 ? 0.0f : speed * bound_->states[state_].speed;
}

// Needs a running state. The result may be 0, so callers test it before dividing.
float Animator::StateLength() const {
    const AnimatorState& s = bound_->states[state_];
    return s.clip ? s.clip->length : 0.0f;
}

// Restarts the state even if it is already current. state_ is set first because Rate and
// StateLength read it: a 3 s clip at rate -1 starts with time_ 3 and normalised time 1. The pose
// waits for the next SampleCurrent.
void Animator::Enter(int state) {
    state_ = state;
    currentState_ = bound_->states[state].name;
    ended_ = endPoseWritten_ = false;
    // A state played backwards starts from its clip's end.
    time_ = Rate() < 0.0f ? StateLength() : 0.0f;
    normalizedTime_ = StateLength() > 0.0f ? time_ / StateLength() : 0.0f;
}

void Animator::Play(const std::string& stateName) {
    Bind();
    if (!controller) {
        Debug::LogWarning(DescribeAnimated("Animator", entity()) + ": has no controller to play state '" + stateName + "' of");
        return;
    }
    // After Bind both pointers name the same controller, so this index also fits bound_->states.
    const int s = controller->FindState(stateName);
    if (s < 0) {
        Debug::LogWarning(DescribeAnimated("Animator", entity()) + ": controller '" + controller->name +
                          "' has no state '" + stateName + "'");
        return;
    }
    Enter(s);
}

bool Animator::HasState(const std::string& stateName) const {
    return controller && controller->FindState(stateName) >= 0;
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    Bind();
    // Setting the same controller again restarts its default state but keeps the parameter values,
    // since Bind returns early.
    if (bound_) Enter(bound_->defaultStateIndex());
}

// Returns an index into the controller's parameters, or -1 after a warning, which callers treat as
// "do nothing" or a zero value. The wanted kind must match exactly.
int Animator::ParameterFor(const std::string& name, AnimatorParameterType want, const char* as) const {
    if (!controller) {
        WarnOnce("\n", "has no controller, so parameter '" + name + "' is not there");
        return -1;
    }
    const int i = controller->FindParameter(name);
    if (i < 0) {
        WarnOnce(name, "controller '" + controller->name + "' has no parameter '" + name + "'");
        return -1;
    }
    const AnimatorParameterType kind = controller->parameters[i].kind;
    if (kind != want) {
        // The newline and `as` make separate keys, so a wrong kind is reported once for setting
        // and once for getting.
        WarnOnce(name + "\n" + as, "parameter '" + name + "' of controller '" + controller->name + "' is a " +
                                       KindName(kind) + ", not a " + KindName(want));
        return -1;
    }
    return i;
}

// The trigger stays at 1 until a transition that lists it is taken, it is reset, or another
// controller is bound. Setting it twice before then counts once.
void Animator::SetTrigger(const std::string& name) {
    Bind();
    if (int i = ParameterFor(name, AnimatorParameterType::Trigger, "set"); i >= 0) values_[i] = 1.0f;
}

void Animator::ResetTrigger(const std::string& name) {
    Bind();
    if (int i = ParameterFor(name, AnimatorParameterType::Trigger, "reset"); i >= 0) values_[i] = 0.0f;
}

void Animator::SetBool(const std::string& name, bool value) {
    Bind();
    if (int i = ParameterFor(name, AnimatorParameterType::Bool, "set"); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
    const int i = ParameterFor(name, AnimatorParameterType::Bool, "get");
    return i >= 0 && ValueAt(i) != 0.0f;
}

void Animator::SetFloat(const std::string& name, float value) {
    Bind();
    // A stored NaN would fail every above or below test until replaced, so the old value stays.
    if (!std::isfinite(value)) {
        WarnOnce(name + "\nnan", "float '" + name + "' was set to a value that is not a number; kept as it was");
        return;
    }
    if (int i = ParameterFor(name, AnimatorParameterType::Float, "set"); i >= 0) values_[i] = value;
}

float Animator::GetFloat(const std::string& name) const {
    const int i = ParameterFor(name, AnimatorParameterType::Float, "get");
    return i >= 0 ? ValueAt(i) : 0.0f;
}

// The exit time and all conditions must hold together. A transition with neither holds at once.
bool Animator::Holds(const AnimatorTransition& t, float before, float after) const {
    if (t.exitTime) {
        const float e = *t.exitTime;
        // With exit time 0.25, a looping step from 1.2 to 1.3 passes, as the floors are 0 and 1; a
        // step from 1.3 to 1.4 does not. Without looping the gate stays open once reached, so a
        // later trigger can still use it.
        if (bound_->states[state_].loop) {
            // Once a cycle: the time passed e, or e plus a whole number of cycles, during this step.
            if (std::floor(before - e) == std::floor(after - e)) return false;
        } else if (Rate() >= 0.0f ? after < e : after > e) {
            return false;
        }
    }
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[c.parameterIndex];
        switch (bound_->parameters[c.parameterIndex].kind) {
            case AnimatorParameterType::Trigger:
                if (v == 0.0f) return false;
                break;
            case AnimatorParameterType::Bool:
                // A bool condition without `equals` asks for true.
                if ((v != 0.0f) != c.equals.value_or(true)) return false;
                break;
            case AnimatorParameterType::Float:
                // Both bounds are strict: above 5 refuses exactly 5. A missing bound is not
                // tested.
                if ((c.above && !(v > *c.above)) || (c.below && !(v < *c.below))) return false;
                break;
        }
    }
    return true;
}

// Within each group the first declared transition that holds wins. An any-state transition into
// the current state is skipped, or a bool left true would restart that state every frame. Triggers
// are not cleared here.
int Animator::ChooseTransition(float before, float after) const {
    const std::vector<AnimatorTransition>& ts = bound_->transitions;
    // Any-state transitions come first, as they are the interruptions (a hit, a fall) that win over a cycle.
    for (std::size_t i = 0; i < ts.size(); ++i)
        if (ts[i].fromIndex < 0 && ts[i].toIndex != state_ && Holds(ts[i], before, after)) return static_cast<int>(i);
    for (std::size_t i = 0; i < ts.size(); ++i)
        if (ts[i].fromIndex == state_ && Holds(ts[i], before, after)) return static_cast<int>(i);
    return -1;
}

void Animator::SampleCurrent() {
    const AnimatorState& s = bound_->states[state_];
    // Both flags are needed: the frame that ends the state must still write its last pose. A state
    // without a clip leaves the previous pose standing.
    if (!s.clip || (ended_ && endPoseWritten_)) return;
    if (!samplerBound_) {
        sampler_.SetRoot(entity(), DescribeAnimated("Animator", entity()));
        samplerBound_ = true;
    }
    sampler_.Apply(*s.clip, s.clip->WrapTime(time_, s.loop ? WrapMode::Loop : WrapMode::ClampForever));
    // An ended state holds its last pose without writing it again every frame.
    if (ended_) endPoseWritten_ = true;
}

void Animator::Start() {
    Bind();
    // A state chosen by Play before the first frame is kept.
    if (bound_ && state_ < 0) Enter(bound_->defaultStateIndex());
}

void Animator::Update() {
    Bind();
    if (!bound_) return;
    if (state_ < 0) Enter(bound_->defaultStateIndex());

    // Taken before time moves, so that Holds sees both ends of this step.
    const float before = normalizedTime_;
    const float length = StateLength();
    const float rate = Rate();
    time_ += Time::deltaTime() * rate;
    const AnimatorState& s = bound_->states[state_];
    // A clip of zero length counts as finished at once, at 1 forwards or 0 backwards; a state
    // without a clip stays at 0 and never ends.
    normalizedTime_ = length > 0.0f ? time_ / length : (s.clip ? (rate < 0.0f ? 0.0f : 1.0f) : 0.0f);

    // Copied because Enter may change the state before the event is raised.
    std::string endedState;
    if (!ended_ && s.clip && !s.loop && (rate >= 0.0f ? normalizedTime_ >= 1.0f : normalizedTime_ <= 0.0f)) {
        ended_ = true;
        endedState = s.name;
    }

    // Runs after the end check, so a state left in its final frame still reports its end. The new
    // state begins at its own start, with no leftover time carried over.
    if (const int t = ChooseTransition(before, normalizedTime_); t >= 0) {
        const AnimatorTransition& tr = bound_->transitions[t];
        // Only triggers listed by the taken transition are used up; others stay set for later
        // frames.
        for (const AnimatorCondition& c : tr.conditions)
            if (bound_->parameters[c.parameterIndex].kind == AnimatorParameterType::Trigger) values_[c.parameterIndex] = 0.0f;
        Enter(tr.toIndex);
    }
    // After a transition this already samples the new state, so its first pose shows in the same
    // frame.
    SampleCurrent();
    // Last: a listener may play another state or destroy the entity.
    if (!endedState.empty()) onStateEnded.Invoke(endedState);
}

}  // namespace Engine
