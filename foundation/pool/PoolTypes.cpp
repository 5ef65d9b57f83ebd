// Registration of the object pool's records and components by name.
#include "foundation/pool/PoolTypes.h"

#include "engine/assets/DataAssetRegistration.h"
#include "engine/scene/ComponentRegistration.h"
#include "foundation/pool/ExternalPoolResourceManager.h"
#include "foundation/pool/PoolManager.h"

namespace Halvorn::Core {

void RegisterPoolTypes() {
    Engine::RegisterDataAsset<PoolResource>("PoolResource");
    Engine::RegisterComponent<PoolManager>("PoolManager");
    Engine::RegisterComponent<ExternalPoolResourceManager>("ExternalPoolResourceManager");
}

}  // namespace Halvorn::Core
