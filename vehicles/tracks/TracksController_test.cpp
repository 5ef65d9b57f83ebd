// Link-by-link tracks: the link count, the alternating frame schedule, link travel by game time, bad tracks,
// and the sample vehicles' real tracks: nodes on the road-wheel bones over a bump, sagging spring nodes, and
// links riding the loop at each side's track speed.
#include "testing/vehicles/TrackTestRig.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "tests/support/TestSupport.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/assembly/VehicleTextData.h"
#include "vehicles/assembly/VehicleTrackData.h"
#include "vehicles/drive/TankTracksController.h"
#include "vehicles/tracks/TrackSpring.h"
#include "vehicles/tracks/TracksController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace Halvorn::Core;
namespace Rig = Halvorn::Core::SampleDriveRig;
using Engine::Vector3;
using Nodes = std::vector<Engine::Ref<Engine::Entity>>;

namespace {

// Steps the runtime frame by frame and watches how far trackSpline.tracksDisplacement moves and
// where the links end up. The plain tests use MakeTrack, a bare track with no drive, so they write
// Velocity themselves unless they set TTC. The sample tests build whole vehicles through
// TrackTestRig and steer them with accelG and steerG. Both rest on one global runtime, physics
// world and clock, so a test that loops over cases calls SetUp again to start clean. At this step
// of 0.02 s, a side that works on every second frame covers 0.04 s at a time.
constexpr float kStep = 0.02f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The template has a named root and no mesh, which is enough where only the count and placement of
// the links matter.
std::shared_ptr<Engine::EntityTemplate> LinkTemplate() {
    auto t = std::make_shared<Engine::EntityTemplate>();
    t->root.name = "Link";
    return t;
}

// A track entity at `at` with nodes at the given local positions, set up and initialised like the assembly does.
struct TestTrack {
    Engine::Entity* entity = nullptr;
    TracksController* controller = nullptr;
};
// Nodes, template and spacing must be in place before Initialized, which checks them and makes the
// links at once. TTC stays unset and Velocity stays 0, so the links hold still until a test writes
// a speed. A null link leads to the missing-template error.
TestTrack MakeTrack(const std::vector<Vector3>& local, float distance, bool right = false,
                    std::shared_ptr<Engine::EntityTemplate> link = LinkTemplate(), Vector3 at = Vector3(0.0f)) {
    TestTrack t;
    // The right track is the one called TrackFalse; the sample vehicles' tracks carry the same two
    // names.
    t.entity = Engine::Entity::Create(right ? "TrackFalse" : "TrackTrue");
    t.entity->transform().SetPosition(at);
    t.controller = t.entity->AddComponent<TracksController>();
    t.controller->isRight = right;
    t.controller->Distance = distance;
    t.controller->TrackMesh = std::move(link);
    for (const Vector3& p : local) {
        Engine::Entity* n = Engine::Entity::Create("Node", &t.entity->transform());
        n->transform().SetLocalPosition(p);
        // The order of insertion is the order around the loop, with the last node joining back to
        // the first.
        t.controller->TrackPoints.emplace_back(n);
    }
    t.controller->isAnimated = true;
    t.controller->Initialized();
    return t;
}

// Four sides of 2 m. At a spacing of 0.5 m this gives 8 / 0.5 = 16, plus 3, so 19 links.
const std::vector<Vector3> kSquare = {{0, 0, 0}, {0, 0, 2}, {0, 2, 2}, {0, 2, 0}};  // closed length 8

// The ground is there for the vehicles of the derived fixture; the bare tracks have no bodies and
// do not need it.
struct TracksTest : ::testing::Test {
    void SetUp() override {
        Rig::ResetWorld();
        Rig::MakeFlatGround();
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
    }
};

}  // namespace

TEST_F(TracksTest, LinkCountIsTheLoopOverTheSpacingRoundedHalfToEvenPlusThree) {
    struct Case {
        float loop, spacing;
        int links;
    };
    // The first two cases are the halves: 1.25 / 0.5 = 2.5 goes down to 2 and 1.75 / 0.5 = 3.5
    // goes up to 4, giving 5 and 7 links. 4.3 / 0.12 is about 35.8, so 36 + 3 = 39. The loop of no
    // length still gets the 3 extra links.
    const Case cases[] = {{1.25f, 0.5f, 5}, {1.75f, 0.5f, 7}, {2.0f, 0.5f, 7}, {4.3f, 0.12f, 39}, {0.0f, 0.5f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        // Two nodes half the loop apart close a loop of that length.
        TestTrack t = MakeTrack({{0, 0, 0}, {0, 0, c.loop / 2}}, c.spacing);
        ASSERT_TRUE(t.controller->initialized());
        EXPECT_NEAR(t.controller->Length, c.loop, 1e-5f);
        EXPECT_EQ(t.controller->Count, c.links);
        ASSERT_EQ(t.controller->TrackInstances.size(), static_cast<std::size_t>(c.links));
        for (const auto& link : t.controller->TrackInstances) {
            ASSERT_TRUE(link);
            EXPECT_EQ(link->transform().parent(), &t.entity->transform());
            // Matters above all for the loop of length 0, where a division by the length would
            // spread NaN into the positions.
            EXPECT_TRUE(Finite(link->transform().position()));
        }
    }
}

TEST_F(TracksTest, RightSideWorksOnEvenFramesLeftOnOddAtTheSpeedItLastRead) {
    TestTrack left = MakeTrack(kSquare, 0.5f, false);
    TestTrack right = MakeTrack(kSquare, 0.5f, true);
    // With no drive set, AnimateTracks leaves Velocity alone, so these values last for the whole
    // test.
    left.controller->Velocity = 3.6f;    // 1 m/s
    right.controller->Velocity = -7.2f;  // 2 m/s backward
    // The first move of a side is counted but not measured. The links were placed when the track
    // was made, and the next working frame comes one frame later for one side and two for the
    // other, so the first step may be only half as long.
    int leftMoves = 0, rightMoves = 0;
    for (int i = 0; i < 12; ++i) {
        const float l0 = left.controller->trackSpline.tracksDisplacement;
        const float r0 = right.controller->trackSpline.tracksDisplacement;
        Engine::Runtime::Frame(kStep);
        const bool even = Engine::Time::frameCount() % 2 == 0;
        const float dl = left.controller->trackSpline.tracksDisplacement - l0;
        const float dr = right.controller->trackSpline.tracksDisplacement - r0;
        // A frame is worked by exactly one side, so the displacement must change on that side and
        // stay exactly equal on the other.
        EXPECT_EQ(dl != 0.0f, !even) << "frame " << Engine::Time::frameCount();
        EXPECT_EQ(dr != 0.0f, even) << "frame " << Engine::Time::frameCount();
        // After the first, each side's step covers the two frames since its last one.
        if (dl != 0.0f && leftMoves++ > 0) {
            // 1 m/s over two frames of 0.02 s is 0.04 m; the right side below covers twice that,
            // backward.
            EXPECT_NEAR(dl, 1.0f * 2 * kStep, 1e-4f);
        }
        if (dr != 0.0f && rightMoves++ > 0) {
            EXPECT_NEAR(dr, -2.0f * 2 * kStep, 1e-4f);
        }
    }
    // Twelve consecutive frames hold six even and six odd ones, whichever parity the run starts
    // on.
    EXPECT_EQ(leftMoves, 6);
    EXPECT_EQ(rightMoves, 6);
    // Not animated: nothing moves.
    left.controller->isAnimated = false;
    const float held = left.controller->trackSpline.tracksDisplacement;
    Engine::Runtime::RunFrames(4, kStep);
    EXPECT_EQ(left.controller->trackSpline.tracksDisplacement, held);
}

TEST_F(TracksTest, LinkTravelDependsOnGameTimeNotOnTheFrameRate) {
    for (float fps : {24.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        SetUp();
        TestTrack left = MakeTrack(kSquare, 0.5f, false);
        TestTrack right = MakeTrack(kSquare, 0.5f, true);
        // 9 / 3.6 = 2.5 m/s, so one second covers 2.5 m. That stays short of the 8 m loop, and the
        // displacement does not restart within the measurement.
        left.controller->Velocity = right.controller->Velocity = 9.0f;  // 2.5 m/s
        Engine::Runtime::RunSeconds(1.0f, 1.0f / fps);
        // 2.5 m in the second, less at most the two frames since a side's last step.
        for (TracksController* c : {left.controller, right.controller}) {
            EXPECT_LE(c->trackSpline.tracksDisplacement, 2.5f + 1e-3f);
            // The lower bound widens at low rates: at 24 frames per second two frames are worth
            // 2.5 * 2 / 24, about 0.21 m, and at 144 only about 0.03 m.
            EXPECT_GE(c->trackSpline.tracksDisplacement, 2.5f - 2.5f * 2.0f / fps - 1e-3f);
        }
        // Game time, so a held clock holds the links (once each side has taken the time that passed before).
        Engine::Time::SetTimeScale(0.0f);
        // Two frames contain one working frame for either side, so both have caught up before the
        // held value is read.
        Engine::Runtime::RunFrames(2, 1.0f / fps);
        const float held = left.controller->trackSpline.tracksDisplacement;
        Engine::Runtime::RunFrames(6, 1.0f / fps);
        EXPECT_EQ(left.controller->trackSpline.tracksDisplacement, held);
        Engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(TracksTest, SpeedComesFromTheDriveAndIsKeptWhenTheDriveIsGone) {
    Engine::Entity* hull = Engine::Entity::Create("Hull");
    auto* drive = hull->AddComponent<TankTracksController>();
    drive->leftTrackSpeed = 3.6f;
    drive->rightTrackSpeed = -3.6f;
    TestTrack left = MakeTrack(kSquare, 0.5f, false);
    TestTrack right = MakeTrack(kSquare, 0.5f, true);
    // The drive is attached after Initialized, so Velocity is still 0 here and takes the drive's
    // speed on the side's next working frame.
    left.controller->TTC = drive;
    right.controller->TTC = drive;
    Engine::Runtime::RunFrames(4, kStep);
    EXPECT_FLOAT_EQ(left.controller->Velocity, 3.6f);
    EXPECT_FLOAT_EQ(right.controller->Velocity, -3.6f);
    EXPECT_GT(left.controller->trackSpline.tracksDisplacement, 0.0f);
    EXPECT_LT(right.controller->trackSpline.tracksDisplacement, 0.0f);
    Engine::Destroy(hull);
    Engine::Runtime::RunFrames(2, kStep);
    // The reference must read as empty once the drive is destroyed, because AnimateTracks tests it
    // before reading a speed and otherwise keeps the last Velocity.
    ASSERT_FALSE(left.controller->TTC);
    const float before = left.controller->trackSpline.tracksDisplacement;
    Engine::Runtime::RunFrames(10, kStep);
    EXPECT_FLOAT_EQ(left.controller->Velocity, 3.6f);
    // Ten frames span five working frames of the left side, each worth 0.04 s, so the travel is
    // 0.2 m at 1 m/s whatever the parity at the start.
    EXPECT_NEAR(left.controller->trackSpline.tracksDisplacement - before, 1.0f * 10 * kStep, 1e-4f);
}

TEST_F(TracksTest, NodesOnOneSpotGiveFiniteLinksEvenWhileTheTrackRuns) {
    const std::vector<Vector3> cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 1}, {0, 1, 1}, {0, 0, 1}},
    };
    for (const auto& nodes : cases) {
        SetUp();
        // In the first case the nodes lie on the track entity's own origin, so the direction from
        // a link to the centre, which its up is turned toward, has no length either.
        TestTrack t = MakeTrack(nodes, 0.25f, false, LinkTemplate(), {1, 2, 3});
        ASSERT_TRUE(t.controller->initialized());
        // 30 km/h is about 8.3 m/s, so 0.6 s carries the links about 5 m, past the end of the
        // second loop, which is about 3.4 m long.
        t.controller->Velocity = 30.0f;
        Engine::Runtime::RunFrames(30, kStep);
        EXPECT_TRUE(std::isfinite(t.controller->Length));
        EXPECT_TRUE(std::isfinite(t.controller->trackSpline.tracksDisplacement));
        for (const auto& link : t.controller->TrackInstances) {
            EXPECT_TRUE(Finite(link->transform().position()));
            const Engine::Quaternion q = link->transform().rotation();
            // One sum covers all four parts, since a NaN or an infinity in any of them keeps the
            // sum from being finite.
            EXPECT_TRUE(std::isfinite(q.w + q.x + q.y + q.z));
        }
    }
}

TEST_F(TracksTest, ATrackWithoutNodesTemplateOrSpacingMakesNoLinksAndSaysWhy) {
    struct Case {
        const char* what;
        std::vector<Vector3> nodes;
        float spacing;
        bool link;
        const char* log;
    };
    // Each case breaks one condition only, because Initialized returns at the first that fails:
    // nodes, then template, then spacing. NaN is caught because the check there is written as a
    // negated "greater than 0", which a NaN comparison also fails.
    const Case cases[] = {
        {"one node", {{0, 0, 0}}, 0.2f, true, "at least two nodes"},
        {"no nodes", {}, 0.2f, true, "at least two nodes"},
        {"no template", kSquare, 0.2f, false, "no link template"},
        {"zero spacing", kSquare, 0.0f, true, "not a positive length"},
        {"negative spacing", kSquare, -0.1f, true, "not a positive length"},
        {"spacing not a number", kSquare, std::numeric_limits<float>::quiet_NaN(), true, "not a positive length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        TestSupport::LogCapture log;
        TestTrack t = MakeTrack(c.nodes, c.spacing, false, c.link ? LinkTemplate() : nullptr);
        EXPECT_FALSE(t.controller->initialized());
        EXPECT_TRUE(t.controller->TrackInstances.empty());
        EXPECT_TRUE(log.Contains(c.log));
        Engine::Runtime::RunFrames(4, kStep);  // and the frames after do nothing
        // Update returns early while initialized() is false, although isAnimated is set.
        EXPECT_EQ(t.controller->trackSpline.tracksDisplacement, 0.0f);
    }
    // A spacing far too fine for the loop is capped, with a warning.
    TestSupport::LogCapture log;
    // 8 m at 1 mm would be 8000 links, above the limit of 2000. The 3 extra links come on top of
    // the limit, so 2003 are made.
    TestTrack fine = MakeTrack(kSquare, 0.001f);
    EXPECT_EQ(fine.controller->Count, TracksController::kMaxLinks + 3);
    EXPECT_TRUE(log.Contains("too many links"));
}

// ---- The sample vehicles' tracks ----

namespace {

// The parameter is the name of the sample vehicle to build, so each test below runs once per
// vehicle.
struct SampleTracksTest : TracksTest, ::testing::WithParamInterface<const char*> {
    // Drops the vehicle from 0.3 m and runs two seconds so that it settles on its wheels. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value; callers
    // must therefore check the sides they use before going on.
    TrackTestRig::TrackedVehicle Spawn() {
        TrackTestRig::TrackedVehicle tv = TrackTestRig::Build(GetParam(), {0.0f, 0.3f, 0.0f});
        EXPECT_TRUE(tv.vehicle.drive && tv.vehicle.drive->isInited);
        EXPECT_TRUE(tv.left && tv.right);
        if (tv.vehicle.drive) Engine::Runtime::RunSeconds(2.0f, kStep);
        return tv;
    }
    static const VehicleTrackData& Data(const TrackTestRig::TrackedVehicle& tv) {
        return *tv.vehicle.data->PTCParameter.TrackData;
    }
    // Distance from p to the closed polygon through the nodes.
    static float ToLoop(const Vector3& p, const Nodes& nodes) {
        // Stays at the largest float when there are no nodes, so an upper limit on the distance
        // then fails.
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Vector3 a = nodes[i]->transform().position();
            const Vector3 b = nodes[(i + 1) % nodes.size()]->transform().position();
            const Vector3 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            // Projects p onto the edge and clamps to its ends. Two nodes on one spot make an edge
            // of length 0, where u = 0 measures to that spot and avoids 0 / 0.
            const float u = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, glm::length(p - (a + u * ab)));
        }
        return best;
    }
};

}  // namespace

TEST_P(SampleTracksTest, TrackDataMakesAClosedLoopOfNodesSpringsAndLinksUnderTheDynamicsRoot) {
    // Uses Build directly rather than Spawn, so the checks see the track as it was assembled,
    // before the test steps any frame that could move wheels or springs.
    TrackTestRig::TrackedVehicle tv = TrackTestRig::Build(GetParam(), {0.0f, 0.3f, 0.0f});
    ASSERT_TRUE(tv.left && tv.right);
    const VehicleTrackData& data = Data(tv);
    auto* refs = tv.vehicle.root->GetComponent<VehicleComponentsReferenceManager>();
    ASSERT_TRUE(refs && refs->VehicleDynamics);
    // The vehicle's LeftTrack and RightTrack objects are switched off while the link tracks are in
    // use.
    EXPECT_FALSE(refs->LeftTrack->activeSelf());
    EXPECT_FALSE(refs->RightTrack->activeSelf());
    ASSERT_TRUE(data.TrackMesh);
    for (TracksController* c : {tv.left, tv.right}) {
        const bool right = c == tv.right;
        SCOPED_TRACE(right ? "right" : "left");
        EXPECT_EQ(c->isRight, right);
        EXPECT_EQ(c->entity()->name, right ? "TrackFalse" : "TrackTrue");
        EXPECT_EQ(c->transform().parent(), &refs->VehicleDynamics->transform());
        EXPECT_EQ(c->transform().localPosition(), right ? data.RightTrackCenter : data.LeftTrackCenter);
        EXPECT_EQ(c->Distance, data.TrackDistance);
        EXPECT_EQ(c->TTC.get(), tv.vehicle.drive);
        EXPECT_TRUE(c->isAnimated);
        ASSERT_EQ(c->TrackPoints.size(), data.RelativeBones.size());
        // The loop closes: its length is at least the polygon through the nodes.
        float polygon = 0.0f;
        for (std::size_t i = 0; i < c->TrackPoints.size(); ++i)
            polygon += glm::distance(c->TrackPoints[i]->transform().position(),
                                     c->TrackPoints[(i + 1) % c->TrackPoints.size()]->transform().position());
        EXPECT_NEAR(c->Length, polygon, 1e-3f);
        EXPECT_GT(c->Length, 6.0f);
        EXPECT_EQ(c->Count, static_cast<int>(std::nearbyint(c->Length / c->Distance)) + 3);
        ASSERT_EQ(c->TrackInstances.size(), static_cast<std::size_t>(c->Count));
        for (const auto& link : c->TrackInstances) {
            ASSERT_TRUE(link);
            EXPECT_EQ(link->transform().parent(), &c->transform());
            EXPECT_TRUE(link->GetComponent<Engine::MeshRenderer>()) << "the link template's mesh";
            // Placed at once, on the loop, with its up toward the track centre inside the loop.
            const Vector3 p = link->transform().position();
            EXPECT_LT(ToLoop(p, c->TrackPoints), 0.12f);
            // A positive product only asks for less than a right angle between the link's up and
            // the way to the centre, which leaves room for links on the slopes and bends.
            EXPECT_GT(glm::dot(link->transform().up(), glm::normalize(c->transform().position() - p)), 0.0f);
        }
        // Node i is road wheel i's track bone, and the listed nodes hang on springs to the hull.
        const auto& bones = right ? tv.vehicle.drive->rightTrackBones : tv.vehicle.drive->leftTrackBones;
        // Must hold before the loop below indexes both lists with the same i.
        ASSERT_EQ(bones.size(), c->TrackPoints.size());
        for (std::size_t i = 0; i < c->TrackPoints.size(); ++i) {
            Engine::Entity* node = c->TrackPoints[i];
            EXPECT_EQ(bones[i].get(), node);
            // SpringNode counts from 1 and i from 0, so an entry of 11 means node 10.
            const bool sprung = std::count(data.SpringNode.begin(), data.SpringNode.end(), static_cast<int>(i) + 1) > 0;
            EXPECT_EQ(node->GetComponent<TrackSpring>() != nullptr, sprung) << "node " << i;
            EXPECT_EQ(node->GetComponent<Engine::Rigidbody>() != nullptr, sprung) << "node " << i;
            if (auto* joint = node->GetComponent<Engine::SpringJoint>()) {
                EXPECT_EQ(joint->connectedBody.get(), tv.vehicle.body);
                EXPECT_EQ(joint->spring, 5000.0f);
                EXPECT_EQ(joint->maxDistance, 0.015f);
                EXPECT_TRUE(node->GetComponent<TrackSpring>()->Inited);
            }
        }
    }
    // Without a listed node the spring checks above would pass with nothing to look at.
    EXPECT_FALSE(data.SpringNode.empty());
}

TEST_P(SampleTracksTest, BoneNodesFollowTheirRoadWheelsOverABump) {
    TrackTestRig::TrackedVehicle tv = Spawn();
    ASSERT_TRUE(tv.left);
    TankTracksController& drive = *tv.vehicle.drive;
    const Engine::Transform& hull = tv.vehicle.root->transform();
    const int wheels = std::min<int>(static_cast<int>(drive.leftWheelData.size()), 10);
    // Three wheels leave at least one between the two ends, so both the upright and the leaning
    // bones are covered.
    ASSERT_GE(wheels, 3);
    // A 6 cm step under the left track only, a few metres ahead.
    constexpr float kBump = 0.06f;
    const float x = tv.leftNodes[0]->transform().position().x;
    Engine::Entity* bump = Engine::Entity::Create("Bump");
    // The box is centred at half its height, which puts its top at 6 cm. It reaches from z = 6.75
    // to 9.25 and lies in line with the left track.
    bump->transform().SetPosition({x, kBump / 2, 8.0f});
    bump->AddComponent<Engine::BoxCollider>()->size = Vector3(0.8f, kBump, 2.5f);

    std::vector<float> rest(wheels), highest(wheels, -1.0f);
    // Read after Spawn has let the vehicle settle, so the rises below are measured from standing
    // height and not from the drop.
    for (int i = 0; i < wheels; ++i) rest[i] = tv.leftNodes[i]->transform().position().y;
    drive.accelG = 1.0f;
    int checked = 0;
    // Ends once the hull is well past the bump; the 12 s limit keeps a vehicle that gets stuck
    // from looping for ever.
    for (int frame = 0; frame < static_cast<int>(12.0f / kStep) && hull.position().z < 16.0f; ++frame) {
        Engine::Runtime::Frame(kStep);
        const Vector3 up = hull.up();
        for (int i = 0; i < wheels; ++i) {
            const auto& w = drive.leftWheelData[i];
            const Vector3 node = tv.leftNodes[i]->transform().position();
            ASSERT_TRUE(Finite(node));
            highest[i] = std::max(highest[i], node.y - rest[i]);
            Engine::WheelHit hit;
            // A wheel in the air has no contact to measure from. Its height was already recorded
            // above, so a rise during such a frame still counts.
            if (!w.col->GetGroundHit(hit)) continue;
            // The bone sits 8 cm above its wheel's ground contact; the end wheels' bones lean out by 0.65 r.
            EXPECT_NEAR(glm::dot(node - hit.point, up), 0.08f, 0.005f) << "wheel " << i << " frame " << frame;
            const Vector3 local = hull.InverseTransformPoint(node);
            const Vector3 wheel = hull.InverseTransformPoint(w.wheelTransform->transform().position());
            // Wheel 0 is the front one, so its bone leans forward along z and the last wheel's
            // backward. With a radius of 0.4 m that would be 0.26 m either way.
            const float lean = i == 0 ? 0.65f * w.col->radius : i == wheels - 1 ? -0.65f * w.col->radius : 0.0f;
            EXPECT_NEAR(local.z - wheel.z, lean, 0.02f) << "wheel " << i;
            ++checked;
        }
    }
    EXPECT_GT(hull.position().z, 11.0f) << "the vehicle crossed the bump";
    // Wheels without contact are skipped, so this makes sure that enough contacts were really
    // compared.
    EXPECT_GT(checked, 100);
    // 0.8 of the bump is 4.8 cm, which lets a bone miss the full 6 cm as the hull tilts and the
    // suspension moves.
    for (int i = 0; i < wheels; ++i) EXPECT_GT(highest[i], 0.8f * kBump) << "node " << i << " rose with its wheel";
    // The links keep to the loop through the moving nodes.
    for (const auto& link : tv.left->TrackInstances)
        EXPECT_LT(ToLoop(link->transform().position(), tv.leftNodes), 0.12f);
}

TEST_P(SampleTracksTest, SpringNodesSagUnderGravityAndStayNearTheirPlaceOnTheHull) {
    TrackTestRig::TrackedVehicle tv = TrackTestRig::Build(GetParam(), {0.0f, 0.3f, 0.0f});
    ASSERT_TRUE(tv.left);
    const VehicleTrackData& data = Data(tv);
    const Engine::Transform& hull = tv.vehicle.root->transform();
    struct Sprung {
        Engine::Entity* node;
        Vector3 place;  // where the assembly put it, in the hull's frame
    };
    // The places must be taken right after Build: once frames run, the springs stretch and the
    // reference would already contain the sag.
    std::vector<Sprung> sprung;
    for (const Nodes* side : {&tv.leftNodes, &tv.rightNodes})
        for (int n : data.SpringNode)
            sprung.push_back({(*side)[n - 1], hull.InverseTransformPoint((*side)[n - 1]->transform().position())});
    ASSERT_FALSE(sprung.empty());
    // Works in the hull's frame, so the distance the vehicle has driven and its heading drop out
    // and only the movement against the hull remains.
    auto expectSag = [&](const char* when) {
        for (const Sprung& s : sprung) {
            const Vector3 d = hull.InverseTransformPoint(s.node->transform().position()) - s.place;
            // 15 mm of slack plus m g / k of stretch, straight down.
            EXPECT_GT(-d.y, 0.01f) << when;
            // A body of 1 kg, for example, would stretch the spring by 9.81 / 5000, about 2 mm,
            // for a total of 17 mm.
            EXPECT_LT(-d.y, 0.03f) << when;
            EXPECT_LT(std::hypot(d.x, d.z), 0.01f) << when;
        }
    };
    Engine::Runtime::RunSeconds(3.0f, kStep);
    expectSag("parked");

    // Hard acceleration, a pivot and a stop: the free run bounces but stays within a few centimetres.
    float worst = 0.0f;
    // The last leg has no input and lasts 3 s, so that the nodes come to rest before the sag is
    // checked again.
    const struct {
        float accel, steer, seconds;
    } legs[] = {{1.0f, 0.0f, 3.0f}, {0.0f, 1.0f, 2.0f}, {0.0f, 0.0f, 3.0f}};
    for (const auto& leg : legs) {
        tv.vehicle.drive->accelG = leg.accel;
        tv.vehicle.drive->steerG = leg.steer;
        for (int i = 0; i < static_cast<int>(leg.seconds / kStep); ++i) {
            Engine::Runtime::Frame(kStep);
            for (const Sprung& s : sprung) {
                const Vector3 at = s.node->transform().position();
                ASSERT_TRUE(Finite(at));
                // This offset includes the standing sag, so the limit of 8 cm below covers sag and
                // bounce together.
                worst = std::max(worst, glm::length(hull.InverseTransformPoint(at) - s.place));
            }
        }
    }
    EXPECT_LT(worst, 0.08f);
    expectSag("parked again");
}

TEST_P(SampleTracksTest, LinksRideTheLoopAtEachSidesTrackSpeedInEveryDirection) {
    struct Case {
        const char* what;
        float accel, steer;
        int leftSign, rightSign;
    };
    const Case cases[] = {
        {"forward", 1.0f, 0.0f, 1, 1},
        {"reverse", -1.0f, 0.0f, -1, -1},
        {"pivot right", 0.0f, 1.0f, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        TrackTestRig::TrackedVehicle tv = Spawn();
        ASSERT_TRUE(tv.left && tv.right);
        TankTracksController& drive = *tv.vehicle.drive;
        drive.accelG = c.accel;
        drive.steerG = c.steer;
        // Lets the vehicle get moving before the measurement, so that the start from rest is not
        // part of the averages.
        Engine::Runtime::RunSeconds(1.5f, kStep);

        struct Side {
            TracksController* c;
            const Nodes* nodes;
            float travelled = 0.0f, expected = 0.0f, time = 0.0f;
        };
        Side sides[] = {{tv.left, &tv.leftNodes}, {tv.right, &tv.rightNodes}};
        const Vector3 start = tv.vehicle.root->transform().position();
        float groundTime = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            float before[2], speed[2];
            // Must be read before the frame runs, since the links are placed from this value and
            // the displacement then moves on.
            for (int s = 0; s < 2; ++s) before[s] = sides[s].c->trackSpline.tracksDisplacement;
            Engine::Runtime::Frame(kStep);
            groundTime += kStep;
            for (int s = 0; s < 2; ++s) {
                TracksController& tc = *sides[s].c;
                const bool worked = tc.isRight == (Engine::Time::frameCount() % 2 == 0);
                if (!worked) {
                    EXPECT_EQ(tc.trackSpline.tracksDisplacement, before[s]);
                    continue;
                }
                // Exact equality holds only as long as the drive's speeds do not change in a frame
                // after the track has read them.
                EXPECT_EQ(tc.Velocity, tc.isRight ? drive.rightTrackSpeed : drive.leftTrackSpeed);
                speed[s] = tc.Velocity / 3.6f;
                // Each link sits on the freshly keyed spline at its parameter, and near the nodes' loop.
                for (std::size_t i = 0; i < tc.TrackInstances.size(); ++i) {
                    const Vector3 p = tc.TrackInstances[i]->transform().position();
                    // Link i sits i spacings ahead of the old displacement: at 0.5 m with a
                    // spacing of 0.12 m, link 3 is at 0.86 m.
                    const float t = before[s] + static_cast<float>(i) * tc.Distance;
                    ASSERT_LT(glm::length(p - tc.trackSpline.Evaluate(t)), 1e-4f) << "link " << i;
                    ASSERT_LT(ToLoop(p, *sides[s].nodes), 0.12f) << "link " << i;
                }
                const float moved = tc.trackSpline.tracksDisplacement - before[s];
                // A restart would otherwise count as a jump back of almost a whole loop. The step
                // is left out of travel, expectation and time alike, so the averages below stay
                // consistent.
                if (tc.trackSpline.tracksDisplacement == 0.0f) continue;  // restarted past the loop's end
                // At 10 km/h, for instance, the speed is 2.78 m/s and a step of 0.04 s moves the
                // links 0.11 m.
                EXPECT_NEAR(moved, speed[s] * 2 * kStep, 1e-4f);
                sides[s].travelled += moved;
                sides[s].expected += speed[s] * 2 * kStep;
                sides[s].time += 2 * kStep;
            }
        }
        for (int s = 0; s < 2; ++s) {
            const int sign = s == 0 ? c.leftSign : c.rightSign;
            // Multiplying by the expected sign turns travel in the right direction positive: -0.3
            // m in reverse becomes 0.3 m.
            EXPECT_GT(sides[s].travelled * static_cast<float>(sign), 0.05f) << (s ? "right" : "left");
            EXPECT_NEAR(sides[s].travelled, sides[s].expected, 1e-3f);
        }
        // Driving straight, the track runs as fast as the vehicle goes over the ground.
        if (c.steer == 0.0f) {
            // Start and end are joined by a straight line, which equals the path only when driving
            // straight; after a pivot it would be near zero, hence the condition above.
            const float ground = glm::length(tv.vehicle.root->transform().position() - start) / groundTime;
            // Divides by the side's own counted time rather than groundTime, because restarted
            // steps are missing from the travel.
            for (const Side& s : sides) EXPECT_NEAR(std::abs(s.travelled) / s.time, ground, 0.2f * ground);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, SampleTracksTest, ::testing::Values("t-26", "strv-103"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "strv-103" becomes "strv_103".
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });
