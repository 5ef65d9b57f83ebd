// The clip player: plays clips by name on an entity's children, each with its own speed, wrap mode and
// (normalised) time that callers may read and set, as the landing gear and cockpit parts do. Advanced by the
// game clock in Update, so it stands still at time scale 0 and runs the same headless.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipSampler.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// One clip's playing state inside an Animation.
class AnimationState {
public:
    // The clip's asset name, or the name it was added under.
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    // Seconds played, not wrapped: a looping or clamp-forever clip runs past its length (and below 0 when
    // playing backwards), which is how callers see that a cycle has run out.
    float time = 0.0f;
    // Negative plays backwards.
    float speed = 1.0f;
    // Starts as the clip's own mode, or the player's when the clip leaves it at Default.
    WrapMode wrapMode = WrapMode::Default;
    // Playing.
    bool enabled = false;

    float length() const { return clip ? clip->length : 0.0f; }
    // time / length; 0 for a clip of no length.
    float normalizedTime() const;
    void SetNormalizedTime(float n);
};

class Animation : public Component {
public:
    // Played by Play() and, when playAutomatically, when the component starts. Also one of the clips.
    std::shared_ptr<AnimationClip> clip;
    // The clips it can play, by their asset names (the data folder path's last part).
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;
    // For clips whose own wrap mode is Default; Default here means Once.
    WrapMode wrapMode = WrapMode::Default;
    HALVORN_REFLECT(Animation, clip, clips, playAutomatically, wrapMode)

    // The state of the named clip, or null when there is none.
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    // Adds (or replaces) a clip under a name.
    void AddClip(std::shared_ptr<AnimationClip> c, const std::string& name);

    // Plays the named clip and stops the others. A clip already playing goes on from where it stands; a
    // stopped one starts from its state's time (0 unless set). False, with a log line, for an unknown name.
    bool Play(const std::string& name);
    // Plays the default clip; false when there is none.
    bool Play();
    // Stops the clips (or the named one) and rewinds them to 0; the pose they reached stays.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    // Writes the pose of every playing clip at its current time now, without advancing.
    void Sample();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void EnsureStates();
    void SampleState(const AnimationState& s);
    WrapMode ModeOf(const AnimationState& s) const;

    std::vector<AnimationState> states_;
    bool statesBuilt_ = false;
    ClipSampler sampler_;
    bool samplerBound_ = false;
};

}  // namespace Engine
