// The gun-sight catalogue: every sight the game knows (content sights, then the mod folder's files) and the
// look-up of the sight that belongs to a vehicle. A service component that lives for the whole run.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "foundation/sights/UserSightData.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvorn::Core {

class UserSightDataManager : public Engine::Component {
public:
    // Set when the component is created, so it is there before the first frame of the start-up scene.
    static UserSightDataManager* Instance;

    // Content sights come with the component; the mod-folder scan appends the sight files it reads. Only grows.
    std::vector<std::shared_ptr<UserSightData>> userSightDataList;
    HALVORN_REFLECT(UserSightDataManager, userSightDataList)

    void Awake() override;
    void OnDestroy() override;

    // The first sight whose specificVehicle is exactly that name, or null.
    std::shared_ptr<UserSightData> GetSightData(const std::string& vehicleName) const;
};

}  // namespace Halvorn::Core
