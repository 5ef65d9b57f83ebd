// Wheels: suspension rest, brakes holding on a slope, top speed from torque and damping, steering, wheel spin,
// and a calibration run of the game's official wheel values on 20 to 60 t vehicles.
#include "engine/physics/WheelCollider.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

struct WheelTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        PhysicsWorld::Reset();
    }
    void TearDown() override {
        Runtime::Reset();
        PhysicsWorld::Reset();
    }
};

struct VehicleSetup {
    float mass = 1500.0f;
    Vector3 hull{2.0f, 0.6f, 4.0f};
    int perSide = 2;
    float track = 1.8f;      // distance between the sides
    float wheelbase = 2.8f;  // first to last axle
    float radius = 0.4f;
    float wheelMass = 20.0f;
    float travel = 0.3f;
    JointSpring spring{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forward{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sideways{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float appPoint = 0.0f;
    float damping = 0.25f;
};

struct Vehicle {
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
    std::vector<WheelCollider*> left, right, front;

    void Drive(float torque, float brake = 0.0f) {
        for (WheelCollider* w : wheels) {
            w->motorTorque = torque;
            w->brakeTorque = brake;
        }
    }
    void Steer(float degrees) {
        for (WheelCollider* w : front) w->steerAngle = degrees;
    }
    float Speed() const { return glm::dot(body->velocity(), body->transform().forward()); }
    float YawRate() const { return body->angularVelocity().y * Math::Rad2Deg; }
};

Vehicle Build(const VehicleSetup& s, const Vector3& pos, const Quaternion& rot = Math::Identity()) {
    Vehicle v;
    Entity* hull = Entity::Create("vehicle");
    hull->transform().SetPositionAndRotation(pos, rot);
    auto* box = hull->AddComponent<BoxCollider>();
    box->size = s.hull;
    box->center = Vector3(0, s.hull.y * 0.5f + 0.05f, 0);
    v.body = hull->AddComponent<Rigidbody>();
    v.body->mass = s.mass;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < s.perSide; ++i) {
            Entity* we = Entity::Create("wheel", &hull->transform());
            float z = s.perSide == 1 ? 0.0f : s.wheelbase * (0.5f - static_cast<float>(i) / (s.perSide - 1));
            we->transform().SetLocalPosition({(side == 0 ? -0.5f : 0.5f) * s.track, 0, z});
            auto* w = we->AddComponent<WheelCollider>();
            w->radius = s.radius;
            w->mass = s.wheelMass;
            w->suspensionDistance = s.travel;
            w->suspensionSpring = s.spring;
            w->forwardFriction = s.forward;
            w->sidewaysFriction = s.sideways;
            w->forceAppPointDistance = s.appPoint;
            w->wheelDampingRate = s.damping;
            v.wheels.push_back(w);
            (side == 0 ? v.left : v.right).push_back(w);
            if (i == 0) v.front.push_back(w);
        }
    return v;
}

BoxCollider* Floor(float tiltDegrees = 0.0f) {
    Entity* e = Entity::Create("floor");
    e->transform().SetRotation(Math::Euler(-tiltDegrees, 0, 0));  // rises toward +z
    e->transform().SetPosition(Math::Rotate(e->transform().rotation(), Vector3(0, -0.5f, 0)));
    auto* b = e->AddComponent<BoxCollider>();
    b->size = Vector3(3000, 1, 3000);
    return b;
}

}  // namespace

TEST_F(WheelTest, FrictionCurveHasTwoSegmentsThenFlat) {
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Case {
        float slip, value;
    } cases[] = {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.4f, 2.0f}, {-0.4f, 2.0f}, {0.6f, 1.5f}, {0.8f, 1.0f}, {5.0f, 1.0f}};
    for (const auto& k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
}

TEST_F(WheelTest, SuspensionRestsWhereSpringAndWeightBalance) {
    Floor();
    VehicleSetup setup;
    Vehicle v = Build(setup, {0, 0.8f, 0});
    v.Drive(0.0f, 100.0f);
    Runtime::RunFrames(250, 0.02f);
    // Each wheel carries a quarter of the weight: compression = rest point + m g / (4 k).
    float expected = setup.spring.targetPosition * setup.travel + setup.mass * 9.81f / (4.0f * setup.spring.spring);
    for (WheelCollider* w : v.wheels) {
        ASSERT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->compression(), expected, 2e-3f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, setup.mass * 9.81f / 4.0f, 0.02f * setup.mass * 9.81f / 4.0f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, setup.radius, 2e-3f);  // the tyre touches the floor
    }
    EXPECT_LT(std::abs(v.body->velocity().y), 0.01f);
}

TEST_F(WheelTest, BrakedVehicleHoldsStillOnASlopeAndRollsWithoutBrakes) {
    struct Case {
        float brake;
        bool holds;
    } cases[] = {{2000.0f, true}, {0.0f, false}};
    for (const auto& c : cases) {
        Runtime::Reset();
        PhysicsWorld::Reset();
        Floor(12.0f);
        VehicleSetup setup;
        setup.damping = 0.0f;
        Vehicle v = Build(setup, {0, 1.2f, 0}, Math::Euler(-12.0f, 0, 0));
        v.Drive(0.0f, c.brake);
        Runtime::RunFrames(100, 0.02f);  // settle
        Vector3 start = v.body->transform().position();
        Runtime::RunFrames(500, 0.02f);  // ten seconds
        float moved = glm::length(v.body->transform().position() - start);
        if (c.holds) {
            EXPECT_LT(moved, 0.005f) << "creeps";
            EXPECT_LT(glm::length(v.body->velocity()), 0.01f);
        } else {
            EXPECT_GT(moved, 20.0f);
            EXPECT_LT(v.body->transform().position().z, start.z);  // downhill
        }
    }
}

TEST_F(WheelTest, TopSpeedIsWhereTorqueMeetsWheelDamping) {
    Floor();
    VehicleSetup setup;
    setup.damping = 40.0f;
    Vehicle v = Build(setup, {0, 0.8f, 0});
    Runtime::RunFrames(50, 0.02f);
    const float torque = 300.0f;
    v.Drive(torque);
    Runtime::RunFrames(1500, 0.02f);  // 30 s
    // Per wheel the drive force torque / r meets damping * omega / r with omega = v / r.
    float top = torque * setup.radius / setup.damping;
    EXPECT_NEAR(v.Speed(), top, 0.03f * top);
    for (WheelCollider* w : v.wheels) {
        float surface = w->rpm() / 9.549296586f * w->radius;
        EXPECT_NEAR(surface, v.Speed(), 0.05f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_LT(std::abs(hit.forwardSlip), setup.forward.extremumSlip);
        EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-3f);
    }
}

TEST_F(WheelTest, SteeringTurnsTowardTheSteeredSideAndBrakesStop) {
    Floor();
    VehicleSetup setup;
    Vehicle v = Build(setup, {0, 0.8f, 0});
    Runtime::RunFrames(50, 0.02f);
    v.Drive(400.0f);
    Runtime::RunFrames(200, 0.02f);
    EXPECT_GT(v.Speed(), 5.0f);
    v.Steer(20.0f);
    Runtime::RunFrames(100, 0.02f);
    EXPECT_GT(v.YawRate(), 5.0f);  // positive steer turns toward +x: clockwise from above
    EXPECT_GT(v.body->transform().position().x, 1.0f);
    EXPECT_GT(v.body->transform().up().y, 0.95f);
    v.Steer(0.0f);
    v.Drive(0.0f, 3000.0f);
    Runtime::RunFrames(250, 0.02f);
    EXPECT_LT(glm::length(v.body->velocity()), 0.01f);
    for (WheelCollider* w : v.wheels) EXPECT_NEAR(w->rpm(), 0.0f, 0.5f);
}

TEST_F(WheelTest, TorqueBeyondGripSpinsTheWheelsAndSlipShowsIt) {
    Floor();
    VehicleSetup setup;
    Vehicle v = Build(setup, {0, 0.8f, 0});
    Runtime::RunFrames(50, 0.02f);
    v.Drive(5000.0f);  // 12.5 kN per wheel against a grip of about 3.7 kN
    Runtime::RunFrames(4, 0.02f);
    WheelHit hit;
    ASSERT_TRUE(v.wheels[0]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 1.0f);
    EXPECT_GT(v.wheels[0]->rpm() / 9.549296586f * setup.radius, v.Speed() + 1.0f);
    // The body is pushed by no more than what the tyres give.
    EXPECT_LT(v.Speed(), 10.0f * 9.81f * 0.2f);
    // Cutting the torque lets the wheels catch the ground again.
    v.Drive(0.0f);
    Runtime::RunFrames(100, 0.02f);
    ASSERT_TRUE(v.wheels[0]->GetGroundHit(hit));
    EXPECT_LT(std::abs(hit.forwardSlip), 0.5f);
}

TEST_F(WheelTest, AirborneWheelsHangAtFullTravelAndSpinFreely) {
    VehicleSetup setup;
    Vehicle v = Build(setup, {0, 50.0f, 0});
    v.body->useGravity = false;
    v.Drive(50.0f);
    Runtime::RunFrames(10, 0.02f);
    for (WheelCollider* w : v.wheels) {
        EXPECT_FALSE(w->isGrounded());
        WheelHit hit;
        EXPECT_FALSE(w->GetGroundHit(hit));
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 50.0f - setup.travel, 1e-4f);
        EXPECT_GT(w->rpm(), 10.0f);
    }
}

TEST_F(WheelTest, SuspensionDistanceChangesAtRunTime) {
    Floor();
    VehicleSetup setup;
    Vehicle v = Build(setup, {0, 0.8f, 0});
    v.Drive(0.0f, 500.0f);
    Runtime::RunFrames(200, 0.02f);
    float low = v.body->transform().position().y;
    for (WheelCollider* w : v.wheels) w->suspensionDistance = 0.6f;
    Runtime::RunFrames(200, 0.02f);
    float high = v.body->transform().position().y;
    // Rest point moves by target * 0.3 m: the hull rises by (1 - 0.5) * 0.3 = 0.15 m.
    EXPECT_NEAR(high - low, 0.15f, 0.01f);
}

// The game's "official" wheel values on heavy tracked vehicles (16 wheels of 0.35 m, 3500 N*m drive per wheel up
// to 60 km/h, 5000 N*m brakes): they must settle, drive, hold on a slope and stop sanely from 20 to 60 t.
TEST_F(WheelTest, OfficialValuesAreSaneFrom20To60Tonnes) {
    for (float tonnes : {20.0f, 40.0f, 60.0f}) {
        Runtime::Reset();
        PhysicsWorld::Reset();
        Floor();
        VehicleSetup s;
        s.mass = tonnes * 1000.0f;
        s.hull = Vector3(3.4f, 1.6f, 7.0f);
        s.perSide = 8;
        s.track = 2.8f;
        s.wheelbase = 5.6f;
        s.radius = 0.35f;
        s.wheelMass = 60.0f;
        s.travel = 0.2f;
        s.spring = JointSpring{205000.0f, 14500.0f, 0.5f};
        s.appPoint = 0.8f;
        s.forward = WheelFrictionCurve{1.0f, 1.0f, 1.0f, 1.0f, 1.7f};
        s.sideways = WheelFrictionCurve{1.2f, 1.2f, 1.0f, 1.0f, 4.0f};
        s.damping = 100.0f;
        Vehicle v = Build(s, {0, 0.7f, 0});
        const std::string at = std::to_string(static_cast<int>(tonnes)) + " t";
        v.Drive(0.0f, 5000.0f);
        Runtime::RunFrames(200, 0.02f);
        // Settled, level, the hull clear of the ground (the bump stops carry what the springs cannot).
        EXPECT_LT(std::abs(v.body->velocity().y), 0.02f) << at;
        EXPECT_GT(v.body->transform().up().y, 0.999f) << at;
        for (WheelCollider* w : v.wheels) {
            EXPECT_TRUE(w->isGrounded()) << at;
            EXPECT_LE(w->compression(), s.travel + 1e-4f) << at;
        }
        EXPECT_GT(v.body->transform().position().y, s.radius - 0.01f) << at;
        // Drive with a 60 km/h governor, as the vehicle drive does.
        float maxPitch = 0.0f;
        for (int i = 0; i < 750; ++i) {
            v.Drive(v.Speed() * 3.6f > 60.0f ? 0.0f : 3500.0f);
            for (WheelCollider* w : v.wheels) w->wheelDampingRate = 0.0f;
            Runtime::RunFrames(1, 0.02f);
            maxPitch = std::max(maxPitch, Math::Angle(v.body->transform().up(), Math::Up));
        }
        EXPECT_GT(v.Speed() * 3.6f, 55.0f) << at;
        EXPECT_LT(v.Speed() * 3.6f, 65.0f) << at;
        EXPECT_LT(maxPitch, 8.0f) << at;
        EXPECT_LT(std::abs(v.body->transform().position().x), 0.5f) << at;  // runs straight
        // Full brakes stop it within a sane distance and keep it stopped.
        float from = v.body->transform().position().z;
        v.Drive(0.0f, 5000.0f);
        Runtime::RunFrames(400, 0.02f);
        EXPECT_LT(glm::length(v.body->velocity()), 0.02f) << at;
        EXPECT_LT(v.body->transform().position().z - from, 60.0f) << at;
        EXPECT_GT(v.body->transform().up().y, 0.99f) << at;
        // A pivot turn from the drive's yaw torque (an acceleration of 5 rad/s^2 about the hull's up).
        v.Drive(0.0f, 0.0f);
        for (int i = 0; i < 150; ++i) {
            v.body->AddRelativeTorque({0, 5.0f, 0}, ForceMode::Acceleration);
            Runtime::RunFrames(1, 0.02f);
        }
        EXPECT_GT(v.YawRate(), 2.0f) << at;
        EXPECT_LT(v.YawRate(), 60.0f) << at;
    }
}
