// The server's copy of the map's buildings: they fall without effects, and each fall is kept by SerializedID
// with its direction, so clients that join later can be shown the same.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <map>

namespace Halvorn::Core {

class Building;

class MasterBuildingManagerModule : public Engine::Component {
public:
    std::map<int, Engine::Vector3> DestroyedBuildingList;

    void Start() override;
    // Puts every building of the loaded scenes under the server's control.
    void TakeOver();
    // The first fall of a building is kept; a replayed one changes nothing.
    void OnBuildingDestroyed(Building& building);
};

}  // namespace Halvorn::Core
