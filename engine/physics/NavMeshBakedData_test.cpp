// Saved bakes: the mesh built from a saved bake answers as the baked one, obstacles still carve it, and damaged
// or foreign data builds nothing.
#include "engine/physics/NavMesh.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/NavMeshObstacle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace Engine;

namespace {

struct NavMeshBakedDataTest : ::testing::Test {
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

void Block(const Vector3& pos, const Vector3& size) {
    Entity* e = Entity::Create("block");
    e->transform().SetPosition(pos);
    e->AddComponent<BoxCollider>()->size = size;
}

NavMeshBuildSettings Settings() {
    NavMeshBuildSettings s;
    s.agentRadius = 0.5f;
    s.cellSize = 0.25f;
    s.tileSize = 32;
    return s;
}

// A 40 m floor with a wall across it that has a 6 m gap in the middle.
void WallWithGap() {
    Block({0, -0.5f, 0}, {40, 1, 40});
    Block({0, 1.5f, -11.5f}, {1, 3, 17});
    Block({0, 1.5f, 11.5f}, {1, 3, 17});
}

std::vector<Vector3> Corners(const Vector3& from, const Vector3& to) {
    NavMeshPath path;
    NavMesh::CalculatePath(from, to, path);
    return path.corners;
}

}  // namespace

TEST_F(NavMeshBakedDataTest, AMeshFromASavedBakeAnswersAsTheBakedOneAndStillCarves) {
    WallWithGap();
    const NavMeshBuildSettings s = Settings();
    ASSERT_TRUE(NavMesh::Bake(s));
    const std::vector<Vector3> around = Corners({-10, 0, -15}, {10, 0, -15});
    const std::vector<Vector3> through = Corners({-10, 0, 0}, {10, 0, 0});
    ASSERT_GE(around.size(), 3u);
    const std::vector<std::uint8_t> saved = NavMesh::SaveBakedData();
    ASSERT_FALSE(saved.empty());

    NavMesh::Clear();
    EXPECT_TRUE(NavMesh::SaveBakedData().empty());
    ASSERT_TRUE(NavMesh::LoadBakedData(NavMesh::CollectSceneSources(s), s, saved));
    ASSERT_TRUE(NavMesh::IsBuilt());
    EXPECT_EQ(Corners({-10, 0, -15}, {10, 0, -15}), around);
    EXPECT_EQ(Corners({-10, 0, 0}, {10, 0, 0}), through);
    EXPECT_EQ(NavMesh::SaveBakedData().size(), saved.size());

    // The gap closes under a carving obstacle: the tiles it touches are baked again from the scene's geometry.
    Entity* block = Entity::Create("blocker");
    block->transform().SetPosition({0, 1, 0});
    auto* o = block->AddComponent<NavMeshObstacle>();
    o->carving = true;
    o->size = Vector3(2, 2, 6);
    Runtime::RunFrames(40, 0.02f);
    ASSERT_TRUE(o->isCarved());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshBakedDataTest, DamagedOrForeignDataBuildsNothing) {
    WallWithGap();
    const NavMeshBuildSettings s = Settings();
    ASSERT_TRUE(NavMesh::Bake(s));
    const std::vector<std::uint8_t> good = NavMesh::SaveBakedData();
    const std::vector<NavMeshBuildSource> sources = NavMesh::CollectSceneSources(s);
    ASSERT_GT(good.size(), 64u);
    const std::size_t firstTile = 16;  // magic, format, count, first size: the first tile's header starts here

    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"empty", [](auto& d) { d.clear(); }},
        {"wrong magic", [](auto& d) { d[0] ^= 0xff; }},
        {"newer format", [](auto& d) { d[4] = 2; }},
        {"cut in a tile", [](auto& d) { d.resize(d.size() - 10); }},
        {"bytes after the last tile", [](auto& d) { d.push_back(0); }},
        {"one tile more than there is", [](auto& d) { d[8] += 1; }},
        {"a tile's size past the end", [](auto& d) { d[12] = d[13] = d[14] = 0xff; }},
        {"a tile that is not a tile", [&](auto& d) { std::memset(d.data() + firstTile, 0, 8); }},
        // The polygon count follows magic, version, x, y, layer and user id, six 4-byte fields.
        {"a tile whose counts do not match its size", [&](auto& d) { d[firstTile + 24] += 1; }},
        {"the same tile twice",
         [](auto& d) {
             std::uint32_t size = 0;
             std::memcpy(&size, d.data() + 12, 4);
             std::vector<std::uint8_t> tile(d.begin() + 12, d.begin() + 16 + size);
             d.insert(d.end(), tile.begin(), tile.end());
             d[8] += 1;
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data = good;
        c.damage(data);
        TestSupport::LogCapture log;
        EXPECT_FALSE(NavMesh::LoadBakedData(sources, s, data)) << c.name;
        EXPECT_FALSE(NavMesh::IsBuilt()) << c.name;
        EXPECT_TRUE(log.Contains("saved bake")) << c.name;
    }

    // A saved bake of other geometry: its tiles lie where this floor has none.
    NavMeshBuildSource small;
    small.vertices = {{0, 0, 0}, {0, 0, 6}, {6, 0, 6}, {6, 0, 0}};
    small.indices = {0, 1, 2, 0, 2, 3};
    TestSupport::LogCapture log;
    EXPECT_FALSE(NavMesh::LoadBakedData({small}, s, good));
    EXPECT_FALSE(NavMesh::IsBuilt());
    EXPECT_TRUE(log.Contains("does not fit"));
    // And the good data still builds.
    EXPECT_TRUE(NavMesh::LoadBakedData(sources, s, good));
}
