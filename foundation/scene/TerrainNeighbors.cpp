// Joining a terrain tile to its neighbours when the map starts.
#include "foundation/scene/TerrainNeighbors.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

namespace Halvorn::Core {

TerrainNeighbors::Connect TerrainNeighbors::connect;

void TerrainNeighbors::Start() {
    Engine::Terrain* tile = GetComponent<Engine::Terrain>();
    if (!tile) {
        Engine::Debug::LogWarning("TerrainNeighbors on '" + entity()->name + "': the entity has no Terrain");
        return;
    }
    if (connect) connect(*tile, left.get(), top.get(), right.get(), bottom.get());
}

}  // namespace Halvorn::Core
