// The engine sound's start sequence and the idle and running loops following the drive's acceleration input.
#include "vehicles/sound/EngineSoundModule.h"

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "vehicles/assembly/VehicleEngineSoundData.h"
#include "vehicles/drive/TankTracksController.h"
#include "vehicles/state/VehicleState.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// Builds a silent mono clip. At 1000 samples per second the sample count equals milliseconds, so
// 1.5 s gives 1500 zeros.
std::shared_ptr<Engine::AudioClip> Clip(const char* name, float seconds) {
    auto c = std::make_shared<Engine::AudioClip>();
    c->name = name;
    c->channels = 1;
    c->frequency = 1000;
    c->samples = static_cast<int>(seconds * 1000);
    c->data.assign(static_cast<std::size_t>(c->samples), 0.0f);
    return c;
}

// Wires the drive, the state and the sound by hand, so input set on the drive reaches the sound
// through VehicleState as it does in a vehicle.
struct EngineSoundTest : ::testing::Test {
    EngineSoundModule* sound = nullptr;
    TankTracksController* drive = nullptr;
    Engine::Entity* point = nullptr;

    void SetUp() override {
        Engine::Runtime::Reset();
        auto data = std::make_shared<VehicleEngineSoundData>();
        data->EngineStart = Clip("Start", 1.5f);
        data->EngineIdle = Clip("Idle", 1.0f);
        data->EngineRunning = Clip("Running", 1.0f);
        auto* vehicle = Engine::Entity::Create("Vehicle");
        point = Engine::Entity::Create("EngineSound", &vehicle->transform());
        point->transform().SetLocalPosition({0, 1, -2});
        sound = vehicle->AddComponent<EngineSoundModule>();
        // Has to precede Init, which otherwise only logs a warning and creates no sources.
        sound->engineData = data;
        // The drive is only read for its input here; it stays without Init.
        drive = vehicle->AddComponent<TankTracksController>();
        auto* state = vehicle->AddComponent<VehicleState>();
        state->engineSoundModule = sound;
        state->tankTracksController = drive;
        // The start sequence counts from here: the start clip at 2 s, both loops at 3.5 s. isDebug
        // stays false, so the module's own Start does not call Init a second time.
        sound->Init(&point->transform());
    }
    void TearDown() override { Engine::Runtime::Reset(); }
};

}  // namespace

// Samples the sequence at 1.9 s, 2.1 s and 3.6 s, just before and after its two transitions at 2 s
// and 3.5 s.
TEST_F(EngineSoundTest, StartsAfterTwoSecondsAndTheStartClipWithBothLoopsSilent) {
    ASSERT_TRUE(sound->EngineStart && sound->EngineIdle && sound->EngineRun);
    EXPECT_FALSE(sound->EngineStop);
    EXPECT_EQ(sound->EngineIdle->entity()->transform().parent(), &point->transform());
    EXPECT_EQ(sound->EngineRun->spatialBlend, 1.0f);
    drive->accelG = 1.0f;
    Engine::Runtime::RunSeconds(1.9f);
    EXPECT_FALSE(sound->EngineStart->isPlaying());
    Engine::Runtime::RunSeconds(0.2f);
    EXPECT_TRUE(sound->EngineStart->isPlaying());
    EXPECT_FALSE(sound->EngineIdle->isPlaying());
    EXPECT_EQ(sound->AccelG, 1.0f) << "copied from the drive each frame";
    EXPECT_FALSE(sound->isStartEngineFinished);
    // Nothing has touched the volume yet: MakeSource leaves it as created, and Update returns
    // early until the start has finished, even with full input.
    EXPECT_EQ(sound->EngineRun->volume, 1.0f) << "no effect before the start ends";
    Engine::Runtime::RunSeconds(1.5f);
    EXPECT_TRUE(sound->isStartEngineFinished);
    EXPECT_TRUE(sound->EngineIdle->isPlaying() && sound->EngineIdle->loop);
    EXPECT_TRUE(sound->EngineRun->isPlaying() && sound->EngineRun->loop);
}

// The phases run in order on one module, so each starts from the volumes the previous one left
// behind.
TEST_F(EngineSoundTest, TheLoopsFollowTheAccelerationInput) {
    // Just past the 3.5 s at which the loops start.
    Engine::Runtime::RunSeconds(3.6f);
    ASSERT_TRUE(sound->isStartEngineFinished);
    struct Phase {
        const char* what;
        float accel;
        float seconds;
        float idle, run;  // volumes at the end
    };
    // The durations let the fades settle: the remaining gap shrinks roughly as e^-t, so 10 s
    // leaves far less than the 0.01 tolerance. In reverse the running loop falls from 1 towards -1
    // and meets the 0.2 clamp after about half a second.
    const Phase phases[] = {
        {"full throttle", 1.0f, 10.0f, 0.0f, 1.0f},
        {"reverse: held at the clamp", -1.0f, 5.0f, 0.0f, 0.2f},
        {"released: idle fades in", 0.0f, 10.0f, 1.0f, 0.0f},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.what);
        drive->accelG = p.accel;
        Engine::Runtime::RunSeconds(p.seconds);
        EXPECT_NEAR(sound->EngineIdle->volume, p.idle, 0.01f);
        EXPECT_NEAR(sound->EngineRun->volume, p.run, 0.01f);
    }
    // The fade runs at the frame time: one 1/60 s frame from silence.
    sound->EngineIdle->volume = 0.0f;
    // The last phase left the input at 0, so this frame takes the idle branch: from 0 towards 1 by
    // 1/60.
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_NEAR(sound->EngineIdle->volume, 1.0f / 60.0f, 1e-4f);
}

// Three seconds is long enough to tell: a start routine with no clip would have set the finished
// flag after its 2 s delay.
TEST(EngineSound, WithoutSoundDataItStaysSilentAndSaysSo) {
    Engine::Runtime::Reset();
    auto* sound = Engine::Entity::Create("Vehicle")->AddComponent<EngineSoundModule>();
    sound->Init(nullptr);
    Engine::Runtime::RunSeconds(3.0f);
    EXPECT_FALSE(sound->EngineIdle);
    EXPECT_FALSE(sound->isStartEngineFinished);
    Engine::Runtime::Reset();
}
