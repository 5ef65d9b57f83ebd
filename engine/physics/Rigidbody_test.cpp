// Bodies: gravity and rest, force modes, compound shapes and splitting, kinematic pushes, collision and trigger
// reports with the relative-velocity convention, spring joints.
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Drives the physics engine through small scenes: tests place entities, usually with Ground and
// Crate, advance time in 0.02 s frames and compare positions, velocities or recorded callbacks
// against hand-worked numbers. Runtime and PhysicsWorld hold state that outlives a test, so the
// fixture resets both before and after each one, and tests that build several scenes repeat the
// pair themselves. The helpers hand out raw pointers into the current scene, so none is used after
// a reset. Tolerances leave room for the error of stepping in fixed frames.
struct RigidbodyTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        PhysicsWorld::Reset();
    }
    void TearDown() override {
        Runtime::Reset();
        PhysicsWorld::Reset();
    }
};

// The box is 1 high and centred at y = -0.5, so its top face lies at y = 0 and a crate comes to
// rest with its centre at 0.5. It has no Rigidbody, which makes it static.
BoxCollider* Ground() {
    Entity* g = Entity::Create("ground");
    g->transform().SetPosition({0, -0.5f, 0});
    auto* b = g->AddComponent<BoxCollider>();
    b->size = Vector3(100, 1, 100);
    return b;
}

// The collider keeps its default size and the body its default settings apart from mass, so tests
// that want no gravity or other constraints set them on the returned body before running frames.
Rigidbody* Crate(const Vector3& pos, float mass = 1.0f, const char* name = "crate") {
    Entity* e = Entity::Create(name);
    e->transform().SetPosition(pos);
    e->AddComponent<BoxCollider>();
    auto* rb = e->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
}

// Enter and exit both append to collisions, and both trigger callbacks to triggers, so front() is
// the first enter and events tells which kind each entry was.
struct Recorder : Component {
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("enter");
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision&) override {
        // Stay arrives repeatedly while contact lasts; runs are folded into one entry so that
        // events.back() shows the current state.
        if (events.empty() || events.back() != "stay") events.push_back("stay");
    }
    void OnCollisionExit(const Collision& c) override {
        events.push_back("exit");
        collisions.push_back(c);
    }
    void OnTriggerEnter(Collider* o) override {
        events.push_back("trigger enter");
        triggers.push_back(o);
    }
    void OnTriggerExit(Collider* o) override {
        events.push_back("trigger exit");
        triggers.push_back(o);
    }
};

}  // namespace

TEST_F(RigidbodyTest, FallsUnderGravityAndComesToRestOnTheGround) {
    Ground();
    Rigidbody* rb = Crate({0, 5, 0});
    Runtime::RunFrames(25, 0.02f);  // half a second of free fall: 0.5 g t^2 = 1.23 m
    // 25 frames are 0.5 s, so the exact drop is 1.226 m. Stepping that updates velocity before
    // position drops 9.81 x 0.0004 x 325 = 1.275 m, which still fits the 0.05 tolerance.
    EXPECT_NEAR(rb->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.05f);
    Runtime::RunFrames(200, 0.02f);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirNamesSay) {
    // With a force of 10 and mass 2 the expected speeds are 0.1, 0.2, 5 and 10: the first two
    // modes scale by the 0.02 s step, and Force and Impulse divide by mass.
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // velocity after one step of AddForce(10, 0, 0)
    } cases[] = {
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
    };
    for (const auto& c : cases) {
        // Each case starts in an empty world; otherwise the crates of earlier cases would overlap
        // at the origin and push each other.
        Runtime::Reset();
        PhysicsWorld::Reset();
        Rigidbody* rb = Crate({0, 0, 0}, c.mass);
        rb->useGravity = false;
        Runtime::RunFrames(1, 0.02f);
        rb->AddForce({10, 0, 0}, c.mode);
        Runtime::RunFrames(1, 0.02f);
        // The streamed mode number tells which row of the table failed.
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyTest, TorquePointVelocityAndRelativeTorqueAsAcceleration) {
    // The large mass would make the torque's effect tiny if Acceleration mode divided by inertia,
    // so the check below proves that it does not.
    Rigidbody* rb = Crate({0, 0, 0}, 1000.0f);
    rb->useGravity = false;
    // Without drag the spin after one step is exactly torque times time.
    rb->angularDrag = 0.0f;
    rb->transform().SetEulerAngles({0, 0, 90});  // local up is world -x
    rb->AddRelativeTorque({0, 5, 0}, ForceMode::Acceleration);
    Runtime::RunFrames(1, 0.02f);
    EXPECT_NEAR(rb->angularVelocity().x, -0.1f, 1e-4f);  // 5 rad/s^2 for 0.02 s, whatever the mass
    rb->SetAngularVelocity({0, 1, 0});
    rb->SetVelocity({0, 0, 0});
    // Point velocity is v + w x r: (0, 1, 0) x (0, 0, 2) = (2, 0, 0), with the linear part set to
    // zero just before.
    Vector3 v = rb->GetPointVelocity(rb->worldCenterOfMass() + Vector3(0, 0, 2));
    EXPECT_NEAR(v.x, 2.0f, 1e-4f);
    rb->AddForceAtPosition({0, 0, 100}, rb->worldCenterOfMass() + Vector3(1, 0, 0), ForceMode::Impulse);
    // An impulse of 100 on 1000 kg gives 0.1 m/s; the off-centre point adds spin but leaves the
    // linear change the same.
    EXPECT_NEAR(rb->velocity().z, 0.1f, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndFallsOffWithDistance) {
    Rigidbody* near = Crate({3, 0, 0});
    Rigidbody* far = Crate({8, 0, 0});
    Rigidbody* outside = Crate({30, 0, 0});
    for (Rigidbody* rb : {near, far, outside}) {
        rb->useGravity = false;
        // No frame runs between this call and the checks, so the impulse has to show in velocity()
        // at once.
        rb->AddExplosionForce(100.0f, {0, 0, 0}, 20.0f, 0.0f, ForceMode::Impulse);
    }
    // Only the order is checked, not a falloff formula. The crate at 30 lies beyond the radius of
    // 20 and must stay at exactly 0.
    EXPECT_GT(near->velocity().x, far->velocity().x);
    EXPECT_GT(far->velocity().x, 0.0f);
    EXPECT_EQ(outside->velocity().x, 0.0f);
    Rigidbody* lifted = Crate({0, 0, -5});
    lifted->useGravity = false;
    // The crate is level with the centre, so a push straight away from it has no y part; the
    // upward speed comes from the fourth argument, 3 here and 0 above.
    lifted->AddExplosionForce(100.0f, {0, 0, 0}, 20.0f, 3.0f, ForceMode::Impulse);
    EXPECT_GT(lifted->velocity().y, 0.0f);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyAndCentreOfMassIsSettable) {
    Entity* hull = Entity::Create("hull");
    auto* rb = hull->AddComponent<Rigidbody>();
    rb->mass = 10;
    for (float x : {-2.0f, 2.0f}) {
        Entity* part = Entity::Create("part", &hull->transform());
        // The parts land at x = -1 and x = 3, so two equal boxes put the centre of mass at x = 1.
        part->transform().SetLocalPosition({x + 1.0f, 0, 0});
        part->AddComponent<BoxCollider>();
    }
    Runtime::RunFrames(1, 0.02f);
    EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-4f);
    rb->SetCenterOfMass({0, -1, 0});
    EXPECT_NEAR(rb->worldCenterOfMass().y - hull->transform().position().y, -1.0f, 1e-4f);
    // Gravity moves the centre of mass and the entity alike.
    Runtime::RunFrames(10, 0.02f);
    EXPECT_NEAR(rb->worldCenterOfMass().y - hull->transform().position().y, -1.0f, 1e-4f);
    // Moving the centre of mass from x = 1 to x = 0 must not drag the entity sideways.
    EXPECT_NEAR(hull->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, AddingABodyToAChildSplitsItOffWithTheParentsVelocity) {
    Entity* hull = Entity::Create("hull");
    hull->AddComponent<BoxCollider>();
    auto* body = hull->AddComponent<Rigidbody>();
    body->useGravity = false;
    Entity* turret = Entity::Create("turret", &hull->transform());
    turret->transform().SetLocalPosition({0, 0, 3});
    auto* turretBox = turret->AddComponent<BoxCollider>();
    Runtime::RunFrames(1, 0.02f);
    // A collider without a body of its own belongs to the body of its parent.
    EXPECT_EQ(turretBox->attachedRigidbody(), body);
    body->SetVelocity({2, 0, 0});
    Runtime::RunFrames(1, 0.02f);
    // The hull is already gliding at 2 m/s, so the new body must start with that speed rather than
    // from rest.
    auto* thrown = turret->AddComponent<Rigidbody>();
    Runtime::RunFrames(1, 0.02f);
    EXPECT_EQ(turretBox->attachedRigidbody(), thrown);
    EXPECT_NEAR(thrown->velocity().x, 2.0f, 1e-3f);
    // It now falls on its own while the hull keeps gliding; the parent's motion no longer carries it.
    Runtime::RunFrames(25, 0.02f);
    // Half a second of fall is about 1.2 m. The new body has gravity while the hull's is off, and
    // both keep x speed 2, so their x positions stay together.
    EXPECT_LT(turret->transform().position().y, -0.5f);
    EXPECT_NEAR(hull->transform().position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(turret->transform().position().x, hull->transform().position().x, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Entity* pusherE = Entity::Create("pusher");
    pusherE->transform().SetPosition({-2, 0.5f, 0});
    pusherE->AddComponent<BoxCollider>()->size = Vector3(1, 1, 3);
    auto* pusher = pusherE->AddComponent<Rigidbody>();
    pusher->isKinematic = true;
    Ground();
    Rigidbody* crate = Crate({0, 0.5f, 0});
    for (int i = 0; i < 100; ++i) {
        // Steps of 0.03 m per 0.02 s frame are 1.5 m/s. The last call has i = 99 and ends at -2 +
        // 2.97 = 0.97.
        pusher->MovePosition({-2.0f + 0.03f * i, 0.5f, 0});
        Runtime::RunFrames(1, 0.02f);
    }
    EXPECT_NEAR(pusherE->transform().position().x, 0.97f, 1e-3f);
    // The pusher's front face ends at 1.47, which puts a touching crate's centre near 1.97; the
    // bound leaves slack for contact softness.
    EXPECT_GT(crate->transform().position().x, 1.3f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    Rigidbody* rb = Crate({0, 10, 0});
    // The flags combine as bits. Gravity stays on, so a height of 10 after one second shows that
    // the y axis really is held while x travels 1 m.
    rb->constraints = kFreezePositionY | kFreezeRotation;
    rb->SetVelocity({1, 0, 0});
    rb->SetAngularVelocity({0, 0, 3});
    Runtime::RunFrames(50, 0.02f);
    EXPECT_NEAR(rb->transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Math::Angle(rb->transform().rotation(), Math::Identity()), 0.0f, 1e-2f);
}

TEST_F(RigidbodyTest, CollisionReportsCarryTheOtherSideAndRelativeVelocity) {
    BoxCollider* ground = Ground();
    auto* onGround = ground->entity()->AddComponent<Recorder>();
    Rigidbody* rb = Crate({0, 3, 0});
    auto* onCrate = rb->entity()->AddComponent<Recorder>();
    Runtime::RunFrames(100, 0.02f);
    ASSERT_FALSE(onCrate->collisions.empty());
    EXPECT_EQ(onCrate->events.front(), "enter");
    // The reference points into a vector that grows with later events, so it is read only before
    // the next frames run.
    const Collision& landing = onCrate->collisions.front();
    EXPECT_EQ(landing.collider, ground);
    EXPECT_EQ(landing.rigidbody, nullptr);
    // The ground relative to the falling crate moves up: +y, about sqrt(2 g h) with h = 2.5 m.
    EXPECT_NEAR(landing.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 2.5f), 0.4f);
    ASSERT_FALSE(landing.contacts.empty());
    // The normal points towards the side that receives the report: up for the crate, down for the
    // ground.
    EXPECT_NEAR(landing.contacts[0].normal.y, 1.0f, 1e-3f);
    // The ground hears the same contact from its side.
    ASSERT_FALSE(onGround->collisions.empty());
    EXPECT_EQ(onGround->collisions.front().rigidbody, rb);
    EXPECT_NEAR(onGround->collisions.front().relativeVelocity.y, -landing.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(onGround->collisions.front().contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(onCrate->events.back(), "stay");
    // Lifting the crate by its transform breaks the contact without any bounce, and the exit must
    // follow within two frames.
    rb->transform().SetPosition({0, 10, 0});
    Runtime::RunFrames(2, 0.02f);
    EXPECT_EQ(onCrate->events.back(), "exit");
}

TEST_F(RigidbodyTest, TriggersReportEnterAndExitToBothSidesAndNeverPush) {
    Entity* zoneE = Entity::Create("zone");
    zoneE->transform().SetPosition({0, 0, 0});
    auto* zone = zoneE->AddComponent<BoxCollider>();
    // The zone spans y from -2 to 2, so the crate enters near y = 2.5 and leaves near -2.5; two
    // seconds of fall carry it to about -14.6.
    zone->size = Vector3(4, 4, 4);
    zone->isTrigger = true;
    auto* onZone = zoneE->AddComponent<Recorder>();
    Rigidbody* rb = Crate({0, 5, 0});
    auto* onCrate = rb->entity()->AddComponent<Recorder>();
    Runtime::RunFrames(100, 0.02f);  // falls straight through
    EXPECT_LT(rb->transform().position().y, -10.0f);
    // Exactly two events also proves that no collision callbacks are sent for a trigger pair.
    ASSERT_EQ(onCrate->events.size(), 2u);
    EXPECT_EQ(onCrate->events[0], "trigger enter");
    EXPECT_EQ(onCrate->events[1], "trigger exit");
    EXPECT_EQ(onCrate->triggers[0], zone);
    ASSERT_EQ(onZone->events.size(), 2u);
    EXPECT_EQ(onZone->triggers[0]->entity(), rb->entity());
}

TEST_F(RigidbodyTest, QueryOnlyCollidersAndIgnoredLayersNeverTouch) {
    Ground();
    Rigidbody* ghost = Crate({0, 2, 0});
    // The ghost keeps its default layer, so its fall through the ground depends on queryOnly
    // alone; the other crate tests the layer rule alone.
    ghost->entity()->GetComponent<BoxCollider>()->queryOnly = true;
    Rigidbody* other = Crate({5, 2, 0});
    other->entity()->layer = 9;
    Physics::IgnoreLayerCollision(0, 9);
    Runtime::RunFrames(100, 0.02f);
    EXPECT_LT(ghost->transform().position().y, -5.0f);
    EXPECT_LT(other->transform().position().y, -5.0f);
}

TEST_F(RigidbodyTest, MaterialsCombineFrictionAndBounce) {
    BoxCollider* ground = Ground();
    auto ice = std::make_shared<PhysicMaterial>();
    ice->dynamicFriction = 0.0f;
    // Minimum picks the 0 whatever friction the crate brings, so the slider should keep nearly all
    // of its 5 m/s for a second.
    ice->frictionCombine = PhysicMaterialCombine::Minimum;
    ground->sharedMaterial = ice;
    Rigidbody* slider = Crate({0, 0.5f, 0});
    slider->SetVelocity({5, 0, 0});
    Runtime::RunFrames(50, 0.02f);
    EXPECT_NEAR(slider->velocity().x, 5.0f, 0.1f);

    Runtime::Reset();
    PhysicsWorld::Reset();
    BoxCollider* floor = Ground();
    auto rubber = std::make_shared<PhysicMaterial>();
    rubber->bounciness = 0.9f;
    rubber->bounceCombine = PhysicMaterialCombine::Maximum;
    floor->sharedMaterial = rubber;
    Rigidbody* ball = Crate({0, 3, 0});
    float highest = 0.0f;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        Runtime::RunFrames(1, 0.02f);
        // Upward speed marks the first bounce. Heights count only after it, or the starting height
        // of 3 would pass the check.
        if (ball->velocity().y > 0.5f) landed = true;
        if (landed) highest = std::max(highest, ball->transform().position().y);
    }
    // A drop of 2.5 m with bounciness 0.9 ideally returns 0.81 x 2.5 = 2 m, to a centre height
    // near 2.5.
    EXPECT_GT(highest, 1.5f);
}

TEST_F(RigidbodyTest, SpringJointHoldsTheRelativePlacementStiffly) {
    Rigidbody* anchorBody = Crate({0, 5, 0}, 1000.0f, "hull");
    anchorBody->isKinematic = true;
    Rigidbody* node = Crate({0, 4, 0}, 1.0f, "node");
    // A small box keeps the node at y = 4 clear of the hull crate, whose underside is at 4.5, so
    // only the joint holds it up.
    node->entity()->GetComponent<BoxCollider>()->size = Vector3(0.2f);
    auto* joint = node->entity()->AddComponent<SpringJoint>();
    joint->connectedBody = anchorBody;
    joint->spring = 5000.0f;
    joint->damper = 50.0f;
    // Slack of 0.015 plus 9.81 / 5000 = 0.002 of stretch gives a sag of about 0.017, inside the
    // 0.03 tolerance.
    joint->maxDistance = 0.015f;
    Runtime::RunFrames(100, 0.02f);
    // Gravity stretches it by about m g / k past the slack: 2 mm.
    EXPECT_NEAR(node->transform().position().y, 4.0f, 0.03f);
    EXPECT_LT(glm::length(node->velocity()), 0.05f);
    // It follows the body it hangs on.
    anchorBody->transform().SetPosition({1, 5, 0});
    Runtime::RunFrames(100, 0.02f);
    EXPECT_NEAR(node->transform().position().x, 1.0f, 0.03f);
}

TEST_F(RigidbodyTest, SleepingBodiesWakeWhenPushed) {
    Ground();
    Rigidbody* rb = Crate({0, 0.5f, 0});
    Runtime::RunFrames(300, 0.02f);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 0, 500}, ForceMode::Impulse);
    // Waking must happen in AddForce itself, as no frame has run since.
    EXPECT_FALSE(rb->IsSleeping());
    Runtime::RunFrames(10, 0.02f);
    EXPECT_GT(rb->transform().position().z, 0.5f);
}
