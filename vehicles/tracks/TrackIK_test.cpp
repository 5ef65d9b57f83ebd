// The one-axis aiming joint of suspension parts: set-up at the first frame, aim within the plane across the
// anchor's right axis, the flip and the height offset, and an anchor that turns with the hull.
#include "vehicles/tracks/TrackIK.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Halvorn::Core;
using Engine::Vector3;

namespace {

struct TrackIKTest : ::testing::Test {
    void SetUp() override {
        Engine::Runtime::Reset();
        hull = Engine::Entity::Create("Hull");
        arm = Engine::Entity::Create("SwingArm", &hull->transform());
        arm->transform().SetLocalPosition({1.0f, 0.5f, 0.0f});
        wheel = Engine::Entity::Create("Wheel", &hull->transform());
        ik = arm->AddComponent<TrackIK>();
        ik->target = wheel;
        ik->standardUCS = hull;
    }
    void TearDown() override { Engine::Runtime::Reset(); }
    // Where the joint points, as a unit vector.
    Vector3 Aim() const { return ik->directPoint->transform().forward(); }

    Engine::Entity* hull = nullptr;
    Engine::Entity* arm = nullptr;
    Engine::Entity* wheel = nullptr;
    TrackIK* ik = nullptr;
};

}  // namespace

TEST_F(TrackIKTest, FirstFrameHangsThePartFromADirectPointBesideAnAnchor) {
    hull->transform().SetRotation(Engine::Math::Euler(0, 30, 0));
    wheel->transform().SetLocalPosition({1.0f, -0.5f, 1.0f});
    Engine::Runtime::Frame(0.02f);
    ASSERT_TRUE(ik->archorPoint && ik->directPoint);
    EXPECT_EQ(ik->archorPoint->name, "ArchorPoint");
    EXPECT_EQ(ik->directPoint->name, "DirectPoint");
    EXPECT_EQ(ik->archorPoint->transform().parent(), &hull->transform());
    EXPECT_EQ(ik->directPoint->transform().parent(), &hull->transform());
    EXPECT_EQ(arm->transform().parent(), &ik->directPoint->transform());
    const Vector3 armAt = hull->transform().TransformPoint({1.0f, 0.5f, 0.0f});
    EXPECT_LT(glm::length(ik->archorPoint->transform().position() - armAt), 1e-5f);
    EXPECT_LT(glm::length(arm->transform().position() - armAt), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(ik->archorPoint->transform().rotation(), hull->transform().rotation())), 0.99999f);
}

TEST_F(TrackIKTest, AimsAtTheTargetTurningOnlyAboutTheAnchorsRightAxis) {
    struct Case {
        Vector3 target;  // in the hull's frame
        int flip;
        float height;
        Vector3 aim;     // expected forward of the joint, hull frame
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {{1.0f, -0.5f, 1.0f}, 1, 0.0f, {0, -s, s}},
        {{3.0f, -0.5f, 1.0f}, 1, 0.0f, {0, -s, s}},    // sideways offset is projected away
        {{1.0f, -0.5f, -1.0f}, 1, 0.0f, {0, -s, -s}},
        {{1.0f, -0.5f, 1.0f}, -1, 0.0f, {0, -s, s}},   // flipped up, same aim
        {{1.0f, -1.5f, 1.0f}, 1, 1.0f, {0, -s, s}},    // the height offset lifts the aim point
    };
    for (const Case& c : cases) {
        SetUp();
        hull->transform().SetRotation(Engine::Math::Euler(0, 90, 0));
        wheel->transform().SetLocalPosition(c.target);
        ik->isFlip = c.flip;
        ik->height = c.height;
        Engine::Runtime::RunFrames(2, 0.02f);
        const Engine::Transform& h = hull->transform();
        const Engine::Transform& joint = ik->directPoint->transform();
        EXPECT_LT(glm::length(h.InverseTransformDirection(Aim()) - c.aim), 1e-4f) << c.target.z;
        // The joint's right stays on the anchor's right axis, turned over by the flip.
        EXPECT_NEAR(glm::dot(joint.right(), ik->archorPoint->transform().right()), static_cast<float>(c.flip), 1e-4f);
        // The part rides along.
        EXPECT_GT(glm::dot(arm->transform().forward(), Aim()), 0.9999f);
    }
}

TEST_F(TrackIKTest, WithoutATargetTheJointHoldsStill) {
    wheel->transform().SetLocalPosition({1.0f, -0.5f, 1.0f});
    Engine::Runtime::Frame(0.02f);
    const Engine::Quaternion aimed = ik->directPoint->transform().rotation();
    Engine::DestroyImmediate(wheel);
    Engine::Runtime::RunFrames(3, 0.02f);
    EXPECT_EQ(ik->directPoint->transform().rotation(), aimed);
}
