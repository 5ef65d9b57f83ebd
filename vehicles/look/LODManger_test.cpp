// Level of detail from a vehicle's low-detail copy: which meshes pair up, where the low-detail meshes end up,
// the groups' levels, one vehicle at a time, and the vehicles that keep their full-detail meshes only.
#include "vehicles/look/LODManger.h"

#include "engine/assets/Mesh.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "tests/support/TestSupport.h"
#include "vehicles/assembly/TankInitSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Halvorn::Core;
using Engine::Entity;
using Engine::Vector3;

namespace {

// At 0.05 s a frame, the five-frame wait after each mesh lasts 0.25 s, so the four meshes of the
// test vehicle take about 1 s.
constexpr float kFrame = 0.05f;

// Returns the same mesh object for the same name, kept in a static map across tests. The extents
// of 0.5 make a unit cube, which gives the groups a size above zero.
std::shared_ptr<Engine::Mesh> MeshNamed(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Engine::Mesh>> meshes;
    // The lookup inserts an empty pointer for a new name, and the reference lets the lines below
    // fill that entry in place.
    auto& m = meshes[name];
    if (!m) {
        m = std::make_shared<Engine::Mesh>();
        m->name = name;
        m->bounds.extents = Vector3(0.5f);
    }
    return m;
}

Entity* Node(const std::string& name, Entity* parent, const Vector3& localPosition = Vector3(0.0f)) {
    Entity* e = Entity::Create(name, parent ? &parent->transform() : nullptr);
    e->transform().SetLocalPosition(localPosition);
    return e;
}

// The renderer matters as much as the filter: pairing needs the filter's mesh, while the levels
// and their bounds are built from renderers.
Entity* MeshNode(const std::string& name, Entity* parent, const std::string& mesh,
                 const Vector3& localPosition = Vector3(0.0f)) {
    Entity* e = Node(name, parent, localPosition);
    e->AddComponent<Engine::MeshFilter>()->mesh = MeshNamed(mesh);
    e->AddComponent<Engine::MeshRenderer>();
    return e;
}

// A vehicle with full-detail parts and a low-detail copy in the holder under its LOD node:
//   Vehicle / Model / TankTransform / Turret / TurretMesh          (mesh "Turret")
//                                  / Hull / HullMesh               (mesh "Hull")
//                   / LeftWheels / Wheel1, RightWheels / Wheel2   (mesh "Wheel")
//                   / LODSystem (LODManger) / Holder (inactive) / Copy / TankTransform / Turret / TurretLow
//                                                                                   / Other / OtherLow
//                                                                                   / Hull / HullLow
//                                                                      / WheelLow
struct LodVehicle {
    Entity* root = nullptr;
    Entity* model = nullptr;
    LODManger* lod = nullptr;
    // Refs: parts of the copy are destroyed by the replacement.
    Engine::Ref<Entity> copy;
    // Keyed by node name as given at creation. The keys stay valid after the replacement renames
    // the low-detail nodes.
    std::map<std::string, Engine::Ref<Entity>> parts;
};

LodVehicle MakeVehicle(const std::string& vehicleName, const Vector3& at) {
    LodVehicle v;
    v.root = Node("Vehicle", nullptr, at);
    // The root itself is called "Vehicle", so the rule for skipped vehicles can be met only
    // through the name on this component.
    v.root->AddComponent<TankInitSystem>()->VehicleName = vehicleName;
    v.model = Node(vehicleName, v.root);
    Entity* tank = Node("TankTransform", v.model);
    // The mesh sits 0.2 above its parent while TurretLow is made at zero, so equal local positions
    // afterwards prove that the pose was copied.
    v.parts["TurretMesh"] = MeshNode("TurretMesh", Node("Turret", tank, Vector3(0, 2, 0)), "Turret", Vector3(0, 0.2f, 0));
    v.parts["HullMesh"] = MeshNode("HullMesh", Node("Hull", tank), "Hull");
    // Both wheels use the mesh "Wheel" and the copy has just one low-detail wheel, which sets up
    // the case of one mesh matched twice.
    v.parts["Wheel1"] = MeshNode("Wheel1", Node("LeftWheels", v.model, Vector3(-1, 0, 0)), "Wheel", Vector3(0, 0, 1));
    v.parts["Wheel2"] = MeshNode("Wheel2", Node("RightWheels", v.model, Vector3(1, 0, 0)), "Wheel", Vector3(0, 0, -1));

    // Placed directly under the model so that the component's grandparent is the vehicle's root,
    // the node the copy is moved to.
    Entity* system = Node("LODSystem", v.model);
    v.lod = system->AddComponent<LODManger>();
    Entity* holder = Node("Holder", system);
    v.copy = Node("Copy", holder);
    Entity* lowTank = Node("TankTransform", v.copy);
    v.parts["TurretLow"] = MeshNode("TurretLow", Node("Turret", lowTank), "Turret");
    // Same mesh as the turret but under a parent with another name, so this one must stay
    // unmatched.
    v.parts["OtherLow"] = MeshNode("OtherLow", Node("Other", lowTank), "Turret");
    v.parts["HullLow"] = MeshNode("HullLow", Node("Hull", lowTank), "Hull");
    v.parts["WheelLow"] = MeshNode("WheelLow", v.copy, "Wheel");
    holder->SetActive(false);
    // The copy is switched off itself, besides lying under an inactive holder, so SetLOD has to
    // activate it and not merely take it out.
    v.copy->SetActive(false);
    v.lod->LODMeshes = holder;
    v.lod->OriginMesh = v.model;
    return v;
}

// The groups made under a node.
std::vector<Engine::LODGroup*> GroupsUnder(Entity* node) {
    std::vector<Engine::LODGroup*> out;
    for (int i = 0; i < node->transform().childCount(); ++i) {
        Entity* e = node->transform().GetChild(i)->entity();
        if (e->name == "LOD")
            if (auto* g = e->GetComponent<Engine::LODGroup>()) out.push_back(g);
    }
    return out;
}

// Uses the turret as the sign of a start because its mesh is the first to be replaced. Its group
// appears in the first step after the delays, before the other meshes get theirs.
bool Started(const LodVehicle& v) { return !GroupsUnder(v.parts.at("TurretMesh")->transform().parent()->entity()).empty(); }

// isFree is static and would stay false if a test ended in the middle of a replacement, making the
// next test's vehicle wait an extra second. It is therefore reset on both sides of each test.
struct LodTest : ::testing::Test {
    void SetUp() override {
        Engine::Runtime::Reset();
        LODManger::ResetStatics();
        Engine::Time::SetTimeScale(1.0f);
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        LODManger::ResetStatics();
    }
    static void RunSeconds(float s) { Engine::Runtime::RunSeconds(s, kFrame); }
};

}  // namespace

// No frame is run, so this sees just what SetLOD does at once and nothing of the replacement.
TEST_F(LodTest, SetLodParksTheCopyFarBelowUnderTheGrandparent) {
    LodVehicle v = MakeVehicle("T-26", Vector3(5, 0, 5));
    v.lod->SetLOD(true);
    EXPECT_TRUE(v.lod->isMine);
    EXPECT_EQ(v.lod->LODMeshes.get(), v.copy.get()) << "the holder's first child is the copy";
    EXPECT_TRUE(v.copy->activeSelf());
    EXPECT_EQ(v.copy->transform().parent(), &v.root->transform()) << "the LOD node's grandparent";
    // The vehicle stands at (5, 0, 5); a position set relative to it would have come out as (5,
    // -1000, 5).
    EXPECT_EQ(v.copy->transform().position(), Vector3(0, -1000, 0));
}

TEST_F(LodTest, MatchingMeshesBecomeTwoLevelGroupsAndAReusedLowMeshEndsAtItsLastMatch) {
    LodVehicle v = MakeVehicle("T-26", Vector3(0.0f));
    TestSupport::LogCapture log;
    v.lod->SetLOD(false);
    RunSeconds(9.9f);
    EXPECT_FALSE(Started(v)) << "ten seconds first";
    // Brings the time to 11.9 s. The replacement needs the 10 s delay and about 1 s for four
    // meshes, so it is finished by then.
    RunSeconds(2.0f);
    EXPECT_TRUE(log.Contains("LOD"));
    // Four and not eight, although OriginMesh is the model that held the copy at first: SetLOD had
    // moved the copy out to the root before the search.
    EXPECT_EQ(v.lod->TankMeshes.size(), 4u);
    EXPECT_EQ(v.lod->LoDMeshes.size(), 4u);
    EXPECT_TRUE(LODManger::isFree);
    EXPECT_FALSE(v.copy) << "the rest of the copy is gone";

    struct Case {
        const char* full;
        const char* low;
        const char* lowName;
        float height;
    } cases[] = {
        // Under "TankTransform" the parents must carry the same name too: OtherLow shares the mesh, not the parent.
        {"TurretMesh", "TurretLow", "TurretLow_LOD", 0.15f},
        {"HullMesh", "HullLow", "HullLow_LOD", 0.15f},
        // Elsewhere the mesh alone decides; both wheels take WheelLow, which ends with the last.
        {"Wheel1", "WheelLow", "WheelLow_LOD_LOD", 0.35f},
        {"Wheel2", "WheelLow", "WheelLow_LOD_LOD", 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        Entity* full = v.parts[c.full].get();
        Entity* low = v.parts[c.low].get();
        ASSERT_TRUE(full && low);
        // Each full-detail mesh has a parent of its own in this vehicle, so exactly one group is
        // expected under each parent.
        auto groups = GroupsUnder(full->transform().parent()->entity());
        ASSERT_EQ(groups.size(), 1u);
        Engine::LODGroup* g = groups.front();
        EXPECT_EQ(g->transform().localPosition(), Vector3(0.0f));
        ASSERT_EQ(g->lods.size(), 2u);
        EXPECT_FLOAT_EQ(g->lods[0].screenRelativeTransitionHeight, c.height);
        EXPECT_FLOAT_EQ(g->lods[1].screenRelativeTransitionHeight, 0.0f);
        ASSERT_EQ(g->lods[0].renderers.size(), 1u);
        EXPECT_EQ(g->lods[0].renderers[0].get(), full->GetComponent<Engine::MeshRenderer>());
        ASSERT_EQ(g->lods[1].renderers.size(), 1u);
        // For the two wheels this is the same renderer: both groups refer to WheelLow.
        EXPECT_EQ(g->lods[1].renderers[0].get(), low->GetComponent<Engine::MeshRenderer>());
        EXPECT_EQ(low->name, c.lowName);
        EXPECT_GT(g->size, 0.0f);
    }
    // Where the low-detail meshes are now.
    Entity* turret = v.parts["TurretMesh"].get();
    EXPECT_EQ(v.parts["TurretLow"]->transform().parent(), turret->transform().parent());
    EXPECT_EQ(v.parts["TurretLow"]->transform().localPosition(), turret->transform().localPosition());
    Entity* wheel2 = v.parts["Wheel2"].get();
    // Wheel2 is handled after Wheel1, so its parent and pose are the ones that remain.
    EXPECT_EQ(v.parts["WheelLow"]->transform().parent(), wheel2->transform().parent());
    EXPECT_EQ(v.parts["WheelLow"]->transform().localPosition(), wheel2->transform().localPosition());
    EXPECT_FALSE(v.parts["OtherLow"]) << "unmatched: gone with the copy";
}

// Both delays end at 10 s. The first vehicle clears the flag, the second finds it cleared and
// waits one more second, then starts at 11 s while the first works on until about 12 s.
TEST_F(LodTest, TwoVehiclesAtOnceTheSecondStartsOneSecondAfterTheFirst) {
    LodVehicle a = MakeVehicle("T-26", Vector3(0.0f));
    LodVehicle b = MakeVehicle("M109", Vector3(20, 0, 0));
    a.lod->SetLOD(false);
    b.lod->SetLOD(false);
    double startA = -1.0, startB = -1.0;
    bool aRunningWhenBStarted = false;
    // Frames of 0.1 s: the first takes 4 meshes x 5 frames = 2 s, longer than the second's wait.
    const float frame = 0.1f;
    // The limit of 20 s ends the loop when a vehicle never starts; its start time then stays at -1
    // and the checks below fail.
    while (Engine::Time::timeAsDouble() < 20.0 && (startA < 0.0 || startB < 0.0)) {
        Engine::Runtime::Frame(frame);
        if (startA < 0.0 && Started(a)) startA = Engine::Time::timeAsDouble();
        if (startB < 0.0 && Started(b)) {
            startB = Engine::Time::timeAsDouble();
            // The copy is destroyed at the end of a replacement, so a live reference means that
            // the first vehicle is still at work.
            aRunningWhenBStarted = static_cast<bool>(a.copy);
        }
    }
    ASSERT_GE(startA, 0.0);
    ASSERT_GE(startB, 0.0);
    EXPECT_NEAR(startA, 10.0, frame + 1e-3);
    // Start times are read once per frame, so they can be off by up to one frame of 0.1 s.
    EXPECT_NEAR(startB - startA, 1.0, frame + 1e-3);
    EXPECT_TRUE(aRunningWhenBStarted) << "the second does not wait for the first to finish";
    // The second vehicle still has its four meshes to do, about 20 frames, or 1 s at the shorter
    // frame used here.
    RunSeconds(3.0f);
    EXPECT_TRUE(LODManger::isFree);
}

TEST_F(LodTest, TheTwoListedVehiclesKeepTheirFullDetailMeshesOnly) {
    // A content-specific rule kept as it is: these two names drop their low-detail copy.
    for (const char* name : {"IS-3", "Leopard1"}) {
        SCOPED_TRACE(name);
        LodVehicle v = MakeVehicle(name, Vector3(0.0f));
        v.lod->SetLOD(false);
        // Half a second past the delay is enough, since a skipped vehicle is finished in the step
        // in which it starts.
        RunSeconds(10.5f);
        EXPECT_FALSE(v.copy);
        EXPECT_FALSE(Started(v));
        EXPECT_TRUE(v.lod->TankMeshes.empty());
        EXPECT_TRUE(LODManger::isFree);
        // Removed at once, so the first vehicle is not in the scene when the next name is tried.
        Engine::DestroyImmediate(v.root);
    }
}

TEST_F(LodTest, AHolderWithoutACopyIsReportedAndNothingStarts) {
    LodVehicle v = MakeVehicle("T-26", Vector3(0.0f));
    // Destroyed immediately, so the holder has no child left when SetLOD counts them in the same
    // frame.
    Engine::DestroyImmediate(v.copy.get());
    TestSupport::LogCapture log;
    v.lod->SetLOD(true);
    EXPECT_TRUE(log.Contains("no low-detail copy"));
    RunSeconds(11.0f);
    EXPECT_FALSE(Started(v));
    // The call passed true, but it returned before isMine was stored.
    EXPECT_FALSE(v.lod->isMine);
}
