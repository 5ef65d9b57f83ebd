// Hierarchy poses: world from local, re-parenting with and without keeping the world pose.
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;

namespace {
// Each test builds a small hierarchy in a freshly reset Runtime and compares poses, sibling order
// or pose stamps after edits. Poses are compared within a small tolerance, because they pass
// through matrices and quaternions in float. The stamp test runs a table of edits on one shared
// chain, so its cases build on each other and their order matters.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
struct TransformTest : ::testing::Test {
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(TransformTest, ChildWorldPoseFollowsTheParent) {
    Entity* hull = Entity::Create("hull");
    Entity* turret = Entity::Create("turret", &hull->transform());
    turret->transform().SetLocalPosition({0, 2, 1});
    hull->transform().SetPosition({10, 0, 0});
    hull->transform().SetRotation(Math::Euler(0, 90, 0));
    // The 90 degree yaw turns the offset (0, 2, 1) into (1, 2, 0), and the hull's x of 10 is
    // added.
    ExpectNear(turret->transform().position(), {11, 2, 0});
    ExpectNear(turret->transform().forward(), {1, 0, 0});
    hull->transform().SetLocalScale({2, 2, 2});
    // The scale doubles the turned offset to (2, 4, 0) before the hull's position is added.
    ExpectNear(turret->transform().position(), {12, 4, 0});
    ExpectNear(hull->transform().TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(hull->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(hull->transform().InverseTransformPoint(turret->transform().position()), {0, 2, 1});
}

TEST_F(TransformTest, ReparentKeepsOrResetsTheWorldPose) {
    Entity* a = Entity::Create("a");
    Entity* b = Entity::Create("b");
    a->transform().SetPosition({5, 0, 0});
    b->transform().SetPosition({1, 1, 1});
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 1});
    // World (1, 1, 1) minus the parent's (5, 0, 0).
    ExpectNear(b->transform().localPosition(), {-4, 1, 1});
    b->transform().SetParent(nullptr, false);
    // Without keeping the world pose, the local (-4, 1, 1) stays and now counts from the scene's
    // origin.
    ExpectNear(b->transform().position(), {-4, 1, 1});
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 2);
}

TEST_F(TransformTest, SiblingOrderAndLoopsAreRefused) {
    Entity* p = Entity::Create("p");
    Entity* x = Entity::Create("x", &p->transform());
    Entity* y = Entity::Create("y", &p->transform());
    y->transform().SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0), &y->transform());
    EXPECT_EQ(x->transform().GetSiblingIndex(), 1);
    p->transform().SetParent(&x->transform());  // would make a loop
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST_F(TransformTest, EulerAnglesOfATransformReadBackInRange) {
    Entity* e = Entity::Create("e");
    e->transform().SetLocalEulerAngles({-30, 400, 0});
    Vector3 eu = e->transform().localEulerAngles();
    // -30 reads back as -30 + 360 = 330, and 400 as 400 - 360 = 40.
    EXPECT_NEAR(eu.x, 330, 1e-3);
    EXPECT_NEAR(eu.y, 40, 1e-3);
}

// A chain root -> hull (a pose stop) -> ring -> plate: which stamps each edit renews.
TEST_F(TransformTest, PoseStampsAreRenewedBelowAnEditDownToAPoseStop) {
    Entity* root = Entity::Create("root");
    Entity* hull = Entity::Create("hull", &root->transform());
    Entity* ring = Entity::Create("ring", &hull->transform());
    Entity* plate = Entity::Create("plate", &ring->transform());
    Entity* other = Entity::Create("other");
    // The hull is a stop in all cases, so edits at or above it must leave the stamps of ring and
    // plate alone.
    hull->transform().AddPoseStop();
    struct Case {
        const char* name;
        std::function<void()> edit;
        // Whether the stamp of each transform is expected to change through the edit.
        bool hull, ring, plate;
    } cases[] = {
        {"the plate moved", [&] { plate->transform().SetLocalPosition({1, 0, 0}); }, false, false, true},
        {"the ring turned", [&] { ring->transform().SetLocalRotation(Math::AngleAxis(30.0f, Math::Up)); }, false,
         true, true},
        {"the ring scaled", [&] { ring->transform().SetLocalScale({2, 2, 2}); }, false, true, true},
        {"the hull moved: a stop", [&] { hull->transform().SetPosition({0, 0, 9}); }, true, false, false},
        {"the root moved: down to the stop", [&] { root->transform().SetLocalPosition({3, 0, 0}); }, true, false,
         false},
        {"the ring moved to another parent", [&] { ring->transform().SetParent(&other->transform()); }, false, true,
         true},
    };
    for (const Case& c : cases) {
        // Read anew for each case, because the edits before it have already renewed some stamps.
        // The case that takes the ring away from the hull comes last, since the others need the
        // full chain.
        const std::uint64_t h = hull->transform().poseStamp(), r = ring->transform().poseStamp(),
                            p = plate->transform().poseStamp();
        c.edit();
        EXPECT_EQ(hull->transform().poseStamp() != h, c.hull) << c.name;
        EXPECT_EQ(ring->transform().poseStamp() != r, c.ring) << c.name;
        EXPECT_EQ(plate->transform().poseStamp() != p, c.plate) << c.name;
    }
}
