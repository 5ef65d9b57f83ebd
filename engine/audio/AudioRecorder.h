// The headless audio backend: a list of every play, one-shot, stop, pause and unpause, for tests to read.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace Engine {

enum class AudioEventKind { Play, PlayOneShot, Stop, Pause, UnPause };

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    int sourceId = 0;        // the source component's instance id
    std::string entityName;  // the source's entity
    std::string clipName;    // empty for stop, pause and unpause
    float volume = 1.0f;     // the source's volume (times the one-shot's scale)
    bool loop = false;
    float spatialBlend = 0.0f;
    float gameTime = 0.0f;   // when the call was made
};

class AudioRecorder : public AudioBackend {
public:
    void Play(const AudioSource& source, const AudioClip& clip) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void Stop(const AudioSource& source) override;
    void Pause(const AudioSource& source) override;
    void UnPause(const AudioSource& source) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }

    // The recorder used unless a desktop backend is set, and shorthands on it.
    static AudioRecorder& Default();
    static const std::vector<AudioEvent>& Events() { return Default().events(); }
    static void Reset() { Default().Clear(); }
    // How many events of a kind were recorded, for one clip or (empty name) for any.
    static int Count(AudioEventKind kind, const std::string& clipName = {});

private:
    void Record(AudioEventKind kind, const AudioSource& source, const AudioClip* clip, float volumeScale);

    std::vector<AudioEvent> events_;
};

}  // namespace Engine
