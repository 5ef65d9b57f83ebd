// The collider of a height-field terrain; it reads the heights in place, so writes are seen at once.
#pragma once

#include "engine/physics/Collider.h"

#include <memory>

namespace Engine {

class TerrainData;

// Uses its own terrainData, or the Terrain component's on the same entity when left null. Terrains are
// static geometry (a Rigidbody above one is ignored for it); the entity's rotation and scale are ignored.
class TerrainCollider : public Collider {
public:
    TerrainCollider() : Collider(Kind::Terrain) {}
    std::shared_ptr<TerrainData> terrainData;
    // The data in use: terrainData, else the Terrain component's.
    std::shared_ptr<TerrainData> data() const;
    HALVORN_REFLECT(TerrainCollider, isTrigger, queryOnly)
};

}  // namespace Engine
