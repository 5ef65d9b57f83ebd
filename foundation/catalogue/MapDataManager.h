// The map catalogue: the maps the game can load, found by name or by mode, and the map of the loaded scene.
// A service component that lives for the whole run.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/catalogue/MapData.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

class MapDataManager : public Engine::Component {
public:
    // Set when the component starts; null before and after its life.
    static MapDataManager* Instance;

    // Content entries come with the component; the mod-folder scan appends mod maps.
    std::vector<std::shared_ptr<MapData>> mapDataList;
    // The map of the loaded scene; each scene request sets it.
    std::shared_ptr<MapData> currentMap;

    HALVORN_REFLECT(MapDataManager, mapDataList)

    void Start() override;
    void OnDestroy() override;

    // The first entry of that exact name, or null.
    std::shared_ptr<MapData> GetMapData(const std::string& mapName) const;
    // The entries that support the mode, in catalogue order.
    std::vector<std::shared_ptr<MapData>> GetMapList(MapData::Mode mode) const;
};

}  // namespace Halvorn::Core
