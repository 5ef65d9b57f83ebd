// The clip player: clip states by name, advanced by the game clock and sampled onto the entity's children.
#include "engine/animation/Animation.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <cmath>

namespace Engine {

namespace {

// Plays clips through a list of named states, which EnsureStates fills from the component's fields
// and AddClip extends or replaces. Play and Stop only switch states on or off and set their times;
// poses are written by Update, which first advances the time, or by Sample, which does not. Both
// go through SampleState, where ModeOf settles the wrap mode and the clip maps the unwrapped time
// into its length. Pointers from GetState point into the list, so adding a clip can invalidate
// them.
bool KnownWrapMode(WrapMode m) {
    const int v = static_cast<int>(m);
    return v == 0 || v == 1 || v == 2 || v == 4 || v == 8;
}

}  // namespace

// Not limited to 0..1: 3 s into a looping 2 s clip gives 1.5.
float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.0f ? time / len : 0.0f;
}

// A NaN or infinite value is ignored and the old time stays, since it would otherwise spread into
// every later time step.
void AnimationState::SetNormalizedTime(float n) {
    if (std::isfinite(n)) time = n * length();
}

void Animation::EnsureStates() {
    // The wrap mode is checked on the first call only, so a bad value is logged once and then
    // replaced; the clip fields below are looked at on every call.
    if (!statesBuilt_) {
        statesBuilt_ = true;
        if (!KnownWrapMode(wrapMode)) {
            Debug::LogWarning(DescribeAnimated("Animation", entity()) + ": wrapMode " +
                              std::to_string(static_cast<int>(wrapMode)) + " is not a wrap mode; the clips play once");
            wrapMode = WrapMode::Default;
        }
    }
    // Clips given to the fields after the component woke (code sets them after adding it) join here.
    auto add = [this](const std::shared_ptr<AnimationClip>& c) {
        if (!c) return;
        // The first clip of a name wins here, and its state keeps its time and speed. Replacing a
        // clip takes a direct AddClip call.
        for (const AnimationState& s : states_)
            if (s.name == c->name) return;
        AddClip(c, c->name);
    };
    add(clip);
    for (const auto& c : clips) add(c);
}

AnimationState* Animation::GetState(const std::string& name) {
    EnsureStates();
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
    if (!c) return;
    AnimationState s;
    s.name = name;
    s.clip = std::move(c);
    // Reads the mode through s.clip because c has been moved from and is null by now.
    s.wrapMode = s.clip->wrapMode != WrapMode::Default ? s.clip->wrapMode : wrapMode;
    for (AnimationState& old : states_) {
        if (old.name == name) {
            // Replacing resets the whole state: the new clip is stopped, at time 0 and speed 1.
            old = std::move(s);
            return;
        }
    }
    states_.push_back(std::move(s));
}

bool Animation::Play(const std::string& name) {
    AnimationState* s = GetState(name);
    if (!s) {
        Debug::LogWarning(DescribeAnimated("Animation", entity()) + ": has no clip '" + name + "' to play");
        return false;
    }
    for (AnimationState& other : states_) {
        // Stopped states are skipped, so a time set on one in advance survives until it is played.
        if (&other == s || !other.enabled) continue;
        other.enabled = false;
        other.time = 0.0f;
    }
    s->enabled = true;
    return true;
}

bool Animation::Play() {
    if (!clip) return false;
    return Play(clip->name);
}

void Animation::Stop() {
    EnsureStates();
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.time = 0.0f;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

bool Animation::IsPlaying(const std::string& name) const {
    // Being const, this does not take in clips newly put in the fields; they read as not playing.
    for (const AnimationState& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

bool Animation::isPlaying() const {
    for (const AnimationState& s : states_)
        if (s.enabled) return true;
    return false;
}

WrapMode Animation::ModeOf(const AnimationState& s) const {
    // The state's own mode comes first, then the component's, then Once. An unknown number in a
    // state counts as Default.
    WrapMode m = KnownWrapMode(s.wrapMode) ? s.wrapMode : WrapMode::Default;
    if (m == WrapMode::Default) m = wrapMode;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

void Animation::SampleState(const AnimationState& s) {
    if (!s.clip) return;
    if (!samplerBound_) {
        sampler_.SetRoot(entity(), DescribeAnimated("Animation", entity()));
        samplerBound_ = true;
    }
    sampler_.Apply(*s.clip, s.clip->WrapTime(s.time, ModeOf(s)));
}

void Animation::Sample() {
    EnsureStates();
    for (const AnimationState& s : states_)
        if (s.enabled) SampleState(s);
}

void Animation::Awake() { EnsureStates(); }

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

void Animation::Update() {
    const float dt = Time::deltaTime();
    // By index: sampling may switch entities on or off, whose hooks may add clips here.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (!s.enabled) continue;
        // Playing backwards under Once needs the time set to the end first: from 0, the first step
        // with negative speed is already past the start and stops the clip.
        s.time += dt * s.speed;
        // Once (and Clamp) shows the end pose and stops, rewound; the other modes play on.
        const bool pastEnd = s.speed >= 0.0f ? s.time >= s.length() : s.time <= 0.0f;
        // Decided before sampling, because a clip added during sampling can move the list and
        // leave s dangling; the lines after it index afresh. With length 2, time 1.9 and a step of
        // 0.2, the time becomes 2.1, the pose at 2.0 is written, and the clip then stops at time
        // 0.
        const bool stops = ModeOf(s) == WrapMode::Once && pastEnd;
        SampleState(states_[i]);
        if (stops) {
            states_[i].enabled = false;
            states_[i].time = 0.0f;
        }
    }
}

}  // namespace Engine
