// The table of terrain neighbours and the heights along joined seams.
#include "engine/render/TerrainSeams.h"

#include "engine/core/GameState.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
struct Entry {
    Ref<Terrain> tile;
    TerrainSeams::Neighbors neighbors;
};

struct State {
    std::vector<Entry> entries;
    unsigned version = 0;
};

State& S() {
    static State s;
    return s;
}

Terrain* Other(Terrain& tile, Terrain* n) { return n == &tile ? nullptr : n; }
}  // namespace

void TerrainSeams::SetNeighbors(Terrain& tile, Terrain* left, Terrain* top, Terrain* right, Terrain* bottom) {
    State& s = S();
    // Removes the tile's old entry, so it has at most one, and sweeps out entries whose tile is
    // gone.
    std::erase_if(s.entries, [&](const Entry& e) { return !e.tile || e.tile.get() == &tile; });
    s.entries.push_back({Ref<Terrain>(&tile),
                         {Other(tile, left), Other(tile, top), Other(tile, right), Other(tile, bottom)}});
    ++s.version;
}

TerrainSeams::Neighbors TerrainSeams::Of(const Terrain& tile) {
    for (const Entry& e : S().entries)
        if (e.tile.get() == &tile) return e.neighbors;
    return {};
}

unsigned TerrainSeams::version() { return S().version; }

// Only the right and top edges borrow heights. The tile across the seam keeps its own there, so
// the two do not swap heights and miss each other again.
float TerrainSeams::StitchedHeight(const Terrain& tile, const Neighbors& n, float u, float v, float ownHeight) {
    if (!tile.terrainData) return ownHeight;
    const Vector3 pos = tile.GetPosition(), size = tile.terrainData->size();
    const Vector3 world = pos + Vector3(u * size.x, 0.0f, v * size.z);
    float h = ownHeight;
    auto from = [&](const Ref<Terrain>& other) {
        const Terrain* t = other.get();
        // Turns the neighbour's height into metres above this tile's position: 5 m on a tile
        // standing at y = 2, seen from one at y = 0, gives 5 + 2 - 0 = 7.
        if (t && t->terrainData) h = t->SampleHeight(world) + t->GetPosition().y - pos.y;
    };
    if (u >= 1.0f) from(n.right);
    // Runs after the right edge, so at the corner (1, 1) the top neighbour wins; without one, the
    // right neighbour's height stays.
    if (v >= 1.0f) from(n.top);
    return h;
}

void TerrainSeams::Reset() {
    S().entries.clear();
    // Counts on instead of returning to 0, so whoever compares versions sees the clearing as a
    // change.
    ++S().version;
}

namespace {
const GameStateRegistrar kTerrainSeamsState{"Engine::TerrainSeams", {GameState::kEngineLayer, 0}, &TerrainSeams::Reset};
}

}  // namespace Engine
