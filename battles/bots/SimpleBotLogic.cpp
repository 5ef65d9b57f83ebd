// The patrol bot: its set-up, the stance and destination rules, the enemy search, the answer to being hit and
// the idle aim.
#include "battles/bots/SimpleBotLogic.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/serial/ReflectCopy.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/base/BaseInitSystem.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"
#include "vehicles/state/VehiclesStateLayer.h"

#include <algorithm>
#include <limits>

namespace Halvorn::Core {

namespace {

// The layers the line of sight is tested against; a layer the content does not name is left out.
int SightMask() {
    int mask = 0;
    for (const char* name : {"HitBox", "Building", "Terrian"}) {
        const int layer = Engine::LayerMask::NameToLayer(name);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

const Engine::GameStateRegistrar kSimpleBotLogicState{"SimpleBotLogic", {kVehiclesStateLayer + 1, 0},
                                                      &SimpleBotLogic::ResetStatics};

}  // namespace

// The endless battle refills bots all the time: a map without patrol points is reported once, not per bot.
void SimpleBotLogic::ResetStatics() { warnedNoPatrolPoints = false; }

std::shared_ptr<BotLogic> SimpleBotLogic::Clone() const {
    auto copy = std::make_shared<SimpleBotLogic>();
    Engine::CopyReflectedFields(*this, *copy);
    CopyIdentityTo(*copy);
    return copy;
}

// ---- Vehicle facts -----------------------------------------------------------------------------------------

float SimpleBotLogic::ViewRange() const {
    const TankInitSystem* vehicle = thinkData ? thinkData->tankInitSystem.get() : nullptr;
    if (vehicle && vehicle->vehicleTextData) return static_cast<float>(vehicle->vehicleTextData->PSParameter.viewRange);
    return static_cast<float>(PlayerStateParameter{}.viewRange);
}

VehicleType SimpleBotLogic::OwnVehicleType() const {
    const TankInitSystem* vehicle = thinkData ? thinkData->tankInitSystem.get() : nullptr;
    if (vehicle && vehicle->vehicleTextData) return vehicle->vehicleTextData->PSParameter.vehicleType;
    return VehicleType::MT;
}

// ---- Set-up ------------------------------------------------------------------------------------------------

void SimpleBotLogic::Initialize(std::shared_ptr<BotThinkData> data) {
    // 1. The base: aim object, stuck recovery and fire worker.
    BotLogic::Initialize(data);
    if (!thinkData) return;
    StuckPrevention();
    ManageFireCoroutines();

    // 2. The patrol.
    patorlPoints.clear();
    for (Engine::Entity* point : Engine::Entity::FindAllWithTag(kPatrolTag)) patorlPoints.emplace_back(point);
    BotThinkData& think = *thinkData;
    Engine::NavMeshAgent* agent = think.agent.get();
    if (agent && !agent->isOnNavMesh())
        Engine::Debug::LogWarning("SimpleBotLogic on '" + (think.ptc ? think.ptc->entity()->name : std::string("?")) +
                                  "': its navigation agent is not on a navigation mesh; the bot cannot drive");
    if (patorlPoints.empty()) {
        if (!warnedNoPatrolPoints)
            Engine::Debug::LogWarning(std::string("SimpleBotLogic: the map has no \"") + kPatrolTag +
                                      "\" entity; bots hold their ground until they have a target");
        warnedNoPatrolPoints = true;
        // Keep the heading it spawned with rather than turning to the world's forward.
        if (think.ptc) idleDir = think.ptc->transform().forward();
    } else {
        warnedNoPatrolPoints = false;
    }
    GoToNextPatrolPoint(think);

    // 3. The routines that live on the drive, so they end with the vehicle.
    if (PlayerTracksController* ptc = think.ptc.get()) {
        ptc->StartRoutine(UpdateVirtualTargetPos());
        ptc->StartRoutine(SearchEnemy(thinkData));
    }

    // 4. The firing position beside a target: a flat direction of its own, drawn once.
    Engine::Vector3 flat(0.0f);
    do {
        const Engine::Vector3 p = Engine::Random::insideUnitSphere();
        flat = {p.x, 0.0f, p.z};
    } while (Engine::Math::Magnitude(flat) < 1e-4f);
    attackSlot = Engine::Math::Normalized(flat) * kAttackSlotRadius;

    // 5. The stance: heavy tanks and tank destroyers open defensively, the rest attack at once.
    if (!overrideLogic) {
        const VehicleType type = OwnVehicleType();
        if (type == VehicleType::HT || type == VehicleType::TD) {
            logic = Logic::Defensive;
            if (BotModule* host = think.botModule.get()) host->StartRoutine(ToggleAggressive());
        } else {
            logic = Logic::Aggressive;
        }
    }
}

Engine::Routine SimpleBotLogic::ToggleAggressive() {
    Engine::Ref<BotLogic> self(this);
    co_await Engine::WaitForSeconds(kDefensiveTime);
    if (!self) co_return;
    logic = Logic::Aggressive;
}

// ---- Patrol ------------------------------------------------------------------------------------------------

Engine::Entity* SimpleBotLogic::GetRandomPatorlPoint() const {
    std::vector<Engine::Entity*> live;
    for (const Engine::Ref<Engine::Entity>& point : patorlPoints)
        if (point) live.push_back(point.get());
    if (live.empty()) return nullptr;
    return live[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(live.size())))];
}

void SimpleBotLogic::GoToNextPatrolPoint(BotThinkData& data) {
    Engine::Entity* point = GetRandomPatorlPoint();
    if (!point) return;
    targetPoint = point;
    Engine::NavMeshAgent* agent = data.agent.get();
    if (agent && agent->isOnNavMesh()) agent->SetDestination(point->transform().position());
}

// ---- The frame ---------------------------------------------------------------------------------------------

void SimpleBotLogic::Think(BotThinkData& data) {
    // 1. Steering toward the agent's path.
    BotLogic::Think(data);

    // 2. The rest once every kThinkFrames frames.
    if (++thinkTimer < kThinkFrames) return;
    thinkTimer = 0;
    PlayerTracksController* ptc = data.ptc.get();
    Engine::NavMeshAgent* agent = data.agent.get();
    if (!ptc || !agent) return;
    const bool onMesh = agent->isOnNavMesh();
    const Engine::Vector3 hullAt = ptc->transform().position();

    // 3. Close to the destination: on to another patrol point (also when the last one chosen is gone).
    if (!targetPoint || Engine::Math::Distance(hullAt, agent->destination()) < kRepatrolDistance)
        GoToNextPatrolPoint(data);

    // 4. No target: patrol, or stand where it is on a map without patrol points.
    Engine::Entity* target = targetAttacker.get();
    if (!target) {
        agent->isStopped = !targetPoint;
        return;
    }

    // 5. The point aimed for: the target's hull (the first child of its vehicle).
    const Engine::Transform& targetRoot = target->transform();
    const Engine::Vector3 p =
        targetRoot.childCount() > 0 ? targetRoot.GetChild(0)->position() : targetRoot.position();
    const TurretController* turret = data.turretController.get();
    const float downMax = turret ? turret->turretParams.DownMaxDegree : 0.0f;
    const bool hold = logic == Logic::Defensive &&
                      Engine::Math::Distance(hullAt, agent->destination()) < kHoldDistance &&
                      Engine::Math::Angle(Engine::Math::Up, ptc->transform().up()) < downMax;
    if (hold) {
        // 6. Holding: a tank destroyer turns its hull to the target, the others keep their heading.
        idleDir = OwnVehicleType() == VehicleType::TD ? p - agent->transform().position() : ptc->transform().forward();
        agent->isStopped = true;
    } else {
        // 7. To its firing position beside the target.
        agent->isStopped = false;
        if (onMesh) agent->SetDestination(p + attackSlot);
    }

    // 8. A target it has had no shot at for a while is dropped; the next attack resets the fire queue.
    if (Engine::Time::time() - lastFireTime > kTargetExpiry) targetAttacker = nullptr;
}

// ---- Targets -----------------------------------------------------------------------------------------------

bool SimpleBotLogic::LineIsClear(const Engine::Vector3& d) const {
    const TankFire* gun = thinkData ? thinkData->tankFire.get() : nullptr;
    const Engine::Entity* muzzle = gun && gun->FFPoint ? gun->FFPoint.get() : nullptr;
    const float length = Engine::Math::Magnitude(d);
    if (!muzzle || !(length > 0.0f)) return true;
    const Engine::Vector3 dir = d / length;
    const Engine::Vector3 from = muzzle->transform().position() + dir * kSightRaise;
    for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAll(from, d, length, SightMask())) {
        if (!hit.collider) continue;
        const Engine::EntityTag& tag = hit.collider->entity()->tag;
        if (tag != "HitBox" && tag != "Default") return false;
    }
    return true;
}

Engine::Entity* SimpleBotLogic::FindNearestVisibleEnemy() const {
    if (!thinkData) return nullptr;
    const PlayerTracksController* own = thinkData->ptc.get();
    if (!own) return nullptr;
    const Identity* ownIdentity = own->entity()->GetComponent<Identity>();
    const TeamManager::Team ownTeam = ownIdentity ? ownIdentity->ownerTeam : thinkData->team;
    const Engine::Entity* ownRoot = own->transform().root()->entity();

    // Only a vehicle within search range can be the answer, and only one nearer than the best so far needs the
    // sight line cast: the rays are the dear part of the search.
    const float range = kSearchRangeShare * ViewRange();
    const std::vector<Engine::Scene*> open = Engine::SceneManager::OpenScenes();
    const std::vector<Identity*> candidates = Identity::Instances();
    Identity* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (Identity* candidate : candidates) {
        // The scan stops with what it has when the bot itself is gone.
        if (!thinkData || !thinkData->ptc) break;
        // Vehicles a player could see: live, switched on, in an open scene.
        if (!candidate || !candidate->IsAlive() || !candidate->entity()->activeInHierarchy()) continue;
        if (std::find(open.begin(), open.end(), candidate->entity()->scene()) == open.end()) continue;
        if (candidate->vehicleType == VehicleInfo::Type::Aviation) continue;
        if (candidate->ownerTeam == ownTeam) continue;
        if (candidate->transform().root()->entity() == ownRoot) continue;
        const Engine::Vector3 d = candidate->transform().position() - thinkData->ptc->transform().position();
        const float distance = Engine::Math::Magnitude(d);
        if (distance > range || !(distance < nearestDistance)) continue;
        if (!LineIsClear(d)) continue;
        nearest = candidate;
        nearestDistance = distance;
    }
    if (!nearest) return nullptr;
    return nearest->transform().root()->entity();
}

Engine::Routine SimpleBotLogic::SearchEnemy(std::shared_ptr<BotThinkData> data) {
    Engine::Ref<BotLogic> self(this);
    co_await Engine::WaitForSeconds(kFirstSearchDelay);
    for (;;) {
        if (!self) co_return;
        while (targetAttacker) {
            co_await Engine::NextFrame();
            if (!self) co_return;
        }
        if (Engine::Entity* enemy = FindNearestVisibleEnemy()) {
            targetAttacker = enemy;
            StartAttacking();
        }
        co_await Engine::WaitForSeconds(kSearchPeriod);
    }
}

void SimpleBotLogic::OnAttacked(Engine::Entity* attackerRoot) {
    BotLogic::OnAttacked(attackerRoot);
    if (!attackerRoot || !thinkData) return;
    const Engine::NavMeshAgent* agent = thinkData->agent.get();
    const Engine::Vector3 at = agent ? agent->transform().position()
                                     : (thinkData->ptc ? thinkData->ptc->transform().position() : Engine::Vector3(0.0f));
    if (Engine::Math::Distance(attackerRoot->transform().position(), at) > kAttackerRangeShare * ViewRange()) return;
    // Under fire from another vehicle, one chance in two to turn on it.
    if (targetAttacker && Engine::Random::Range(1, 11) < 6) return;
    targetAttacker = attackerRoot;
    StartAttacking();
}

void SimpleBotLogic::StartAttacking() {
    Engine::Entity* target = targetAttacker.get();
    if (!target) return;
    BasePlayerState* state = target->GetComponentInChildren<BasePlayerState>();
    if (state && state->HP <= 0) return;
    ResetFireEvents();
    lastFireTime = Engine::Time::time();

    // Where to aim: the reference point other vehicles aim at, of a ground vehicle or of any other vehicle
    // whose model carries the same reference points.
    Engine::Entity* aim = nullptr;
    if (const auto* ground = target->GetComponent<TankInitSystem>()) {
        if (ground->referenceManager) aim = ground->referenceManager->BotPoint.get();
    } else if (target->GetComponent<BaseInitSystem>()) {
        if (const auto* refs = target->GetComponentInChildren<VehicleComponentsReferenceManager>())
            aim = refs->BotPoint.get();
    }
    if (!aim) return;
    Engine::Ref<BotLogic> self(this);
    ContinuesAttacking(state, aim, [this, self] {
        if (self) lastFireTime = Engine::Time::time();
    });
}

// ---- Idle aim ----------------------------------------------------------------------------------------------

Engine::Routine SimpleBotLogic::UpdateVirtualTargetPos() {
    Engine::Ref<BotLogic> self(this);
    for (;;) {
        if (!self || !thinkData) co_return;
        const PlayerTracksController* ptc = thinkData->ptc.get();
        if (!ptc) co_return;
        if (!hasFireTask && virtualGameObject) {
            const Engine::Transform& hull = ptc->transform();
            virtualGameObject->transform().SetPosition(hull.position() + hull.forward() * kIdleAimDistance +
                                                       Engine::Random::insideUnitSphere() * kIdleAimSpread);
        }
        co_await Engine::WaitForSeconds(kIdleAimPeriod);
    }
}

}  // namespace Halvorn::Core
