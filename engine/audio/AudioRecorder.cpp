// The headless audio backend.
#include "engine/audio/AudioRecorder.h"

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameState.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Engine {

// Turns backend calls into AudioEvents on one list, so headless code can check what a device would
// have been told. The five overrides go through Record, which copies the source's fields at the
// moment of the call; changing the source later leaves past events as they were. The list grows
// until it is cleared. Events, Count and Reset work on the shared Default instance, not on a
// recorder made separately.
AudioRecorder& AudioRecorder::Default() {
    static AudioRecorder r;
    return r;
}

void AudioRecorder::Record(AudioEventKind kind, const AudioSource& source, const AudioClip* clip, float volumeScale) {
    AudioEvent e;
    e.kind = kind;
    e.sourceId = source.GetInstanceID();
    e.entityName = source.entity() ? source.entity()->name : std::string();
    e.clipName = clip ? clip->name : std::string();
    // The plain product: volume 0.7 with scale 0.5 records 0.35. Mute, master volume and distance
    // are left out.
    e.volume = source.volume * volumeScale;
    e.loop = source.loop;
    e.spatialBlend = source.spatialBlend;
    e.gameTime = Time::time();
    events_.push_back(std::move(e));
}

void AudioRecorder::Play(const AudioSource& s, const AudioClip& c) { Record(AudioEventKind::Play, s, &c, 1.0f); }
void AudioRecorder::PlayOneShot(const AudioSource& s, const AudioClip& c, float scale) {
    Record(AudioEventKind::PlayOneShot, s, &c, scale);
}
void AudioRecorder::Stop(const AudioSource& s) { Record(AudioEventKind::Stop, s, nullptr, 1.0f); }
void AudioRecorder::Pause(const AudioSource& s) { Record(AudioEventKind::Pause, s, nullptr, 1.0f); }
void AudioRecorder::UnPause(const AudioSource& s) { Record(AudioEventKind::UnPause, s, nullptr, 1.0f); }

int AudioRecorder::Count(AudioEventKind kind, const std::string& clipName) {
    const auto& ev = Events();
    return static_cast<int>(std::count_if(ev.begin(), ev.end(), [&](const AudioEvent& e) {
        return e.kind == kind && (clipName.empty() || e.clipName == clipName);
    }));
}

namespace {
const GameStateRegistrar kAudioRecorderState{"Engine::AudioRecorder", {GameState::kEngineLayer, 0},
                                             &AudioRecorder::Reset};
}

}  // namespace Engine
