// A box vehicle on four wheels driven over rolling terrain by a small driver component: throttle, steer, brake.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

// What a vehicle drive does each fixed step: torque from the throttle, steer on the front axle, brakes.
struct Driver : Component {
    // The front wheels sit in both lists, so they are driven, braked and steered, while the rear
    // pair is only driven and braked.
    std::vector<WheelCollider*> wheels, front;
    // The test sets these and they hold until changed, because FixedUpdate writes them to the
    // wheels again on each step.
    float throttle = 0.0f, steer = 0.0f, brake = 0.0f;
    void FixedUpdate() override {
        for (WheelCollider* w : wheels) {
            // Full throttle gives 250 / 0.4 m radius = 625 N at each wheel, about 2500 N on 1500
            // kg, or some 1.7 m/s² before losses.
            w->motorTorque = 250.0f * throttle;
            w->brakeTorque = 4000.0f * brake;
        }
        for (WheelCollider* w : front) w->steerAngle = 25.0f * steer;
    }
};

struct VehicleDrive : ::testing::Test {
    Terrain* terrain = nullptr;
    Rigidbody* body = nullptr;
    Driver* driver = nullptr;

    void SetUp() override {
        Runtime::Reset();
        // 256 m of gentle hills, up to 2 m high.
        auto data = std::make_shared<TerrainData>();
        // 257 samples span 256 intervals, which over 256 m puts one sample on each metre.
        data->SetHeightmapResolution(257);
        data->SetSize({256, 20, 256});
        TerrainData::HeightBlock h(257, std::vector<float>(257));
        // Heights are fractions of the 20 m terrain height: 0.2 ± 0.05 gives ground between 3 m
        // and 5 m.
        for (int z = 0; z < 257; ++z)
            for (int x = 0; x < 257; ++x)
                h[z][x] = 0.2f + 0.05f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
        data->SetHeights(0, 0, h);
        Entity* t = Entity::Create("Terrain");
        // Centres the 256 m square on the world origin, so the start at z = -80 has 48 m of ground
        // behind it and 208 m ahead.
        t->transform().SetPosition({-128, 0, -128});
        terrain = t->AddComponent<Terrain>();
        terrain->terrainData = data;
        t->AddComponent<TerrainCollider>();

        Entity* hull = Entity::Create("Vehicle");
        Vector3 start(0, 0, -80);
        // The wheels reach 0.3 + 0.4 = 0.7 m below the hull origin, so 1 m of clearance starts
        // them just above the ground.
        start.y = terrain->SampleHeight(start) + 1.0f;
        hull->transform().SetPosition(start);
        auto* box = hull->AddComponent<BoxCollider>();
        box->size = Vector3(2.0f, 0.8f, 4.2f);
        // The box spans 0.1 m to 0.9 m above the hull origin, which keeps its underside above the
        // wheel centres.
        box->center = Vector3(0, 0.5f, 0);
        body = hull->AddComponent<Rigidbody>();
        body->mass = 1500.0f;
        driver = hull->AddComponent<Driver>();
        for (float x : {-0.9f, 0.9f})
            for (float z : {1.4f, -1.4f}) {
                Entity* we = Entity::Create("Wheel", &hull->transform());
                we->transform().SetLocalPosition({x, 0, z});
                auto* w = we->AddComponent<WheelCollider>();
                w->radius = 0.4f;
                w->suspensionDistance = 0.3f;
                w->wheelDampingRate = 1.0f;
                driver->wheels.push_back(w);
                if (z > 0) driver->front.push_back(w);
            }
    }
    void TearDown() override { Runtime::Reset(); }
    // Degrees from +z towards +x, so a right turn raises the value. It wraps at ±180, so
    // differences hold only while the turn stays clear of that seam.
    float Heading() const {
        Vector3 f = body->transform().forward();
        return std::atan2(f.x, f.z) * Math::Rad2Deg;
    }
};

}  // namespace

TEST_F(VehicleDrive, MovesTurnsAndStops) {
    driver->brake = 1.0f;
    Runtime::RunSeconds(2.0f);  // settle on the suspension
    Vector3 parked = body->transform().position();
    for (WheelCollider* w : driver->wheels) ASSERT_TRUE(w->isGrounded());

    driver->brake = 0.0f;
    driver->throttle = 1.0f;
    Runtime::RunSeconds(8.0f);
    Vector3 moved = body->transform().position() - parked;
    // The hull is created facing +z, so z measures progress and x measures drift with the steering
    // at zero.
    EXPECT_GT(moved.z, 30.0f);
    EXPECT_LT(std::abs(moved.x), 3.0f);
    EXPECT_GT(glm::dot(body->velocity(), body->transform().forward()), 5.0f);
    EXPECT_GT(body->transform().up().y, 0.95f);

    float heading = Heading();
    // The throttle stays at full through the turn.
    driver->steer = 1.0f;
    Runtime::RunSeconds(3.0f);
    EXPECT_GT(Heading() - heading, 30.0f);  // turned right (clockwise from above)
    EXPECT_GT(body->transform().up().y, 0.9f);

    driver->steer = 0.0f;
    driver->throttle = 0.0f;
    driver->brake = 1.0f;
    Runtime::RunSeconds(5.0f);
    // The first five seconds bring the vehicle to rest; the next five measure creep on the braked
    // wheels, at most 2 cm.
    Vector3 stopped = body->transform().position();
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    Runtime::RunSeconds(5.0f);
    EXPECT_LT(glm::length(body->transform().position() - stopped), 0.02f);
    // Still on the terrain, wheels on the ground.
    EXPECT_NEAR(body->transform().position().y, terrain->SampleHeight(body->transform().position()), 1.0f);
    for (WheelCollider* w : driver->wheels) EXPECT_TRUE(w->isGrounded());
}
