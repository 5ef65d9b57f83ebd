// The game-wide catalogue of equipment items, kept across scenes; the assembly, the shop and the network game
// find items by their stored names here.
#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "vehicles/buffs/BuffData.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Halvorn::Core {

class EquipmentBuffManager : public Engine::Component {
public:
    // Set at the component's first frame; null before and after its life.
    static EquipmentBuffManager* Instance;

    // The items come with the content; Common ones come first once the component starts.
    std::vector<std::shared_ptr<EquipmentBuffData>> equipmentBuffDataList;
    HALVORN_REFLECT(EquipmentBuffManager, equipmentBuffDataList)

    void Start() override;
    void OnDestroy() override;

    // The first item whose buffName matches, or null, by the store's rule (SameEquipmentName): blanks and '-'
    // count as the same character on both sides, so a stored "Improved Optics" finds "Improved-Optics" and the
    // other way round.
    std::shared_ptr<EquipmentBuffData> GetEquipmentByName(std::string_view name) const;
};

}  // namespace Halvorn::Core
