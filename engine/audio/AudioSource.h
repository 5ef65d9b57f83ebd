// A sound emitter on an entity: plays a clip (looped or once) and one-shots beside it, heard in 2D or placed in
// the world. A source keeps its own playback clock, which advances with the frame's unscaled time times the pitch:
// sound goes on through a game paused by time scale, as it does on the device, and headless runs step it exactly.
// AudioListener::pause holds every source.
#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Engine {

// The values are stored in content files.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // Plays the clip when the source is enabled (and, for sources whose clip content sets later, at its first
    // frame).
    bool playOnAwake = true;
    bool mute = false;
    // 0 is heard the same everywhere (2D), 1 fully by distance (3D). New sources are 2D, so sounds spawned at
    // the world origin are still heard.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // Custom roll-off: gain by distance as a fraction of maxDistance.
    AnimationCurve customRolloffCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    // How strongly movement towards or away from the listener bends the pitch: 0 none, 1 as sound does in air.
    float dopplerLevel = 1.0f;

    HALVORN_REFLECT(AudioSource, clip, volume, pitch, loop, playOnAwake, mute, spatialBlend, minDistance, maxDistance,
                    rolloffMode, customRolloffCurve, dopplerLevel)

    // Starts the clip from the beginning (again, if it was playing). Without a clip it warns and does nothing.
    void Play();
    // Plays a clip once beside the main clip, at volume times the scale; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // True while the clip or a one-shot plays and the source is not paused. A clip that does not loop ends when
    // its length has passed on the source's clock.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return time_; }
    // Moves playback; kept inside the clip.
    void SetTime(float seconds);

    // Gain 0..1 from the roll-off alone at a distance from the source.
    float Attenuation(float distance) const;
    // What a listener at the point hears: volume, mute, master volume and the attenuation weighted by
    // spatialBlend.
    float GainAt(const Vector3& listenerPosition) const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float remaining = 0.0f;
    };
    float rate() const;

    bool playing_ = false;
    bool paused_ = false;
    bool playedOnEnable_ = false;
    float time_ = 0.0f;
    std::vector<OneShot> oneShots_;
    mutable bool warnedPitch_ = false;
};

}  // namespace Engine
