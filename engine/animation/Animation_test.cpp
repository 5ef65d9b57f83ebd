// The clip player on the game clock: play by name, speed, normalised time, wrap modes, and a gear-like cycle
// that is reversed half way.
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/assets/DataAsset.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A clip of 1 s sliding child "Leg" from y 0 to y -1 at a steady rate.
std::shared_ptr<AnimationClip> Slide(const std::string& name, WrapMode mode) {
    std::string error;
    auto clip = std::dynamic_pointer_cast<AnimationClip>(DataAssetRegistry::Create(
        AnimationClip::kTypeName,
        R"({"length": 1, "curves": [{"path": "Leg", "property": "localPosition.y", "curve": {"keys": [
            {"time": 0, "value": 0, "outTangent": -1}, {"time": 1, "value": -1, "inTangent": -1}]}}]})",
        nullptr, error));
    EXPECT_TRUE(clip) << error;
    clip->name = name;
    clip->wrapMode = mode;
    return clip;
}

struct AnimationTest : ::testing::Test {
    Entity* root = nullptr;
    Entity* leg = nullptr;
    Animation* anim = nullptr;

    void SetUp() override {
        Runtime::Reset();
        RegisterAnimationTypes();
        root = Entity::Create("Plane");
        leg = Entity::Create("Leg", &root->transform());
        anim = root->AddComponent<Animation>();
        anim->playAutomatically = false;
    }
    void TearDown() override { Runtime::Reset(); }
    float LegY() const { return leg->transform().localPosition().y; }
    // Frames of 0.1 s: exact in the clock, so the times below are exact too.
    void Run(int frames) { Runtime::RunFrames(frames, 0.1f); }
};

}  // namespace

TEST_F(AnimationTest, PlaysTheNamedClipOnTheGameClock) {
    anim->AddClip(Slide("Retract", WrapMode::ClampForever), "Retract");
    anim->AddClip(Slide("Wave", WrapMode::Loop), "Wave");
    ASSERT_TRUE(anim->Play("Retract"));
    Run(5);
    EXPECT_NEAR(anim->GetState("Retract")->normalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(LegY(), -0.5f, 1e-4f);

    Time::SetTimeScale(0.0f);
    Run(10);
    EXPECT_NEAR(anim->GetState("Retract")->normalizedTime(), 0.5f, 1e-4f) << "time scale 0 holds the clip";
    Time::SetTimeScale(1.0f);

    anim->GetState("Retract")->speed = 2.0f;
    Run(1);
    EXPECT_NEAR(anim->GetState("Retract")->normalizedTime(), 0.7f, 1e-4f) << "speed 2 plays 0.2 s in a 0.1 s frame";

    ASSERT_TRUE(anim->Play("Wave"));
    EXPECT_FALSE(anim->IsPlaying("Retract")) << "playing one clip stops the others";
    EXPECT_FLOAT_EQ(anim->GetState("Retract")->time, 0.0f) << "and rewinds them";
    EXPECT_TRUE(anim->IsPlaying("Wave"));

    TestSupport::LogCapture log;
    EXPECT_FALSE(anim->Play("Deploy"));
    EXPECT_TRUE(log.Contains("Animation on 'Plane': has no clip 'Deploy'"));
    EXPECT_TRUE(anim->IsPlaying("Wave")) << "an unknown name changes nothing";
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        WrapMode mode;
        int frames;
        bool playing;
        float normalized;
        float legY;
        const char* why;
    } cases[] = {
        {WrapMode::Once, 12, false, 0.0f, -1.0f, "once stops at the end, rewound, the end pose left"},
        {WrapMode::Default, 12, false, 0.0f, -1.0f, "default on clip and player is once"},
        {WrapMode::ClampForever, 15, true, 1.5f, -1.0f, "clamp forever holds the end while time runs on"},
        {WrapMode::Loop, 13, true, 1.3f, -0.3f, "loop starts again"},
        {WrapMode::PingPong, 13, true, 1.3f, -0.7f, "ping-pong comes back"},
    };
    for (const Case& c : cases) {
        anim->AddClip(Slide("Cycle", c.mode), "Cycle");
        ASSERT_TRUE(anim->Play("Cycle"));
        Run(c.frames);
        AnimationState* s = anim->GetState("Cycle");
        EXPECT_EQ(s->enabled, c.playing) << c.why;
        EXPECT_NEAR(s->normalizedTime(), c.normalized, 1e-4f) << c.why;
        EXPECT_NEAR(LegY(), c.legY, 1e-4f) << c.why;
        anim->Stop();
    }
    // The player's own mode fills in for a clip that leaves it at Default.
    anim->wrapMode = WrapMode::Loop;
    anim->AddClip(Slide("Spin", WrapMode::Default), "Spin");
    anim->Play("Spin");
    Run(13);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    EXPECT_NEAR(LegY(), -0.3f, 1e-4f);
}

TEST_F(AnimationTest, AGearCycleReversedHalfWayRunsBackFromWhereItStands) {
    // How the landing gear drives its clip: clamp at the end, speed +1 to retract and -1 to extend, and the
    // cycle is over once the normalised time has left 0..1.
    anim->AddClip(Slide("Gear", WrapMode::Default), "Gear");
    AnimationState* gear = anim->GetState("Gear");
    gear->wrapMode = WrapMode::ClampForever;
    gear->speed = 1.0f;
    gear->SetNormalizedTime(0.0f);
    anim->Play("Gear");
    Run(4);
    EXPECT_NEAR(LegY(), -0.4f, 1e-4f);

    gear->speed = -1.0f;  // pressed again before the cycle ran out
    anim->Play("Gear");
    EXPECT_NEAR(gear->normalizedTime(), 0.4f, 1e-4f) << "playing a clip that plays already does not rewind it";
    Run(2);
    EXPECT_NEAR(LegY(), -0.2f, 1e-4f);
    Run(3);
    EXPECT_LT(gear->normalizedTime(), 0.0f) << "run out below 0";
    EXPECT_NEAR(LegY(), 0.0f, 1e-4f) << "the start pose holds";
    anim->Stop("Gear");
    EXPECT_FALSE(anim->isPlaying());

    // The next cycle from the far end, as a gear that is up sets it.
    gear->speed = -1.0f;
    gear->SetNormalizedTime(1.0f);
    anim->Play("Gear");
    Run(3);
    EXPECT_NEAR(LegY(), -0.7f, 1e-4f);
}

TEST_F(AnimationTest, PlaysItsDefaultClipWhenItStartsAndNotWhenDisabled) {
    Entity* other = Entity::Create("Other");
    Entity* otherLeg = Entity::Create("Leg", &other->transform());
    auto* autoPlay = other->AddComponent<Animation>();
    autoPlay->clip = Slide("Deploy", WrapMode::Once);
    anim->clip = Slide("Deploy", WrapMode::Once);
    anim->playAutomatically = true;
    anim->SetEnabled(false);
    Run(3);
    EXPECT_TRUE(autoPlay->IsPlaying("Deploy"));
    EXPECT_NEAR(otherLeg->transform().localPosition().y, -0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(LegY(), 0.0f) << "a disabled player does not advance";
}
