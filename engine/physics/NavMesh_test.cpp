// Navigation: baking the scene's static geometry, paths around walls, partial paths to unreachable places,
// agents walking to a destination, obstacles that carve the mesh, hosts that move the agent themselves.
#include "engine/physics/NavMesh.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/NavMeshObstacle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

struct NavMeshTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        PhysicsWorld::Reset();
        NavMesh::Clear();
    }
    void TearDown() override {
        NavMesh::Clear();
        Runtime::Reset();
        PhysicsWorld::Reset();
    }
};

BoxCollider* Block(const Vector3& pos, const Vector3& size) {
    Entity* e = Entity::Create("block");
    e->transform().SetPosition(pos);
    auto* b = e->AddComponent<BoxCollider>();
    b->size = size;
    return b;
}

NavMeshBuildSettings Settings() {
    NavMeshBuildSettings s;
    s.agentRadius = 0.5f;
    s.cellSize = 0.25f;
    s.tileSize = 32;
    return s;
}

// A 40 m floor with a wall across the middle (open beyond |z| = 8) and an island 100 m away.
void Map() {
    Block({0, -0.5f, 0}, {40, 1, 40});
    Block({0, 1.5f, 0}, {1, 3, 16});
    Block({100, -0.5f, 0}, {10, 1, 10});
}

NavMeshAgent* Agent(const Vector3& pos) {
    Entity* e = Entity::Create("agent");
    e->transform().SetPosition(pos);
    auto* a = e->AddComponent<NavMeshAgent>();
    a->speed = 4.0f;
    a->radius = 0.5f;
    return a;
}

}  // namespace

TEST_F(NavMeshTest, PathsGoAroundWallsAndEndPartiallyWhereNothingConnects) {
    Map();
    ASSERT_TRUE(NavMesh::Bake(Settings()));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    float widest = 0.0f;
    for (const Vector3& c : path.corners) widest = std::max(widest, std::abs(c.z));
    EXPECT_GT(widest, 8.0f);  // round the end of the wall
    EXPECT_GT(path.Length(), 25.0f);
    EXPECT_NEAR(path.corners.back().x, 10.0f, 0.1f);

    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {100, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, 20.0f);  // it ends on the near floor

    EXPECT_FALSE(NavMesh::CalculatePath({-10, 0, 0}, {500, 0, 500}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestWalkablePoint) {
    Map();
    ASSERT_TRUE(NavMesh::Bake(Settings()));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 1.0f, 5}, hit, 2.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    EXPECT_NEAR(hit.position.x, 5.0f, 0.3f);
    // On the wall's top nothing is walkable (it is 1 m wide, the agent needs more); the nearest point is beside it.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 3.0f, 0}, hit, 5.0f));
    EXPECT_GT(std::abs(hit.position.x), 0.9f);
    EXPECT_FALSE(NavMesh::SamplePosition({60, 0, 0}, hit, 2.0f));
}

TEST_F(NavMeshTest, AnAgentWalksAroundTheWallToItsDestination) {
    Map();
    ASSERT_TRUE(NavMesh::Bake(Settings()));
    NavMeshAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(a->isOnNavMesh());
    a->stoppingDistance = 0.5f;
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    Runtime::RunFrames(2, 0.02f);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(a->remainingDistance(), 25.0f);
    float widest = 0.0f;
    for (int i = 0; i < 750 && glm::length(a->transform().position() - Vector3(10, 0, 0)) > 1.0f; ++i) {
        Runtime::RunFrames(1, 0.02f);
        widest = std::max(widest, std::abs(a->transform().position().z));
        // Never through the wall.
        ASSERT_FALSE(std::abs(a->transform().position().x) < 0.5f && std::abs(a->transform().position().z) < 8.0f);
    }
    EXPECT_LT(glm::length(a->transform().position() - Vector3(10, 0, 0)), 1.0f);
    EXPECT_GT(widest, 8.0f);
    Runtime::RunFrames(50, 0.02f);
    EXPECT_LT(glm::length(a->velocity()), 0.3f);  // stopped near the destination
    // It faces the way it walked.
    EXPECT_GT(glm::dot(a->transform().forward(), Vector3(1, 0, 0)), -0.5f);
}

// The crowd thinks at its own rate: at 10 Hz with 0.02 s steps it moves the agent on every fifth step, and the
// entity glides the rest of the way in between, so it moves on every step and never jumps ahead of the crowd.
TEST_F(NavMeshTest, TheCrowdMovesAtItsOwnRateAndTheEntityGlidesInBetween) {
    const NavCrowdSettings keep = NavMesh::crowdSettings();
    NavCrowdSettings ten;
    ten.updateRate = 10.0f;
    NavMesh::SetCrowdSettings(ten);
    Map();
    ASSERT_TRUE(NavMesh::Bake(Settings()));
    NavMeshAgent* a = Agent({-10, 0, -12});
    ASSERT_TRUE(a->SetDestination({10, 0, -12}));
    Runtime::RunFrames(10, 0.02f);  // under way
    int crowdMoves = 0;
    Vector3 lastNext = a->nextPosition(), lastAt = a->transform().position();
    for (int i = 0; i < 20; ++i) {
        Runtime::RunFrames(1, 0.02f);
        if (a->nextPosition() != lastNext) ++crowdMoves;
        const Vector3 at = a->transform().position();
        EXPECT_GT(at.x, lastAt.x) << "step " << i;
        EXPECT_LE(at.x, a->nextPosition().x + 1e-4f) << "step " << i;
        lastNext = a->nextPosition();
        lastAt = at;
    }
    EXPECT_EQ(crowdMoves, 4);
    // At the end of a period the entity is where the crowd put it.
    EXPECT_NEAR(glm::length(a->transform().position() - a->nextPosition()), 0.0f, 1e-4f);
    NavMesh::SetCrowdSettings(keep);
}

TEST_F(NavMeshTest, CrowdSettingsAreKeptWithinTheirRanges) {
    const NavCrowdSettings keep = NavMesh::crowdSettings();
    struct Case {
        float rate;
        int quality;
        float wantRate;
        int wantQuality;
    } cases[] = {{5.0f, -1, 10.0f, 0},
                 {60.0f, 9, 25.0f, 4},
                 {std::nanf(""), 2, NavCrowdSettings{}.updateRate, 2},
                 {16.0f, 3, 16.0f, 3}};
    for (const Case& c : cases) {
        NavMesh::SetCrowdSettings({c.rate, c.quality});
        EXPECT_EQ(NavMesh::crowdSettings().updateRate, c.wantRate);
        EXPECT_EQ(NavMesh::crowdSettings().avoidanceQuality, c.wantQuality);
    }
    NavMesh::SetCrowdSettings(keep);
}

TEST_F(NavMeshTest, AnAgentReportsAPartialPathToAnUnreachableDestination) {
    Map();
    ASSERT_TRUE(NavMesh::Bake(Settings()));
    NavMeshAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(a->SetDestination({100, 0, 0}));
    Runtime::RunFrames(5, 0.02f);
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    Runtime::RunFrames(500, 0.02f);
    EXPECT_GT(a->transform().position().x, 15.0f);  // as near as it gets
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
}

TEST_F(NavMeshTest, ACarvingObstacleClosesAGapAndOpensItAgainWhenMoved) {
    // A wall across the floor with a 6 m gap in the middle.
    NavMeshBuildSettings s = Settings();
    Block({0, -0.5f, 0}, {40, 1, 40});
    Block({0, 1.5f, -11.5f}, {1, 3, 17});
    Block({0, 1.5f, 11.5f}, {1, 3, 17});
    ASSERT_TRUE(NavMesh::Bake(s));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_LT(path.Length(), 21.0f);  // straight through the gap

    Entity* block = Entity::Create("blocker");
    block->transform().SetPosition({0, 1, 0});
    auto* o = block->AddComponent<NavMeshObstacle>();
    o->carving = true;
    o->size = Vector3(2, 2, 6);
    Runtime::RunFrames(40, 0.02f);  // stands still long enough to carve
    ASSERT_TRUE(o->isCarved());
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

    block->transform().SetPosition({-10, 1, 15});
    Runtime::RunFrames(2, 0.02f);
    EXPECT_FALSE(o->isCarved());
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshTest, AHostMovesTheAgentItselfAndReadsTheDesiredVelocity) {
    Map();
    ASSERT_TRUE(NavMesh::Bake(Settings()));
    NavMeshAgent* a = Agent({-10, 0, -12});
    a->updatePosition = false;
    a->updateRotation = false;
    ASSERT_TRUE(a->SetDestination({10, 0, -12}));
    Runtime::RunFrames(3, 0.02f);
    Vector3 want = a->desiredVelocity();
    EXPECT_GT(want.x, 1.0f);                                    // toward the goal, which is in plain view
    EXPECT_EQ(a->transform().position(), Vector3(-10, 0, -12));  // the entity was left alone
    // The host drives its hull 5 m along and puts the agent back on it.
    a->transform().SetPosition({-5, 0, -12});
    a->SetNextPosition(a->transform().position());
    EXPECT_NEAR(a->nextPosition().x, -5.0f, 0.05f);
    EXPECT_NEAR(a->remainingDistance(), 15.0f, 0.5f);
    ASSERT_TRUE(a->Warp({5, 0, -12}));
    EXPECT_NEAR(a->nextPosition().x, 5.0f, 0.05f);
    Runtime::RunFrames(2, 0.02f);
    EXPECT_NEAR(a->remainingDistance(), 5.0f, 0.5f);
    a->isStopped = true;
    Runtime::RunFrames(30, 0.02f);
    EXPECT_LT(glm::length(a->desiredVelocity()), 0.01f);
}

TEST_F(NavMeshTest, AgentsSteerAroundAMovingObstacle) {
    Map();
    ASSERT_TRUE(NavMesh::Bake(Settings()));
    NavMeshAgent* a = Agent({-18, 0, -14});
    ASSERT_TRUE(a->SetDestination({-2, 0, -14}));
    Entity* truck = Entity::Create("truck");
    truck->transform().SetPosition({-10, 0.5f, -14});
    auto* o = truck->AddComponent<NavMeshObstacle>();
    o->size = Vector3(2, 1, 2);
    float closest = 1e9f;
    for (int i = 0; i < 300; ++i) {
        truck->transform().SetPosition({-10, 0.5f, -14.0f + 0.002f * i});  // creeping, so it never carves
        Runtime::RunFrames(1, 0.02f);
        Vector3 d = a->transform().position() - truck->transform().position();
        closest = std::min(closest, glm::length(Vector2(d.x, d.z)));
    }
    EXPECT_GT(closest, 1.2f);  // kept clear of its 1.4 m reach plus the agent's 0.5 m, give or take the steering
    EXPECT_GT(a->transform().position().x, -4.0f);
}

TEST_F(NavMeshTest, BakingNothingWalkableFailsWithALogLine) {
    TestSupport::LogCapture log;
    EXPECT_FALSE(NavMesh::Bake(Settings()));
    EXPECT_TRUE(log.Contains("nothing to bake"));
    Block({0, 0, 0}, {0.5f, 0.5f, 0.5f});  // too small for the agent
    EXPECT_FALSE(NavMesh::Bake(Settings()));
    EXPECT_FALSE(NavMesh::IsBuilt());
    NavMeshAgent* a = Agent({0, 0, 0});
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    EXPECT_TRUE(log.Contains("not on a navigation mesh"));
}
