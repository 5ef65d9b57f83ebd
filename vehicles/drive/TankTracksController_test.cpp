// The sample vehicles' drives on flat ground: idle hold, acceleration to the speed limits, braking, pivot
// steering, the tracked-yaw gates, wheeled steering, and a course of waypoints.
#include "testing/vehicles/SampleDriveRig.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "vehicles/drive/PlayerTankControllerParameter.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/drive/TankTracksController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace Halvorn::Core;
namespace Rig = Halvorn::Core::SampleDriveRig;
using Engine::Vector3;

namespace {

constexpr float kStep = 0.02f;

struct DriveTest : ::testing::Test {
    void SetUp() override {
        Rig::ResetWorld();
        Rig::MakeFlatGround();
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
    }
    // Built, checked and settled on its suspension with the idle brake on.
    Rig::Vehicle Spawn(const std::string& name, bool official = false, Vector3 at = {0.0f, 0.3f, 0.0f}) {
        Rig::Vehicle v = Rig::Build(name, at, official);
        EXPECT_TRUE(v.drive && v.drive->isInited) << name;
        if (v.drive) Engine::Runtime::RunSeconds(2.0f, kStep);
        return v;
    }
    static float Heading(const Rig::Vehicle& v) {
        const Vector3 f = v.root->transform().forward();
        return std::atan2(f.x, f.z) * Engine::Math::Rad2Deg;
    }
    // Drives with fixed inputs and returns the highest |currentSpeed| seen, km/h.
    static float Drive(Rig::Vehicle& v, float accel, float steer, float seconds) {
        v.drive->accelG = accel;
        v.drive->steerG = steer;
        float peak = 0.0f;
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            Engine::Runtime::Frame(kStep);
            peak = std::max(peak, std::abs(v.drive->currentSpeed));
        }
        return peak;
    }
};

struct SampleDriveTest : DriveTest, ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(SampleDriveTest, HoldsStillAtIdleWithFullBrakeOnEveryWheel) {
    Rig::Vehicle v = Spawn(GetParam());
    ASSERT_TRUE(v.drive);
    ASSERT_FALSE(v.drive->allWheelColliders.empty());
    const Vector3 parked = v.root->transform().position();
    Engine::Runtime::RunSeconds(3.0f, kStep);
    EXPECT_LT(glm::length(v.root->transform().position() - parked), 0.02f);
    EXPECT_GT(v.root->transform().up().y, 0.99f);
    for (auto& w : v.drive->allWheelColliders) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_EQ(w->brakeTorque, v.drive->PtcParameter.brakeTorque);
        EXPECT_EQ(w->motorTorque, 0.0f);
    }
}

TEST_P(SampleDriveTest, AcceleratesAlongItsCurveToMaxSpeedAndReversesNoFasterThanMinSpeed) {
    for (bool official : {false, true}) {
        SCOPED_TRACE(official ? "official wheels" : "content wheels");
        SetUp();
        Rig::Vehicle v = Spawn(GetParam(), official);
        ASSERT_TRUE(v.drive);
        const PlayerTankControllerParameter& p = v.drive->PtcParameter;
        if (official) {
            for (auto& w : v.drive->allWheelColliders) EXPECT_EQ(w->suspensionSpring.spring, 205000.0f);
        }
        // The first seconds gain more speed than the same time near the top: the torque curve falls with speed.
        const float early = Drive(v, 1.0f, 0.0f, 3.0f);
        const float top = Drive(v, 1.0f, 0.0f, 40.0f);
        EXPECT_GT(early, 3.0f);
        EXPECT_GT(v.drive->currentSpeed, 0.0f) << "forward";
        EXPECT_LE(top, p.maxSpeed * 1.05f + 1.0f);
        EXPECT_GT(top, p.maxSpeed * 0.5f);
        std::printf("[ drive    ] %-9s %-8s top %.1f km/h of maxSpeed %.0f (%.0f %%)\n", GetParam(),
                    official ? "official" : "content", top, p.maxSpeed, 100.0f * top / p.maxSpeed);

        // Pulling back at speed brakes (not reversing) until the hull is below 1 m/s, then reverses.
        v.drive->accelG = -1.0f;
        Engine::Runtime::Frame(kStep);
        Engine::Runtime::Frame(kStep);
        EXPECT_FALSE(v.drive->reversing);
        for (auto& w : v.drive->allWheelColliders) EXPECT_EQ(w->brakeTorque, p.brakeTorque);
        float brakingTime = 0.0f;
        while (v.drive->currentSpeed > 3.6f && brakingTime < 30.0f) {
            Engine::Runtime::Frame(kStep);
            brakingTime += kStep;
        }
        EXPECT_LT(brakingTime, 15.0f) << "a braked vehicle stops";
        const float back = Drive(v, -1.0f, 0.0f, 30.0f);
        EXPECT_TRUE(v.drive->reversing);
        EXPECT_LT(v.drive->currentSpeed, -0.5f) << "backwards";
        EXPECT_LE(back, p.minSpeed * 1.1f + 1.5f);
        std::printf("[ drive    ] %-9s %-8s reverse %.1f km/h of minSpeed %.0f\n", GetParam(),
                    official ? "official" : "content", back, p.minSpeed);
        TearDown();
    }
}

// Sent past its limits on level ground (as a slope leaves it) with the throttle held, a vehicle comes back to
// its top speed, or its reverse speed, and stays there: nothing else slows a vehicle whose engine is cut.
TEST_P(SampleDriveTest, PastItsSpeedLimitsOnLevelGroundTheEngineHoldsItBack) {
    struct Case {
        const char* what;
        float throttle;
    };
    for (const Case c : {Case{"forward", 1.0f}, Case{"reverse", -1.0f}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        Rig::Vehicle v = Spawn(GetParam());
        ASSERT_TRUE(v.drive);
        const PlayerTankControllerParameter& p = v.drive->PtcParameter;
        const float limit = c.throttle > 0.0f ? p.maxSpeed : p.minSpeed;
        const float bound = c.throttle > 0.0f ? p.maxSpeed * 1.05f + 1.0f : p.minSpeed * 1.1f + 1.5f;
        // Up to the limit under its own power, then pushed 12 km/h past it.
        Drive(v, c.throttle, 0.0f, c.throttle > 0.0f ? 40.0f : 30.0f);
        ASSERT_EQ(v.drive->reversing, c.throttle < 0.0f);
        const Vector3 along = v.root->transform().forward() * (c.throttle * (limit + 12.0f) / 3.6f);
        v.body->SetVelocity(along);
        Drive(v, c.throttle, 0.0f, 10.0f);
        const float settled = Drive(v, c.throttle, 0.0f, 5.0f);
        std::printf("[ drive    ] %-9s %-8s pushed to %.0f km/h, back to %.1f of %.0f\n", GetParam(), c.what,
                    limit + 12.0f, settled, limit);
        EXPECT_LE(settled, bound);
        EXPECT_GT(settled, limit * 0.8f) << "and keeps going";
        EXPECT_EQ(v.drive->reversing, c.throttle < 0.0f);
        TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleDriveTest, ::testing::ValuesIn(Rig::kVehicles),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST_F(DriveTest, TracksPivotOnTheSpotBySteerAlone) {
    for (const char* name : {"t-26", "m109", "strv-103"}) {
        SCOPED_TRACE(name);
        SetUp();
        Rig::Vehicle v = Spawn(name);
        ASSERT_TRUE(v.drive);
        const Vector3 start = v.root->transform().position();
        const float heading = Heading(v);
        Drive(v, 0.0f, 1.0f, 6.0f);
        // Steering right drives the left track forward and the right one back.
        EXPECT_GT(v.drive->leftWheelData[0].col->motorTorque, 0.0f);
        EXPECT_LT(v.drive->rightWheelData[0].col->motorTorque, 0.0f);
        float turned = Heading(v) - heading;
        if (turned < 0.0f) turned += 360.0f;
        EXPECT_GT(turned, 6.0f) << "clockwise from above";
        std::printf("[ pivot    ] %-9s %.1f degrees in 6 s\n", name, turned);
        EXPECT_LT(glm::length(v.root->transform().position() - start), 1.5f) << "on the spot";
        TearDown();
    }
}

// One physics step of steer +1 against one of steer -1 from the same spin: the yaw torque adds
// 2 * steerTorque * step to the difference when its gates let it through, nothing when they do not.
TEST_F(DriveTest, YawTorqueActsOnlyBelowTheSpinLimitsAndWithAThirdWheelOnTheGround) {
    struct Case {
        const char* what;
        float spinDegrees;       // about world up
        float maxAngularVelocity;
        float lift;              // metres the hull is raised before the step
        bool acts;
    };
    const Case cases[] = {
        {"slow spin on the ground", 10.0f, 30.0f, 0.0f, true},
        {"spin above maxAngularVelocity", 40.0f, 30.0f, 0.0f, false},
        {"spin above 1 rad/s about world up", 60.0f, 1000.0f, 0.0f, false},
        {"third road wheels in the air", 10.0f, 30.0f, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float change[2] = {0.0f, 0.0f};
        for (int k = 0; k < 2; ++k) {
            SetUp();
            Rig::Vehicle v = Spawn("t-26");
            ASSERT_TRUE(v.drive);
            // No motor: only the yaw torque depends on the steer sign (and no idle brake with |steer| = 1).
            v.drive->PtcParameter.engineTorque = 0.0f;
            v.drive->PtcParameter.reversingEngineTorque = 0.0f;
            v.drive->PtcParameter.maxAngularVelocity = c.maxAngularVelocity;
            v.drive->steerG = k == 0 ? 1.0f : -1.0f;
            Engine::Runtime::Frame(kStep);  // latches the steer
            if (c.lift > 0.0f) {
                v.root->transform().SetPosition(v.root->transform().position() + Vector3(0.0f, c.lift, 0.0f));
                v.body->useGravity = false;
                v.body->SetVelocity(Vector3(0.0f));
                Engine::Runtime::Frame(kStep);  // the wheels find no ground
            }
            const float w0 = c.spinDegrees * Engine::Math::Deg2Rad;
            v.body->SetAngularVelocity(Vector3(0.0f, w0, 0.0f));
            Engine::Runtime::Frame(kStep);
            ASSERT_EQ(Engine::Runtime::fixedStepsLastFrame(), 1);
            change[k] = v.body->angularVelocity().y - w0;
            TearDown();
        }
        // The tracks' side grip takes up part of the torque, so an open gate shows a clear share of it.
        const float full = 2.0f * 2.0f * kStep;  // T-26 steerTorque 2
        std::printf("[ yaw      ] %-36s %.4f of %.4f rad/s\n", c.what, change[0] - change[1], full);
        if (c.acts)
            EXPECT_GT(change[0] - change[1], full * 0.3f);
        else
            EXPECT_NEAR(change[0] - change[1], 0.0f, full * 0.1f);
    }
}

TEST_F(DriveTest, TheWheeledVehicleSteersItsNamedWheels) {
    Rig::Vehicle v = Spawn("ebr-75");
    ASSERT_TRUE(v.drive);
    ASSERT_EQ(v.drive->steerWheelData.size(), 2u);
    EXPECT_EQ(v.drive->steerWheelData[0].wheelTransform->name, "FL_Wheel");
    EXPECT_EQ(v.drive->steerWheelData[1].wheelTransform->name, "FR_Wheel");
    EXPECT_EQ(v.drive->allWheelColliders.size(), 8u);
    const float heading = Heading(v);
    Drive(v, 0.6f, 1.0f, 6.0f);
    for (auto& w : v.drive->steerWheelData) {
        EXPECT_FLOAT_EQ(w.col->steerAngle, 28.0f);
        Vector3 p;
        Engine::Quaternion q;
        w.col->GetWorldPose(p, q);
        EXPECT_LT(glm::length(w.wheelTransform->transform().position() - p), 1e-3f) << "the model wheel follows";
    }
    for (auto& w : v.drive->leftWheelData) EXPECT_EQ(w.col->steerAngle, 0.0f);
    float turned = Heading(v) - heading;
    if (turned < 0.0f) turned += 360.0f;
    EXPECT_GT(turned, 8.0f);
    EXPECT_LT(turned, 359.0f);

    // Throttle within the dead band: the motor torques of the last step stay.
    const float kept = v.drive->leftWheelData[0].col->motorTorque;
    EXPECT_GT(kept, 0.0f);
    v.drive->accelG = 0.05f;
    Engine::Runtime::Frame(kStep);
    Engine::Runtime::Frame(kStep);
    EXPECT_EQ(v.drive->leftWheelData[0].col->motorTorque, kept);
}

TEST_F(DriveTest, AFaultyVehicleIsReportedAndStaysOff) {
    auto* e = Engine::Entity::Create("NoBody");
    auto* drive = e->AddComponent<TankTracksController>();
    drive->Init();
    EXPECT_FALSE(drive->isInited);
    Engine::Runtime::RunFrames(3, kStep);

    // Two road wheels a side: built, no out-of-range reads, reported.
    auto* hull = Engine::Entity::Create("TwoWheels");
    hull->transform().SetPosition({0, 1, 0});
    hull->AddComponent<Engine::BoxCollider>()->size = Vector3(2, 0.5f, 3);
    hull->AddComponent<Engine::Rigidbody>()->mass = 5000;
    auto* d = hull->AddComponent<TankTracksController>();
    for (float x : {-1.0f, 1.0f})
        for (float z : {1.0f, -1.0f}) {
            auto* w = Engine::Entity::Create("W", &hull->transform());
            w->transform().SetLocalPosition({x, 0, z});
            (x < 0 ? d->leftWheels : d->rightWheels).emplace_back(w);
        }
    d->Init();
    EXPECT_TRUE(d->isInited);
    EXPECT_EQ(d->allWheelColliders.size(), 4u);
    d->accelG = 1.0f;
    d->steerG = 0.5f;
    Engine::Runtime::RunSeconds(1.0f, kStep);
    EXPECT_TRUE(std::isfinite(d->currentSpeed));
}

// The finish test: each sample vehicle drives a course of waypoints with a simple steering driver.
TEST_F(DriveTest, EachSampleVehicleDrivesACourseOfWaypointsToTheEnd) {
    const Vector3 course[] = {{0, 0, 60}, {30, 0, 130}, {0, 0, 200}, {30, 0, 270}, {30, 0, 330}};
    for (const char* name : Rig::kVehicles) {
        SCOPED_TRACE(name);
        SetUp();
        Rig::Vehicle v = Spawn(name);
        ASSERT_TRUE(v.drive);
        const bool wheeled = v.drive->PtcParameter.isWheelVehicle;
        std::size_t next = 0;
        float t = 0.0f;
        while (next < std::size(course) && t < 300.0f) {
            const Vector3 pos = v.root->transform().position();
            Vector3 to = course[next] - pos;
            to.y = 0.0f;
            if (glm::length(to) < 6.0f) {
                ++next;
                continue;
            }
            const Vector3 f = v.root->transform().forward();
            float err = (std::atan2(to.x, to.z) - std::atan2(f.x, f.z)) * Engine::Math::Rad2Deg;
            while (err > 180.0f) err -= 360.0f;
            while (err < -180.0f) err += 360.0f;
            if (wheeled) {
                v.drive->steerG = std::clamp(err / 20.0f, -1.0f, 1.0f);
                v.drive->accelG = 0.7f;
            } else {
                // Straight ahead with small corrections; pivot by the tracks where the course bends.
                v.drive->steerG = std::clamp(err / 10.0f, -1.0f, 1.0f);
                v.drive->accelG = std::abs(err) < 10.0f ? 1.0f : 0.0f;
            }
            Engine::Runtime::Frame(kStep);
            t += kStep;
        }
        EXPECT_EQ(next, std::size(course)) << "reached waypoint " << next << " after " << t << " s";
        std::printf("[ course   ] %-9s %.0f s\n", name, t);
        EXPECT_GT(v.root->transform().up().y, 0.9f);
        TearDown();
    }
}

TEST_F(DriveTest, RoadWheelsUpperWheelsAndTrackTexturesMoveWithTheTrackSpeed) {
    Rig::Vehicle v = Spawn("t-26");
    ASSERT_TRUE(v.drive);
    Drive(v, 1.0f, 0.0f, 3.0f);
    TankTracksController& d = *v.drive;
    // A gripping track runs at about the hull's speed.
    EXPECT_NEAR(d.leftTrackSpeed, d.currentSpeed, 0.1f * d.currentSpeed + 0.5f);
    EXPECT_GT(d.rightTrackSpeed, 5.0f);
    // Each rendered frame turns the road wheels by half the track speed in degrees, about the model's axis.
    const float before = d.leftWheelData[3].wheelRotationAngles.x;
    Engine::Runtime::Frame(kStep);
    EXPECT_NEAR(d.leftWheelData[3].wheelRotationAngles.x - before, 0.5f * d.leftTrackSpeed, 1e-3f);
    EXPECT_EQ(d.leftWheelData[3].wheelRotationAngles.y, 0.0f);
    // Upper wheels turn in step with the first road wheel of their side.
    const Engine::Quaternion first = d.leftWheelData[0].wheelTransform->transform().localRotation();
    for (auto& u : d.leftTrackUpperWheelData)
        EXPECT_GT(std::abs(glm::dot(u.wheelTransform->transform().localRotation(), first)), 0.9999f);
    // Texture tracks: the offset grows with the distance run and reaches the track's material.
    EXPECT_GT(d.leftTrackTextureOffset.y, 1.0f);
    ASSERT_TRUE(d.leftTrack);
    EXPECT_EQ(d.leftTrack->material()->textures["_MainTex"].offset, d.leftTrackTextureOffset);
}

// A bot's road wheels only turn where a camera could see them; the track speeds the links and sounds read are
// kept either way.
TEST_F(DriveTest, ABotsWheelsTurnOnlyWithinSightOfACamera) {
    Rig::Vehicle v = Rig::Build<PlayerTracksController>("t-26", {0.0f, 0.3f, 0.0f});
    ASSERT_TRUE(v.drive);
    static_cast<PlayerTracksController*>(v.drive)->enableUserInput = false;
    Engine::Runtime::RunSeconds(2.0f, kStep);
    Drive(v, 1.0f, 0.0f, 3.0f);
    TankTracksController& d = *v.drive;
    EXPECT_GT(d.leftTrackSpeed, 5.0f) << "no camera: the speeds still follow the wheels";
    auto turned = [&] {
        const float before = d.leftWheelData[3].wheelRotationAngles.x;
        Engine::Runtime::Frame(kStep);
        return d.leftWheelData[3].wheelRotationAngles.x - before;
    };
    EXPECT_EQ(turned(), 0.0f) << "no camera at all";
    Engine::Entity* cam = Engine::Entity::Create("Camera");
    cam->AddComponent<Engine::Camera>();
    cam->transform().SetPosition(v.root->transform().position() +
                                 Vector3(0.0f, 0.0f, PlayerTracksController::kWheelVisualRange + 50.0f));
    EXPECT_EQ(turned(), 0.0f) << "a camera beyond the range";
    cam->transform().SetPosition(v.root->transform().position() + Vector3(0.0f, 5.0f, 20.0f));
    const float near = turned();
    EXPECT_NEAR(near, 0.5f * d.leftTrackSpeed, 1e-3f) << "a camera close by";
}
