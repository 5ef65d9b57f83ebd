// The base of every bot strategy: one instance per bot, made from a template by the mode that spawns it. The
// bot host calls its three operations; the base gives the shared steering toward the navigation agent, a
// stuck check and a queue of fire orders that a worker routine carries out on the vehicle's guns. Routines
// run on the vehicle's drive, so they end with the vehicle.
#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Routine.h"
#include "engine/serial/Reflect.h"
#include "foundation/state/TeamManager.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine {
class Entity;
class NavMeshAgent;
}  // namespace Engine

namespace Halvorn::Core {

class BasePlayerState;
class BotModule;
class Identity;
class PlayerTracksController;
class TankFire;
class TankInitSystem;
class TurretController;

// What a bot's logic works with; made by the assembly.
struct BotThinkData {
    TeamManager::Team team = TeamManager::Team::none;
    Engine::Ref<Engine::NavMeshAgent> agent;
    Engine::Ref<PlayerTracksController> ptc;
    Engine::Ref<TankFire> tankFire;
    Engine::Ref<TurretController> turretController;
    Engine::Ref<Identity> identity;
    Engine::Ref<BotModule> botModule;
    Engine::Ref<TankInitSystem> tankInitSystem;
};

class BotLogic : public Engine::DataAsset {
public:
    // One fire order: at a fixed point or at a scene object's current position.
    struct FireEvent {
        bool isStatic = false;
        Engine::Vector3 StaticTarget{0.0f};
        Engine::Ref<Engine::Entity> DynamicTarget;
        std::function<void()> OnFired;
    };

    // Steering: the turn-only threshold between the hull's heading and the agent's, degrees.
    static constexpr float kDriveAngle = 5.0f;
    // Stuck check: every kCheckPeriod seconds a bot that moved less than kStuckDistance metres while its agent
    // runs backs off straight for kBackOffTime seconds.
    static constexpr float kCheckPeriod = 15.0f;
    static constexpr float kStuckDistance = 5.0f;
    static constexpr float kBackOffTime = 5.0f;
    // Fire worker: one aim step every kAimStep seconds; a shot is possible every kStepsPerShot steps, with the
    // gun within kFireAngle degrees of the aim object.
    static constexpr float kAimStep = 0.1f;
    static constexpr int kStepsPerShot = 10;
    static constexpr float kFireAngle = 1.5f;

    bool isVehicleStuck = false;
    bool isMoveable = true;
    std::deque<FireEvent> FireEvents;
    Engine::RoutineHandle fireCoroutine;
    // The aim object "Virtual" every turret of the vehicle follows.
    Engine::Ref<Engine::Entity> virtualGameObject;
    std::shared_ptr<BotThinkData> thinkData;
    bool hasFireTask = false;
    Engine::Vector3 idleDir{0.0f, 0.0f, 1.0f};

    HALVORN_REFLECT(BotLogic, isMoveable, idleDir)

    // The strategy's type name ("SimpleBotLogic"): the name BotLogicRegistry made it under or the data-asset
    // type it was loaded as, kept by Clone; "BotLogic" for the plain base. Strategies may also override it.
    std::string TypeName() const override;

    // A fresh instance of the same kind with the template's listed fields, for one bot.
    virtual std::shared_ptr<BotLogic> Clone() const;
    virtual void Initialize(std::shared_ptr<BotThinkData> data);
    virtual void Think(BotThinkData& data);
    virtual void OnAttacked(Engine::Entity* attackerRoot) {}

    void Move(BotThinkData& data);
    void StuckPrevention();
    void ManageFireCoroutines();
    // Keeps firing at the target's aim object until the target's hit points are gone.
    void ContinuesAttacking(BasePlayerState* target, Engine::Entity* aimObject, std::function<void()> onFired);
    void ResetFireEvents();
    // The bot's death: the fire worker stops for good and the queued orders are dropped. Called by the host,
    // whose own routine stop does not reach the worker running on the drive.
    void StopFireCoroutines();
    bool HasObstacles() const;
    float GetAngleToTarget() const;

    virtual ~BotLogic() = default;

protected:
    // For strategies' Clone: the asset name and the type name go to the copy.
    void CopyIdentityTo(BotLogic& copy) const;

private:
    friend class BotLogicRegistry;

    Engine::Routine StuckCheck();
    Engine::Routine FireWorker(int generation);
    // The muzzle of the main gun (its point of view for aiming and the line of fire).
    Engine::Entity* MainGunPoint() const;
    bool IsSelfPropelledGun() const;
    void FireAllGuns();

    std::string logicTypeName_;
    // Bumped for each worker started; a worker whose number is no longer current ends at its next step.
    int fireGeneration_ = 0;
};

// The registration point of the bot strategies of the other layers (the battle modes, the strategy mode, the
// network game): each registers a factory under its type name at start-up, and the vehicles layer makes
// logics through here by name (the bot host's self-propelled-gun override asks for "SimpleSPGBotLogic"), so it
// never names them.
class BotLogicRegistry {
public:
    using Factory = std::function<std::shared_ptr<BotLogic>()>;
    // A second registration of a name replaces the first.
    static void Register(const std::string& type, Factory make);
    static void Unregister(const std::string& type);
    // A new logic of the type, reporting that type name; null (with a log line) for an unknown type.
    static std::shared_ptr<BotLogic> Create(const std::string& type);
    static bool IsRegistered(const std::string& type);

private:
    static std::map<std::string, Factory>& Factories();
};

}  // namespace Halvorn::Core
