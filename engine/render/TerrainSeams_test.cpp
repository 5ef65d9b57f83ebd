// Joined terrain tiles: the right and top edges show the neighbours' heights, so a crater dug at the seam on one
// tile leaves no crack; tiles that are gone or name themselves are no neighbours.
#include "engine/render/TerrainSeams.h"

#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
Terrain* Tile(const char* name, const Vector3& at, float height01) {
    Entity* e = Entity::Create(name);
    e->transform().SetPosition(at);
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize(Vector3(100.0f, 50.0f, 100.0f));
    data->SetHeights(0, 0, TerrainData::HeightBlock(33, std::vector<float>(33, height01)));
    auto* t = e->AddComponent<Terrain>();
    t->terrainData = data;
    return t;
}
}  // namespace

TEST(TerrainSeams, EdgesTakeTheNeighboursHeightsThere) {
    Runtime::Reset();
    TerrainSeams::Reset();
    Terrain* west = Tile("West", Vector3(0.0f), 0.2f);    // 10 m high
    Terrain* east = Tile("East", Vector3(100.0f, 2.0f, 0.0f), 0.1f);  // 5 m above its own position, 7 m in all
    Terrain* north = Tile("North", Vector3(0.0f, 0.0f, 100.0f), 0.3f);
    const unsigned before = TerrainSeams::version();
    TerrainSeams::SetNeighbors(*west, nullptr, north, east, west);
    EXPECT_NE(TerrainSeams::version(), before);
    const auto n = TerrainSeams::Of(*west);
    EXPECT_EQ(n.right.get(), east);
    EXPECT_EQ(n.top.get(), north);
    EXPECT_EQ(n.bottom.get(), nullptr) << "a tile is not its own neighbour";

    struct Case {
        float u, v, expected;
        const char* why;
    } cases[] = {
        {0.5f, 0.5f, 10.0f, "inside the tile: its own height"},
        {0.0f, 0.5f, 10.0f, "the left edge has no neighbour"},
        {1.0f, 0.5f, 7.0f, "the right edge: the east tile's surface, 2 m higher up"},
        {0.5f, 1.0f, 15.0f, "the top edge: the north tile's"},
        {1.0f, 1.0f, 15.0f, "the corner follows the top neighbour"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TerrainSeams::StitchedHeight(*west, n, c.u, c.v, 10.0f), c.expected, 1e-3f) << c.why;

    // A crater on the east tile right at the seam shows on the west tile's edge too.
    east->terrainData->SetHeights(0, 16, TerrainData::HeightBlock(1, std::vector<float>(1, 0.0f)));
    EXPECT_NEAR(TerrainSeams::StitchedHeight(*west, n, 1.0f, 0.5f, 10.0f), 2.0f, 1e-3f);

    // Once the east tile is gone the edge is the west tile's own again.
    DestroyImmediate(east->entity());
    EXPECT_EQ(TerrainSeams::Of(*west).right.get(), nullptr);
    EXPECT_NEAR(TerrainSeams::StitchedHeight(*west, TerrainSeams::Of(*west), 1.0f, 0.5f, 10.0f), 10.0f, 1e-3f);
    TerrainSeams::Reset();
    Runtime::Reset();
}
