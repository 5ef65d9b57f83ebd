// Registration of the camouflage and decal records and catalogues by name.
#include "foundation/camo/CamoTypes.h"

#include "engine/assets/DataAssetRegistration.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Texture.h"
#include "engine/scene/ComponentRegistration.h"
#include "foundation/camo/CamouflageManager.h"
#include "foundation/camo/VehicleDecalDataManager.h"

namespace Halvorn::Core {

// Ties the camouflage and decal classes to the strings by which content refers to them, the
// records first and then the catalogues that list them.
void RegisterCamoTypes() {
    // The string is the key, so a renamed class must keep it for existing content.
    Engine::RegisterDataAsset<CamouflageData>("CamouflageData");
    Engine::RegisterDataAsset<VehicleDecalData>("VehicleDecalData");
    Engine::RegisterComponent<CamouflageManager>("CamouflageManager");
    Engine::RegisterComponent<VehicleDecalDataManager>("VehicleDecalDataManager");
}

}  // namespace Halvorn::Core
