// The decal catalogue: the content decal sets, then the set the mod-folder scan makes from the player's own
// PNG files, and the template of one placed decal. A service component that lives for the whole run.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/camo/VehicleDecalData.h"

#include <memory>
#include <vector>

namespace Engine {
class EntityTemplate;
}

namespace Halvorn::Core {

class VehicleDecalDataManager : public Engine::Component {
public:
    // Set when the component is created.
    static VehicleDecalDataManager* Instance;

    // Content sets come with the component; the scan appends "User Customize". Only grows.
    std::vector<std::shared_ptr<VehicleDecalData>> vehicleDecalDatas;
    // What one placed decal is made from; comes with the content.
    std::shared_ptr<Engine::EntityTemplate> vehicleDecal;
    HALVORN_REFLECT(VehicleDecalDataManager, vehicleDecalDatas, vehicleDecal)

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Halvorn::Core
