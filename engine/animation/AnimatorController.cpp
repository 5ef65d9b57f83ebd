// Checking a state machine read from content: every name it uses must be one it declares.
#include "engine/animation/AnimatorController.h"

#include <cmath>

namespace Engine {

namespace {

// At("transitions", 2) gives "transitions[2]". Check appends the field's name, so a fault reads as
// a path into the content.
std::string At(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// A bound that was left out passes; whether one is required depends on the parameter's kind, which
// Check tests later.
bool Finite(const std::optional<float>& v) { return !v || std::isfinite(*v); }

// Speeds past this are a typo; they would also make one frame run through a clip many times over.
constexpr float kMaxSpeed = 1000.0f;
// An exit time counts cycles of the clip; more than this many is a typo.
constexpr float kMaxExitTime = 1000.0f;

}  // namespace

// Returns the first match in declaration order, or -1. Check relies on "first" to spot duplicates.
int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// The order matters: transitions look up names in the parameter and state lists, so those are
// checked first. It returns at the first fault, so indices further on are not resolved.
std::string AnimatorController::Check() {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        AnimatorParameter& p = parameters[i];
        const std::string at = At("parameters", i);
        if (p.name.empty()) return at + ".name: must not be empty";
        // The lookup finds the first holder of a name, so only a repeat gets another index: with
        // "P" at 0 and 1, i = 1 finds 0 and the second one is reported.
        if (FindParameter(p.name) != static_cast<int>(i)) return at + ".name: '" + p.name + "' is declared twice";
        // Conditions are checked against this kind further down, so it has to be set before any
        // transition is looked at.
        if (p.type == "Bool") p.kind = AnimatorParameterType::Bool;
        else if (p.type == "Trigger") p.kind = AnimatorParameterType::Trigger;
        else if (p.type == "Float") p.kind = AnimatorParameterType::Float;
        else return at + ".type: '" + p.type + "' is not Bool, Trigger or Float";
        if (!std::isfinite(p.defaultValue)) return at + ".defaultValue: must be a number";
    }
    if (states.empty()) return "states: a controller needs at least one state";
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        const std::string at = At("states", i);
        if (s.name.empty() || s.name == kAnyState) return at + ".name: must be a name other than '' and '*'";
        if (FindState(s.name) != static_cast<int>(i)) return at + ".name: '" + s.name + "' is declared twice";
        // Written as a negated "<=" so that NaN, which fails every comparison, is refused too.
        // Negative speeds within the limit pass.
        if (!(std::fabs(s.speed) <= kMaxSpeed)) return at + ".speed: must be from -1000 to 1000";
    }
    // The list is known not to be empty here, so 0 is a valid index.
    defaultIndex_ = defaultState.empty() ? 0 : FindState(defaultState);
    if (defaultIndex_ < 0) {
        defaultIndex_ = 0;
        return "defaultState: '" + defaultState + "' is not one of the states";
    }
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransition& t = transitions[i];
        const std::string at = At("transitions", i);
        // -1 stands both for "any state" and for a name that was not found, so the next test looks
        // at the text again to tell them apart.
        t.fromIndex = t.from == kAnyState ? -1 : FindState(t.from);
        if (t.from != kAnyState && t.fromIndex < 0)
            return at + ".from: '" + t.from + "' is not one of the states (or '*' for any state)";
        t.toIndex = FindState(t.to);
        if (t.toIndex < 0) return at + ".to: '" + t.to + "' is not one of the states";
        if (t.conditions.empty() && !t.exitTime)
            return at + ": a transition with neither conditions nor an exitTime would be taken at once, every frame";
        if (t.exitTime) {
            if (!(*t.exitTime >= 0.0f) || !(*t.exitTime <= kMaxExitTime)) return at + ".exitTime: must be from 0 to 1000";
            // An any-state transition has no single source to look at, and its -1 must not be used
            // as an index.
            if (t.fromIndex >= 0 && !states[t.fromIndex].clip)
                return at + ".exitTime: state '" + t.from + "' has no clip, so its time never runs";
        }
        for (std::size_t k = 0; k < t.conditions.size(); ++k) {
            AnimatorCondition& c = t.conditions[k];
            const std::string ct = at + "." + At("conditions", k);
            c.parameterIndex = FindParameter(c.parameter);
            if (c.parameterIndex < 0) return ct + ".parameter: '" + c.parameter + "' is not one of the parameters";
            if (!Finite(c.above) || !Finite(c.below)) return ct + ": above and below must be numbers";
            // A trigger accepts no `equals` or `equals: true`; a bool accepts either value or
            // none; a float needs at least one bound.
            switch (parameters[c.parameterIndex].kind) {
                case AnimatorParameterType::Trigger:
                    if (c.above || c.below || (c.equals && !*c.equals))
                        return ct + ": trigger '" + c.parameter + "' can only be tested for being set";
                    break;
                case AnimatorParameterType::Bool:
                    if (c.above || c.below) return ct + ": bool '" + c.parameter + "' takes 'equals', not above or below";
                    break;
                case AnimatorParameterType::Float:
                    if (c.equals) return ct + ".equals: float '" + c.parameter + "' takes above or below";
                    if (!c.above && !c.below) return ct + ": float '" + c.parameter + "' needs above or below";
                    break;
            }
        }
    }
    return {};
}

}  // namespace Engine
