// The map catalogue's look-ups.
#include "foundation/catalogue/MapDataManager.h"

namespace Halvorn::Core {

// Publishes the running map catalogue through Instance and finds maps by linear scans in list
// order that skip null entries.
MapDataManager* MapDataManager::Instance = nullptr;

void MapDataManager::Start() { Instance = this; }

void MapDataManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The first match wins, so an appended map cannot replace an earlier one of the same name.
std::shared_ptr<MapData> MapDataManager::GetMapData(const std::string& mapName) const {
    for (const auto& m : mapDataList)
        if (m && m->mapName == mapName) return m;
    return nullptr;
}

std::vector<std::shared_ptr<MapData>> MapDataManager::GetMapList(MapData::Mode mode) const {
    std::vector<std::shared_ptr<MapData>> out;
    for (const auto& m : mapDataList)
        if (m && m->SupportsMode(mode)) out.push_back(m);
    return out;
}

}  // namespace Halvorn::Core
