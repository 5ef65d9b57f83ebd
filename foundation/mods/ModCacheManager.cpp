// The cache of mod vehicles' catalogue entries.
#include "foundation/mods/ModCacheManager.h"

namespace Halvorn::Core {

void ModCacheManager::Init(AssetLoader*) {}

void ModCacheManager::LoadFile() { loaded = true; }

}  // namespace Halvorn::Core
