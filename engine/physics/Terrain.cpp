// Terrains in the scene: height and normal look-ups at world positions.
#include "engine/physics/Terrain.h"

#include "engine/physics/TerrainData.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
std::vector<Terrain*> gActive;
}

Vector3 Terrain::GetPosition() const { return transform().position(); }

float Terrain::SampleHeight(const Vector3& worldPos) const {
    if (!terrainData || !(std::isfinite(worldPos.x) && std::isfinite(worldPos.z))) return 0.0f;
    Vector3 local = worldPos - GetPosition();
    Vector3 s = terrainData->heightmapScale();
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
