// Audio sources: a clip plays for its length on the source's clock, loops keep going, pause holds, sources are
// 2D unless made 3D, and the recorder sees what the device would be told.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Drives sources through Runtime in fixed steps and checks both their own state and the events the
// headless recorder kept. Clip builds silent mono audio at 1000 samples a second, so a length of
// 0.3 s is 300 samples, and Source puts it on a new entity with playOnAwake off unless asked. The
// fixture resets the runtime, the recorder and the listener globals before and after each test,
// because all of them outlive a single test.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->channels = 1;
    c->frequency = 1000;
    c->samples = static_cast<int>(seconds * 1000);
    c->data.assign(static_cast<std::size_t>(c->samples), 0.0f);
    return c;
}

struct AudioSourceTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        AudioRecorder::Reset();
        AudioListener::ResetGlobals();
    }
    void TearDown() override {
        Runtime::Reset();
        AudioRecorder::Reset();
        AudioListener::ResetGlobals();
    }
    static AudioSource* Source(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        // The clip is set only after AddComponent returns, so OnEnable cannot have started it
        // during the add; with playOnAwake on, that is left to Start or a later enable.
        auto* s = Entity::Create("Voice")->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->clip = std::move(clip);
        return s;
    }
};

}  // namespace

// A 1 s clip lasts 1 / pitch seconds: 0.5 s at pitch 2 and 2 s at pitch 0.5. The two times in a
// case lie on either side of that end, with room for the rounding that builds up over many 0.01 s
// steps.
TEST_F(AudioSourceTest, AClipPlaysForItsLengthScaledByPitchAndLoopsKeepGoing) {
    struct Case {
        float pitch;
        bool loop;
        float stillPlayingAt, stoppedBy;
    } cases[] = {
        {1.0f, false, 0.9f, 1.05f},
        {2.0f, false, 0.45f, 0.55f},
        {0.5f, false, 1.9f, 2.05f},
        {1.0f, true, 5.0f, -1.0f},
    };
    for (const auto& c : cases) {
        Runtime::Reset();
        AudioSource* s = Source(Clip("engine", 1.0f));
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        Runtime::RunSeconds(c.stillPlayingAt, 0.01f);
        EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch << " at " << c.stillPlayingAt;
        // A negative stoppedBy marks the looping case, which has no end to wait for.
        if (c.stoppedBy > 0) {
            Runtime::RunSeconds(c.stoppedBy - c.stillPlayingAt, 0.01f);
            EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch << " by " << c.stoppedBy;
            // Reaching the end rewinds the clock, so the time reads 0 and not the clip's length.
            EXPECT_FLOAT_EQ(s->time(), 0.0f);
        } else {
            EXPECT_LT(s->time(), 1.0f);  // wrapped round
        }
    }
}

TEST_F(AudioSourceTest, TheClockRunsThroughATimeScalePauseButNotAListenerPause) {
    AudioSource* s = Source(Clip("music", 1.0f));
    s->Play();
    Time::SetTimeScale(0.0f);
    // 50 frames of 0.01 s make 0.5 s although scaled time stands still, since Update reads the
    // unscaled step.
    Runtime::RunFrames(50, 0.01f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    Time::SetTimeScale(1.0f);

    AudioListener::SetPause(true);
    // 100 frames are a full second. If the pause leaked, the clock would pass the end of the 1 s
    // clip and rewind to 0, so staying at 0.5 shows that it held.
    Runtime::RunFrames(100, 0.01f);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    AudioListener::SetPause(false);

    s->Pause();
    // Unlike the listener's pause, the source's own pause shows in isPlaying.
    EXPECT_FALSE(s->isPlaying());
    Runtime::RunFrames(100, 0.01f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, NewSourcesAreHeardEverywhereUntilMadeSpatial) {
    AudioSource* s = Source(Clip("voice", 1.0f));
    EXPECT_FLOAT_EQ(s->spatialBlend, 0.0f);
    const Vector3 farAway(5000, 0, 0);
    EXPECT_FLOAT_EQ(s->GainAt(farAway), 1.0f);  // a voice line spawned at the origin

    // With blend, volume and master volume all at 1, GainAt returns the attenuation alone, so the
    // table below tests the roll-off directly.
    s->spatialBlend = 1.0f;
    s->minDistance = 10;
    s->maxDistance = 100;
    struct Case {
        AudioRolloffMode mode;
        float distance, expected;
    } cases[] = {
        {AudioRolloffMode::Logarithmic, 5, 1.0f},     {AudioRolloffMode::Logarithmic, 20, 0.5f},
        {AudioRolloffMode::Logarithmic, 400, 0.1f},   {AudioRolloffMode::Linear, 55, 0.5f},
        {AudioRolloffMode::Linear, 150, 0.0f},        {AudioRolloffMode::Custom, 50, 0.5f},
    };
    // Logarithmic gives 10 / 20 = 0.5, and at 400 it stays at 10 / 100 = 0.1. Linear at 55 gives 1
    // - 45 / 90 = 0.5. Custom at 50 reads the default falling line at 50 / 100, which is 0.5.
    for (const auto& c : cases) {
        s->rolloffMode = c.mode;
        EXPECT_NEAR(s->GainAt(Vector3(c.distance, 0, 0)), c.expected, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.distance;
    }

    s->spatialBlend = 0.5f;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->volume = 0.8f;
    AudioListener::SetVolume(0.5f);
    // At 150 the linear roll-off is 0, so blend 0.5 leaves half: 0.8 volume times 0.5 master times
    // 0.5 is 0.2.
    EXPECT_NEAR(s->GainAt(Vector3(150, 0, 0)), 0.8f * 0.5f * 0.5f, 1e-5f);
    s->mute = true;
    // Measured at distance 0, where the roll-off is 1, so only mute can bring the gain to 0.
    EXPECT_FLOAT_EQ(s->GainAt(Vector3(0.0f)), 0.0f);
}

TEST_F(AudioSourceTest, TheRecorderSeesPlaysOneShotsAndStops) {
    AudioSource* s = Source(Clip("reload", 2.0f));
    s->volume = 0.7f;
    s->Play();
    s->PlayOneShot(Clip("hit", 0.3f), 0.5f);
    // After 1 s the 0.3 s one-shot has run out, while the 2 s clip still plays and gives Stop
    // something to report.
    Runtime::RunSeconds(1.0f, 0.01f);
    s->Stop();
    s->Stop();  // already quiet: nothing more to tell

    const auto& ev = AudioRecorder::Events();
    // Three events: neither the one-shot's own end nor the second Stop adds one.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, AudioEventKind::Play);
    EXPECT_EQ(ev[0].clipName, "reload");
    EXPECT_EQ(ev[0].entityName, "Voice");
    EXPECT_FLOAT_EQ(ev[0].volume, 0.7f);
    EXPECT_EQ(ev[1].kind, AudioEventKind::PlayOneShot);
    EXPECT_FLOAT_EQ(ev[1].volume, 0.35f);
    EXPECT_EQ(ev[2].kind, AudioEventKind::Stop);
    EXPECT_EQ(AudioRecorder::Count(AudioEventKind::Play, "reload"), 1);

    // A one-shot alone keeps the source playing for its own length.
    s->PlayOneShot(Clip("hit", 0.3f));
    // The main clip was stopped above, so only the one-shot can make this true.
    EXPECT_TRUE(s->isPlaying());
    Runtime::RunSeconds(0.35f, 0.01f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheSourceAndDisablingStopsIt) {
    auto* s = Entity::Create("Engine")->AddComponent<AudioSource>();
    EXPECT_TRUE(s->playOnAwake);
    EXPECT_FALSE(s->isPlaying());  // content had not set the clip yet
    s->clip = Clip("idle", 1.0f);
    s->loop = true;
    // Start runs here and finds a clip that OnEnable never saw.
    Runtime::Frame(0.01f);  // the first frame plays what content set up
    EXPECT_TRUE(s->isPlaying());

    // Deactivating the entity reaches OnDisable, which stops the source; activating it again plays
    // through OnEnable.
    s->entity()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->entity()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // One play from Start and one from the second enable.
    EXPECT_EQ(AudioRecorder::Count(AudioEventKind::Play), 2);

    auto* quiet = Source(Clip("voice", 1.0f), false);
    Runtime::Frame(0.01f);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioSourceTest, BadCallsAreLoggedAndChangeNothing) {
    TestSupport::LogCapture log;
    AudioSource* s = Source(nullptr);
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    // The warnings of Play and PlayOneShot both contain this text, one each.
    EXPECT_EQ(log.Count("no clip"), 2);

    s->clip = Clip("shell", 1.0f);
    s->SetTime(3.0f);
    // The request is clamped to the clip's end, not dropped.
    EXPECT_FLOAT_EQ(s->time(), 1.0f);
    EXPECT_TRUE(log.Contains("outside the clip"));

    // The source has a clip by now, so the refusal comes from the active check and not from the
    // missing clip.
    s->entity()->SetActive(false);
    s->Play();
    EXPECT_TRUE(log.Contains("disabled or inactive"));
    // No refused call reached the backend, and deactivating a quiet source sent no stop.
    EXPECT_TRUE(AudioRecorder::Events().empty());

    AudioListener::SetVolume(2.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(log.Contains("volume is not a number"));
}

TEST_F(AudioSourceTest, TheActiveListenerIsTheFirstEnabledOne) {
    auto* a = Entity::Create("MainCamera")->AddComponent<AudioListener>();
    auto* b = Entity::Create("GunnerCamera")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(), a);
    // The listener leaves the running in two ways: first its component is disabled, then, for the
    // other one, its entity is deactivated.
    a->SetEnabled(false);
    EXPECT_EQ(AudioListener::Active(), b);
    b->entity()->SetActive(false);
    EXPECT_EQ(AudioListener::Active(), nullptr);
}
