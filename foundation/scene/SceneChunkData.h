// The grid of chunks a map is divided into: a data record with its chunk list, and the scene component that
// carries it.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Halvorn::Core {

class SceneChunkData : public Engine::DataAsset {
public:
    struct Chunk {
        int id = 0;
        int sizeX = 256;
        int sizeZ = 256;
        Engine::Vector3 startPoint{0.0f, 0.0f, 0.0f};
        Engine::Vector3 endPoint{0.0f, 0.0f, 0.0f};
        HALVORN_REFLECT(Chunk, id, sizeX, sizeZ, startPoint, endPoint)
    };

    int countX = 1;
    int countZ = 1;
    int sizeX = 256;
    int sizeZ = 256;
    std::vector<Chunk> chunks;

    HALVORN_REFLECT(SceneChunkData, countX, countZ, sizeX, sizeZ, chunks)

    // Most chunks one map may have; more is a content mistake, refused with a log line.
    static constexpr long long MaxChunks = 65536;

    // Rebuilds chunks as a countX by countZ grid: column i, row j gets id i * countZ + j and spans from
    // (sizeX * i, 0, sizeZ * j) to that plus (sizeX, 0, sizeZ). Empty for a count of 0 or less.
    void UpdateChunk();
};

// The scene's chunk grid; other systems read it.
class SceneChunkManager : public Engine::Component {
public:
    std::shared_ptr<SceneChunkData> chunkData;
    HALVORN_REFLECT(SceneChunkManager, chunkData)
};

}  // namespace Halvorn::Core
