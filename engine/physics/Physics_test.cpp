// Casts and overlaps: the three rules (inside origin, back faces, query-only and triggers), layer masks, shapes.
#include "engine/physics/Physics.h"

#include "engine/assets/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Both resets run before and after each test, so no entity, body or collider left by another test
// can turn up in a cast. Nearly all tests share one pattern: place colliders along an axis, cast
// along it, and compare the hit with a distance worked out from positions and sizes.
struct PhysicsQueryTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        PhysicsWorld::Reset();
    }
    void TearDown() override {
        Runtime::Reset();
        PhysicsWorld::Reset();
    }
};

// Builds an entity with one box collider, layer and position set before the component is added and
// the size after it. `size` is full edge length: a size of 2 centred at z = 10 has its near face
// at z = 9. The entity owns the collider, so callers just borrow the pointer.
BoxCollider* Box(const Vector3& pos, const Vector3& size, int layer = 0) {
    Entity* e = Entity::Create("box");
    e->layer = layer;
    e->transform().SetPosition(pos);
    auto* b = e->AddComponent<BoxCollider>();
    b->size = size;
    return b;
}

}  // namespace

TEST_F(PhysicsQueryTest, RayReportsNearestHitWithPointNormalAndDistance) {
    // The near faces lie at z = 9 and z = 19, so the nearest hit has distance 9, and its normal
    // points back at the ray along -z.
    BoxCollider* near = Box({0, 0, 10}, {2, 2, 2});
    Box({0, 0, 20}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    // Without a Rigidbody above the collider, the hit falls back to the collider's own transform
    // and a null body.
    EXPECT_EQ(hit.transform, &near->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The last argument caps the length of the ray: 8.5 ends short of the face at 9.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 8.5f));
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
}

TEST_F(PhysicsQueryTest, RayStartingInsideAColliderDoesNotReportIt) {
    // Each case holds a function that builds its shape around the origin. The shapes are made
    // inside the loop, not in the table, because the loop resets the world before each one.
    struct Case {
        const char* shape;
        Collider* (*make)();
    } cases[] = {
        {"box", [] { return static_cast<Collider*>(Box({0, 0, 0}, {2, 2, 2})); }},
        {"sphere",
         [] {
             auto* s = Entity::Create("s")->AddComponent<SphereCollider>();
             s->radius = 1.0f;
             return static_cast<Collider*>(s);
         }},
        {"capsule",
         [] {
             auto* c = Entity::Create("c")->AddComponent<CapsuleCollider>();
             c->direction = 2;
             c->height = 3.0f;
             return static_cast<Collider*>(c);
         }},
        {"convex mesh",
         [] {
             auto* m = Entity::Create("m")->AddComponent<MeshCollider>();
             m->sharedMesh = Mesh::Box({2, 2, 2});
             // Convex makes the mesh a solid with an inside, like the other three shapes; the
             // plain triangle mesh is covered by the back-face test.
             m->convex = true;
             return static_cast<Collider*>(m);
         }},
    };
    for (const auto& c : cases) {
        // Clears the previous case, whose shape would still surround the origin and whose far box
        // would still stand at z = 10.
        Runtime::Reset();
        PhysicsWorld::Reset();
        Collider* inner = c.make();
        BoxCollider* behind = Box({0, 0, 10}, {2, 2, 2});
        RaycastHit hit;
        // The ray has to leave the inner shape without reporting it and go on to the box behind,
        // so a plain miss would fail here as well.
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << c.shape;
        EXPECT_EQ(hit.collider, behind) << c.shape;
        // From outside the same shape is hit.
        ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit)) << c.shape;
        EXPECT_EQ(hit.collider, inner) << c.shape;
        // The box, the sphere of radius 1 and the mesh have their near side at z = -1, 4 units
        // from a start at z = -5. An upper bound is used instead of an exact value so that a shape
        // reaching further towards the ray passes too.
        EXPECT_LT(hit.distance, 4.01f) << c.shape;
    }
}

TEST_F(PhysicsQueryTest, MeshBackFacesNeverCount) {
    // A closed box mesh: a ray from inside would only meet back faces.
    auto* m = Entity::Create("hull")->AddComponent<MeshCollider>();
    // Edges of 4 put the faces at z = -2 and z = 2. From the centre there is just the back of a
    // face ahead, hence no hit; from z = -10 the front is 10 - 2 = 8 away.
    m->sharedMesh = Mesh::Box({4, 4, 4});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // A single plane seen from below is a back face.
    auto* plane = Entity::Create("plane")->AddComponent<MeshCollider>();
    plane->sharedMesh = Mesh::Plane(10, 10);
    // The plane is raised to y = 10, clear of the hull, whose top is at y = 2. Both vertical rays
    // start above that top, so the hull can't be what the upward ray misses or the downward one
    // hits.
    plane->transform().SetPosition({0, 10, 0});
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 1, 0}, hit));
    ASSERT_TRUE(Physics::Raycast({0, 15, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 10.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

// The trigger's near face is at z = 1.5 and the armour's at z = 4. The trigger is in front, so the
// collider reported shows directly whether triggers were counted.
TEST_F(PhysicsQueryTest, QueryOnlyCollidersAreSeenTriggersOnlyWhenAsked) {
    BoxCollider* armour = Box({0, 0, 5}, {2, 2, 2});
    armour->queryOnly = true;
    BoxCollider* zone = Box({0, 0, 2}, {1, 1, 1});
    zone->isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, armour);
    // The argument of the call wins over the global flag, which is still off here; the Ignore case
    // below shows the same with the flag on.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);
    // Calls that pass no trigger argument follow this flag, so the same plain cast now stops at
    // the zone.
    Physics::queriesHitTriggers = true;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, zone);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, armour);
    // The sphere covers z = 4.5 to 5.5, inside the armour (4 to 6) and clear of the zone (1.5 to
    // 2.5). The single result is the query-only box, so overlaps see those too.
    auto found = Physics::OverlapSphere({0, 0, 5}, 0.5f);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(PhysicsQueryTest, LayerMasksSelectWhatCastsSee) {
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Terrian"));
    ASSERT_TRUE(LayerMask::SetLayerName(9, "HitBox"));
    EXPECT_FALSE(LayerMask::SetLayerName(10, "HitBox"));  // one name, one layer
    EXPECT_EQ(LayerMask::NameToLayer("HitBox"), 9);
    // This name is known without being set by the test; an unknown name gives -1, which must not
    // be used as a shift count.
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("nothing"), -1);
    // A mask has one bit for each layer number: layers 8 and 9 give 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Terrian", "HitBox"}), (1 << 8) | (1 << 9));

    // The near faces are at 2.5, 5.5 and 8.5. The closest box is on the layer that default casts
    // leave out, so the collider returned tells which mask was applied.
    Box({0, 0, 3}, {1, 1, 1}, 2);  // Ignore Raycast
    BoxCollider* hitbox = Box({0, 0, 6}, {1, 1, 1}, 9);
    BoxCollider* ground = Box({0, 0, 9}, {1, 1, 1}, 8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, hitbox);
    // Only bit 8 is set, so the ray passes through the two nearer boxes and reaches the ground.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"Terrian"})));
    EXPECT_EQ(hit.collider, ground);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider->entity()->layer, 2);
    // Nothing is on layer 4 yet. The same cast succeeds below once the ground box is moved there,
    // with no frame run in between.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 4));
    // Changing an entity's layer takes effect at once.
    ground->entity()->layer = 4;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 4));
}

TEST_F(PhysicsQueryTest, SphereCastSkipsWhatItStartsInAndSweepsShapes) {
    // Spans -1 to 1 on each axis, so the cast sphere of radius 0.5 starts wholly inside it and
    // must pass it over.
    Box({0, 0, 0}, {2, 2, 2});
    auto* ball = Entity::Create("ball")->AddComponent<SphereCollider>();
    ball->radius = 1.0f;
    ball->transform().SetPosition({0, 0, 10});
    BoxCollider* wall = Box({0, 0, 20}, {10, 10, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, ball);
    // The spheres touch when their centres are 1 + 0.5 = 1.5 apart, so the centre travels 10 - 1.5
    // = 8.5. The contact point lies 0.5 further on, at z = 9.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    // Offset sideways the sphere misses the ball but not the wide wall.
    ASSERT_TRUE(Physics::SphereCast({3, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 19.0f, 2e-2f);
    auto all = Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1});
    // The box around the start is left out here too, leaving the ball and the wall, nearest first.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(PhysicsQueryTest, ClosestPointAndBounds) {
    BoxCollider* b = Box({10, 0, 0}, {2, 4, 2});
    // A quarter turn about y swaps the x and z edges, which are equal, so the bounds keep their
    // numbers: the near face stays at x = 10 - 1 = 9 and the y extent at 2. No frame is run before
    // the bounds are read.
    b->transform().SetEulerAngles({0, 90, 0});
    Bounds bb = b->bounds();
    EXPECT_NEAR(bb.center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(bb.extents.y, 2.0f, 1e-4f);
    Vector3 p = b->ClosestPoint({0, 0, 0});
    EXPECT_NEAR(p.x, 9.0f, 1e-4f);
    // A point already inside the box comes back unchanged instead of being pushed out to a face.
    Vector3 inside = b->ClosestPoint({10, 0.5f, 0});
    EXPECT_NEAR(inside.y, 0.5f, 1e-5f);
    auto* s = Entity::Create("s")->AddComponent<SphereCollider>();
    s->radius = 2.0f;
    Vector3 q = s->ClosestPoint({0, 10, 0});
    EXPECT_NEAR(q.y, 2.0f, 1e-4f);
}

TEST_F(PhysicsQueryTest, CollidersOnABodyMoveWithItAndReportIt) {
    Entity* hull = Entity::Create("hull");
    auto* rb = hull->AddComponent<Rigidbody>();
    // With gravity on, the hull would have dropped by the end of the run and the rays at y = 2
    // would miss for the wrong reason.
    rb->useGravity = false;
    Entity* turret = Entity::Create("turret", &hull->transform());
    turret->transform().SetLocalPosition({0, 2, 0});
    auto* armour = turret->AddComponent<BoxCollider>();
    armour->queryOnly = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 2, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, armour);
    EXPECT_EQ(hit.rigidbody, rb);
    // The collider is on the turret, yet the hit names the hull, since the transform reported is
    // the one that carries the body.
    EXPECT_EQ(hit.transform, &hull->transform());
    EXPECT_EQ(armour->attachedRigidbody(), rb);
    rb->SetVelocity({5, 0, 0});
    // 50 steps of 0.02 s at 5 units per second move the hull 5 units. Default drag is 0, so no
    // speed is lost on the way.
    Runtime::RunFrames(50, 0.02f);  // one second
    EXPECT_NEAR(hull->transform().position().x, 5.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 2, -10}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({5, 2, -10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, armour);
}

TEST_F(PhysicsQueryTest, StaticCollidersFollowTheirTransform) {
    BoxCollider* b = Box({0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    b->transform().SetPosition({0, 0, 8});
    Runtime::RunFrames(1, 0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The near face is half an edge before the centre: 8 - 0.5 = 7.5, and with the size raised to
    // 3, 8 - 1.5 = 6.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    b->size = Vector3(3, 3, 3);
    Runtime::RunFrames(1, 0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    // Disabling counts for the very next cast, whereas the move and resize above are each given a
    // frame first.
    b->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// The pose sync skips colliders nothing moved; after steps of standing still, every kind of edit a collider hangs
// from is still seen: a parent moved, the centre set, a parent turned on a body, a new parent, the body scaled.
TEST_F(PhysicsQueryTest, SettledCollidersStillFollowEveryEditTheyHangFrom) {
    Entity* stand = Entity::Create("stand");
    Entity* post = Entity::Create("post", &stand->transform());
    auto* sign = post->AddComponent<BoxCollider>();
    // The box keeps its default edge of 1, so its near face is at 5 - 0.5 = 4.5. Moving the stand
    // by 2 makes that 6.5, and shifting the centre by -1 makes it 5.5.
    post->transform().SetLocalPosition({0, 0, 5});

    Entity* hull = Entity::Create("hull");
    hull->transform().SetPosition({20, 0, 0});
    auto* rb = hull->AddComponent<Rigidbody>();
    // Kinematic, so gravity leaves the hull at (20, 0, 0) and the edits below are all that can
    // move the plate.
    rb->isKinematic = true;
    Entity* ring = Entity::Create("ring", &hull->transform());
    Entity* plate = Entity::Create("plate", &ring->transform());
    plate->transform().SetLocalPosition({0, 0, 3});
    auto* armour = plate->AddComponent<BoxCollider>();
    // Lets the colliders stand still for a few steps first; edits made straight away would not
    // test the skipping of settled ones.
    Runtime::RunFrames(5, 0.02f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    stand->transform().SetPosition({0, 0, 2});  // the parent of the collider's entity
    Runtime::RunFrames(2, 0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    sign->center = Vector3(0, 0, -1);
    Runtime::RunFrames(2, 0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);

    // On the body: the plate sits 3 m ahead of the hull until the ring turns it to the hull's right.
    ASSERT_TRUE(Physics::Raycast({20, 10, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, armour);
    // Turning +z onto +x takes the plate from (20, 0, 3) to (23, 0, 0). The old spot is checked to
    // be empty as well, so a stale copy would be caught.
    ring->transform().SetLocalRotation(Math::AngleAxis(90.0f, Math::Up));
    Runtime::RunFrames(2, 0.02f);
    EXPECT_FALSE(Physics::Raycast({20, 10, 3}, {0, -1, 0}, hit));
    ASSERT_TRUE(Physics::Raycast({23, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, armour);
    // Moved under another entity of the same body, keeping its world pose, then set 2 m above it.
    Entity* mast = Entity::Create("mast", &hull->transform());
    plate->transform().SetParent(&mast->transform());
    plate->transform().SetLocalPosition({0, 2, 0});
    Runtime::RunFrames(2, 0.02f);
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, armour);
    // The plate's centre is at y = 2 and its top at 2.5. Scaling the hull by 2 doubles offset and
    // size, putting the centre at 4 and the top at 4 + 1 = 5.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    // The hull scaled: the plate grows and moves out with it.
    hull->transform().SetLocalScale({2, 2, 2});
    Runtime::RunFrames(2, 0.02f);
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, armour);
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
}

// A body's own moves leave the colliders under it alone, Bullet carries them; what rides on a body without
// being part of it (a trigger), and what stays under an entity whose body has gone, still follows every move.
TEST_F(PhysicsQueryTest, CollidersFollowMovesAcrossWhereABodyIsOrWas) {
    Entity* hull = Entity::Create("hull");
    hull->transform().SetPosition({0, 0, 10});
    hull->AddComponent<Rigidbody>()->isKinematic = true;
    Entity* sensor = Entity::Create("sensor", &hull->transform());
    auto* zone = sensor->AddComponent<BoxCollider>();
    zone->isTrigger = true;

    Entity* crate = Entity::Create("crate");
    crate->transform().SetPosition({10, 0, 10});
    auto* crateBody = crate->AddComponent<Rigidbody>();
    crateBody->isKinematic = true;
    Entity* lid = Entity::Create("lid", &crate->transform());
    auto* lidBox = lid->AddComponent<BoxCollider>();
    // The lid has to be part of the crate's body before that body is destroyed, and the frames
    // after it let the change be taken in before anything moves.
    Runtime::RunFrames(3, 0.02f);
    DestroyImmediate(crateBody);
    Runtime::RunFrames(3, 0.02f);

    struct Case {
        const char* name;
        Transform* moved;
        Vector3 to;
        Collider* collider;
        bool triggers;
    } cases[] = {
        {"the body a trigger rides on", &hull->transform(), {0, 0, 20}, zone, true},
        {"the entity whose body went", &crate->transform(), {10, 0, 20}, lidBox, false},
    };
    for (const Case& c : cases) {
        c.moved->SetPosition(c.to);
        Runtime::RunFrames(2, 0.02f);
        // The lid is solid, so its case ignores triggers; the zone would never be reported that
        // way and has to ask for them.
        const auto triggers = c.triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.to + Vector3(0, 10, 0), {0, -1, 0}, hit, 100.0f, ~0, triggers)) << c.name;
        EXPECT_EQ(hit.collider, c.collider) << c.name;
        // Ten units back along z is where the collider stood before the move, so this shows it has
        // left its old place.
        EXPECT_FALSE(Physics::Raycast(c.to + Vector3(0, 10, -10), {0, -1, 0}, hit, 100.0f, ~0, triggers)) << c.name;
    }
}

TEST_F(PhysicsQueryTest, BadInputIsLoggedAndHarmless) {
    TestSupport::LogCapture log;
    // Zero height with the ray running exactly through its plane: the box must give no hit and a
    // log entry, and must work again once its size is valid.
    BoxCollider* flat = Box({0, 0, 5}, {1, 0, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(log.Contains("size is zero"));
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(log.Contains("not finite"));
    flat->size = Vector3(1, 1, 1);
    Runtime::RunFrames(1, 0.02f);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // A NaN written into a body's transform is put back, never reaching the world.
    auto* rb = Entity::Create("body")->AddComponent<Rigidbody>();
    rb->entity()->AddComponent<SphereCollider>();
    rb->transform().SetPosition({nan, 0, 0});
    Runtime::RunFrames(2, 0.02f);
    EXPECT_TRUE(std::isfinite(rb->transform().position().x));
    // Both calls are refused before reaching Bullet, so the velocity read next is still finite,
    // and each refusal logs an error with the entity's name.
    rb->SetVelocity({nan, 0, 0});
    rb->AddForce({0, nan, 0});
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
    EXPECT_TRUE(log.Contains("Rigidbody on 'body'"));
    LayerMask::SetLayerName(40, "x");
    Physics::IgnoreLayerCollision(-1, 3);
    // A lower bound, so an error that is logged more than once doesn't fail the test.
    EXPECT_GE(log.CountType(LogType::Error), 4);
}
