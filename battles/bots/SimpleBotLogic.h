// The patrol bot of the offline battles: patrols between the map's patrol points, finds the nearest visible
// enemy and fights it from a firing position of its own beside the target, or holds its ground while it plays
// defensively.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Routine.h"
#include "engine/serial/Reflect.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/player/PlayerStateParameter.h"

#include <memory>
#include <vector>

namespace Engine {
class Entity;
}

namespace Halvorn::Core {

class SimpleBotLogic : public BotLogic {
public:
    enum class Logic : int { Aggressive = 0, Defensive = 1 };

    // The tag of the map's patrol points, spelled as the maps carry it.
    static constexpr const char* kPatrolTag = "PatorlPoint";
    // The destination and stance rules run once every kThinkFrames frames.
    static constexpr int kThinkFrames = 15;
    // A bot this close to its destination picks the next patrol point, metres.
    static constexpr float kRepatrolDistance = 20.0f;
    // A defensive bot holds its ground only this close to its destination, metres.
    static constexpr float kHoldDistance = 300.0f;
    // The firing position's distance from the target, metres.
    static constexpr float kAttackSlotRadius = 35.0f;
    // A target with no shot at it for this long is dropped, seconds.
    static constexpr float kTargetExpiry = 15.0f;
    // The search starts this long after set-up and looks again at this period while there is no target.
    static constexpr float kFirstSearchDelay = 5.0f;
    static constexpr float kSearchPeriod = 2.0f;
    // Enemies are found up to this share of the view range, and an attacker is taken up to the second share.
    static constexpr float kSearchRangeShare = 0.75f;
    static constexpr float kAttackerRangeShare = 1.5f;
    // The line of sight starts this far ahead of the muzzle, metres.
    static constexpr float kSightRaise = 0.15f;
    // Heavy tanks and tank destroyers play defensively this long, seconds.
    static constexpr float kDefensiveTime = 180.0f;
    // While not firing the turrets look this far ahead of the hull, give or take kIdleAimSpread, every
    // kIdleAimPeriod seconds.
    static constexpr float kIdleAimDistance = 200.0f;
    static constexpr float kIdleAimSpread = 10.0f;
    static constexpr float kIdleAimPeriod = 5.0f;

    // Set in the bot logic asset: the authored stance stays for the bot's life.
    bool overrideLogic = false;
    Logic logic = Logic::Defensive;
    std::vector<Engine::Ref<Engine::Entity>> patorlPoints;
    Engine::Ref<Engine::Entity> targetPoint;
    Engine::Ref<Engine::Entity> targetAttacker;
    Engine::Vector3 attackSlot{0.0f};
    float lastFireTime = 0.0f;
    int thinkTimer = 0;

    // Only the authored stance comes from content; the rest is the bot's own state.
    HALVORN_REFLECT_DERIVED(SimpleBotLogic, BotLogic, overrideLogic, logic)

    std::shared_ptr<BotLogic> Clone() const override;
    void Initialize(std::shared_ptr<BotThinkData> data) override;
    void Think(BotThinkData& data) override;
    void OnAttacked(Engine::Entity* attackerRoot) override;

    // A patrol point drawn at random (the same may come again); null when the map has none left.
    Engine::Entity* GetRandomPatorlPoint() const;
    // Starts firing at targetAttacker until it dies.
    void StartAttacking();
    // The nearest enemy this bot can see within the search range, or null; what one pass of the search finds.
    Engine::Entity* FindNearestVisibleEnemy() const;

    // Set once a map without patrol points was reported, so it is reported once and not for every bot.
    static inline bool warnedNoPatrolPoints = false;
    // Forgets that report (between battles, tests).
    static void ResetStatics();

private:
    Engine::Routine UpdateVirtualTargetPos();
    Engine::Routine SearchEnemy(std::shared_ptr<BotThinkData> data);
    Engine::Routine ToggleAggressive();

    // The bot's view range, metres.
    float ViewRange() const;
    VehicleType OwnVehicleType() const;
    // True when nothing but hit boxes and "Default"-tagged colliders lie on the line from the muzzle along d.
    bool LineIsClear(const Engine::Vector3& d) const;
    // Steers the agent to a patrol point; a map without any leaves the bot where it is.
    void GoToNextPatrolPoint(BotThinkData& data);
};

}  // namespace Halvorn::Core
