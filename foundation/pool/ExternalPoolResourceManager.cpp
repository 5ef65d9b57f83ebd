// The mods' pool kinds, kept for every battle's pool.
#include "foundation/pool/ExternalPoolResourceManager.h"

namespace Halvorn::Core {

ExternalPoolResourceManager* ExternalPoolResourceManager::Instance = nullptr;

void ExternalPoolResourceManager::Awake() { Instance = this; }

void ExternalPoolResourceManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Halvorn::Core
