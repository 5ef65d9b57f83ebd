// The camouflage catalogue: content camouflages, then those of mod ".camo" bundles, found by season or by
// name. A service component that lives for the whole run.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/camo/CamouflageData.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

class CamouflageManager : public Engine::Component {
public:
    // Set when the component starts.
    static CamouflageManager* Instance;

    // Content entries come with the component; the mod-folder scan appends. Only grows.
    std::vector<std::shared_ptr<CamouflageData>> camouflageList;
    HALVORN_REFLECT(CamouflageManager, camouflageList)

    void Start() override;
    void OnDestroy() override;

    // A new list of the season's entries, in catalogue order.
    std::vector<std::shared_ptr<CamouflageData>> GetSeasonCamo(MapData::Season season) const;
    // The first entry of exactly that name, or null. "undefined", the stored value for no camouflage, finds
    // nothing unless an entry bears that name.
    std::shared_ptr<CamouflageData> GetCamoByName(const std::string& name) const;
};

}  // namespace Halvorn::Core
