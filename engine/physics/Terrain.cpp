// Terrains in the scene: height and normal look-ups at world positions.
#include "engine/physics/Terrain.h"

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Builds TerrainData from a height map when a terrain awakes, answers height and normal queries by
// converting positions to the data's grid, and tracks enabled terrains in this shared list. The
// list holds raw pointers in enabling order without owning them, so both OnDisable and the
// destructor remove the terrain.
std::vector<Terrain*> gActive;
}

std::shared_ptr<TerrainData> Terrain::DataFromHeightmap(const Texture& picture, const Vector3& size,
                                                        std::string& error) {
    const int side = picture.width;
    // side - 1 is a power of two when it shares no bit with side - 2: 129 gives 128 & 127 = 0,
    // while 130 gives 129 & 128 = 128.
    const bool powerOfTwoPlusOne = side >= 33 && side <= 4097 && ((side - 1) & (side - 2)) == 0;
    if (picture.height != side || !powerOfTwoPlusOne) {
        error = "is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                " pixels; a height map is square with a side of 2^n + 1 from 33 to 4097";
        return nullptr;
    }
    if (picture.pixels.size() != static_cast<std::size_t>(side) * side * 4) {
        error = "has no pixels";
        return nullptr;
    }
    // Writing the test as a negated "above 0" also rejects NaN, and the sum catches infinity.
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f) || !std::isfinite(size.x + size.y + size.z)) {
        error = "is given a size that is not above 0 on every axis";
        return nullptr;
    }
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(side);
    data->SetSize(size);
    TerrainData::HeightBlock rows(static_cast<std::size_t>(side), std::vector<float>(static_cast<std::size_t>(side)));
    for (int row = 0; row < side; ++row) {
        const std::uint8_t* px = picture.pixels.data() + static_cast<std::size_t>(row) * side * 4;
        // The picture's top row is the far edge, so row 0 of a 33-pixel picture fills z row 32.
        std::vector<float>& out = rows[static_cast<std::size_t>(side - 1 - row)];
        for (int x = 0; x < side; ++x)
            out[static_cast<std::size_t>(x)] = static_cast<float>(px[x * 4] * 256 + px[x * 4 + 1]) / 65535.0f;
    }
    data->SetHeights(0, 0, rows);
    return data;
}

void Terrain::Awake() {
    // Data set in code wins over the picture. If the build fails, terrainData stays null and the
    // queries answer 0 and up.
    if (terrainData || !heightmap) return;
    std::string error;
    terrainData = DataFromHeightmap(*heightmap, terrainSize, error);
    if (!terrainData)
        Debug::LogError("Terrain on '" + entity()->name + "': height map '" + heightmap->name + "' " + error);
}

Vector3 Terrain::GetPosition() const { return transform().position(); }

float Terrain::SampleHeight(const Vector3& worldPos) const {
    if (!terrainData || !(std::isfinite(worldPos.x) && std::isfinite(worldPos.z))) return 0.0f;
    Vector3 local = worldPos - GetPosition();
    Vector3 s = terrainData->heightmapScale();
    // Dividing by the sample spacing gives grid units: at 2 m per sample, 10 m is sample 5.
    return terrainData->InterpolatedHeightAt(local.x / s.x, local.z / s.z);
}

Vector3 Terrain::GetInterpolatedNormal(float u, float v) const {
    if (!terrainData) return Math::Up;
    return terrainData->GetInterpolatedNormal(u, v);
}

void Terrain::OnEnable() {
    if (std::find(gActive.begin(), gActive.end(), this) == gActive.end()) gActive.push_back(this);
}

void Terrain::OnDisable() { std::erase(gActive, this); }

Terrain::~Terrain() { std::erase(gActive, this); }

const std::vector<Terrain*>& Terrain::activeTerrains() { return gActive; }

Terrain* Terrain::activeTerrain() { return gActive.empty() ? nullptr : gActive.front(); }

}  // namespace Engine
