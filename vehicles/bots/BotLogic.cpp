// The bot logic base: steering toward the navigation agent, the stuck check and the fire queue.
#include "vehicles/bots/BotLogic.h"

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Entity.h"
#include "engine/serial/ReflectCopy.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretActionData.h"
#include "vehicles/fire/TurretController.h"

#include <cmath>
#include <vector>

namespace Halvorn::Core {

namespace {

// The layers that block a bot's line of fire; a layer the content does not name is left out quietly (this is
// asked many times a second).
int LineOfFireMask() {
    int mask = 0;
    for (const char* name : {"Building", "Terrian"}) {
        // The sign test comes before the shift because shifting by a negative number is undefined.
        // Layers 8 and 9, for example, would give 256 | 512 = 768. With neither name known the
        // mask stays 0, which HasObstacles reads as a clear line.
        const int layer = Engine::LayerMask::NameToLayer(name);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

Engine::Vector3 Flat(const Engine::Vector3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// ---- Identity of the strategy ------------------------------------------------------------------------------

std::string BotLogic::TypeName() const {
    if (!logicTypeName_.empty()) return logicTypeName_;
    std::string loaded = DataAsset::TypeName();
    return loaded.empty() ? "BotLogic" : loaded;
}

void BotLogic::CopyIdentityTo(BotLogic& copy) const {
    copy.name = name;
    // Takes the resolved TypeName(), not the raw field: the copy is constructed directly, so it
    // has no loaded type name of its own to fall back on.
    copy.logicTypeName_ = TypeName();
}

std::shared_ptr<BotLogic> BotLogic::Clone() const {
    // Makes the base class whatever the dynamic type is, so a strategy with behaviour of its own
    // has to override Clone. Only the reflected isMoveable and idleDir are copied; think data,
    // queue and aim object start fresh.
    auto copy = std::make_shared<BotLogic>();
    Engine::CopyReflectedFields(*this, *copy);
    CopyIdentityTo(*copy);
    return copy;
}

// ---- The host's operations ---------------------------------------------------------------------------------

void BotLogic::Initialize(std::shared_ptr<BotThinkData> data) {
    thinkData = std::move(data);
    if (!thinkData) {
        Engine::Debug::LogError("BotLogic '" + name + "': initialised without think data; the bot stays idle");
        return;
    }
    Engine::Entity* aim = Engine::Entity::Create("Virtual");
    virtualGameObject = aim;
    // When there is a vehicle, its gun list alone supplies the turrets; the single
    // turretController counts only without one.
    if (TankInitSystem* vehicle = thinkData->tankInitSystem.get()) {
        for (const FireSystemConfigure& gun : vehicle->vehicleComponents.fireSystemList)
            if (gun.turretController) gun.turretController->target = aim;
    } else if (thinkData->turretController) {
        thinkData->turretController->target = aim;
    }
}

void BotLogic::Think(BotThinkData& data) { Move(data); }

// ---- Steering ----------------------------------------------------------------------------------------------

void BotLogic::Move(BotThinkData& data) {
    if (isVehicleStuck || !isMoveable) return;
    PlayerTracksController* ptc = data.ptc.get();
    if (!ptc) return;
    const Engine::NavMeshAgent* agent = data.agent.get();
    // A bot whose agent is gone idles like one whose agent is stopped.
    const bool stopped = !agent || agent->isStopped;
    const Engine::Vector3 direction = stopped ? idleDir : agent->desiredVelocity();
    const Engine::Transform& hull = ptc->transform();
    const Engine::Vector3 local = hull.InverseTransformDirection(direction);
    float angle = Engine::Math::Angle(Flat(direction), Flat(hull.forward()));
    // Rounded to a ten-thousandth of a degree, so a heading exactly on the threshold counts as on it.
    angle = std::round(angle * 1e4f) / 1e4f;
    // Steering and driving overlap at exactly 5 degrees: 4.9 to the right gives steer 0 and accel
    // 1, 5.0 gives 1 and 1, 5.1 gives 1 and 0. The local.z test covers a pitched hull, where a
    // heading close to the flat forward can still lie behind the hull's own frame.
    ptc->steerG = (local.z < 0.0f || angle >= kDriveAngle) ? Engine::Math::Sign(local.x) : 0.0f;
    ptc->accelG = (!stopped && angle <= kDriveAngle) ? 1.0f : 0.0f;
}

void BotLogic::StuckPrevention() {
    PlayerTracksController* ptc = thinkData ? thinkData->ptc.get() : nullptr;
    if (!ptc) {
        Engine::Debug::LogWarning("BotLogic '" + name + "': no drive to run the stuck check on");
        return;
    }
    // Each call starts another loop on the same flag and drive, so this is meant to be called once
    // per bot.
    ptc->StartRoutine(StuckCheck());
}

Engine::Routine BotLogic::StuckCheck() {
    Engine::Ref<BotLogic> self(this);
    for (;;) {
        PlayerTracksController* ptc = thinkData ? thinkData->ptc.get() : nullptr;
        if (!ptc) co_return;
        // Taken anew on every pass, so the metres reversed in a back-off do not count toward the
        // next check. The later distance is a straight line: a bot that circles back to within 5 m
        // counts as stuck too.
        const Engine::Vector3 start = ptc->transform().position();
        co_await Engine::WaitForSeconds(kCheckPeriod);
        // The logic, the agent or the drive can go during the wait, so self is tested before any
        // member is read and both pointers are fetched again.
        if (!self || !thinkData) co_return;
        const Engine::NavMeshAgent* agent = thinkData->agent.get();
        ptc = thinkData->ptc.get();
        if (!agent || !ptc) co_return;
        if (Engine::Math::Distance(ptc->transform().position(), start) < kStuckDistance && !agent->isStopped) {
            // The flag makes Move return early, so the reverse written once below holds for the
            // whole back-off; otherwise the next Think would overwrite it.
            isVehicleStuck = true;
            ptc->accelG = -1.0f;
            ptc->steerG = 0.0f;
            co_await Engine::WaitForSeconds(kBackOffTime);
            if (!self) co_return;
            isVehicleStuck = false;
        }
    }
}

// ---- Fire orders -------------------------------------------------------------------------------------------

void BotLogic::ManageFireCoroutines() {
    PlayerTracksController* ptc = thinkData ? thinkData->ptc.get() : nullptr;
    if (!ptc) {
        Engine::Debug::LogWarning("BotLogic '" + name + "': no drive to run the fire worker on");
        return;
    }
    // A destroyed bot fires nothing, whoever asks.
    if (thinkData->botModule && thinkData->botModule->isDead) return;
    // One worker per bot: a running one gives way to the new one.
    Engine::Routines::Stop(fireCoroutine);
    fireCoroutine = ptc->StartRoutine(FireWorker(++fireGeneration_));
}

void BotLogic::ResetFireEvents() {
    hasFireTask = false;
    FireEvents.clear();
    Engine::Routines::Stop(fireCoroutine);
    // Matters when ManageFireCoroutines returns early, for a dead bot or one without a drive: the
    // old worker's number is out of date even then. Otherwise the number rises twice, which is
    // harmless because it is only compared for equality.
    ++fireGeneration_;
    fireCoroutine = {};
    ManageFireCoroutines();
}

void BotLogic::StopFireCoroutines() {
    hasFireTask = false;
    FireEvents.clear();
    Engine::Routines::Stop(fireCoroutine);
    ++fireGeneration_;
    fireCoroutine = {};
}

void BotLogic::ContinuesAttacking(BasePlayerState* target, Engine::Entity* aimObject, std::function<void()> onFired) {
    if (!target) return;
    if (target->HP <= 0) {
        ResetFireEvents();
        return;
    }
    FireEvent order;
    order.isStatic = false;
    // A null aimObject still makes an order; the worker treats it as a lost target and clears the
    // queue.
    order.DynamicTarget = aimObject;
    Engine::Ref<BasePlayerState> keepTarget(target);
    Engine::Ref<Engine::Entity> keepAim(aimObject);
    // The order lives in this logic's queue and runs from its own worker, so this logic is alive when it runs.
    order.OnFired = [this, keepTarget, keepAim, onFired] {
        // The callback runs before the hit points are tested again, so damage it does counts at
        // once: 250 less 100 a shot queues again at 150 and 50 and stops at -50. A target that no
        // longer exists comes back as null and ends the chain.
        if (onFired) onFired();
        ContinuesAttacking(keepTarget.get(), keepAim.get(), onFired);
    };
    FireEvents.push_back(std::move(order));
}

Engine::Routine BotLogic::FireWorker(int generation) {
    Engine::Ref<BotLogic> self(this);
    auto current = [&] { return self && fireGeneration_ == generation; };
    for (;;) {
        while (FireEvents.empty()) {
            co_await Engine::WaitForEndOfFrame();
            if (!current()) co_return;
        }
        hasFireTask = true;
        // Moved into a local so that OnFired can clear or refill the queue without destroying the
        // function being run.
        FireEvent order = std::move(FireEvents.front());
        FireEvents.pop_front();
        // The count restarts with each order, so even a loaded gun already on target waits 10 x
        // 0.1 s = 1 s. One that finishes loading after 1.5 s has missed step 10 and fires at step
        // 20, after 2 s.
        for (int counter = 1;; ++counter) {
            if (!order.isStatic && !order.DynamicTarget) {
                // The target is gone: every order queued behind it goes too, and a fresh worker takes over.
                ResetFireEvents();
                co_return;
            }
            if (virtualGameObject)
                virtualGameObject->transform().SetPosition(order.isStatic ? order.StaticTarget
                                                                          : order.DynamicTarget->transform().position());
            co_await Engine::WaitForSeconds(kAimStep);
            if (!current()) co_return;
            const TankFire* mainGun = thinkData ? thinkData->tankFire.get() : nullptr;
            // Only the main gun's loading, angle and line are tested, yet FireAllGuns then
            // triggers every gun. The obstacle test stands last, so its ray is cast only when all
            // else allows a shot.
            if (counter % kStepsPerShot == 0 && mainGun && mainGun->IsReloaded() &&
                GetAngleToTarget() <= kFireAngle && !HasObstacles()) {
                FireAllGuns();
                hasFireTask = false;
                if (order.OnFired) order.OnFired();
                break;
            }
        }
        // OnFired may have reset the queue and started another worker; without this test two
        // workers would take orders from one queue.
        if (!current()) co_return;
    }
}

void BotLogic::FireAllGuns() {
    if (!thinkData) return;
    // The references are copied first, so the vehicle's own list is not being walked while the
    // guns fire, and a gun gone before its turn is skipped.
    std::vector<Engine::Ref<TankFire>> guns;
    if (TankInitSystem* vehicle = thinkData->tankInitSystem.get()) {
        for (const FireSystemConfigure& gun : vehicle->vehicleComponents.fireSystemList) guns.push_back(gun.tankFire);
    } else {
        guns.push_back(thinkData->tankFire);
    }
    for (const Engine::Ref<TankFire>& gun : guns)
        if (gun) gun->FireActionToClient();
}

// ---- Fire tests --------------------------------------------------------------------------------------------

Engine::Entity* BotLogic::MainGunPoint() const {
    if (!thinkData) return nullptr;
    if (TankFire* gun = thinkData->tankFire.get()) {
        if (gun->FFPoint) return gun->FFPoint.get();
        if (thinkData->turretController && thinkData->turretController->gunTransform)
            return thinkData->turretController->gunTransform.get();
        return gun->entity();
    }
    if (thinkData->turretController && thinkData->turretController->gunTransform)
        return thinkData->turretController->gunTransform.get();
    return nullptr;
}

bool BotLogic::IsSelfPropelledGun() const {
    const TankInitSystem* vehicle = thinkData ? thinkData->tankInitSystem.get() : nullptr;
    return vehicle && vehicle->vehicleTextData && vehicle->vehicleTextData->PSParameter.vehicleType == VehicleType::SPG;
}

float BotLogic::GetAngleToTarget() const {
    const Engine::Entity* muzzle = MainGunPoint();
    // 180 is far above kFireAngle, so without a muzzle or an aim object FireWorker never shoots.
    if (!muzzle || !virtualGameObject) return 180.0f;
    Engine::Vector3 forward = muzzle->transform().forward();
    Engine::Vector3 toTarget = virtualGameObject->transform().position() - muzzle->transform().position();
    // Height is left out for artillery, so a barrel raised for a high arc does not count as
    // pointing off the target.
    if (IsSelfPropelledGun()) {
        forward = Flat(forward);
        toTarget = Flat(toTarget);
    }
    return Engine::Math::Angle(forward, toTarget);
}

bool BotLogic::HasObstacles() const {
    if (IsSelfPropelledGun()) {
        const TurretController* turret = thinkData->turretController.get();
        auto* artillery = turret ? dynamic_cast<SPGTurretAction*>(turret->turretParams.actionData.get()) : nullptr;
        return artillery && artillery->ObstaclesOnPath();
    }
    const Engine::Entity* muzzle = MainGunPoint();
    if (!muzzle || !virtualGameObject) return false;
    const Engine::Vector3 from = muzzle->transform().position();
    const float distance = Engine::Math::Distance(from, virtualGameObject->transform().position());
    const int mask = LineOfFireMask();
    // The negated comparison also turns away a distance that is not a number. The ray below
    // follows the barrel, not the line to the aim object, and ends at the aim object's distance,
    // so a building behind the target does not block.
    if (mask == 0 || !(distance > 0.0f)) return false;
    return Engine::Physics::Raycast(from, muzzle->transform().forward(), distance, mask);
}

// ---- Registry ----------------------------------------------------------------------------------------------

std::map<std::string, BotLogicRegistry::Factory>& BotLogicRegistry::Factories() {
    // Built on first use, so a registration that runs during static initialisation elsewhere finds
    // the map ready whatever the order of the source files.
    static std::map<std::string, Factory> factories;
    return factories;
}

void BotLogicRegistry::Register(const std::string& type, Factory make) {
    if (type.empty() || !make) {
        Engine::Debug::LogWarning("BotLogicRegistry: a bot logic needs a type name and a factory; '" + type +
                                  "' was not registered");
        return;
    }
    Factories()[type] = std::move(make);
}

void BotLogicRegistry::Unregister(const std::string& type) { Factories().erase(type); }

bool BotLogicRegistry::IsRegistered(const std::string& type) { return Factories().count(type) != 0; }

std::shared_ptr<BotLogic> BotLogicRegistry::Create(const std::string& type) {
    auto it = Factories().find(type);
    if (it == Factories().end()) {
        Engine::Debug::LogWarning("BotLogicRegistry: no bot logic is registered as '" + type + "'");
        return nullptr;
    }
    std::shared_ptr<BotLogic> logic = it->second();
    if (!logic) {
        Engine::Debug::LogWarning("BotLogicRegistry: the factory of '" + type + "' made nothing");
        return nullptr;
    }
    // Stamped after the factory has run, so one class can be registered under several names and
    // each instance reports the name it was asked for by.
    logic->logicTypeName_ = type;
    return logic;
}

}  // namespace Halvorn::Core
