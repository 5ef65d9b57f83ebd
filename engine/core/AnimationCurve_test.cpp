// Curve evaluation against hand-computed Hermite values, wrapping, steps, key insertion and tangent smoothing.
#include "engine/core/AnimationCurve.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.length(), 0);

    AnimationCurve one{Keyframe(2, 7, 5, 5)};
    for (float t : {-10.0f, 2.0f, 3.0f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, HermiteSegmentsMatchHandComputedValues) {
    struct Case {
        AnimationCurve curve;
        float t, expected;
    } cases[] = {
        // Flat tangents: the smoothstep 3s^2 - 2s^3.
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {AnimationCurve::EaseInOut(10, 2, 12, 6), 10.5f, 2.0f + 4.0f * 0.15625f},
        // Tangents matching the chord give a straight line.
        {AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        {AnimationCurve::Linear(0, 0, 2, 4), 1.5f, 3.0f},
        // A hump: slopes +1 and +1 over a span of 2 between equal values; s = 0.25 gives 2 * (h10 + h11) = 0.1875.
        {AnimationCurve{Keyframe(0, 0, 0, 1), Keyframe(2, 0, 1, 0)}, 0.5f, 0.1875f},
        {AnimationCurve{Keyframe(0, 0, 0, 1), Keyframe(2, 0, 1, 0)}, 1.0f, 0.0f},
        // The out tangent of the left key and the in tangent of the right key are the ones used.
        {AnimationCurve{Keyframe(0, 0, 99, 0), Keyframe(1, 1, 0, 99)}, 0.5f, 0.5f},
        // Keys are hit exactly.
        {AnimationCurve{Keyframe(0, 0), Keyframe(1, 10), Keyframe(3, -2)}, 1.0f, 10.0f},
        {AnimationCurve{Keyframe(0, 0), Keyframe(1, 10), Keyframe(3, -2)}, 3.0f, -2.0f},
        {AnimationCurve::Constant(0, 5, 3), 2.5f, 3.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-6f) << "t=" << c.t;
}

TEST(AnimationCurve, FindsTheRightSegmentAmongManyKeys) {
    AnimationCurve c;
    for (int i = 0; i <= 100; ++i) c.AddKey(Keyframe(float(i), float(i * 10), 10, 10));
    for (float t : {0.0f, 0.25f, 17.5f, 50.0f, 99.9f, 100.0f}) EXPECT_NEAR(c.Evaluate(t), t * 10.0f, 1e-3f) << t;
}

TEST(AnimationCurve, InfiniteTangentsHoldTheLeftValue) {
    AnimationCurve out{Keyframe(0, 1, 0, kInf), Keyframe(1, 5), Keyframe(2, 9)};
    EXPECT_EQ(out.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(out.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(out.Evaluate(1.0f), 5.0f);
    EXPECT_NEAR(out.Evaluate(1.5f), 7.0f, 1e-5f);  // the next segment is not a step

    AnimationCurve in{Keyframe(0, 1), Keyframe(1, 5, -kInf, 0)};
    EXPECT_EQ(in.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(in.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    struct Case {
        WrapMode mode;
        float t, expected;
    } cases[] = {
        {WrapMode::ClampForever, -1.0f, 1.0f}, {WrapMode::ClampForever, 9.0f, 3.0f},
        {WrapMode::Clamp, -1.0f, 1.0f},        {WrapMode::Clamp, 9.0f, 3.0f},
        {WrapMode::Default, 9.0f, 3.0f},       {WrapMode::Loop, 3.5f, 1.5f},
        {WrapMode::Loop, 5.0f, 1.0f},          {WrapMode::Loop, 0.5f, 2.5f},
        {WrapMode::Loop, -2.75f, 1.25f},       {WrapMode::PingPong, 3.5f, 2.5f},
        {WrapMode::PingPong, 5.5f, 1.5f},      {WrapMode::PingPong, 0.5f, 1.5f},
        {WrapMode::PingPong, -1.25f, 3.0f - 0.25f},
    };
    for (const Case& c : cases) {
        // A line from (1, 1) to (3, 3), so the wrapped time can be read off the value.
        AnimationCurve curve = AnimationCurve::Linear(1, 1, 3, 3);
        curve.preWrapMode = c.mode;
        curve.postWrapMode = c.mode;
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "mode " << int(c.mode) << " t=" << c.t;
    }
    // The two ends wrap independently.
    AnimationCurve mixed = AnimationCurve::Linear(1, 1, 3, 3);
    mixed.preWrapMode = WrapMode::Loop;
    EXPECT_NEAR(mixed.Evaluate(0.5f), 2.5f, 1e-5f);
    EXPECT_EQ(mixed.Evaluate(4.0f), 3.0f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesADuplicateTime) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(Keyframe(2, 20)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(1, 10)), 1);
    EXPECT_EQ(c.AddKey(Keyframe(1, 99)), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys[1].value, 10.0f);
    EXPECT_EQ(c.keys[2].time, 2.0f);

    // The (time, value) form gives a smooth key: here on a straight line, so the line stays straight.
    AnimationCurve line = AnimationCurve::Linear(0, 0, 4, 8);
    EXPECT_EQ(line.AddKey(2.0f, 4.0f), 1);
    EXPECT_FLOAT_EQ(line.keys[1].inTangent, 2.0f);
    EXPECT_NEAR(line.Evaluate(1.0f), 2.0f, 1e-5f);
}

TEST(AnimationCurve, SmoothTangentsBlendsTheNeighbourSlopes) {
    // Slope 2 on the left of key 1, slope -1 on its right.
    const AnimationCurve base{Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 0)};
    struct Case {
        int index;
        float weight, tangent;
    } cases[] = {
        {1, 0.0f, 0.5f}, {1, 1.0f, 2.0f}, {1, -1.0f, -1.0f}, {1, 0.5f, 1.25f}, {0, 0.0f, 2.0f}, {2, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = base;
        curve.SmoothTangents(c.index, c.weight);
        EXPECT_FLOAT_EQ(curve.keys[c.index].inTangent, c.tangent) << c.index << " " << c.weight;
        EXPECT_FLOAT_EQ(curve.keys[c.index].outTangent, c.tangent) << c.index << " " << c.weight;
    }

    TestSupport::LogCapture log;
    AnimationCurve curve = base;
    curve.SmoothTangents(3, 0);
    EXPECT_EQ(curve, base);
    EXPECT_TRUE(log.Contains("key 3 does not exist"));
}

TEST(AnimationCurve, FactoriesWithEqualTimesGiveOneKey) {
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).length(), 1);
    EXPECT_EQ(AnimationCurve::EaseInOut(1, 2, 1, 5).Evaluate(3), 2.0f);
    EXPECT_EQ(AnimationCurve::Constant(1, 1, 4).Evaluate(0), 4.0f);
}
