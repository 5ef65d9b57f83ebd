// Audio sources on the sound device. Every voice is placed relative to the listener (the listener itself stays at
// OpenAL's origin), and its gain comes from the source's own roll-off, so the three roll-off modes, the 2D/3D
// blend, mute and the global volume sound exactly as the headless clock and GainAt compute them; OpenAL only
// pans, bends the pitch and mixes.
#include "engine/desktop/OpenAlAudio.h"

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Engine {

namespace {

constexpr int kStreamBuffers = 4;           // pieces queued ahead on a streamed voice
constexpr float kStreamPieceSeconds = 0.25f;
constexpr int kSweepEvery = 600;            // updates between sweeps of buffers whose clips are gone
constexpr float kSpeedOfSound = 343.3f;     // metres a second in air
constexpr float kTeleportSpeed = 1000.0f;   // faster than this between two frames is a jump, not movement

struct Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::shared_ptr<OpenAlAudio> backend;
    EventToken frameHook = 0;
    std::string name;
    bool warnedNoDevice = false;
    void* render = nullptr;  // alcRenderSamplesSOFT of a loopback device
};

Device& D() {
    static Device d;
    return d;
}

// Interleaved 16-bit samples of a clip (or a part of it), folded to one channel for voices placed in the world
// (OpenAL pans only single-channel sounds) and for layouts beyond stereo.
std::vector<std::int16_t> Pcm(const AudioClip& clip, bool mono, std::size_t firstFrame, std::size_t frames) {
    const int ch = std::max(1, clip.channels);
    const int outCh = mono || ch > 2 ? 1 : ch;
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(outCh));
    auto pcm = [](float v) {
        if (!std::isfinite(v)) v = 0.0f;
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    };
    for (std::size_t f = 0; f < frames; ++f) {
        const float* in = clip.data.data() + (firstFrame + f) * static_cast<std::size_t>(ch);
        if (outCh == 1) {
            float sum = 0.0f;
            for (int c = 0; c < ch; ++c) sum += in[c];
            out[f] = pcm(sum / static_cast<float>(ch));
        } else {
            out[f * 2] = pcm(in[0]);
            out[f * 2 + 1] = pcm(in[1]);
        }
    }
    return out;
}

ALenum FormatOf(const AudioClip& clip, bool mono) {
    return mono || clip.channels != 2 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

bool Playable(const AudioClip& clip) {
    return clip.channels > 0 && clip.frequency > 0 && clip.samples > 0 &&
           clip.data.size() >= static_cast<std::size_t>(clip.channels) * static_cast<std::size_t>(clip.samples);
}

}  // namespace

struct OpenAlAudio::Impl {
    struct Buffer {
        std::shared_ptr<LiveFlag> live;
        const void* data = nullptr;
        std::size_t size = 0;
        ALuint id = 0;
    };
    struct Voice {
        Ref<AudioSource> source;
        bool oneShot = false;
        float volumeScale = 1.0f;
        ALuint al = 0;
        ALuint buffer = 0;  // the whole clip, or 0 for a stream
        // Streams: the clip (the source's own, checked every update), where the next piece starts, its buffers.
        const AudioClip* clip = nullptr;
        std::shared_ptr<LiveFlag> clipLive;
        bool mono = false;
        bool stream = false;
        std::size_t cursor = 0;
        bool ended = false;  // a stream that does not loop has queued its last piece
        ALuint pieces[kStreamBuffers] = {};
        Vector3 lastPosition{0.0f};
        bool placed = false;
    };

    std::map<std::pair<const AudioClip*, bool>, Buffer> buffers;
    std::vector<Voice> voices;
    Vector3 listenerPosition{0.0f};
    Quaternion listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 listenerVelocity{0.0f};
    Vector3 lastListenerPosition{0.0f};
    bool listenerPlaced = false;
    int updates = 0;
    bool warnedVoices = false;
    std::vector<ALuint> retired;

    ~Impl() {
        for (Voice& v : voices) Free(v);
        voices.clear();
        for (auto& [key, b] : buffers) alDeleteBuffers(1, &b.id);
        for (ALuint id : retired) alDeleteBuffers(1, &id);
    }

    ALuint BufferFor(const AudioClip& clip, bool mono) {
        Buffer& b = buffers[{&clip, mono}];
        if (b.id && b.live == clip.liveFlag() && b.data == clip.data.data() && b.size == clip.data.size()) return b.id;
        if (b.id && !InUse(b.id)) {
            alDeleteBuffers(1, &b.id);
            b.id = 0;
        }
        if (b.id) retired.push_back(b.id);  // a voice still plays the clip as it was: freed once it ends
        b.id = 0;
        alGenBuffers(1, &b.id);
        b.live = clip.liveFlag();
        b.data = clip.data.data();
        b.size = clip.data.size();
        const auto pcm = Pcm(clip, mono, 0, static_cast<std::size_t>(clip.samples));
        alBufferData(b.id, FormatOf(clip, mono), pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip.frequency);
        return b.id;
    }

    bool InUse(ALuint buffer) const {
        return std::any_of(voices.begin(), voices.end(), [buffer](const Voice& v) { return v.buffer == buffer; });
    }

    void Free(Voice& v) {
        if (v.al) {
            alSourceStop(v.al);
            alSourcei(v.al, AL_BUFFER, 0);
            alDeleteSources(1, &v.al);
        }
        if (v.stream) alDeleteBuffers(kStreamBuffers, v.pieces);
        v.al = 0;
        v.stream = false;
    }

    // Queues the next piece of a stream into one of its buffers; false once a clip that does not loop has run out.
    bool Feed(Voice& v, ALuint piece, bool loop) {
        const AudioClip& c = *v.clip;
        const auto total = static_cast<std::size_t>(c.samples);
        if (v.cursor >= total) {
            if (!loop) {
                v.ended = true;
                return false;
            }
            v.cursor = 0;
        }
        const auto frames = std::min(total - v.cursor,
                                     static_cast<std::size_t>(std::max(1.0f, c.frequency * kStreamPieceSeconds)));
        const auto pcm = Pcm(c, v.mono, v.cursor, frames);
        v.cursor += frames;
        alBufferData(piece, FormatOf(c, v.mono), pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     c.frequency);
        alSourceQueueBuffers(v.al, 1, &piece);
        return true;
    }

    // A new device voice for the source, set up and placed but not yet started. False when the device has no more.
    bool Start(Voice& v, const AudioSource& s, const AudioClip& clip, bool loopClip, float offsetSeconds) {
        alGetError();
        alGenSources(1, &v.al);
        if (alGetError() != AL_NO_ERROR) {
            v.al = 0;
            if (!warnedVoices) {
                warnedVoices = true;
                Debug::LogWarning("Audio: the sound device has no free voice; sounds beyond " +
                                  std::to_string(voices.size()) + " at once are not heard");
            }
            return false;
        }
        v.source = Ref<AudioSource>(const_cast<AudioSource*>(&s));
        v.clip = &clip;
        v.clipLive = clip.liveFlag();
        v.mono = s.spatialBlend > 0.0f || clip.channels > 2;
        alSourcei(v.al, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(v.al, AL_ROLLOFF_FACTOR, 0.0f);
        v.stream = !v.oneShot && clip.length() > kStreamSeconds;
        const float offset = std::clamp(std::isfinite(offsetSeconds) ? offsetSeconds : 0.0f, 0.0f, clip.length());
        if (v.stream) {
            alGenBuffers(kStreamBuffers, v.pieces);
            v.cursor = std::min(static_cast<std::size_t>(offset * static_cast<float>(clip.frequency)),
                                static_cast<std::size_t>(clip.samples));
            for (ALuint piece : v.pieces)
                if (!Feed(v, piece, loopClip)) break;
        } else {
            v.buffer = BufferFor(clip, v.mono);
            alSourcei(v.al, AL_BUFFER, static_cast<ALint>(v.buffer));
            alSourcei(v.al, AL_LOOPING, loopClip ? AL_TRUE : AL_FALSE);
            if (offset > 0.0f) alSourcef(v.al, AL_SEC_OFFSET, offset);
        }
        Apply(v, s, 0.0f);
        return true;
    }

    // Place, gain, pitch and Doppler of a voice from its source as it stands now.
    void Apply(Voice& v, const AudioSource& s, float dt) {
        const float gain = s.GainAt(listenerPosition) * std::max(0.0f, v.volumeScale);
        alSourcef(v.al, AL_GAIN, std::isfinite(gain) ? gain : 0.0f);
        const float pitch = std::isfinite(s.pitch) ? std::abs(s.pitch) : 1.0f;
        alSourcef(v.al, AL_PITCH, std::max(pitch, 0.01f));
        if (!v.stream && !v.oneShot) alSourcei(v.al, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);

        const Vector3 world = s.transform().position();
        Vector3 velocity{0.0f};
        if (v.placed && dt > 0.0f) velocity = (world - v.lastPosition) / dt;
        if (!(glm::length(velocity) < kTeleportSpeed)) velocity = Vector3(0.0f);
        v.lastPosition = world;
        v.placed = true;

        // Into the listener's frame (+X right, +Y up, +Z ahead), then OpenAL's (ahead is -Z).
        const Quaternion toListener = glm::inverse(listenerRotation);
        Vector3 at{0.0f}, moving{0.0f};
        if (s.spatialBlend > 0.0f) {
            at = toListener * (world - listenerPosition);
            const float doppler = std::isfinite(s.dopplerLevel) ? std::max(0.0f, s.dopplerLevel) : 0.0f;
            moving = toListener * (velocity - listenerVelocity) * doppler;
        }
        alSource3f(v.al, AL_POSITION, at.x, at.y, -at.z);
        alSource3f(v.al, AL_VELOCITY, moving.x, moving.y, -moving.z);
    }

    void FollowListener(float dt) {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        if (AudioListener* l = AudioListener::Active()) {
            position = l->transform().position();
            rotation = l->transform().rotation();
        }
        listenerVelocity = Vector3(0.0f);
        if (listenerPlaced && dt > 0.0f) listenerVelocity = (position - lastListenerPosition) / dt;
        if (!(glm::length(listenerVelocity) < kTeleportSpeed)) listenerVelocity = Vector3(0.0f);
        lastListenerPosition = position;
        listenerPlaced = true;
        listenerPosition = position;
        listenerRotation = rotation;
    }

    // False when the voice has finished (or lost its source or clip) and should be freed.
    bool Keep(Voice& v, float dt, bool globalPause) {
        AudioSource* s = v.source.get();
        if (!s || !v.al) return false;
        if (v.stream && (s->clip.get() != v.clip || !v.clipLive->alive)) return false;
        ALint state = 0;
        alGetSourcei(v.al, AL_SOURCE_STATE, &state);
        if (v.stream) {
            ALint done = 0;
            alGetSourcei(v.al, AL_BUFFERS_PROCESSED, &done);
            while (done-- > 0) {
                ALuint piece = 0;
                alSourceUnqueueBuffers(v.al, 1, &piece);
                if (!v.ended) Feed(v, piece, s->loop);
            }
            ALint queued = 0;
            alGetSourcei(v.al, AL_BUFFERS_QUEUED, &queued);
            if (queued == 0) return false;
            // A long stall drained the queue: carry on from the pieces just queued.
            if (state == AL_STOPPED) {
                alSourcePlay(v.al);
                state = AL_PLAYING;
            }
        } else if (state == AL_STOPPED) {
            return false;
        }
        Apply(v, *s, dt);
        const bool hold = globalPause || s->isPaused();
        if (hold && state == AL_PLAYING) alSourcePause(v.al);
        if (!hold && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(v.al);
        return true;
    }

    void Sweep() {
        std::erase_if(retired, [this](ALuint id) {
            if (InUse(id)) return false;
            alDeleteBuffers(1, &id);
            return true;
        });
        for (auto it = buffers.begin(); it != buffers.end();) {
            Buffer& b = it->second;
            if (b.live && b.live->alive) {
                ++it;
                continue;
            }
            if (InUse(b.id)) {
                ++it;
                continue;
            }
            alDeleteBuffers(1, &b.id);
            it = buffers.erase(it);
        }
    }
};

OpenAlAudio::OpenAlAudio() : impl_(std::make_unique<Impl>()) {}
OpenAlAudio::~OpenAlAudio() = default;

namespace {

// Makes the device's context current and installs the backend; on failure closes the device again.
bool Start(Device& d, const ALCint* attributes) {
    d.context = alcCreateContext(d.device, attributes);
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        if (!d.warnedNoDevice) {
            d.warnedNoDevice = true;
            Debug::Log("The sound device would not start playback: the game runs silent");
        }
        if (d.context) alcDestroyContext(d.context);
        alcCloseDevice(d.device);
        d.context = nullptr;
        d.device = nullptr;
        return false;
    }
    const ALCchar* name = alcGetString(d.device, ALC_DEVICE_SPECIFIER);
    d.name = name ? name : "";
    // Gains come from the sources' own roll-off; OpenAL pans and applies the Doppler shift.
    alDistanceModel(AL_NONE);
    alDopplerFactor(1.0f);
    alSpeedOfSound(kSpeedOfSound);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.0f);
    d.backend = std::make_shared<OpenAlAudio>();
    AudioBackend::Set(d.backend);
    d.frameHook = Runtime::onEndFrame().Add([] {
        if (OpenAlAudio* a = OpenAlAudio::Instance()) a->Update();
    });
    return true;
}

}  // namespace

bool OpenAlAudio::Open() {
    Device& d = D();
    if (d.backend) return true;
    d.device = alcOpenDevice(nullptr);
    if (!d.device) {
        if (!d.warnedNoDevice) {
            d.warnedNoDevice = true;
            Debug::Log("No sound device could be opened: the game runs silent");
        }
        return false;
    }
    if (!Start(d, nullptr)) return false;
    Debug::Log("Sound output on '" + d.name + "'");
    return true;
}

bool OpenAlAudio::OpenLoopback(int frequency) {
    Device& d = D();
    if (d.backend) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    D().render = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !D().render) return false;
    d.device = open(nullptr);
    if (!d.device) return false;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, frequency, 0};
    return Start(d, attributes);
}

void OpenAlAudio::RenderLoopback(std::int16_t* out, int frames) {
    Device& d = D();
    if (!d.backend || !d.render || frames <= 0) return;
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(d.render)(d.device, out, frames);
}

void OpenAlAudio::Close() {
    Device& d = D();
    if (!d.backend) return;
    Runtime::onEndFrame().Remove(d.frameHook);
    AudioBackend::Set(nullptr);
    d.backend.reset();  // frees every voice and buffer while the context is still current
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    d.context = nullptr;
    d.device = nullptr;
    d.render = nullptr;
    d.name.clear();
}

bool OpenAlAudio::isOpen() { return D().backend != nullptr; }
OpenAlAudio* OpenAlAudio::Instance() { return D().backend.get(); }
std::string OpenAlAudio::deviceName() { return D().name; }

void OpenAlAudio::Play(const AudioSource& source, const AudioClip& clip) {
    Impl& g = *impl_;
    // Play starts the clip over: the source's earlier main voice gives way.
    for (auto& v : g.voices)
        if (!v.oneShot && v.source.get() == &source) g.Free(v);
    std::erase_if(g.voices, [](const Impl::Voice& v) { return v.al == 0; });
    if (!Playable(clip)) return;
    if (g.voices.empty()) g.FollowListener(0.0f);
    Impl::Voice v;
    if (!g.Start(v, source, clip, source.loop, source.time())) return;
    if (!source.isPaused() && !AudioListener::pause()) alSourcePlay(v.al);
    g.voices.push_back(v);
}

void OpenAlAudio::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) {
    Impl& g = *impl_;
    if (!Playable(clip)) return;
    if (g.voices.empty()) g.FollowListener(0.0f);
    Impl::Voice v;
    v.oneShot = true;
    v.volumeScale = volumeScale;
    if (!g.Start(v, source, clip, false, 0.0f)) return;
    if (!source.isPaused() && !AudioListener::pause()) alSourcePlay(v.al);
    g.voices.push_back(v);
}

void OpenAlAudio::Stop(const AudioSource& source) {
    Impl& g = *impl_;
    for (auto& v : g.voices)
        if (v.source.get() == &source || !v.source) g.Free(v);
    std::erase_if(g.voices, [](const Impl::Voice& v) { return v.al == 0; });
}

void OpenAlAudio::Pause(const AudioSource& source) {
    for (auto& v : impl_->voices)
        if (v.source.get() == &source) alSourcePause(v.al);
}

void OpenAlAudio::UnPause(const AudioSource& source) {
    if (AudioListener::pause()) return;
    for (auto& v : impl_->voices)
        if (v.source.get() == &source) {
            ALint state = 0;
            alGetSourcei(v.al, AL_SOURCE_STATE, &state);
            if (state == AL_PAUSED) alSourcePlay(v.al);
        }
}

void OpenAlAudio::Update() {
    Impl& g = *impl_;
    const float dt = Time::unscaledDeltaTime();
    g.FollowListener(dt);
    const bool globalPause = AudioListener::pause();
    for (auto& v : g.voices)
        if (!g.Keep(v, dt, globalPause)) g.Free(v);
    std::erase_if(g.voices, [](const Impl::Voice& v) { return v.al == 0; });
    if (++g.updates % kSweepEvery == 0) g.Sweep();
}

int OpenAlAudio::voiceCount() const { return static_cast<int>(impl_->voices.size()); }

}  // namespace Engine
