// A terrain in the scene: its data placed at the entity's position.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Engine {

class TerrainData;

// The terrain spans from its entity's position along +X and +Z by the data's size; rotation and scale are
// ignored. Several terrains may lie side by side.
class Terrain : public Component {
public:
    std::shared_ptr<TerrainData> terrainData;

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
