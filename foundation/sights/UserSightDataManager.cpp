// The gun-sight catalogue.
#include "foundation/sights/UserSightDataManager.h"

namespace Halvorn::Core {

UserSightDataManager* UserSightDataManager::Instance = nullptr;

void UserSightDataManager::Awake() { Instance = this; }

void UserSightDataManager::OnDestroy() {
    // A newer catalogue may have replaced this one; its entry must stay.
    if (Instance == this) Instance = nullptr;
}

std::shared_ptr<UserSightData> UserSightDataManager::GetSightData(const std::string& vehicleName) const {
    // Scans in list order, so content sights win over mod sights appended later. Null entries are
    // skipped.
    for (const auto& sight : userSightDataList)
        if (sight && sight->specificVehicle == vehicleName) return sight;
    return nullptr;
}

}  // namespace Halvorn::Core
