// Add-on code modules found in the mod folders, mounted once the scan has run.
#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Halvorn::Core {

class ScriptableModManager : public Engine::Component {
public:
    // Full paths of the add-on modules of the registered mod folders.
    std::vector<std::string> dllDirs;
    bool mounted = false;

    // Loads and starts the add-ons.
    void Mount();
};

}  // namespace Halvorn::Core
