// Euler conversion and angle helpers against known values.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Compares component by component, so a failure names the axis that is off. The tolerance absorbs
// float trigonometry, which leaves tiny remainders where the exact result is 0.
void ExpectVecNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerAxesFollowTheGameConventions) {
    // Positive pitch tips +Z toward -Y (nose down); positive yaw turns +Z toward +X; positive roll turns +X toward +Y.
    ExpectVecNear(Math::Euler(90, 0, 0) * Math::Forward, Vector3(0, -1, 0));
    ExpectVecNear(Math::Euler(0, 90, 0) * Math::Forward, Vector3(1, 0, 0));
    ExpectVecNear(Math::Euler(0, 0, 90) * Math::Right, Vector3(0, 1, 0));
}

// Quaternion products apply the rightmost factor first, so the manual one turns 50 about Z, then
// 30 about X, then 40 about Y.
TEST(Math, EulerAppliesZThenXThenY) {
    Quaternion q = Math::Euler(30, 40, 50);
    Quaternion manual = Math::AngleAxis(40, Math::Up) * Math::AngleAxis(30, Math::Right) * Math::AngleAxis(50, Math::Forward);
    EXPECT_NEAR(Math::Angle(q, manual), 0.0f, 1e-3f);
}

// Negative angles come back with 360 added, so -10 reads 350, and 370 wraps to 10. Pitches stay
// within 90 degrees of level, since a steeper one also has a second set of angles.
TEST(Math, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{80, 0, 10}, {80, 0, 10}},
    };
    for (const auto& c : cases) {
        Vector3 e = Math::EulerAngles(Math::Euler(c.in));
        ExpectVecNear(e, c.out, 2e-3f);
        EXPECT_GE(e.x, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
}

// With the nose straight down or up, yaw and roll turn about the same axis and cannot be told
// apart. Only the rebuilt rotation is compared, not the angles.
TEST(Math, EulerAnglesAtGimbalLockRebuildTheSameRotation) {
    for (float x : {90.0f, 270.0f}) {
        Quaternion q = Math::Euler(x, 30, 20);
        Quaternion back = Math::Euler(Math::EulerAngles(q));
        EXPECT_NEAR(Math::Angle(q, back), 0.0f, 0.05f);
    }
}

TEST(Math, LookRotationPointsPlusZAlongForward) {
    Vector3 f = Math::Normalized(Vector3(1, 1, 0));
    Quaternion q = Math::LookRotation(f);
    ExpectVecNear(q * Math::Forward, f);
    EXPECT_NEAR(glm::dot(q * Math::Right, Math::Up), 0.0f, 1e-4f);  // right stays horizontal
}

TEST(Math, AngleIsExactAtRightAnglesAndParallel) {
    EXPECT_FLOAT_EQ(Math::Angle(Vector3(1, 0, 0), Vector3(0, 0, 1)), 90.0f);
    EXPECT_FLOAT_EQ(Math::Angle(Vector3(0, 0, 3), Vector3(0, 0, 1)), 0.0f);
    EXPECT_FLOAT_EQ(Math::Angle(Vector3(0, 0, 3), Vector3(0, 0, -1)), 180.0f);
    // A zero vector has no direction; the expected answer is 0, not NaN.
    EXPECT_FLOAT_EQ(Math::Angle(Vector3(0, 0, 0), Vector3(0, 0, 1)), 0.0f);
}

TEST(Math, ScalarHelpers) {
    // The short way from 350 to 10 crosses 0, giving 20 rather than -340.
    EXPECT_FLOAT_EQ(Math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Math::DeltaAngle(10, 350), -20);
    // An empty range would divide by zero, so 0 is expected.
    EXPECT_FLOAT_EQ(Math::InverseLerp(2, 2, 5), 0);
    EXPECT_FLOAT_EQ(Math::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Math::MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(Math::Repeat(-1, 360), 359);
}
