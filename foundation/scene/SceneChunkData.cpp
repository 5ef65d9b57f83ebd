// Building the chunk grid of a map.
#include "foundation/scene/SceneChunkData.h"

#include "engine/core/Log.h"

namespace Halvorn::Core {

// Fills a local list and moves it into chunks on both ways out, so whatever chunks held before is
// replaced as a whole, also when the grid is empty or refused.
void SceneChunkData::UpdateChunk() {
    std::vector<Chunk> grid;
    if (countX > 0 && countZ > 0) {
        // Widened before multiplying: 100000 by 100000 is 10,000,000,000, more than a 32-bit int
        // holds, and the limit check needs the true product.
        const long long total = static_cast<long long>(countX) * countZ;
        if (total > MaxChunks) {
            Engine::Debug::LogError("SceneChunkData '" + name + "': countX " + std::to_string(countX) + " by countZ " +
                                    std::to_string(countZ) + " makes more than " + std::to_string(MaxChunks) +
                                    " chunks; the chunk list is left empty");
            chunks = std::move(grid);
            return;
        }
        grid.reserve(static_cast<std::size_t>(total));
        for (int i = 0; i < countX; ++i) {
            for (int j = 0; j < countZ; ++j) {
                Chunk c;
                // With rows in the inner loop the id equals the chunk's index in the list: for
                // countZ 3, column 1, row 1 gets 1 * 3 + 1 = 4.
                c.id = i * countZ + j;
                c.sizeX = sizeX;
                c.sizeZ = sizeZ;
                c.startPoint = Engine::Vector3(static_cast<float>(sizeX) * static_cast<float>(i), 0.0f,
                                               static_cast<float>(sizeZ) * static_cast<float>(j));
                c.endPoint = c.startPoint + Engine::Vector3(static_cast<float>(sizeX), 0.0f, static_cast<float>(sizeZ));
                grid.push_back(c);
            }
        }
    }
    chunks = std::move(grid);
}

}  // namespace Halvorn::Core
