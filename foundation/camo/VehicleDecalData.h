// A decal set: a named list of decal textures. A placed decal names the set and the index of its texture.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Texture;
}

namespace Halvorn::Core {

// The entry name is the set's name, stored as `atlasName` in placed decals.
class VehicleDecalData : public Engine::DataAsset {
public:
    struct DecalInfo {
        std::string name;
        std::shared_ptr<Engine::Texture> tex;
        HALVORN_REFLECT(DecalInfo, name, tex)
    };

    // A placed decal's `texID` is an index into this list.
    std::vector<DecalInfo> texList;
    HALVORN_REFLECT(VehicleDecalData, texList)
};

}  // namespace Halvorn::Core
