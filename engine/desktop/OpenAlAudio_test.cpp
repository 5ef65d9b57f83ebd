// What the sound device hears, through OpenAL Soft's file-writing output: a source left of the listener is louder
// on the left, nearer is louder, pitch raises the tone, the global volume at 0 is silence, a loop keeps sounding
// and a streamed clip keeps sounding past its first pieces, a clip that ends falls silent and frees its voice.
// Each case plays in real time, since the file driver mixes at the pace of a real device.
#include "engine/desktop/OpenAlAudio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "testing/desktop/WaveRecording.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <numbers>
#include <thread>

using namespace Engine;
using TestSupport::StereoRecording;

namespace {

// Tone uses this rate both as the clip's frequency and in the sine's step, so the pitch heard is
// the hertz asked for as long as the two stay the same constant.
constexpr int kRate = 44100;

// Makes a mono sine, since OpenAL places only one-channel buffers in space. The lengths used with
// loops hold whole cycles: 0.2 s is 8820 samples and 88 cycles of 440 Hz, so the loop joins
// without a click. A length that cuts a cycle would add noise to the level and frequency measured.
std::shared_ptr<AudioClip> Tone(float seconds, float hertz = 440.0f, float amplitude = 0.5f) {
    auto c = std::make_shared<AudioClip>();
    c->name = "Tone";
    c->channels = 1;
    c->frequency = kRate;
    c->samples = static_cast<int>(seconds * kRate);
    c->data.resize(static_cast<std::size_t>(c->samples));
    for (int i = 0; i < c->samples; ++i)
        c->data[static_cast<std::size_t>(i)] =
            amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) / kRate);
    return c;
}

// The folder and the wave path are shared by the whole suite, while the device belongs to a single
// recording: SetUp opens it, Hear closes it to read the file, and a test with several cases opens
// it again for the next one.
struct OpenAlAudioTest : ::testing::Test {
    static inline TestSupport::TempDir* folder = nullptr;
    static inline std::string wav;

    // The file output is chosen here, before SetUp opens the first device.
    static void SetUpTestSuite() {
        folder = new TestSupport::TempDir();
        wav = TestSupport::UseWaveOutput(folder->path());
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        Runtime::Reset();
        // A fatal failure in SetUp skips the test body, so no case runs without a device; TearDown
        // still runs.
        ASSERT_TRUE(OpenAlAudio::Open()) << "the file-writing output did not open";
    }
    void TearDown() override {
        // After a normal test Hear has already closed the device, so this is a second Close. It
        // matters when an assertion ends a test before Hear is reached.
        OpenAlAudio::Close();
        Runtime::Reset();
    }

    // The listener keeps the default pose, at the origin looking along +z with +x on its right,
    // and the positions in the cases are chosen against that.
    Entity* Ears() {
        Entity* e = Entity::Create("Ears");
        e->AddComponent<AudioListener>();
        return e;
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip, const Vector3& at, float blend = 1.0f) {
        Entity* e = Entity::Create("Voice");
        e->transform().SetPosition(at);
        auto* s = e->AddComponent<AudioSource>();
        // Nothing sounds until the test calls Play, which leaves it time to set loop, pitch and
        // distances first.
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->spatialBlend = blend;
        return s;
    }
    // Runs frames at the real clock's pace for the given seconds, then closes the device and reads what it wrote.
    StereoRecording Hear(float seconds, const std::function<void(float)>& eachFrame = {}) {
        // Time is taken from the steady clock and not by counting frames, because the device mixes
        // in real time: a slow machine runs fewer frames but still records the full length.
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            const float t = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
            if (t >= seconds) break;
            // The callback runs before the frame, so what it changes is already in place when the
            // backend updates at that frame's end.
            if (eachFrame) eachFrame(t);
            Runtime::Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        // The device is closed before the file is read, so nothing is still being written to it.
        // Callers must therefore ask the backend for its state inside eachFrame, not after Hear
        // returns.
        OpenAlAudio::Close();
        StereoRecording r;
        EXPECT_TRUE(TestSupport::ReadStereoWave(wav, r)) << wav;
        return r;
    }
};

}  // namespace

// Turning the listener moves the sides: at yaw 180 its right is -x, so the source at x = -5 is
// heard on the right; at yaw 90 it faces +x and its left is +z, where the source at z = 5 stands.
TEST_F(OpenAlAudioTest, SourcesAreHeardFromWhereTheyStandAroundTheListener) {
    struct Case {
        const char* why;
        Vector3 at;
        float listenerYaw;  // degrees
        float blend;
        int louder;  // -1 left, 1 right, 0 the same on both
    } cases[] = {
        {"left of the listener", {-5, 0, 0}, 0.0f, 1.0f, -1},
        {"right of the listener", {5, 0, 0}, 0.0f, 1.0f, 1},
        {"left, with the listener turned round: now on its right", {-5, 0, 0}, 180.0f, 1.0f, 1},
        {"ahead of a listener turned right: on its left", {0, 0, 5}, 90.0f, 1.0f, -1},
        {"a 2D sound stands nowhere", {-5, 0, 0}, 0.0f, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The first case uses the device from SetUp; the later ones find it closed by Hear.
        if (!OpenAlAudio::isOpen()) {
            ASSERT_TRUE(OpenAlAudio::Open());
        }
        Ears()->transform().SetEulerAngles({0, c.listenerYaw, 0});
        AudioSource* s = Source(Tone(1.0f), c.at, c.blend);
        s->loop = true;
        s->Play();
        const StereoRecording r = Hear(0.5f);
        const float onset = r.Onset();
        ASSERT_GE(onset, 0.0f) << "nothing was heard";
        // The windows count from the onset because the delay before the first sound varies. The
        // first 0.05 s is left out so that a fade-in does not lower the level.
        const float left = r.LeftRms(onset + 0.05f, onset + 0.3f), right = r.RightRms(onset + 0.05f, onset + 0.3f);
        if (c.louder < 0) {
            EXPECT_GT(left, 2.0f * right) << left << " / " << right;
        }
        if (c.louder > 0) {
            EXPECT_GT(right, 2.0f * left) << left << " / " << right;
        }
        if (c.louder == 0) {
            EXPECT_NEAR(left, right, 0.1f * left) << left << " / " << right;
        }
        Runtime::Reset();
    }
}

// The expected levels follow from the tone: 0.5 / sqrt(2) = 0.354, times 0.707 for the centre pan
// gives 0.25 a side. Distance 10 against a minimum of 1 leaves a tenth, 0.025.
TEST_F(OpenAlAudioTest, GainFollowsDistanceAndTheGlobalVolumeAndPitchRaisesTheTone) {
    struct Case {
        const char* why;
        float distance;
        float globalVolume;
        float pitch;
        float rms;      // of a 0.5 amplitude sine at full gain: 0.354; panned dead ahead each side gets 0.707 of it
        float hertz;
    } cases[] = {
        {"at the minimum distance, full gain", 1.0f, 1.0f, 1.0f, 0.25f, 440.0f},
        {"ten times as far, a tenth (logarithmic roll-off)", 10.0f, 1.0f, 1.0f, 0.025f, 440.0f},
        {"half the global volume, half the gain", 1.0f, 0.5f, 1.0f, 0.125f, 440.0f},
        {"global volume 0 is silence", 1.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {"pitch 2 plays an octave up", 1.0f, 1.0f, 2.0f, 0.25f, 880.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (!OpenAlAudio::isOpen()) {
            ASSERT_TRUE(OpenAlAudio::Open());
        }
        AudioListener::SetVolume(c.globalVolume);
        Ears();
        AudioSource* s = Source(Tone(1.0f), {0, 0, c.distance});
        s->loop = true;
        s->pitch = c.pitch;
        s->Play();
        const StereoRecording r = Hear(0.6f);
        // Silence has no onset to measure from, so the window simply spans more than the 0.6 s
        // recorded.
        if (c.rms == 0.0f) {
            EXPECT_LT(r.Rms(0.0f, 10.0f), 1e-4f);
        } else {
            const float onset = r.Onset(0.002f);
            ASSERT_GE(onset, 0.0f) << "nothing was heard";
            // The tolerance is a share of the expected level, so the quiet case is judged as
            // strictly as the loud ones. 0.25 accepts about 0.19 to 0.31 and 0.125 about 0.09 to
            // 0.16, so neither can pass for the other.
            EXPECT_NEAR(r.LeftRms(onset + 0.05f, onset + 0.4f), c.rms, 0.25f * c.rms);
            EXPECT_NEAR(r.Frequency(onset + 0.05f, onset + 0.4f), c.hertz, 0.05f * c.hertz);
        }
        Runtime::Reset();
    }
}

// By the late window, 1.1 to 1.3 s after the onset, the 0.2 s loop has come round several times,
// the 12 s stream is far from its end, and the single shot is long over.
TEST_F(OpenAlAudioTest, LoopsAndStreamsKeepSoundingAndAClipThatEndsFallsSilent) {
    struct Case {
        const char* why;
        float clipSeconds;
        bool loop;
        bool soundingAtEnd;
    } cases[] = {
        {"a short engine loop", 0.2f, true, true},
        {"a streamed music track, past the pieces queued at its start", OpenAlAudio::kStreamSeconds + 2.0f, false,
         true},
        {"a shot that ends", 0.2f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (!OpenAlAudio::isOpen()) {
            ASSERT_TRUE(OpenAlAudio::Open());
        }
        Ears();
        AudioSource* s = Source(Tone(c.clipSeconds), {0, 0, 1}, 0.0f);
        s->loop = c.loop;
        s->Play();
        bool freed = false;
        const StereoRecording r = Hear(1.6f, [&](float t) {
            // Asked inside the callback because Instance() is null once Hear has closed the
            // device. The last frame's answer counts, and it needs both the voice released and the
            // source no longer playing.
            if (t > 1.4f) freed = OpenAlAudio::Instance()->voiceCount() == 0 && !s->isPlaying();
        });
        const float onset = r.Onset();
        ASSERT_GE(onset, 0.0f) << "nothing was heard";
        const float late = r.Rms(onset + 1.1f, onset + 1.3f);
        if (c.soundingAtEnd) {
            EXPECT_GT(late, 0.1f);
            EXPECT_FALSE(freed);
        } else {
            EXPECT_GT(r.Rms(onset + 0.02f, onset + 0.15f), 0.1f);
            // The silent window opens 0.1 s after the 0.2 s clip should have ended, which leaves
            // room for the mixer's tail.
            EXPECT_LT(r.Rms(onset + 0.3f, onset + 1.3f), 1e-3f);
            EXPECT_TRUE(freed) << "the ended clip still holds a voice";
        }
        Runtime::Reset();
    }
}

TEST_F(OpenAlAudioTest, PausedSourcesAndTheGlobalPauseHoldTheirSound) {
    Ears();
    AudioSource* s = Source(Tone(1.0f), {0, 0, 1}, 0.0f);
    s->loop = true;
    s->Play();
    // Sounding, then paused by the source from 0.3 s, then by the listener from 0.6 s to 0.9 s, then sounding.
    const StereoRecording r = Hear(1.3f, [&](float t) {
        if (t > 0.3f && t < 0.6f && !s->isPaused()) s->Pause();
        // The source is released and the listener paused in one callback, before the frame runs,
        // so no sound slips out between the two pauses. The t < 0.6 limit above keeps the source
        // from being paused again.
        if (t > 0.6f && s->isPaused()) {
            s->UnPause();
            AudioListener::SetPause(true);
        }
        if (t > 0.9f && AudioListener::pause()) AudioListener::SetPause(false);
    });
    // The callback counts from Hear's start and these windows from the onset, so each window keeps
    // a margin inside its phase, such as 0.4 to 0.5 within the pause from 0.3 to 0.6.
    const float onset = r.Onset();
    ASSERT_GE(onset, 0.0f);
    EXPECT_GT(r.Rms(onset + 0.05f, onset + 0.2f), 0.1f);
    EXPECT_LT(r.Rms(onset + 0.4f, onset + 0.5f), 1e-3f) << "paused by the source";
    EXPECT_LT(r.Rms(onset + 0.7f, onset + 0.8f), 1e-3f) << "paused by the listener";
    EXPECT_GT(r.Rms(onset + 1.05f, onset + 1.15f), 0.1f) << "unpaused";
}

// The shifted tone is 440 * 343.3 / 283.3, about 533 Hz. The 3% tolerance is some 16 Hz, far less
// than the 93 Hz between the two cases.
TEST_F(OpenAlAudioTest, ASourceRushingAtTheListenerSoundsHigherByItsDopplerLevel) {
    struct Case {
        float dopplerLevel;
        float hertz;
    } cases[] = {
        {1.0f, 440.0f * 343.3f / (343.3f - 60.0f)},  // 60 m/s straight at the listener
        {0.0f, 440.0f},                              // a sound that asks for no Doppler effect
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dopplerLevel);
        if (!OpenAlAudio::isOpen()) {
            ASSERT_TRUE(OpenAlAudio::Open());
        }
        Ears();
        // At 1 m a frame and at least 16 ms a frame, 0.6 s takes at most 38 frames, so the source
        // is still 12 m away at the end. Were it to pass the listener, the pitch would drop
        // midway.
        AudioSource* s = Source(Tone(1.0f), {0, 0, 50});
        s->loop = true;
        s->minDistance = 100.0f;  // full gain all the way
        s->dopplerLevel = c.dopplerLevel;
        s->Play();
        const StereoRecording r = Hear(0.6f, [&](float) {
            s->transform().SetPosition(s->transform().position() - Vector3(0, 0, 1.0f));  // 60 m/s at 60 frames
        });
        const float onset = r.Onset();
        ASSERT_GE(onset, 0.0f) << "nothing was heard";
        EXPECT_NEAR(r.Frequency(onset + 0.1f, onset + 0.45f), c.hertz, 0.03f * c.hertz);
        Runtime::Reset();
    }
}
