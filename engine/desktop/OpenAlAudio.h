// The desktop audio backend: plays the audio sources through the sound device with OpenAL Soft. Sources placed in
// the world are heard from where they stand relative to the active listener, at the gain their roll-off gives,
// with their pitch, looping and Doppler shift; long clips (music) are streamed in small pieces. Where no device
// opens the game says so once in the log and keeps the silent headless backend.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class OpenAlAudio : public AudioBackend {
public:
    // Clips longer than this are streamed rather than uploaded whole.
    static constexpr float kStreamSeconds = 10.0f;

    // Opens the default output device and becomes the audio backend, following every frame from then on. False
    // when no device opens (logged once per run); the silent backend stays.
    static bool Open();
    // The same backend on a device that mixes only when asked, into memory: no sound card and no clock, for the
    // benchmarks. False where OpenAL has no such device.
    static bool OpenLoopback(int frequency);
    // Mixes the next frames of a loopback device as interleaved 16-bit stereo (2 * frames values).
    static void RenderLoopback(std::int16_t* out, int frames);
    // Stops every voice, closes the device and puts the headless backend back.
    static void Close();
    static bool isOpen();
    // The open backend, or null.
    static OpenAlAudio* Instance();
    // The output device's name, empty when closed.
    static std::string deviceName();

    OpenAlAudio();
    ~OpenAlAudio() override;

    void Play(const AudioSource& source, const AudioClip& clip) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void Stop(const AudioSource& source) override;
    void Pause(const AudioSource& source) override;
    void UnPause(const AudioSource& source) override;

    // Brings the device voices in step with their sources and the listener: place, gain, pitch, looping, pause,
    // streams refilled, finished voices freed. Runs at the end of every frame.
    void Update();
    // Device voices in use (sounding or paused), for tests and the benchmark.
    int voiceCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
