// Registration of the scene components and records by name.
#include "foundation/scene/SceneTypes.h"

#include "engine/assets/DataAssetRegistration.h"
#include "engine/scene/ComponentRegistration.h"
#include "foundation/scene/BakeMiniMap.h"
#include "foundation/scene/BirdScript.h"
#include "foundation/scene/SceneAssetPrefab.h"
#include "foundation/scene/SceneChunkData.h"
#include "foundation/scene/SceneObjectWithSerializedID.h"
#include "foundation/scene/TerrainNeighbors.h"

namespace Halvorn::Core {

// Ties each scene type to the name that stored data uses for it, such as the "SceneAssetPrefab"
// type in a scene's JSON. The string is the link, so changing one here cuts off the scenes that
// already use it.
void RegisterSceneTypes() {
    Engine::RegisterComponent<SceneAssetPrefab>("SceneAssetPrefab");
    Engine::RegisterComponent<SceneObjectWithSerializedID>("SceneObjectWithSerializedID");
    Engine::RegisterComponent<BirdScript>("BirdScript");
    Engine::RegisterComponent<TerrainNeighbors>("TerrainNeighbors");
    Engine::RegisterComponent<SceneChunkManager>("SceneChunkManager");
    Engine::RegisterComponent<BakeMiniMap>("BakeMiniMap");
    // Goes through the data asset registration, as it is not a component.
    Engine::RegisterDataAsset<SceneChunkData>("SceneChunkData");
}

}  // namespace Halvorn::Core
