// The skid-mark ring and mesh, and the wheel emitters laying marks only while their vehicle moves above 1 m/s.
#include "vehicles/skidmarks/Skidmarks.h"

#include "engine/assets/Mesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "testing/vehicles/SampleDriveRig.h"
#include "tests/support/TestSupport.h"
#include "vehicles/drive/TankTracksController.h"
#include "vehicles/skidmarks/WheelSkidmarks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Halvorn::Core;
using Engine::Vector3;

namespace {

// The mark mesh is built only while a camera could draw it.
Engine::Camera* Watch() { return Engine::Entity::Create("Camera")->AddComponent<Engine::Camera>(); }

// Each test starts from an empty world with one enabled camera and a Skidmarks whose Start has
// run. Tests that need another order, such as changing maxMarks before Start, can't use this
// fixture.
struct SkidmarksTest : ::testing::Test {
    Skidmarks* marks = nullptr;
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
        Watch();
        auto* e = Engine::Entity::Create("Skidmarks");
        // Placed away from the origin so that the move done by Start can be observed.
        e->transform().SetPosition({5, 1, 5});
        marks = e->AddComponent<Skidmarks>();
        // This frame runs Start, which sizes the ring and attaches the mesh. Until then
        // AddSkidMark returns -1, because the ring's size differs from maxMarks, and mesh() would
        // dereference a null pointer.
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
    }
    const Engine::Mesh& mesh() const { return *marks->mesh; }
};

}  // namespace

TEST_F(SkidmarksTest, SetUpMovesToTheOriginAndMakesTheRingAndMesh) {
    EXPECT_EQ(Skidmarks::Instance.get(), marks);
    EXPECT_EQ(marks->transform().position(), Vector3(0.0f));
    EXPECT_EQ(marks->skidmarks.size(), 1024u);
    ASSERT_TRUE(marks->mesh);
    EXPECT_EQ(marks->GetComponent<Engine::MeshFilter>()->mesh, marks->mesh);
}

// Headless with no camera the mesh is left alone; the marks are kept and drawn once a camera looks.
TEST_F(SkidmarksTest, WithNoCameraTheMeshWaitsUntilOneLooks) {
    Engine::Camera* cam = Engine::Camera::allCameras().front();
    cam->entity()->SetActive(false);
    const Vector3 up(0, 1, 0);
    // The inner call is an argument of the outer one, so it runs first: it lays section 0 at z =
    // 0, and its number makes section 1 at z = 1 continue the same mark.
    marks->AddSkidMark({0, 0, 1}, up, 0.5f, marks->AddSkidMark({0, 0, 0}, up, 0.5f, -1));
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(mesh().vertices.empty());
    // LateUpdate returns before clearing the flag when no camera is enabled, which is what lets
    // the later frame still build the quad.
    EXPECT_TRUE(marks->updated);
    cam->entity()->SetActive(true);
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(mesh().vertices.size(), 4u);
    EXPECT_FALSE(marks->updated);
}

// Follows one mark through its first two sections, then checks positions, winding, alpha and
// tangents of the single quad between them.
TEST_F(SkidmarksTest, AMarkDrawsFromItsSecondSectionWithEdgesAcrossIt) {
    const Vector3 up(0, 1, 0);
    const int first = marks->AddSkidMark({0, 0, 0}, up, 0.9f, -1);
    EXPECT_EQ(first, 0);
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(mesh().vertices.empty()) << "the first section draws nothing";

    // The over-range intensity is deliberate: it is clamped, not refused, so the section still
    // gets number 1.
    EXPECT_EQ(marks->AddSkidMark({0, 0, 1}, up, 2.0f, first), 1);
    EXPECT_TRUE(marks->updated);
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_FALSE(marks->updated);
    ASSERT_EQ(mesh().vertices.size(), 4u);
    ASSERT_EQ(mesh().indices.size(), 6u);
    // Moving +Z on flat ground: across = cross(+Z, up) = -X, so the left edge is at -X.
    const float h = 0.275f * 0.5f;
    // Sections are lifted along the normal by groundOffset, 0.02 by default, so on flat ground the
    // whole quad sits at that height.
    const float y = 0.02f;
    // Vertices 0 and 1 belong to section 0, which had no direction when it was laid. Its edges and
    // tangent were filled in when section 1 arrived, so this also checks that back-fill.
    EXPECT_LT(glm::length(mesh().vertices[0] - Vector3(-h, y, 0)), 1e-5f);
    EXPECT_LT(glm::length(mesh().vertices[1] - Vector3(h, y, 0)), 1e-5f);
    EXPECT_LT(glm::length(mesh().vertices[2] - Vector3(-h, y, 1)), 1e-5f);
    EXPECT_LT(glm::length(mesh().vertices[3] - Vector3(h, y, 1)), 1e-5f);
    EXPECT_EQ(mesh().indices, (std::vector<std::uint32_t>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(mesh().uvs[3], Engine::Vector2(1, 1));
    ASSERT_EQ(marks->colors.size(), 4u);
    EXPECT_FLOAT_EQ(marks->colors[0].a, 0.9f);
    EXPECT_FLOAT_EQ(marks->colors[2].a, 1.0f) << "an intensity above 1 is stored as 1";
    EXPECT_EQ(marks->colors[2].r, 0.0f);
    EXPECT_EQ(marks->tangents[0], Engine::Vector4(-1, 0, 0, 1));

    // A negative intensity is refused and changes nothing.
    EXPECT_EQ(marks->AddSkidMark({0, 0, 2}, up, -0.1f, 1), -1);
    EXPECT_EQ(marks->numMarks, 2);
}

// Lays one section more than the ring holds, so that number 1024 wraps to slot 1024 % 1024 = 0 and
// overwrites section 0.
TEST_F(SkidmarksTest, TheRingReusesItsOldestSlotAndLeavesOutOverwrittenPredecessors) {
    const Vector3 up(0, 1, 0);
    int last = -1;
    // Feeding each returned number back as the predecessor makes all the sections one continuous
    // mark, 0.1 apart along Z.
    for (int i = 0; i < 1025; ++i) last = marks->AddSkidMark({0, 0, 0.1f * i}, up, 1.0f, last);
    EXPECT_EQ(last, 1024);
    EXPECT_FLOAT_EQ(marks->skidmarks[0].pos.z, 102.4f) << "section 1024 lives in slot 0";
    Engine::Runtime::Frame(1.0f / 60.0f);
    // 1025 sections in 1024 slots: slot 1 (section 1) lost its predecessor 0, the rest draw.
    EXPECT_EQ(mesh().vertices.size(), 4u * 1022u);
}

// The cross product of a step along the normal with the normal is zero, and normalising it would
// divide by zero. Section 1 finds no earlier tangent to fall back on, so it starts a new mark.
// Section 2 moves along Z and joins it, leaving one quad.
TEST_F(SkidmarksTest, MovingAlongTheNormalGivesNoNaN) {
    const Vector3 up(0, 1, 0);
    int last = marks->AddSkidMark({0, 0, 0}, up, 1.0f, -1);
    last = marks->AddSkidMark({0, 1, 0}, up, 1.0f, last);  // straight up
    last = marks->AddSkidMark({0, 1, 1}, up, 1.0f, last);
    Engine::Runtime::Frame(1.0f / 60.0f);
    for (const Vector3& v : mesh().vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_EQ(mesh().vertices.size(), 4u);
}

// Runs without the fixture because the fixture's frame would already have run Start with the
// default ring size.
TEST(SkidmarksRing, AnEmptyRingIsRefusedWithALogLine) {
    Engine::Runtime::Reset();
    TestSupport::LogCapture log;
    auto* marks = Engine::Entity::Create("Skidmarks")->AddComponent<Skidmarks>();
    // Must be set before the frame, since Start reads it once to size the ring. With zero,
    // AddSkidMark has to return before it takes a remainder by maxMarks.
    marks->maxMarks = 0;
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 1);
    EXPECT_EQ(marks->AddSkidMark({0, 0, 0}, {0, 1, 0}, 1.0f, -1), -1);
    Engine::Runtime::Reset();
}

// An emitter under a moving hull: speed above 1 m/s lays sections, exactly 1 m/s breaks the mark.
TEST_F(SkidmarksTest, AnEmitterLaysMarksOnlyAboveOneMetrePerSecond) {
    auto* hull = Engine::Entity::Create("Hull");
    auto* body = hull->AddComponent<Engine::Rigidbody>();
    // With gravity and drag off, the speed set below is not altered by either, which the case at
    // exactly 1 m/s depends on.
    body->useGravity = false;
    body->drag = 0.0f;
    hull->AddComponent<TankTracksController>();
    auto* emitterEntity = Engine::Entity::Create("Wheel", &hull->transform());
    auto* emitter = emitterEntity->AddComponent<WheelSkidmarks>();
    // Lets the emitter's Start run: it searches from the root of its hierarchy for the drive, then
    // takes the Rigidbody beside it.
    Engine::Runtime::Frame(0.02f);
    EXPECT_TRUE(emitter->vehicle);
    EXPECT_EQ(emitter->vehicleRigid.get(), body);

    struct Case {
        float speed;
        bool lays;
    };
    // Laying and non-laying speeds alternate, so the 0.5 case has to break a mark that the 1.5
    // case left open, and the 3.0 case has to begin a fresh one.
    for (const Case& c : {Case{1.0f, false}, Case{1.5f, true}, Case{0.5f, false}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.speed);
        const int before = marks->numMarks;
        body->SetVelocity({0, 0, c.speed});
        for (int i = 0; i < 5; ++i) Engine::Runtime::Frame(0.02f);
        if (c.lays) {
            EXPECT_GE(marks->numMarks - before, 4);
            EXPECT_EQ(emitter->lastSkidmark, marks->numMarks - 1);
            // Both slip amounts keep their default of 1, so the opacity is 1 * 0.5 + 1 / 2.5 =
            // 0.9.
            EXPECT_FLOAT_EQ(marks->skidmarks[(marks->numMarks - 1) % 1024].intensity, 0.9f);
        } else {
            EXPECT_LE(marks->numMarks - before, 1) << "at most the step before the speed was set";
            EXPECT_EQ(emitter->lastSkidmark, -1);
        }
    }
}

// A sample tank driving over flat ground with an emitter on each track.
TEST_F(SkidmarksTest, ADrivingSampleVehicleLeavesMarks) {
    SampleDriveRig::ResetWorld();
    SampleDriveRig::MakeFlatGround();
    Watch();
    // The emitters look up Skidmarks::Instance, the component that started last. Pointing marks at
    // this new one makes the checks below read the ring that they feed.
    marks = Engine::Entity::Create("Skidmarks")->AddComponent<Skidmarks>();
    auto v = SampleDriveRig::Build("t-26", {0, 0.3f, 0});
    ASSERT_TRUE(v.drive);
    // Both emitters write to the same ring, so their section numbers interleave. Each keeps its
    // own lastSkidmark, which holds the two marks apart.
    for (float x : {-1.05f, 1.05f}) {
        auto* e = Engine::Entity::Create("Skid", &v.root->transform());
        e->transform().SetLocalPosition({x, 0, 0});
        e->AddComponent<WheelSkidmarks>();
    }
    Engine::Runtime::RunSeconds(2.0f, 0.02f);  // dropped onto its suspension
    // The drop itself may exceed 1 m/s and lay sections, so standing still is judged against this
    // count and not against zero.
    const int settled = marks->numMarks;
    Engine::Runtime::RunSeconds(2.0f, 0.02f);
    EXPECT_EQ(marks->numMarks, settled) << "standing still";
    v.drive->accelG = 1.0f;
    Engine::Runtime::RunSeconds(4.0f, 0.02f);
    EXPECT_GT(marks->numMarks, 50);
    EXPECT_FALSE(marks->mesh->vertices.empty());
}
