// A terrain in the scene: its data placed at the entity's position.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Engine {

class TerrainData;
class Texture;

// The terrain spans from its entity's position along +X and +Z by the data's size; rotation and scale are
// ignored. Several terrains may lie side by side.
// Content gives a terrain as a height map picture and a size: the picture is square with a side of 2^n + 1
// pixels (33 to 4097), seen from above with the far edge (+Z) at its top; each pixel's height is
// (red x 256 + green) / 65535 of size.y, so a grey picture gives 256 steps and a picture that carries the low
// byte in green gives 65536.
class Terrain : public Component {
public:
    std::shared_ptr<TerrainData> terrainData;
    std::shared_ptr<Texture> heightmap;
    Vector3 terrainSize{100.0f, 30.0f, 100.0f};
    HALVORN_REFLECT(Terrain, heightmap, terrainSize)

    // The data of a height map picture, or null with the reason when the picture cannot be one.
    static std::shared_ptr<TerrainData> DataFromHeightmap(const Texture& picture, const Vector3& size,
                                                          std::string& error);

    // Builds terrainData from the height map when content gave one and no data was set in code.
    void Awake() override;

    Vector3 GetPosition() const;
    // Height of the surface below (or above) worldPos, in metres above the terrain's own position; positions
    // off the terrain read the nearest edge.
    float SampleHeight(const Vector3& worldPos) const;
    // Normal at normalised coordinates (0..1 along x and z).
    Vector3 GetInterpolatedNormal(float u, float v) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Terrain() override;

    // Enabled terrains in the order they were enabled.
    static const std::vector<Terrain*>& activeTerrains();
    // The first active terrain, or null.
    static Terrain* activeTerrain();
};

}  // namespace Engine
