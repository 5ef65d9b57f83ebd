// Craters in a map's terrain where shells land: the shell kinds ask for one, the network game replays them.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

namespace Engine {
class Terrain;
}  // namespace Engine

namespace Halvorn::Core {

class TerrainManager : public Engine::Component {
public:
    // The texture layer TextureDeformation paints.
    int terrainDeformationTextureNum = 1;
    // Craters are dug only while set; the network game turns it off once its crater list is full.
    bool allowDeform = true;

    HALVORN_REFLECT(TerrainManager, terrainDeformationTextureNum, allowDeform)

    void Start() override;

    // The shell kinds' crater request.
    void DestroyTerrain(const Engine::Vector3& point, float size);
    // Digs a crater of the given diameter (metres) at the point; the part of it beyond the map's edge is left out.
    void DeformTerrain(const Engine::Vector3& point, float size);
    // Paints the crater texture over the same circle.
    void TextureDeformation(const Engine::Vector3& point, float size);

    // (point - terrain position) divided per axis by the terrain's size.
    static Engine::Vector3 GetNormalizedPositionRelativeToTerrain(const Engine::Vector3& point,
                                                                  const Engine::Terrain& terrain);
    // The point in map samples: (normalised x * map width, 0, normalised z * map height).
    static Engine::Vector3 GetRelativeTerrainPositionFromPos(const Engine::Vector3& point,
                                                             const Engine::Terrain& terrain, int mapWidth,
                                                             int mapHeight);

protected:
    int hmWidth = 0, hmHeight = 0;
    int alphaMapWidth = 0, alphaMapHeight = 0, numOfAlphaLayers = 0;

private:
    // Reads the terrain and its map sizes; false (with a log line) when the object has no usable terrain.
    bool Ready();
    Engine::Terrain* terr = nullptr;
};

}  // namespace Halvorn::Core
