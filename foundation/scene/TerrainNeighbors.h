// Tells a terrain tile which tiles lie around it, so the seams between tiles match.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Terrain.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <functional>

namespace Halvorn::Core {

class TerrainNeighbors : public Engine::Component {
public:
    // Each may be empty at the edge of the map.
    Engine::Ref<Engine::Terrain> left;
    Engine::Ref<Engine::Terrain> top;
    Engine::Ref<Engine::Terrain> right;
    Engine::Ref<Engine::Terrain> bottom;

    HALVORN_REFLECT(TerrainNeighbors, left, top, right, bottom)

    void Start() override;

    // Matches the seams of a tile to its neighbours (left, top, right, bottom; any may be null). The terrain
    // renderer installs it; headless runs have no seams to match.
    using Connect = std::function<void(Engine::Terrain& tile, Engine::Terrain* left, Engine::Terrain* top,
                                       Engine::Terrain* right, Engine::Terrain* bottom)>;
    static Connect connect;
};

}  // namespace Halvorn::Core
