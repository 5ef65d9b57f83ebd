// Digging craters into the height map and painting them into the texture map.
#include "vehicles/terrain/TerrainManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace Halvorn::Core {

namespace {

// The crater square in samples, clipped to the map.
struct Square {
    int w = 0, h = 0;          // the whole square
    int xBase = 0, yBase = 0;  // its corner, possibly off the map
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the part on the map, [x0, x1) x [y0, y1)
};

// Takes p in map samples and size in metres. For one sample per metre, size 10 and p.x = 3, w is
// 10, xBase is -2 and the clipped range is [0, 8). A square wholly off the map, or narrower than
// one sample, comes out with x1 <= x0 or y1 <= y0, which callers must test before reading a block.
Square CraterSquare(const Engine::Vector3& p, float perMetreX, float perMetreZ, float size, int mapW, int mapH) {
    Square s;
    s.w = static_cast<int>(perMetreX * size);
    s.h = static_cast<int>(perMetreZ * size);
    s.xBase = static_cast<int>(p.x - s.w / 2);
    s.yBase = static_cast<int>(p.z - s.h / 2);
    s.x0 = std::max(s.xBase, 0);
    s.y0 = std::max(s.yBase, 0);
    s.x1 = std::min(s.xBase + s.w, mapW);
    s.y1 = std::min(s.yBase + s.h, mapH);
    return s;
}

}  // namespace

// The result can be ignored here because digging and painting both call Ready again.
void TerrainManager::Start() { Ready(); }

// Finds the terrain if it is not yet known and refreshes the cached resolutions and layer count
// from its data. Callers must stop on false, as terrainData may then be null. Each failed call
// logs a warning.
bool TerrainManager::Ready() {
    if (!terr) terr = GetComponent<Engine::Terrain>();
    if (!terr || !terr->terrainData) {
        Engine::Debug::LogWarning("TerrainManager on '" + entity()->name + "': no terrain with data; no craters");
        return false;
    }
    const Engine::TerrainData& data = *terr->terrainData;
    hmWidth = hmHeight = data.heightmapResolution();
    alphaMapWidth = alphaMapHeight = data.alphamapResolution();
    numOfAlphaLayers = data.alphamapLayers();
    return true;
}

// Only digs; painting the crater is a separate call to TextureDeformation.
void TerrainManager::DestroyTerrain(const Engine::Vector3& point, float size) { DeformTerrain(point, size); }

void TerrainManager::DeformTerrain(const Engine::Vector3& point, float size) {
    if (!allowDeform) return;
    // Written as !(size > 0) so that zero and negative sizes are refused; the finite checks keep
    // NaN and infinity away from the integer casts in CraterSquare. The height of the point is not
    // used.
    if (!std::isfinite(size) || !(size > 0.0f) || !std::isfinite(point.x) || !std::isfinite(point.z)) return;
    if (!Ready()) return;
    Engine::TerrainData& data = *terr->terrainData;
    const Engine::Vector3 dims = data.size();
    const float perMetreX = hmWidth / dims.x, perMetreZ = hmHeight / dims.z;
    const Engine::Vector3 p = GetRelativeTerrainPositionFromPos(point, *terr, hmWidth, hmHeight);
    const Square s = CraterSquare(p, perMetreX, perMetreZ, size, hmWidth, hmHeight);
    if (s.x1 <= s.x0 || s.y1 <= s.y0) return;

    // The block covers just the part on the map, so its indices are offset by y0 and x0, with the
    // row (z) first.
    Engine::TerrainData::HeightBlock heights = data.GetHeights(s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0);
    const float r = size * 0.5f;
    for (int i = s.y0; i < s.y1; ++i) {
        for (int j = s.x0; j < s.x1; ++j) {
            // Measured from the unclipped corner, so a crater cut by the map's edge keeps its true
            // centre. Dividing by the samples per metre returns to metres, which keeps the crater
            // round when the two scales differ.
            const float dx = ((j - s.xBase) - s.w / 2) / perMetreX;
            const float dz = ((i - s.yBase) - s.h / 2) / perMetreZ;
            const float distance = std::sqrt(dx * dx + dz * dz);
            if (!(distance < r)) continue;
            // Deepest in the middle and shallower towards the rim, with a random part per sample
            // to roughen the surface. At the centre the sum exceeds 1 and is clamped; at half the
            // radius it lies between 0.6 and 0.7.
            const float factor = std::clamp((r - distance) / r + 0.1f + Engine::Random::Range(0.0f, 1.0f) * 0.1f,
                                            0.0f, 1.0f);
            float& h = heights[i - s.y0][j - s.x0];
            // Heights are stored as fractions of the terrain's height, hence the division by
            // dims.y. At factor 1 the depth is size / 12: a 6 m crater digs 0.5 m, or 0.005 on a
            // terrain 100 m high. Repeated hits add up until the clamp at 0.
            h = std::clamp(h - size / 3.0f / dims.y * factor * 0.25f, 0.0f, 1.0f);
        }
    }
    data.SetHeights(s.x0, s.y0, heights);
}

// Paints the same kind of circle as DeformTerrain, but on the alpha map's own resolution and with
// a hard edge.
void TerrainManager::TextureDeformation(const Engine::Vector3& point, float size) {
    if (!std::isfinite(size) || !(size > 0.0f) || !Ready()) return;
    // Checked after Ready, which fills in numOfAlphaLayers.
    if (terrainDeformationTextureNum < 0 || terrainDeformationTextureNum >= numOfAlphaLayers) {
        Engine::Debug::LogWarning("TerrainManager on '" + entity()->name + "': terrainDeformationTextureNum " +
                                  std::to_string(terrainDeformationTextureNum) + " is not a texture layer");
        return;
    }
    Engine::TerrainData& data = *terr->terrainData;
    const Engine::Vector3 dims = data.size();
    const float perMetreX = alphaMapWidth / dims.x, perMetreZ = alphaMapHeight / dims.z;
    const Engine::Vector3 p = GetRelativeTerrainPositionFromPos(point, *terr, alphaMapWidth, alphaMapHeight);
    const Square s = CraterSquare(p, perMetreX, perMetreZ, size, alphaMapWidth, alphaMapHeight);
    if (s.x1 <= s.x0 || s.y1 <= s.y0) return;
    Engine::TerrainData::AlphaBlock maps = data.GetAlphamaps(s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0);
    const float r = size * 0.5f;
    for (int i = s.y0; i < s.y1; ++i)
        for (int j = s.x0; j < s.x1; ++j) {
            const float dx = ((j - s.xBase) - s.w / 2) / perMetreX;
            const float dz = ((i - s.yBase) - s.h / 2) / perMetreZ;
            if (!(std::sqrt(dx * dx + dz * dz) < r)) continue;
            // Gives the crater layer full weight and clears the others, so the weights still sum
            // to 1 and painting the same spot again changes nothing.
            auto& layers = maps[i - s.y0][j - s.x0];
            for (std::size_t k = 0; k < layers.size(); ++k)
                layers[k] = static_cast<int>(k) == terrainDeformationTextureNum ? 1.0f : 0.0f;
        }
    data.SetAlphamaps(s.x0, s.y0, maps);
}

// Gives 0 to 1 across the terrain on each axis, and values outside that range for points beyond
// it. Without terrain data the size falls back to 1, so the plain offset is returned.
Engine::Vector3 TerrainManager::GetNormalizedPositionRelativeToTerrain(const Engine::Vector3& point,
                                                                       const Engine::Terrain& terrain) {
    const Engine::Vector3 size = terrain.terrainData ? terrain.terrainData->size() : Engine::Vector3(1.0f);
    return (point - terrain.GetPosition()) / size;
}

// Scales that fraction to map samples, unrounded and unclipped; CraterSquare does both. On a
// terrain at the origin, 100 m wide with a 512-sample map, x = 25 gives 0.25 * 512 = 128.
Engine::Vector3 TerrainManager::GetRelativeTerrainPositionFromPos(const Engine::Vector3& point,
                                                                  const Engine::Terrain& terrain, int mapWidth,
                                                                  int mapHeight) {
    const Engine::Vector3 n = GetNormalizedPositionRelativeToTerrain(point, terrain);
    return Engine::Vector3(n.x * mapWidth, 0.0f, n.z * mapHeight);
}

}  // namespace Halvorn::Core
