// The state of a bot's vehicle: it owns the bot's navigation agent, runs the bot's logic every frame, takes
// the bot's damage and carries out its death.
#pragma once

#include "engine/core/Object.h"
#include "vehicles/ballistics/BasePlayerState.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/state/ISupplyable.h"

#include <memory>

namespace Halvorn::Core {

class BotModule : public BasePlayerState, public ISupplyable {
public:
    std::shared_ptr<BotLogic> thinkLogic;
    std::shared_ptr<BotThinkData> thinkData;
    bool hasSentDamageMsg = false;
    bool isGodMode = true;
    bool isDead = false;
    int vehicleRollTime = 0;

    // Called by the assembly once thinkData, thinkLogic, HP and vehicleName are set.
    void Initialize();
    void Update() override;

    void ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) override;
    void OnRicochet(BaseFireSystem* attacker, HitBox* box) override;
    void OnNotBreakDown(BaseFireSystem* attacker, HitBox* box) override;
    void OnDeadActionCalled() override;

    // Supply points: on completion the main gun's rounds, or the full hit points, come back.
    void SupplyAmmuniton(SupplyState state, float timeLeft) override;
    void SupplyHP(SupplyState state, float timeLeft) override;
};

}  // namespace Halvorn::Core
