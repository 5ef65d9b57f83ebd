// Shakes: they wobble the entity while they last and leave it where it was, follow the game clock, repeat for
// the same seed, and never undo what others did to the entity in the meantime.
#include "engine/render/CameraShaker.h"

#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {
// Runs a shaker on a pivot entity through whole Runtime frames of 1/60 second and reads back the
// transform and the reported offsets. Each test starts from a reset runtime and seed 1, gets its
// pivot from Make, starts shakes and steps time. Teardown also restores the time scale, because
// one test sets it to 0.
constexpr float kDt = 1.0f / 60.0f;

struct CameraShakerTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        Random::InitState(1);
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        Runtime::Reset();
    }
    CameraShaker* Make(const Vector3& rest = Vector3(1.0f, 2.0f, 3.0f)) {
        Entity* e = Entity::Create("Pivot");
        e->transform().SetLocalPosition(rest);
        e->transform().SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
        auto* s = e->AddComponent<CameraShaker>();
        Runtime::Frame(kDt);
        return s;
    }
    // Offsets of the shaker's entity from its rest pose, one per frame.
    static std::vector<Vector3> Record(CameraShaker* s, int frames) {
        std::vector<Vector3> out;
        for (int i = 0; i < frames; ++i) {
            Runtime::Frame(kDt);
            // Records position only; rotation comes from the same noise sum with another
            // influence.
            out.push_back(s->positionOffset());
        }
        return out;
    }
};
}  // namespace

TEST_F(CameraShakerTest, AShakeMovesThePivotWhileItLastsAndLeavesItWhereItWas) {
    CameraShaker* s = Make();
    Transform& t = s->transform();
    const Quaternion restRotation = t.localRotation();
    // The fades add up to 0.6 seconds, so the shake is still running after 30 frames and over
    // after 0.2 seconds more.
    s->ShakeOnce(2.0f, 2.0f, 0.1f, 0.5f);
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {  // 0.5 s, inside the shake
        Runtime::Frame(kDt);
        largest = std::max(largest, Math::Magnitude(t.localPosition() - Vector3(1.0f, 2.0f, 3.0f)));
        // Nothing else moves the pivot here, so its distance from rest must match the length of
        // the reported offset.
        EXPECT_NEAR(Math::Magnitude(t.localPosition() - Vector3(1.0f, 2.0f, 3.0f)),
                    Math::Magnitude(s->positionOffset()), 1e-4f);
    }
    EXPECT_GT(largest, 0.01f) << "the pivot moved";
    // Each axis can reach 2 x 0.15 = 0.3 metres, and all three at once give 0.3 times the square
    // root of 3, about 0.52.
    EXPECT_LE(largest, 2.0f * 0.15f * 1.7321f + 1e-4f) << "never more than magnitude x influence per axis";
    EXPECT_EQ(s->activeShakeCount(), 1);
    Runtime::RunSeconds(0.2f, kDt);  // past 0.6 s
    EXPECT_EQ(s->activeShakeCount(), 0);
    EXPECT_EQ(s->positionOffset(), Vector3(0.0f));
    const Vector3 p = t.localPosition();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    // The rotation is unwound and reapplied while the shake runs, which leaves rounding, hence an
    // angle tolerance instead of equality.
    EXPECT_LT(Math::Angle(t.localRotation(), restRotation), 1e-2f);
}

TEST_F(CameraShakerTest, TheSameSeedShakesTheSameWayAndMagnitudeScalesTheOffset) {
    CameraShaker* s = Make();
    Random::InitState(7);
    s->ShakeOnce(1.0f, 3.0f, 0.1f, 0.5f);
    const std::vector<Vector3> once = Record(s, 20);
    // One second outlasts the 0.6 second shake, so nothing of it adds to the next recording.
    Runtime::RunSeconds(1.0f, kDt);
    // ShakeOnce draws its noise phases when called, so the seed must be set again directly before
    // it.
    Random::InitState(7);
    s->ShakeOnce(1.0f, 3.0f, 0.1f, 0.5f);
    const std::vector<Vector3> again = Record(s, 20);
    Runtime::RunSeconds(1.0f, kDt);
    Random::InitState(7);
    s->ShakeOnce(3.0f, 3.0f, 0.1f, 0.5f);
    const std::vector<Vector3> triple = Record(s, 20);
    for (std::size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(once[i], again[i]) << "frame " << i;
        // Equal seeds repeat the same arithmetic and match exactly, but the tripled magnitude
        // rounds differently and needs a tolerance.
        EXPECT_NEAR(triple[i].x, once[i].x * 3.0f, 1e-5f) << "frame " << i;
        EXPECT_NEAR(triple[i].y, once[i].y * 3.0f, 1e-5f) << "frame " << i;
    }
}

TEST_F(CameraShakerTest, ATimeScaleOfZeroHoldsTheShake) {
    CameraShaker* s = Make();
    s->ShakeOnce(2.0f, 2.0f, 0.1f, 0.5f);
    Runtime::RunFrames(5, kDt);
    const Vector3 held = s->positionOffset();
    Time::SetTimeScale(0.0f);
    // These 120 frames would be 2 seconds of unscaled time, well past the shake's end.
    Runtime::RunFrames(120, kDt);
    EXPECT_EQ(s->positionOffset(), held);
    EXPECT_EQ(s->activeShakeCount(), 1);
}

TEST_F(CameraShakerTest, WhatOthersDoToThePivotMeanwhileIsKept) {
    CameraShaker* s = Make();
    Transform& t = s->transform();
    s->ShakeOnce(2.0f, 2.0f, 0.1f, 0.5f);
    Runtime::RunFrames(10, kDt);
    // The camera height setting raises the pivot by half a metre in the middle of the shake.
    t.SetLocalPosition(t.localPosition() + Vector3(0.0f, 0.5f, 0.0f));
    Runtime::RunSeconds(1.0f, kDt);
    // The rest height 2 plus the 0.5 added during the shake must remain once the offset is gone.
    EXPECT_NEAR(t.localPosition().y, 2.5f, 1e-5f);
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-5f);
}

TEST_F(CameraShakerTest, DisablingTakesTheOffsetBackAndEmptyShakesAreIgnored) {
    CameraShaker* s = Make();
    s->ShakeOnce(0.0f, 2.0f, 0.1f, 0.5f);
    // The magnitude is valid here, but both fades are zero, so the shake would have no duration.
    s->ShakeOnce(1.0f, 2.0f, 0.0f, 0.0f);
    EXPECT_EQ(s->activeShakeCount(), 0);
    s->ShakeOnce(2.0f, 2.0f, 0.1f, 0.5f);
    Runtime::RunFrames(10, kDt);
    // No frame runs before the checks below, so disabling itself must remove the offset, without
    // waiting for an Update.
    s->SetEnabled(false);
    EXPECT_EQ(s->activeShakeCount(), 0);
    EXPECT_NEAR(s->transform().localPosition().z, 3.0f, 1e-5f);
    EXPECT_EQ(s->positionOffset(), Vector3(0.0f));
}
