// Where audio sources send their playback: the device mixer on the desktop, a recorder in headless runs. Sources
// keep their own clock (see AudioSource), so the backend only has to start, stop and pause voices.
#pragma once

#include <memory>

namespace Engine {

class AudioClip;
class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The source starts its clip from its current time.
    virtual void Play(const AudioSource& source, const AudioClip& clip) = 0;
    // An extra voice on the source that plays the clip once, beside whatever else it plays.
    virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
    // Every voice of the source stops.
    virtual void Stop(const AudioSource& source) = 0;
    virtual void Pause(const AudioSource& source) = 0;
    virtual void UnPause(const AudioSource& source) = 0;

    // The backend in use: the headless recorder unless the desktop set its own.
    static AudioBackend& Current();
    // Null puts back the headless recorder.
    static void Set(std::shared_ptr<AudioBackend> backend);
};

}  // namespace Engine
