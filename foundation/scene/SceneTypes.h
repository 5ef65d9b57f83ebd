// Registration of the scene components and records by name, so map scenes can hold them.
#pragma once

namespace Halvorn::Core {

// The components "SceneAssetPrefab", "SceneObjectWithSerializedID", "BirdScript", "TerrainNeighbors",
// "SceneChunkManager", "BakeMiniMap" and the data asset "SceneChunkData". Start-up calls it before the first
// map loads; calling it again is harmless.
void RegisterSceneTypes();

}  // namespace Halvorn::Core
