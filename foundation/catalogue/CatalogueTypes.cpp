// Registration of the catalogue's records and services by name.
#include "foundation/catalogue/CatalogueTypes.h"

#include "engine/assets/DataAssetRegistration.h"
#include "engine/scene/ComponentRegistration.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/catalogue/VehicleInfoManager.h"

namespace Halvorn::Core {

void RegisterCatalogueTypes() {
    Engine::RegisterDataAsset<VehicleInfo>("VehicleInfo");
    Engine::RegisterDataAsset<VehicleTemplateAsset>("VehicleTemplate");
    Engine::RegisterDataAsset<VehicleGraph>("VehicleGraph");
    Engine::RegisterDataAsset<MapData>("MapData");
    // The strategy mode registers its own fuller record under this name when it starts.
    if (!Engine::DataAssetRegistry::IsRegistered("RTSMapData")) Engine::RegisterDataAsset<RTSMapData>("RTSMapData");
    Engine::RegisterComponent<VehicleInfoManager>("VehicleInfoManager");
    Engine::RegisterComponent<MapDataManager>("MapDataManager");
}

}  // namespace Halvorn::Core
