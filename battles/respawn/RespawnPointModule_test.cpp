// The spawn-point allocator on a small world of points and parked vehicles: reservation, occupation, queue
// order, the retry pause, the spawn wait and the random order.
#include "battles/respawn/RespawnPointModule.h"

#include "engine/EngineTypes.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "vehicles/assembly/TankInitSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Halvorn::Core;
using Engine::Entity;
using Engine::Vector3;

namespace {

// Drives the spawn-point module frame by frame in a small world of bare points and parked boxes,
// and notes which point each request gets and when. The fixture rebuilds that world and starts the
// module; requests only join its queue, so nothing is granted until Run advances the frames. The
// tests then compare the noted names and game times with the module's own constants, and pick
// their run lengths to fall clearly before or after a reservation, a retry or a wait ends.
constexpr float kFrame = 1.0f / 60.0f;

struct RespawnPointTest : ::testing::Test {
    // Belongs to the "Mode" entity, not to the fixture; a second SetUp inside a test replaces it
    // along with the world.
    RespawnPointModule* module = nullptr;
    // Name of the point each grant went to, in grant order, with the game time of the grant.
    std::vector<std::string> granted;
    // Filled together with granted by the callback of Request, so equal indexes mean the same
    // grant.
    std::vector<double> grantTimes;

    // Some tests call this again for each case. It renews the world and the module but leaves
    // granted and grantTimes alone, so those tests clear them by hand. The fixed seed makes the
    // random order repeat from run to run.
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::RegisterEngineTypes();
        Engine::Random::InitState(7);
        module = Entity::Create("Mode")->AddComponent<RespawnPointModule>();
        module->Initialized();
    }
    void TearDown() override { Engine::Runtime::Reset(); }

    static Entity* Point(const std::string& name, const Vector3& at) {
        Entity* e = Entity::Create(name);
        e->transform().SetPosition(at);
        return e;
    }
    // A vehicle root with one box of its body; `vehicle` false gives a plain obstacle of the same shape.
    static Entity* Parked(const Vector3& at, bool vehicle = true) {
        Entity* root = Entity::Create(vehicle ? "Vehicle" : "Rock");
        root->transform().SetPosition(at);
        // The vehicle component sits on the root while the collider sits on the child, so
        // occupation has to be recognised from a hull to the root above it. The rock differs only
        // in lacking this component.
        if (vehicle) root->AddComponent<TankInitSystem>();
        Entity* hull = Entity::Create("Hull", &root->transform());
        hull->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        hull->AddComponent<Engine::BoxCollider>()->size = Vector3(3.0f, 2.0f, 6.0f);
        return root;
    }
    void Request(std::vector<Entity*> points, float wait = 0.0f, bool random = false) {
        std::vector<Engine::Ref<Entity>> refs(points.begin(), points.end());
        module->RequestTrans(refs, [this](Engine::Transform& t) {
            granted.push_back(t.entity()->name);
            grantTimes.push_back(Engine::Time::timeAsDouble());
        }, wait, random);
    }
    static void Run(float seconds) {
        // Time moves in whole frames, so a run of 0.5 s is about thirty of them and a grant can
        // come a frame later than the exact limit.
        for (float t = 0.0f; t < seconds; t += kFrame) Engine::Runtime::Frame(kFrame);
    }
};

TEST_F(RespawnPointTest, RequestsOfOneFrameGetDifferentPointsAndAThirdWaitsForTheReservationToEnd) {
    Entity* a = Point("A", Vector3(0.0f));
    Entity* b = Point("B", Vector3(50.0f, 0.0f, 0.0f));
    Request({a, b});
    Request({a, b});
    Request({a, b});
    Run(0.2f);
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_NE(granted[0], granted[1]);
    // 0.2 s and 4.5 s make 4.7 s, still inside the reservation. The next 2 s reach 6.7 s, which
    // leaves room for the 5 s to end and for a retry pause of 1 s on top.
    Run(4.5f);
    EXPECT_EQ(granted.size(), 2u) << "both points are reserved for 5 s";
    Run(2.0f);
    ASSERT_EQ(granted.size(), 3u);
    EXPECT_GE(grantTimes[2] - grantTimes[0], RespawnPointModule::kReservedSeconds);
}

TEST_F(RespawnPointTest, AVehicleNearThePointKeepsItFromBeingGranted) {
    struct Case {
        const char* why;
        Vector3 offset;
        bool isVehicle;
        bool granted;
    };
    // The offsets lie clearly on either side of kOccupiedRadius, 10 m: 7 m is inside, and 25 m is
    // outside even allowing for the 3 m wide hull. At 30 m up the sphere at the point itself
    // reaches nothing, so only the upward sweep can find that vehicle.
    const Case cases[] = {
        {"a vehicle parked on the point", Vector3(0.0f), true, false},
        {"a vehicle 7 m to the side", Vector3(7.0f, 0.0f, 0.0f), true, false},
        {"a vehicle 30 m above, on the upward sweep", Vector3(0.0f, 30.0f, 0.0f), true, false},
        {"a vehicle 25 m to the side", Vector3(25.0f, 0.0f, 0.0f), true, true},
        {"a rock, not a vehicle, on the point", Vector3(0.0f), false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        granted.clear();
        Entity* p = Point("P", Vector3(100.0f, 0.0f, 100.0f));
        Parked(p->transform().position() + c.offset, c.isVehicle);
        Request({p});
        Run(0.5f);
        EXPECT_EQ(!granted.empty(), c.granted) << c.why;
    }
}

TEST_F(RespawnPointTest, ARequestWithoutAFreePointGoesToTheBackAndIsTriedAgainAfterASecond) {
    Entity* blocked = Point("Blocked", Vector3(0.0f));
    Entity* free = Point("Free", Vector3(200.0f, 0.0f, 0.0f));
    Entity* car = Parked(Vector3(0.0f));
    Request({blocked});
    Request({free});
    const double start = Engine::Time::timeAsDouble();
    // The blocked request is first in line, so its failure also holds up the free one behind it:
    // nothing at 0.5 s, and "Free" by 1.5 s.
    Run(0.5f);
    EXPECT_TRUE(granted.empty()) << "the queue pauses for a second after a request found nothing";
    Run(1.0f);
    ASSERT_EQ(granted, std::vector<std::string>{"Free"});
    EXPECT_GE(grantTimes[0] - start, RespawnPointModule::kRetrySeconds);
    EXPECT_EQ(module->requestTransformQuery.size(), 1u) << "the blocked request waits behind";

    Engine::Destroy(car);
    // Longer than kRetrySeconds, so the blocked request is tried at least once after the vehicle
    // has gone.
    Run(2.5f);
    EXPECT_EQ(granted, (std::vector<std::string>{"Free", "Blocked"})) << "once the vehicle is gone the point is free";
    EXPECT_TRUE(module->requestTransformQuery.empty());
}

TEST_F(RespawnPointTest, TheWaitOfARequestCountsOnlyWhileSpawnsAreDelayed) {
    for (bool delay : {false, true}) {
        SetUp();
        granted.clear();
        grantTimes.clear();
        module->isDelaySpawn = delay;
        Entity* p = Point("P", Vector3(0.0f));
        const double start = Engine::Time::timeAsDouble();
        Request({p}, 0.5f);
        // 0.2 s is less than the wait of 0.5 s, so only the undelayed module has granted by now;
        // at 0.7 s both have.
        Run(0.2f);
        EXPECT_EQ(granted.empty(), delay) << (delay ? "delayed" : "not delayed");
        Run(0.5f);
        ASSERT_EQ(granted.size(), 1u);
        if (delay) {
            EXPECT_GE(grantTimes[0] - start, 0.5);
        }
    }
}

TEST_F(RespawnPointTest, RandomOrderReachesEveryCandidateAndFixedOrderTakesTheFirstFree) {
    Entity* a = Point("A", Vector3(0.0f));
    Entity* b = Point("B", Vector3(50.0f, 0.0f, 0.0f));
    Entity* c = Point("C", Vector3(100.0f, 0.0f, 0.0f));
    for (int i = 0; i < 4; ++i) {
        Request({a, b, c});
        // Outlasts the reservation, so all three points are free again for the next request and a
        // fixed order must return to A each time.
        Run(RespawnPointModule::kReservedSeconds + 0.2f);
    }
    EXPECT_EQ(granted, (std::vector<std::string>{"A", "A", "A", "A"}));

    granted.clear();
    for (int i = 0; i < 12; ++i) {
        Request({a, b, c}, 0.0f, true);
        Run(RespawnPointModule::kReservedSeconds + 0.2f);
    }
    for (const char* name : {"A", "B", "C"})
        EXPECT_NE(std::find(granted.begin(), granted.end(), name), granted.end()) << name;
}

TEST_F(RespawnPointTest, ARequestWithAPatienceIsDroppedOnceAndToldSo) {
    Entity* p = Point("P", Vector3(0.0f));
    Parked(Vector3(0.0f));
    int gaveUp = 0;
    RespawnPointModule::SpawnInfo info;
    info.PotentialSpawnTrans = {p};
    info.OnSpawnTransAllocate = [this](Engine::Transform& t) { granted.push_back(t.entity()->name); };
    info.giveUpAfter = 3.0f;
    info.OnSpawnGiveUp = [&gaveUp] { ++gaveUp; };
    module->RequestTrans(std::move(info));
    Run(2.0f);
    EXPECT_EQ(gaveUp, 0);
    // Passes the patience of 3 s by a wide margin; a request left in the queue and given up twice
    // would show in the count.
    Run(6.0f);
    EXPECT_EQ(gaveUp, 1);
    EXPECT_TRUE(granted.empty());
    EXPECT_TRUE(module->requestTransformQuery.empty());
}

TEST_F(RespawnPointTest, PointsThatAreGoneAreSkipped) {
    Entity* gone = Point("Gone", Vector3(0.0f));
    Entity* kept = Point("Kept", Vector3(50.0f, 0.0f, 0.0f));
    Request({gone, kept});
    // Destroyed after the request was queued but before the first frame, so the queue already
    // holds a reference to it when the candidates are tried.
    Engine::DestroyImmediate(gone);
    Run(0.2f);
    EXPECT_EQ(granted, std::vector<std::string>{"Kept"});
}

}  // namespace
