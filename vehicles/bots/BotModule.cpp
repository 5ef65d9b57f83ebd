// The bot host: navigation agent, logic, damage and death of a bot's vehicle.
#include "vehicles/bots/BotModule.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Entity.h"
#include "foundation/pool/PoolManager.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/ballistics/HitBox.h"
#include "vehicles/base/BaseFireSystem.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/fire/TurretController.h"
#include "vehicles/identity/Identity.h"

namespace Halvorn::Core {

namespace {

// The battle modes' plain strategy, and the one that replaces it on self-propelled guns.
constexpr const char* kSimpleLogic = "SimpleBotLogic";
constexpr const char* kSimpleSPGLogic = "SimpleSPGBotLogic";

// A null vehicle, or one without vehicleTextData, counts as an ordinary tank: it keeps its logic
// and its shells fly without gravity.
bool IsSelfPropelledGun(const TankInitSystem* vehicle) {
    return vehicle && vehicle->vehicleTextData && vehicle->vehicleTextData->PSParameter.vehicleType == VehicleType::SPG;
}

}  // namespace

// The drive can sit on another entity than this component, so code that needs the vehicle's
// position asks here instead of reading transform() directly.
Engine::Transform& BotModule::Hull() const {
    if (thinkData && thinkData->ptc) return thinkData->ptc->transform();
    return transform();
}

// The search runs down from the attacker's root, so the Identity may sit on any child. The result
// is null for a null attacker and for a vehicle without an Identity, and callers must handle both.
Identity* BotModule::AttackerIdentity(BaseFireSystem* attacker) {
    Engine::Entity* root = AttackerRoot(attacker);
    return root ? root->GetComponentInChildren<Identity>() : nullptr;
}

Engine::Entity* BotModule::AttackerRoot(BaseFireSystem* attacker) {
    if (!attacker || !attacker->entity()) return nullptr;
    return attacker->transform().root()->entity();
}

// An attacker without an Identity is not a team-mate, so its hits are treated as enemy hits. The
// bot's own gun leads back to the bot's own Identity and therefore does count as a team-mate.
bool BotModule::IsTeamMate(BaseFireSystem* attacker) const {
    const Identity* them = AttackerIdentity(attacker);
    return them && thinkData && them->ownerTeam == thinkData->team;
}

// ---- Set-up and the frame ----------------------------------------------------------------------------------

void BotModule::Initialize() {
    // Everything below reads thinkData, so without it nothing is wired and no agent is created.
    if (!thinkData) {
        Engine::Debug::LogError("BotModule on '" + entity()->name + "': no think data; the bot is not set up");
        return;
    }
    TankInitSystem* vehicle = thinkData->tankInitSystem.get();
    // Read once and used twice: for the choice of logic here and for falling shells in step 3.
    const bool spg = IsSelfPropelledGun(vehicle);

    // 1. Self-propelled guns play the artillery variant of the battle modes' plain strategy.
    if (spg && thinkLogic && thinkLogic->TypeName() == kSimpleLogic) {
        // Registration is checked first, so the warning is kept for a missing strategy. If Create
        // still returns null, the original logic stays in place.
        if (BotLogicRegistry::IsRegistered(kSimpleSPGLogic)) {
            if (auto replacement = BotLogicRegistry::Create(kSimpleSPGLogic)) {
                // The swap happens before any logic is initialised, so only the strategy that
                // stays in charge receives thinkData in step 4.
                thinkLogic = replacement;
                Engine::Debug::Log("Override Bot Logic");
            }
        } else {
            Engine::Debug::LogWarning("BotModule on '" + entity()->name + "': no " + std::string(kSimpleSPGLogic) +
                                      " is registered; the self-propelled gun keeps its " + kSimpleLogic);
        }
    }

    // 2. The navigation agent, on an object of its own that follows the vehicle.
    const Engine::Vector3 at = Hull().position();
    // The object has no parent, so destroying the vehicle's hierarchy does not remove it. The two
    // handlers below do that.
    Engine::Entity* agentObject = Engine::Entity::Create("Bot-NavAgent");
    agentObject->transform().SetPosition(at);
    auto* agent = agentObject->AddComponent<Engine::NavMeshAgent>();
    agent->Warp(at);
    agent->radius = kAgentRadius;
    agent->obstacleAvoidanceType = Engine::ObstacleAvoidanceType::HighQualityObstacleAvoidance;
    if (vehicle) {
        // The handlers hold a Ref and not a raw pointer because both can run for one vehicle:
        // death removes the agent, and the wreck's later removal then finds the Ref empty.
        Engine::Ref<Engine::Entity> agentRef(agentObject);
        vehicle->onVehicleDestroyed.Add([agentRef] {
            if (agentRef) Engine::Destroy(agentRef.get());
        });
        // A live bot taken off the map (a mode's clean-up, an editor) must not leave its agent standing in the
        // crowd, where it would block the other bots' paths.
        vehicle->onGameObjectDestroyed.Add([agentRef] {
            if (agentRef) Engine::Destroy(agentRef.get());
        });
        // A drive with a top speed of 50 gives the agent 50 * 0.27 = 13.5. Without vehicleTextData
        // the agent keeps its default speed.
        if (vehicle->vehicleTextData) agent->speed = vehicle->PTCParameter().maxSpeed * kAgentSpeedShare;
    }
    thinkData->agent = agent;

    // 3. The guns and turrets answer to the bot. Only self-propelled guns fire falling shells.
    if (vehicle) {
        for (const FireSystemConfigure& gun : vehicle->vehicleComponents.fireSystemList) {
            if (TankFire* fire = gun.tankFire.get()) {
                fire->SetBotMode();
                fire->Initialize();
                // Set after Initialize, so nothing done there can override the choice.
                fire->useGravity = spg;
            }
            if (TurretController* turret = gun.turretController.get())
                if (turret->turretParams.actionData) turret->turretParams.actionData->isBotControl = true;
        }
    }

    // 4. The drive, then the logic.
    if (PlayerTracksController* ptc = thinkData->ptc.get()) {
        ptc->enableUserInput = false;
        ptc->Init();
    }
    // The agent and this back pointer are both in thinkData before the logic's Initialize receives
    // it, so the logic may use them from its first call.
    thinkData->botModule = this;
    if (thinkLogic) thinkLogic->Initialize(thinkData);
    else Engine::Debug::LogError("BotModule on '" + entity()->name + "': no bot logic; the bot stands still");
    // The hit points at this moment become the full value that SupplyHP restores, which is why HP
    // must be set before Initialize.
    DefaultHP = HP;

    // 5. Spawn protection.
    if (vehicle && vehicle->hasGodMod) {
        // The flag is already true in a new module, so the other branch has to clear it explicitly
        // for a vehicle without protection.
        isGodMode = true;
        StartRoutine(GodModeTimer());
    } else {
        isGodMode = false;
    }
}

Engine::Routine BotModule::GodModeTimer() {
    co_await Engine::WaitForSeconds(kGodModeTime);
    isGodMode = false;
}

void BotModule::Update() {
    if (!thinkData) return;
    if (Engine::NavMeshAgent* agent = thinkData->agent.get()) {
        // The agent is pulled to the hull and never the other way round. This happens before
        // Think, so the logic works from this frame's position.
        const Engine::Vector3 at = Hull().position();
        agent->transform().SetPosition(at);
        agent->SetNextPosition(at);
    }
    if (thinkLogic) thinkLogic->Think(*thinkData);
}

// ---- Damage ------------------------------------------------------------------------------------------------

void BotModule::ApplyHitBoxDamage(int damage, float angle, BaseFireSystem* attacker, HitBox* box) {
    BasePlayerState::ApplyHitBoxDamage(damage, angle, attacker, box);
    if (isFakeHP || isDead) return;
    // Protection is tested before the team, so during it a team-mate's hit also gets the god mode
    // callback.
    if (isGodMode) {
        if (box) box->BasePlayerStateGodModeCallBack(attacker);
        return;
    }
    // The lookup is done here instead of through IsTeamMate because the Identity is needed again
    // for the hit callback below.
    const Identity* them = AttackerIdentity(attacker);
    if (them && thinkData && them->ownerTeam == thinkData->team) {
        if (box) box->BasePlayerStateHitFriendCallBack(attacker);
        return;
    }
    if (them && box) box->BasePlayerStateHittedCallBack(attacker, damage);
    if (attacker && thinkLogic) thinkLogic->OnAttacked(AttackerRoot(attacker));

    // HP is not clamped: 600 damage on 400 hit points leaves -200, so death is tested with <= 0.
    HP -= damage;
    const Engine::Vector3 own = Hull().position();
    // The direction points from the attacker to the bot: a shooter at z = -40 and a bot at the
    // origin give (0, 0, 40). Without an attacker it is zero.
    OnDamaged(damage, attacker ? own - attacker->transform().position() : Engine::Vector3(0.0f));
    if (HP <= 0 && !hasSentDamageMsg) {
        // Set before the attacker is called, and also when there is no attacker, so the kill is
        // reported at most once.
        hasSentDamageMsg = true;
        if (attacker) {
            attacker->DestroyVehicle(vehicleName);
            attacker->AddDamage(damage, vehicleName, own);
        }
    } else if (attacker) {
        attacker->AddDamage(damage, vehicleName, own);
    }
    // Death comes after the credit, so the attacker has its kill before the destroyed events go
    // out.
    if (HP <= 0) OnDeadActionCalled();
    if (thinkData && thinkData->identity) thinkData->identity->UpdateHP(HP);
}

void BotModule::OnRicochet(BaseFireSystem* attacker, HitBox* box) {
    if (isDead) return;
    if (IsTeamMate(attacker)) {
        if (box) box->BasePlayerStateHitFriendCallBack(attacker);
        return;
    }
    // A bounced shell costs no hit points but still tells the logic who is shooting.
    if (attacker && thinkLogic) thinkLogic->OnAttacked(AttackerRoot(attacker));
}

void BotModule::OnNotBreakDown(BaseFireSystem* attacker, HitBox* box) {
    if (isDead) return;
    if (IsTeamMate(attacker)) {
        if (box) box->BasePlayerStateHitFriendCallBack(attacker);
        return;
    }
    if (attacker && thinkLogic) thinkLogic->OnAttacked(AttackerRoot(attacker));
}

// ---- Death -------------------------------------------------------------------------------------------------

void BotModule::OnDeadActionCalled() {
    if (isDead) return;
    // Set before anything else, so a second call, even one made from a handler below, returns at
    // once and the events are raised once.
    isDead = true;
    TankInitSystem* vehicle = thinkData ? thinkData->tankInitSystem.get() : nullptr;

    // The name tag goes first, so the destroyed handlers below no longer find the vehicle's identity.
    if (thinkData && thinkData->identity) Engine::Destroy(thinkData->identity.get());
    // This also ends a running GodModeTimer. It must stay ahead of StartRoutine below, or it would
    // cancel StopDriveAfterStep as well.
    StopAllRoutines();
    // The fire worker runs on the drive, which the line above does not reach.
    if (thinkLogic) thinkLogic->StopFireCoroutines();

    PlayerTracksController* ptc = thinkData ? thinkData->ptc.get() : nullptr;
    if (GameDataManager::OfflineMode && ptc) {
        ptc->accelG = 0.0f;
        ptc->steerG = 0.0f;
        StartRoutine(StopDriveAfterStep());
    }

    // The turret is thrown off.
    TurretController* turret = thinkData ? thinkData->turretController.get() : nullptr;
    if (turret && turret->turretTransform) {
        Engine::Entity* turretObject = turret->turretTransform.get();
        auto* body = turretObject->GetComponent<Engine::Rigidbody>();
        // An existing body is reused and its settings are overwritten.
        if (!body) body = turretObject->AddComponent<Engine::Rigidbody>();
        body->mass = 1000.0f;
        body->drag = 0.3f;
        body->useGravity = true;
        // The random vector is at most 1 long, so the push has a random direction and a strength
        // of up to 500.
        body->AddForce(Engine::Random::insideUnitSphere() * 500.0f);
    }

    // The explosion.
    const Engine::Transform& hull = Hull();
    // The pooled effect is used when the text data is absent, the flag is off or the template is
    // missing.
    const PlayerStateParameter* state = vehicle && vehicle->vehicleTextData ? &vehicle->vehicleTextData->PSParameter : nullptr;
    if (state && state->isCustomExplodeParticle && state->customExplodeParticle) {
        Engine::Entity* effect = state->customExplodeParticle->Instantiate();
        effect->transform().SetPositionAndRotation(hull.position(), hull.rotation());
    } else {
        PoolManager::CreateObject("DestroyEffect", hull.position(), hull.eulerAngles());
    }

    // The main gun and turret stop.
    if (TankFire* gun = thinkData ? thinkData->tankFire.get() : nullptr) {
        gun->nowTime = 0.0f;
        gun->SetEnabled(false);
    }
    if (turret) turret->SetEnabled(false);

    // Among the handlers is the one from Initialize that destroys the navigation agent, so the
    // agent goes now and not with the wreck.
    if (vehicle) vehicle->onVehicleDestroyed();
    Engine::Destroy(transform().root()->entity(), kWreckTime);
    if (vehicle) GameEventManager::onNewVehicleDestroyed(vehicle);
    SetEnabled(false);
}

// The wait lets one physics step run with the zeroed inputs before control is taken away. The
// pointers are checked again because they may have emptied meanwhile.
Engine::Routine BotModule::StopDriveAfterStep() {
    co_await Engine::WaitForFixedUpdate();
    if (thinkData && thinkData->ptc) thinkData->ptc->canControl = false;
}

// ---- Supply ------------------------------------------------------------------------------------------------

void BotModule::SupplyAmmuniton(SupplyState state, float) {
    if (state != SupplyState::Complete || !thinkData) return;
    const TankInitSystem* vehicle = thinkData->tankInitSystem.get();
    TankFire* gun = thinkData->tankFire.get();
    // The whole list is replaced by a copy, not topped up: {1, 0, 0} becomes {10, 5, 0} when the
    // vehicle's list holds that.
    if (vehicle && gun) gun->bulletCountList = vehicle->BulletCountList;
}

void BotModule::SupplyHP(SupplyState state, float) {
    if (state == SupplyState::Complete) HP = DefaultHP;
}

}  // namespace Halvorn::Core
