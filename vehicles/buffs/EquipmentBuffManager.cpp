// The equipment catalogue.
#include "vehicles/buffs/EquipmentBuffManager.h"

#include "foundation/stores/EquipmentName.h"

#include <algorithm>

namespace Halvorn::Core {

EquipmentBuffManager* EquipmentBuffManager::Instance = nullptr;

void EquipmentBuffManager::Start() {
    Instance = this;
    // Stable, so items of one rarity keep their content order and the shop lists them the same way every run.
    std::stable_sort(equipmentBuffDataList.begin(), equipmentBuffDataList.end(),
                     [](const std::shared_ptr<EquipmentBuffData>& a, const std::shared_ptr<EquipmentBuffData>& b) {
                         const int ra = a ? static_cast<int>(a->buffRarity) : 0;
                         const int rb = b ? static_cast<int>(b->buffRarity) : 0;
                         return ra < rb;
                     });
}

void EquipmentBuffManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::shared_ptr<EquipmentBuffData> EquipmentBuffManager::GetEquipmentByName(std::string_view name) const {
    for (const auto& item : equipmentBuffDataList)
        if (item && SameEquipmentName(item->buffName, name)) return item;
    return nullptr;
}

}  // namespace Halvorn::Core
