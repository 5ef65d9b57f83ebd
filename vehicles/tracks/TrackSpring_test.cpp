// Sprung track nodes: the body and joint a node gets, nodes that already have a body, and a drive with no hull.
#include "vehicles/tracks/TrackSpring.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"
#include "vehicles/drive/TankTracksController.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {

// Builds a hull that carries both a physics body and the drive, with one bare node parented under
// it, on a freshly reset runtime and physics world. The tests add a TrackSpring to the node and
// call Init by hand, which looks up the hull body through the drive's entity and fits the node
// with a body and a joint. They then read back what the node carries. The pointers belong to the
// runtime and go stale at the next reset.
struct TrackSpringTest : ::testing::Test {
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
        hull = Engine::Entity::Create("Hull");
        hullBody = hull->AddComponent<Engine::Rigidbody>();
        drive = hull->AddComponent<TankTracksController>();
        node = Engine::Entity::Create("Node", &hull->transform());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
    }
    Engine::Entity* hull = nullptr;
    Engine::Rigidbody* hullBody = nullptr;
    TankTracksController* drive = nullptr;
    Engine::Entity* node = nullptr;
};

}  // namespace

TEST_F(TrackSpringTest, HangsTheNodeFromTheHullOnAStiffShortSpring) {
    auto* spring = node->AddComponent<TrackSpring>();
    EXPECT_FALSE(spring->Inited);
    spring->Init(drive);
    EXPECT_TRUE(spring->Inited);
    auto* body = node->GetComponent<Engine::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->useGravity);
    EXPECT_EQ(body->drag, 5.0f);
    EXPECT_EQ(body->angularDrag, 0.0f);
    EXPECT_EQ(body->constraints, Engine::kFreezeRotation);
    auto* joint = node->GetComponent<Engine::SpringJoint>();
    ASSERT_TRUE(joint);
    EXPECT_EQ(joint->connectedBody.get(), hullBody);
    EXPECT_EQ(joint->spring, 5000.0f);
    EXPECT_EQ(joint->maxDistance, 0.015f);
    // Init does not touch this setting, so the check pins the default that the joint comes with.
    EXPECT_TRUE(joint->autoConfigureConnectedAnchor);
}

TEST_F(TrackSpringTest, ANodeWithABodyAlreadyGetsNoJoint) {
    struct Case {
        const char* what;
        bool bodyFirst;
        int springs;
    };
    const Case cases[] = {{"own body", true, 1}, {"named twice in the spring list", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once per test, so the second case needs its own call to get a
        // node with no components left from the first.
        SetUp();
        if (c.bodyFirst) node->AddComponent<Engine::Rigidbody>();
        // For the node named twice, the first Init adds body and joint; the second finds the body
        // and returns before adding a joint, but after setting Inited.
        for (int i = 0; i < c.springs; ++i) node->AddComponent<TrackSpring>()->Init(drive);
        EXPECT_EQ(node->GetComponents<Engine::Rigidbody>().size(), 1u);
        EXPECT_EQ(node->GetComponents<Engine::SpringJoint>().size(), c.bodyFirst ? 0u : 1u);
        for (TrackSpring* s : node->GetComponents<TrackSpring>()) EXPECT_TRUE(s->Inited);
    }
}

TEST_F(TrackSpringTest, WithoutAHullBodyTheNodeStaysOnItsTrackAndTheLogSaysSo) {
    TestSupport::LogCapture log;
    Engine::Entity* bare = Engine::Entity::Create("NoHull");
    auto* bareDrive = bare->AddComponent<TankTracksController>();
    // The drive without a body and the null drive end in the same warning, hence the count of two
    // below.
    for (TankTracksController* d : {bareDrive, static_cast<TankTracksController*>(nullptr)}) {
        Engine::Entity* n = Engine::Entity::Create("Node", &bare->transform());
        auto* spring = n->AddComponent<TrackSpring>();
        spring->Init(d);
        EXPECT_TRUE(spring->Inited);
        EXPECT_FALSE(n->GetComponent<Engine::Rigidbody>());
        EXPECT_FALSE(n->GetComponent<Engine::SpringJoint>());
    }
    EXPECT_EQ(log.Count("no hull body to hang from"), 2);
}
