// Registration of the gun-sight record and catalogue by name.
#include "foundation/sights/SightTypes.h"

#include "engine/assets/DataAssetRegistration.h"
#include "engine/scene/ComponentRegistration.h"
#include "foundation/sights/UserSightDataManager.h"

namespace Halvorn::Core {

void RegisterSightTypes() {
    Engine::RegisterDataAsset<UserSightData>("UserSightData");
    Engine::RegisterComponent<UserSightDataManager>("UserSightDataManager");
}

}  // namespace Halvorn::Core
