// The ballistic helper's closed forms and the turn of a flight vector by the launch pitch and yaw.
#include "vehicles/fire/ProjectileManager.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Engine::Vector3;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(ProjectileManager, TravelDropAndFlightTime) {
    ProjectileManager p;
    EXPECT_EQ(p.Velocity, 300.0f);
    EXPECT_EQ(p.Gravity, 9.8f);
    p.Velocity = 750.0f;
    const Engine::Vector2 xy = p.XY(2.0f);
    EXPECT_FLOAT_EQ(xy.x, 1500.0f);
    EXPECT_FLOAT_EQ(xy.y, 19.6f);
    EXPECT_FLOAT_EQ(p.x2t(1500.0f), 2.0f);
    p.Gravity = 0.0f;
    EXPECT_FLOAT_EQ(p.XY(3.0f).y, 0.0f);
}

TEST(ProjectileManager, FireAngleIsTheComplementOfTheAngleBetween) {
    EXPECT_NEAR(ProjectileManager::FireAngle(Vector3(0, 1, 0), Vector3(0, 0, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(ProjectileManager::FireAngle(Vector3(0, 1, 0), Vector3(0, 1, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(ProjectileManager::FireAngle(Vector3(0, 1, 0), Vector3(0, 1, 1)), 45.0f, 1e-3f);
}

TEST(ProjectileManager, PitchTurnsAboutWorldRightThenYawAboutWorldUp) {
    struct Row {
        Vector3 v;
        float pitch, yaw;
        Vector3 expected;
    };
    const Row rows[] = {
        {{0, 0, 1}, 0, 0, {0, 0, 1}},
        {{0, 0, 1}, 90, 0, {0, -1, 0}},  // positive pitch tips the nose down
        {{0, 0, 1}, -90, 0, {0, 1, 0}},
        {{0, 0, 1}, 0, 90, {1, 0, 0}},    // positive yaw turns toward +X
        {{0, 0, 1}, 90, 90, {0, -1, 0}},  // yaw after pitch leaves a vertical vector vertical
        {{0, -1, 0}, 0, 90, {0, -1, 0}},
        // A shell launched 45 degrees up and to the right: travel 10, drop 2 after some time.
        {{0, -2, 10}, -45, 90, {8.4852814f, 5.6568542f, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "pitch " << r.pitch << " yaw " << r.yaw);
        ExpectNear(ProjectileManager::ProcessedXY(r.v, r.pitch, r.yaw), r.expected);
    }
}
