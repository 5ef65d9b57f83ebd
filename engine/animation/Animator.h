// Keyframe animation of an entity's children: a controller of named states, each playing one clip, with
// triggers and bools that move between states. Driven by the game clock, so it runs the same headless.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipSampler.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class Animator : public Component {
public:
    // The state machine, named in content by its data-folder path ("Animation/BuildingCollapse") or by an
    // asset of the same bundle.
    std::shared_ptr<AnimatorController> controller;
    // Multiplies the time of every state.
    float speed = 1.0f;
    HALVORN_REFLECT(Animator, controller, speed)

    // Starts the named state from its beginning; an unknown name is logged and changes nothing.
    void Play(const std::string& stateName);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    // True when the controller declares a state of that name.
    bool HasState(const std::string& stateName) const;
    // Puts another controller in and starts its default state.
    void SetController(std::shared_ptr<AnimatorController> c);

    // The state playing now, empty before any state runs.
    const std::string& CurrentState() const { return currentState_; }
    bool IsInState(const std::string& stateName) const { return !currentState_.empty() && currentState_ == stateName; }
    // Time in the current state divided by its clip's length; keeps rising past 1 (a looping state counts its
    // cycles). 0 in a state without a clip.
    float NormalizedTime() const { return normalizedTime_; }
    // True once the current state, not looping, has reached the end of its clip (its start, when the state
    // plays backwards: such a state is entered at its clip's end).
    bool CurrentStateEnded() const { return ended_; }
    // Raised with the state's name once, in the frame a state that does not loop reaches that end.
    Event<const std::string&> onStateEnded;

    void Start() override;
    void Update() override;

private:
    void Bind();
    void Enter(int state);
    float Rate() const;
    float ValueAt(int index) const;
    int ParameterFor(const std::string& name, AnimatorParameterType want, const char* as) const;
    bool Holds(const AnimatorTransition& t, float before, float after) const;
    int ChooseTransition(float before, float after) const;
    float StateLength() const;
    void SampleCurrent();
    void WarnOnce(const std::string& key, const std::string& message) const;

    std::string currentState_;
    float normalizedTime_ = 0.0f;
    float time_ = 0.0f;
    int state_ = -1;
    bool ended_ = false;
    bool endPoseWritten_ = false;
    // The controller the parameter values belong to; bound when first needed.
    std::shared_ptr<AnimatorController> bound_;
    // One per parameter: bools and triggers as 0 or 1.
    std::vector<float> values_;
    // Log lines already written, so a parameter set every frame is reported once.
    mutable std::set<std::string> warned_;
    ClipSampler sampler_;
    bool samplerBound_ = false;
};

}  // namespace Engine
