// Add-on code modules found in the mod folders.
#include "foundation/mods/ScriptableModManager.h"

#include "engine/core/Log.h"

namespace Halvorn::Core {

void ScriptableModManager::Mount() {
    mounted = true;
    for (const auto& path : dllDirs) Engine::Debug::LogWarning("Add-on modules are not loaded by this build: " + path);
}

}  // namespace Halvorn::Core
