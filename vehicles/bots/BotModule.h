// The state of a bot's vehicle: it owns the bot's navigation agent, runs the bot's logic every frame, takes
// the bot's damage and carries out its death.
#pragma once

#include "engine/serial/Reflect.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/state/ISupplyable.h"

#include <memory>

namespace Engine {
class Entity;
}  // namespace Engine

namespace Halvorn::Core {

class Identity;

class BotModule : public BasePlayerState, public ISupplyable {
public:
    // Spawn protection after Initialize when the vehicle asks for it, seconds.
    static constexpr float kGodModeTime = 15.0f;
    // The navigation agent: its radius (m) and its speed as a share of the drive's top speed.
    static constexpr float kAgentRadius = 4.5f;
    static constexpr float kAgentSpeedShare = 0.27f;
    // The wreck stays this long before the vehicle is removed, seconds.
    static constexpr float kWreckTime = 5.0f;

    std::shared_ptr<BotLogic> thinkLogic;
    std::shared_ptr<BotThinkData> thinkData;
    bool hasSentDamageMsg = false;
    bool isGodMode = true;
    bool isDead = false;
    int vehicleRollTime = 0;

    HALVORN_REFLECT_DERIVED(BotModule, BasePlayerState, hasSentDamageMsg, isGodMode, isDead, vehicleRollTime)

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

private:
    // Where the vehicle is: its hull (the drive's entity), else this component's entity.
    Engine::Transform& Hull() const;
    // The attacker's team identity (under its vehicle's root) and that root.
    static Identity* AttackerIdentity(BaseFireSystem* attacker);
    static Engine::Entity* AttackerRoot(BaseFireSystem* attacker);
    bool IsTeamMate(BaseFireSystem* attacker) const;
    Engine::Routine GodModeTimer();
    Engine::Routine StopDriveAfterStep();
};

}  // namespace Halvorn::Core
