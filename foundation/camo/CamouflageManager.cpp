// The camouflage catalogue.
#include "foundation/camo/CamouflageManager.h"

namespace Halvorn::Core {

// Publishes the running catalogue through Instance and answers season and name queries by scanning
// the list in order, skipping null entries.
CamouflageManager* CamouflageManager::Instance = nullptr;

void CamouflageManager::Start() { Instance = this; }

void CamouflageManager::OnDestroy() {
    // A newer catalogue may already hold Instance; destroying an older one must not clear it.
    if (Instance == this) Instance = nullptr;
}

std::vector<std::shared_ptr<CamouflageData>> CamouflageManager::GetSeasonCamo(MapData::Season season) const {
    std::vector<std::shared_ptr<CamouflageData>> out;
    for (const auto& camo : camouflageList)
        if (camo && camo->season == season) out.push_back(camo);
    return out;
}

// Case matters, and later duplicates stay hidden.
std::shared_ptr<CamouflageData> CamouflageManager::GetCamoByName(const std::string& name) const {
    for (const auto& camo : camouflageList)
        if (camo && camo->name == name) return camo;
    return nullptr;
}

}  // namespace Halvorn::Core
