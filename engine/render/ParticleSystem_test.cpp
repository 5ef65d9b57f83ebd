// Particles are born at their rate, live their lifetime, obey Play, Stop and Emit, and never exceed the cap,
// the same way in every run.
#include "engine/render/ParticleSystem.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Drives one particle system through whole frames or direct Simulate calls and compares counts
// with rate times time. Make builds the system at 10 particles a second with a 2 second lifetime,
// and the runtime is reset around each test.
struct ParticleSystemTest : ::testing::Test {
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
    ParticleSystem* Make(bool playOnAwake = true) {
        Entity* e = Entity::Create("Smoke");
        // OnEnable reads playOnAwake, so the fields are set before the entity becomes active.
        e->SetActive(false);
        auto* p = e->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->rateOverTime = 10.0f;
        p->startLifetime = 2.0f;
        e->SetActive(true);
        return p;
    }
};
}  // namespace

TEST_F(ParticleSystemTest, RateAndLifetimeDecideHowManyParticlesAreOut) {
    ParticleSystem* p = Make();
    EXPECT_TRUE(p->isPlaying());
    Runtime::RunSeconds(1.0f, 0.05f);
    // The margin of one allows for rounding in the summed fractions.
    EXPECT_NEAR(p->particleCount(), 10, 1);
    Runtime::RunSeconds(3.0f, 0.05f);
    // Births and deaths balance at 10 per second times 2 seconds.
    EXPECT_NEAR(p->particleCount(), 20, 1) << "two seconds' worth live at once";

    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->IsRunning()) << "particles already out live on";
    // Longer than the 2 second lifetime, so the youngest particle expires too.
    Runtime::RunSeconds(2.5f, 0.05f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsRunning());
}

TEST_F(ParticleSystemTest, BurstsCapsAndOneShotCycles) {
    ParticleSystem* p = Make(false);
    EXPECT_FALSE(p->isPlaying());
    Runtime::RunFrames(10);
    EXPECT_EQ(p->particleCount(), 0) << "not playing, nothing born";
    p->maxParticles = 25;
    p->Emit(40);
    EXPECT_EQ(p->particleCount(), 25);
    // The burst would outlive the run below and, sitting at the cap, leave no room for births.
    p->Clear();

    p->loop = false;
    p->duration = 0.5f;
    p->Play();
    Runtime::RunSeconds(1.0f, 0.05f);
    EXPECT_FALSE(p->isPlaying()) << "a one-shot cycle ends by itself";
    // 10 per second for the 0.5 second cycle, though the run lasts twice as long.
    EXPECT_NEAR(p->particleCount(), 5, 1);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheEmittersForwardAndFade) {
    ParticleSystem* p = Make(false);
    p->coneAngle = 0.0f;
    p->startSpeed = 4.0f;
    p->endAlpha = 0.0f;
    p->transform().SetEulerAngles({0, 90, 0});  // +Z turned to +X
    p->Emit(1);
    // One direct step without frames: speed 4 for 1 second moves the particle 4 along +X, as
    // gravityModifier is 0 by default.
    p->Simulate(1.0f);
    ASSERT_EQ(p->particleCount(), 1);
    const Particle& q = p->particles().front();
    EXPECT_NEAR(q.position.x, 4.0f, 1e-3f);
    EXPECT_NEAR(q.position.z, 0.0f, 1e-3f);
    // Age 1 of lifetime 2 lies halfway between alpha 1 and endAlpha 0.
    EXPECT_NEAR(q.color.a, 0.5f, 1e-3f) << "half its life gone";
}
