// The mod folders the player switched off, kept in the preferences key "ModActivationData".
#pragma once

#include "engine/serial/Reflect.h"

#include <string>
#include <vector>

namespace Halvorn::Core {

struct ModActivationData {
    // Full paths, each ending in "/".
    std::vector<std::string> ModsIgnoreList;
    HALVORN_REFLECT(ModActivationData, ModsIgnoreList)

    // A missing key leaves the list empty; an unreadable value is logged and ignored.
    void OnLoad();
    void OnSave() const;
};

}  // namespace Halvorn::Core
