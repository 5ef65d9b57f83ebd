// Height-field terrains: heights at world points match what rays hit, writes are checked and seen at once,
// bodies rest on terrain, several terrains side by side.
#include "engine/physics/Terrain.h"
#include "engine/assets/Texture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;

namespace {

struct TerrainTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        PhysicsWorld::Reset();
    }
    void TearDown() override {
        Runtime::Reset();
        PhysicsWorld::Reset();
    }
};

Terrain* MakeTerrain(const Vector3& pos, int res, const Vector3& size, float (*h)(int, int)) {
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(res);
    data->SetSize(size);
    TerrainData::HeightBlock block(res, std::vector<float>(res));
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) block[z][x] = h(x, z);
    EXPECT_TRUE(data->SetHeights(0, 0, block));
    Entity* e = Entity::Create("terrain");
    e->transform().SetPosition(pos);
    auto* t = e->AddComponent<Terrain>();
    t->terrainData = data;
    e->AddComponent<TerrainCollider>();
    return t;
}

float Bumps(int x, int z) { return 0.5f + 0.2f * std::sin(x * 0.7f) * std::cos(z * 0.45f) + 0.01f * ((x * 7 + z * 3) % 5); }
float Flat(int, int) { return 0.25f; }

}  // namespace

TEST_F(TerrainTest, SampleHeightMatchesWhatRaysHit) {
    Terrain* t = MakeTerrain({-50, -10, -30}, 65, {100, 20, 80}, Bumps);
    for (float x : {-49.0f, -20.3f, 0.0f, 13.7f, 41.2f})
        for (float z : {-29.0f, -5.5f, 12.25f, 47.9f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 50, z}, {0, -1, 0}, hit)) << x << "," << z;
            EXPECT_EQ(hit.collider->entity(), t->entity());
            EXPECT_NEAR(hit.point.y, t->SampleHeight({x, 0, z}) + t->GetPosition().y, 1e-3f) << x << "," << z;
            EXPECT_GT(hit.normal.y, 0.0f);
        }
    // Off the terrain's edge it reads the edge; from below the surface is a back face.
    EXPECT_NEAR(t->SampleHeight({-500, 0, -30}), t->SampleHeight({-50, 0, -30}), 1e-5f);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, -30, 0}, {0, 1, 0}, hit));
}

TEST_F(TerrainTest, NormalsFollowTheSlope) {
    // Rises by 20 m over 100 m along +x: the normal leans toward -x.
    Terrain* t = MakeTerrain({0, 0, 0}, 33, {100, 20, 100}, [](int x, int) { return x / 32.0f; });
    Vector3 n = t->GetInterpolatedNormal(0.5f, 0.5f);
    EXPECT_NEAR(n.x, -0.2f / std::sqrt(1.04f), 1e-3f);
    EXPECT_NEAR(n.z, 0.0f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({50, 50, 50}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.normal.x, n.x, 1e-3f);
}

TEST_F(TerrainTest, ACraterChangesWhatRaysHitAtOnce) {
    Terrain* t = MakeTerrain({0, 0, 0}, 65, {64, 40, 64}, Flat);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({32, 100, 32}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 10.0f, 1e-3f);
    auto block = t->terrainData->GetHeights(30, 30, 5, 5);
    ASSERT_EQ(block.size(), 5u);
    for (auto& row : block)
        for (float& v : row) v -= 0.1f;
    ASSERT_TRUE(t->terrainData->SetHeights(30, 30, block));
    ASSERT_TRUE(Physics::Raycast({32, 100, 32}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-3f);
    EXPECT_NEAR(t->SampleHeight({32, 0, 32}), 6.0f, 1e-3f);
    // A body resting there before the crater drops into it.
    Entity* crateE = Entity::Create("crate");
    crateE->transform().SetPosition({10, 10.5f, 10});
    crateE->AddComponent<BoxCollider>();
    auto* rb = crateE->AddComponent<Rigidbody>();
    Runtime::RunFrames(300, 0.02f);
    ASSERT_TRUE(rb->IsSleeping());
    auto under = t->terrainData->GetHeights(6, 6, 9, 9);
    for (auto& row : under)
        for (float& v : row) v = 0.0f;
    ASSERT_TRUE(t->terrainData->SetHeights(6, 6, under));
    Runtime::RunFrames(100, 0.02f);
    EXPECT_LT(rb->transform().position().y, 2.0f);
}

TEST_F(TerrainTest, WritesAreCheckedAndRefusedWhole) {
    TestSupport::LogCapture log;
    Terrain* t = MakeTerrain({0, 0, 0}, 33, {32, 10, 32}, Flat);
    TerrainData& d = *t->terrainData;
    TerrainData::HeightBlock two(2, std::vector<float>(2, 0.9f));
    struct Case {
        int x, z;
    } outside[] = {{-1, 0}, {0, -1}, {32, 0}, {32, 31}, {0, 32}};
    for (const auto& c : outside) {
        EXPECT_FALSE(d.SetHeights(c.x, c.z, two)) << c.x << "," << c.z;
    }
    EXPECT_EQ(log.CountType(LogType::Error), 5);
    TerrainData::HeightBlock ragged = {{0.1f, 0.2f}, {0.3f}};
    EXPECT_FALSE(d.SetHeights(0, 0, ragged));
    TerrainData::HeightBlock poisoned = {{0.1f, std::numeric_limits<float>::quiet_NaN()}};
    EXPECT_FALSE(d.SetHeights(0, 0, poisoned));
    EXPECT_FLOAT_EQ(d.GetHeight(0, 0), 0.25f);
    EXPECT_TRUE(d.GetHeights(30, 30, 5, 5).empty());
    // Values beyond 0..1 are clamped.
    TerrainData::HeightBlock high = {{3.0f, -2.0f}};
    EXPECT_TRUE(d.SetHeights(31, 32 - 1, high));
    EXPECT_FLOAT_EQ(d.GetHeight(31, 31), 1.0f);
    EXPECT_FLOAT_EQ(d.GetHeight(32, 31), 0.0f);
    // Alpha maps: layer 0 starts full; blocks are checked the same way.
    d.SetAlphamapResolution(16, 2);
    auto maps = d.GetAlphamaps(0, 0, 2, 1);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_FLOAT_EQ(maps[0][1][0], 1.0f);
    EXPECT_FLOAT_EQ(maps[0][1][1], 0.0f);
    maps[0][1] = {0.25f, 0.75f};
    EXPECT_TRUE(d.SetAlphamaps(0, 0, maps));
    EXPECT_FLOAT_EQ(d.GetAlphamaps(1, 0, 1, 1)[0][0][1], 0.75f);
    EXPECT_FALSE(d.SetAlphamaps(15, 0, maps));
}

TEST_F(TerrainTest, BodiesComeToRestOnTerrainAndSeveralTerrainsJoin) {
    MakeTerrain({0, 0, 0}, 33, {50, 10, 50}, Flat);
    MakeTerrain({50, 0, 0}, 33, {50, 10, 50}, [](int, int) { return 0.5f; });
    struct Case {
        float x, restY;
    } cases[] = {{25, 2.5f + 0.5f}, {75, 5.0f + 0.5f}};
    std::vector<Rigidbody*> bodies;
    for (const auto& c : cases) {
        Entity* e = Entity::Create("crate");
        e->transform().SetPosition({c.x, 20, 25});
        e->AddComponent<BoxCollider>();
        bodies.push_back(e->AddComponent<Rigidbody>());
    }
    Runtime::RunFrames(250, 0.02f);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_NEAR(bodies[i]->transform().position().y, cases[i].restY, 0.05f) << i;
        EXPECT_LT(glm::length(bodies[i]->velocity()), 0.05f) << i;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({75, 50, 10}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
}

namespace {
// A flat terrain with a raised square: the three by three samples from (cx, cz) at 0.75 of the height, a
// table top of two by two cells.
struct RaisedSquare {
    int cx, cz;
};
RaisedSquare gRaised{0, 0};
float RaisedAt(int x, int z) {
    return x >= gRaised.cx && x <= gRaised.cx + 2 && z >= gRaised.cz && z <= gRaised.cz + 2 ? 0.75f : 0.25f;
}

struct Touches : Component {
    int enters = 0, exits = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionExit(const Collision&) override { ++exits; }
};
}  // namespace

// A body falling onto a terrain meets it only once near it: the body must still land on a raised square
// little bigger than itself wherever it lies, at the field's edges and on terrains placed off the origin, and
// lifting it clear ends the touch.
TEST_F(TerrainTest, ABodyLandsOnARaisedSquareWhereverItLies) {
    struct Case {
        const char* name;
        Vector3 at;
        int cx, cz;
    } cases[] = {
        {"inside", {0, 0, 0}, 13, 7},
        {"first cell", {0, 0, 0}, 0, 0},
        {"last cell", {0, 0, 0}, 30, 30},
        {"off the origin", {-70.0f, -12.0f, 40.0f}, 20, 29},
        {"high up", {5.0f, 300.0f, -5.0f}, 2, 30},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        PhysicsWorld::Reset();
        gRaised = {c.cx, c.cz};
        // 32 m over 32 cells: a cell is a metre; the square stands 5 m above the rest.
        MakeTerrain(c.at, 33, {32, 10, 32}, RaisedAt);
        Entity* e = Entity::Create("crate");
        const Vector3 over = c.at + Vector3(c.cx + 1.0f, 9.5f, c.cz + 1.0f);
        e->transform().SetPosition(over);
        e->AddComponent<BoxCollider>()->size = Vector3(0.6f);
        auto* touches = e->AddComponent<Touches>();
        auto* rb = e->AddComponent<Rigidbody>();
        Runtime::RunFrames(200, 0.02f);
        EXPECT_NEAR(rb->transform().position().y, c.at.y + 7.5f + 0.3f, 0.05f) << c.name;
        EXPECT_EQ(touches->enters, 1) << c.name;
        EXPECT_EQ(touches->exits, 0) << c.name;
        rb->isKinematic = true;
        e->transform().SetPosition(over);
        Runtime::RunFrames(3, 0.02f);
        EXPECT_EQ(touches->exits, 1) << c.name << ": lifted clear, the touch ends";
    }
}

TEST_F(TerrainTest, ResolutionChangesRebuildTheCollider) {
    Terrain* t = MakeTerrain({0, 0, 0}, 33, {32, 10, 32}, Flat);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({16, 50, 16}, {0, -1, 0}, hit));
    t->terrainData->SetHeightmapResolution(129);  // all heights back to 0
    ASSERT_TRUE(Physics::Raycast({16, 50, 16}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

TEST_F(TerrainTest, AHeightMapPictureBecomesTheTerrainItsContentDescribes) {
    // 33 x 33: the top row is the far edge; red carries the high byte of the height and green the low one.
    Texture picture;
    picture.width = picture.height = 33;
    picture.pixels.assign(33 * 33 * 4, 0);
    auto px = [&](int x, int row) { return &picture.pixels[static_cast<std::size_t>(row * 33 + x) * 4]; };
    px(0, 0)[0] = 255;   // far left corner: grey-white reads as the full height (255 * 257 / 65535)
    px(0, 0)[1] = 255;
    px(32, 32)[0] = 64;  // near right corner: 64 * 256 / 65535 of the height
    std::string error;
    auto data = Terrain::DataFromHeightmap(picture, {200, 40, 100}, error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->heightmapResolution(), 33);
    EXPECT_FLOAT_EQ(data->GetHeight(0, 32), 1.0f);
    EXPECT_NEAR(data->GetHeight(32, 0), 64.0f * 256.0f / 65535.0f, 1e-6f);
    EXPECT_EQ(data->GetHeight(0, 0), 0.0f);
    EXPECT_EQ(data->size(), Vector3(200, 40, 100));

    // A content terrain builds its data when it wakes, so its collider and its rays see the picture.
    auto shared = std::make_shared<Texture>();
    shared->width = shared->height = 33;
    shared->pixels = picture.pixels;
    Entity* e = Entity::Create("map");
    e->SetActive(false);
    auto* t = e->AddComponent<Terrain>();
    t->heightmap = shared;
    t->terrainSize = {200, 40, 100};
    e->AddComponent<TerrainCollider>();
    e->SetActive(true);
    ASSERT_NE(t->terrainData, nullptr);
    EXPECT_NEAR(t->SampleHeight({0.0f, 0.0f, 100.0f}), 40.0f, 1e-3f);

    // Pictures that cannot be a height map are refused with the reason.
    for (int side : {32, 34, 31}) {
        Texture bad;
        bad.width = bad.height = side;
        bad.pixels.assign(static_cast<std::size_t>(side) * side * 4, 0);
        EXPECT_EQ(Terrain::DataFromHeightmap(bad, {10, 10, 10}, error), nullptr) << side;
        EXPECT_NE(error.find("2^n + 1"), std::string::npos);
    }
    Texture wide;
    wide.width = 65;
    wide.height = 33;
    wide.pixels.assign(65 * 33 * 4, 0);
    EXPECT_EQ(Terrain::DataFromHeightmap(wide, {10, 10, 10}, error), nullptr);
}
