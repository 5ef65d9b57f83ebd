// The widgets of the reward panel, set in its template "UI/BattleReward/Main": the counts, the vehicle, the
// equipment won, the OK and bonus buttons. The garage's reward screen fills and binds them; this component only
// points at them.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Halvorn::Core {

class BattleRewardUILayout : public Engine::Component {
public:
    Engine::Ref<Engine::Text> Coin;
    Engine::Ref<Engine::Text> Gold;
    Engine::Ref<Engine::Text> Exp;
    Engine::Ref<Engine::Text> DestroyCount;
    Engine::Ref<Engine::Text> Damage;
    Engine::Ref<Engine::Text> BlockDamage;
    // The result line.
    Engine::Ref<Engine::Text> BattleResult;
    Engine::Ref<Engine::Image> vehicleIcon;
    Engine::Ref<Engine::Text> vehicleName;
    Engine::Ref<Engine::Text> vehicleRank;
    Engine::Ref<Engine::Entity> VIP;
    // The equipment won: the bar, and the row copied per piece (with a child "Text").
    Engine::Ref<Engine::Entity> EquipmentBar;
    Engine::Ref<Engine::Entity> EquipmentRewardTemplate;
    Engine::Ref<Engine::Button> OKBtn;
    // The panel itself.
    Engine::Ref<Engine::Entity> RewardBar;
    Engine::Ref<Engine::Button> BattleRewardBounsBtn;

    HALVORN_REFLECT(BattleRewardUILayout, Coin, Gold, Exp, DestroyCount, Damage, BlockDamage, BattleResult,
                    vehicleIcon, vehicleName, vehicleRank, VIP, EquipmentBar, EquipmentRewardTemplate, OKBtn,
                    RewardBar, BattleRewardBounsBtn)
};

}  // namespace Halvorn::Core
