// Audio source playback state, its clock, roll-off and what it tells the backend.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Runs each source's playback on its own clock and tells the current backend when a call starts,
// stops or holds it. Update moves the clock and lets clips and one-shots run out without a backend
// call, so isPlaying is answered from local state alone. GainAt is a pure query that combines
// volume, master volume and Attenuation. OnEnable and Start share playedOnEnable_, so playOnAwake
// does not start the same clip twice.
std::string Name(const AudioSource& s) { return s.entity() ? s.entity()->name : std::string("?"); }
}  // namespace

void AudioSource::Play() {
    if (!clip) {
        Debug::LogWarning("AudioSource::Play on '" + Name(*this) + "': no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource::Play on '" + Name(*this) + "': the source is disabled or inactive");
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    AudioBackend::Current().Play(*this, *clip);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AudioSource::PlayOneShot on '" + Name(*this) + "': no clip given");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource::PlayOneShot on '" + Name(*this) + "': the source is disabled or inactive");
        return;
    }
    if (!std::isfinite(volumeScale)) volumeScale = 1.0f;
    AudioBackend::Current().PlayOneShot(*this, *oneShot, volumeScale);
    oneShots_.push_back({oneShot, oneShot->length()});
}

void AudioSource::Stop() {
    // Taken before the state is cleared. A source that is already quiet sends nothing, so
    // disabling an idle source leaves no stop event.
    const bool wasSounding = playing_ || !oneShots_.empty();
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
    if (wasSounding) AudioBackend::Current().Stop(*this);
}

void AudioSource::Pause() {
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    paused_ = true;
    AudioBackend::Current().Pause(*this);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioBackend::Current().UnPause(*this);
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->length() : 0.0f;
    if (!std::isfinite(seconds) || seconds < 0.0f || seconds > length) {
        Debug::LogWarning("AudioSource::SetTime on '" + Name(*this) + "': " + std::to_string(seconds) +
                          " s lies outside the clip; kept inside it");
        // NaN and infinity leave the clock where it was; finite values go on to the clamp, so 3 on
        // a 1 s clip becomes 1, and without a clip the result is 0.
        if (!std::isfinite(seconds)) return;
    }
    time_ = std::clamp(seconds, 0.0f, length);
}

float AudioSource::rate() const {
    // The clock never runs backwards: pitch -2 advances as fast as 2, and pitch 0 holds the clip
    // and its one-shots in place.
    if (std::isfinite(pitch)) return std::abs(pitch);
    // Update asks for the rate while the source runs, so the flag keeps the warning from repeating
    // each frame.
    if (!warnedPitch_) {
        warnedPitch_ = true;
        Debug::LogWarning("AudioSource on '" + Name(*this) + "': pitch is not a number; playing at 1");
    }
    return 1.0f;
}

void AudioSource::Update() {
    if (paused_ || AudioListener::pause()) return;
    const float step = Time::unscaledDeltaTime() * rate();
    if (playing_) {
        const float length = clip ? clip->length() : 0.0f;
        time_ += step;
        // A looping source with no clip or an empty one takes the other branch and ends, which
        // also keeps fmod from dividing by zero.
        if (loop && length > 0.0f) {
            // The remainder copes with a step longer than the clip: 3.2 s on a 1 s clip lands at
            // 0.2.
            time_ = std::fmod(time_, length);
        } else if (time_ >= length) {
            // Played to its end: the device voice has finished by itself.
            playing_ = false;
            time_ = 0.0f;
        }
    }
    // One-shots share the step, so pitch shortens them too: 0.3 s at pitch 2 lasts 0.15 s.
    for (auto& s : oneShots_) s.remaining -= step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0.0f; });
}

float AudioSource::Attenuation(float distance) const {
    // The small floor keeps both distances above zero, and so the divisions by them below.
    const float lo = std::max(std::isfinite(minDistance) ? minDistance : 1.0f, 1e-4f);
    const float hi = std::max(std::isfinite(maxDistance) ? maxDistance : lo, lo);
    // A distance that is not finite counts as the far end of the range.
    const float d = std::isfinite(distance) ? std::max(distance, 0.0f) : hi;
    switch (rolloffMode) {
        case AudioRolloffMode::Linear:
            if (d <= lo) return 1.0f;
            if (d >= hi || hi <= lo) return 0.0f;
            return 1.0f - (d - lo) / (hi - lo);
        case AudioRolloffMode::Custom: return Math::Clamp01(customRolloffCurve.Evaluate(d / hi));
        case AudioRolloffMode::Logarithmic:
        default:
            // Falls with 1 / distance beyond minDistance and stays at its maxDistance value beyond that.
            return d <= lo ? 1.0f : lo / std::min(d, hi);
    }
}

float AudioSource::GainAt(const Vector3& listenerPosition) const {
    if (mute) return 0.0f;
    const float base = Math::Clamp01(std::isfinite(volume) ? volume : 0.0f) * AudioListener::volume();
    const float blend = Math::Clamp01(std::isfinite(spatialBlend) ? spatialBlend : 0.0f);
    // A 2D source returns before its transform is read.
    if (blend <= 0.0f) return base;
    const float att = Attenuation(glm::distance(transform().position(), listenerPosition));
    // Blend 0.5 with attenuation 0 still leaves half the base gain.
    return base * Math::LerpUnclamped(1.0f, att, blend);
}

void AudioSource::OnEnable() {
    playedOnEnable_ = false;
    if (playOnAwake && clip) {
        playedOnEnable_ = true;
        Play();
    }
}

void AudioSource::Start() {
    // The flag stops a clip that OnEnable started, and that has since ended or been stopped, from
    // playing again; isPlaying covers one started by hand.
    if (playOnAwake && clip && !playedOnEnable_ && !isPlaying()) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
