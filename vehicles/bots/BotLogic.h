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
#include <memory>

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
    bool HasObstacles() const;
    float GetAngleToTarget() const;

    virtual ~BotLogic() = default;
};

// Bot strategies of the other layers (the battle modes, the strategy mode, the network game) make their
// logics through here by type name, so the vehicles layer never names them.
class BotLogicRegistry {
public:
    using Factory = std::function<std::shared_ptr<BotLogic>()>;
    static void Register(const std::string& type, Factory make);
    static std::shared_ptr<BotLogic> Create(const std::string& type);
    static bool IsRegistered(const std::string& type);
};

}  // namespace Halvorn::Core
