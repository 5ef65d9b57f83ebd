// The description a mod package carries (a ".modpackdata" bundle at the top of its folder), shown by the mod
// hub, and the mod authors' build record of a package.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

class ModPackageData : public Engine::DataAsset {
public:
    std::string modName = "Default Mod";
    std::string description = "The Description of the mod";
    std::string author = "Your Name";
    // Shown as text only; the game never opens it.
    std::string supportURL = "https://example.com/your-mod-page";
    std::string modVersion = "1.0";
    std::string testedGameVersion = "2018.1.1 Vista";
    std::string buildTarget = "Default";
    std::vector<std::string> relatedAssets;
    std::string installedDirectory = "Assigned-Runtime";

    HALVORN_REFLECT(ModPackageData, modName, description, author, supportURL, modVersion, testedGameVersion,
                    buildTarget, relatedAssets, installedDirectory)
};

// Written by the mod authors' build step; the game does not read it.
class ModPackageBuildPiplineData : public Engine::DataAsset {
public:
    std::vector<std::shared_ptr<Engine::Asset>> linkedObjects;
    std::shared_ptr<ModPackageData> linkedModPackage;

    HALVORN_REFLECT(ModPackageBuildPiplineData, linkedObjects, linkedModPackage)
};

}  // namespace Halvorn::Core
