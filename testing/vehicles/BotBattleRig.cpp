/*
 * Plays a seeded battle between two teams of bots and records shots, kills and losses. Open builds
 * the world and the map, Spawn reads the start points from that map and assembles the vehicles,
 * and RunUntilKill steps frames until the record holds a kill, so they must be called in this
 * order. The record is filled by handlers that hold the Battle's address, so the object has to
 * stay where it is while the world lives.
 */
#include "testing/vehicles/BotBattleRig.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/state/GameDataManager.h"
#include "foundation/state/GameEventManager.h"
#include "testing/foundation/AssetQueueTestFixture.h"
#include "testing/vehicles/BotTestRig.h"
#include "testing/vehicles/SampleContent.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/assembly/VehicleComponentsReferenceManager.h"
#include "vehicles/base/BasePlayerState.h"
#include "vehicles/bots/BotLogic.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/drive/PlayerTracksController.h"
#include "vehicles/fire/TankFire.h"
#include "vehicles/identity/Identity.h"

#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>

namespace Halvorn::Core::BotBattle {

namespace {

// Drive toward the other side's start point; keep the guns on the nearest living enemy, looked at again
// every second.
class BattleLogic : public BotLogic {
public:
    Engine::Vector3 enemySpawn{0.0f};
    static constexpr float kRetargetPeriod = 1.0f;

    // Copies the goal only. The clone begins with no heading, no target and a look that is due at
    // once.
    std::shared_ptr<BotLogic> Clone() const override {
        auto copy = std::make_shared<BattleLogic>();
        copy->enemySpawn = enemySpawn;
        return copy;
    }
    void Initialize(std::shared_ptr<BotThinkData> data) override {
        BotLogic::Initialize(std::move(data));
        StuckPrevention();
        ManageFireCoroutines();
    }
    // Moves on every call but deals with the target at most once per kRetargetPeriod.
    void Think(BotThinkData& data) override {
        // Tried again on each call until the agent stands on the mesh and accepts the goal; after
        // that the destination is not set again.
        if (Engine::NavMeshAgent* agent = data.agent.get(); agent && !headingSet_ && agent->isOnNavMesh())
            headingSet_ = agent->SetDestination(enemySpawn);
        Move(data);
        const float now = Engine::Time::time();
        if (now < nextLook_) return;
        // Set before the search, so a look that finds nobody also waits: after a look at 3.2 s the
        // next comes at 4.2 s or later.
        nextLook_ = now + kRetargetPeriod;
        Identity* enemy = NearestEnemy(data);
        if (!enemy) return;
        // The same enemy with fire work still pending is left alone, as a restart each second
        // would cut the attack short. Once that work has run out, the attack is ordered anew.
        if (enemy == target_.get() && (hasFireTask || !FireEvents.empty())) return;
        auto* vehicle = enemy->entity()->GetComponentInParent<TankInitSystem>();
        BasePlayerState* state = vehicle ? vehicle->basePlayerState.get() : nullptr;
        Engine::Entity* aim = vehicle && vehicle->referenceManager ? vehicle->referenceManager->BotPoint.get() : nullptr;
        // An enemy without a player state or an aim point is passed over for now; target_ keeps
        // its old value until a later look succeeds.
        if (!state || !aim) return;
        target_ = enemy;
        // Clears what was queued against the previous target before the new attack is added.
        if (hasFireTask || !FireEvents.empty()) ResetFireEvents();
        ContinuesAttacking(state, aim, nullptr);
    }

private:
    // Skips the dead and the own team and measures from the bot's hull. The strict comparison lets
    // the earlier one in the list win a tie. Null when there is no own hull or no enemy left.
    static Identity* NearestEnemy(const BotThinkData& data) {
        const Engine::Entity* self = data.ptc ? data.ptc->entity() : nullptr;
        if (!self) return nullptr;
        Identity* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (Identity* other : Identity::GlobalTeamList) {
            if (!other || other->ownerTeam == data.team || !other->IsAlive()) continue;
            const float d = Engine::Math::Distance(other->transform().position(), self->transform().position());
            if (d < bestDistance) {
                bestDistance = d;
                best = other;
            }
        }
        return best;
    }
    bool headingSet_ = false;
    float nextLook_ = 0.0f;
    Engine::Ref<Identity> target_;
};

}  // namespace

Battle::~Battle() {
    // The handler added in Open holds this Battle, so it goes before the world is taken down.
    GameEventManager::ResetActions();
    Engine::NavMesh::Clear();
    Engine::SceneManager::UnregisterScene("ProvingGrounds");
    Engine::Runtime::Reset();
    Engine::Paths::Reset();
    Engine::Platform::Reset();
}

bool Battle::Open(int seed) {
    seed_ = seed;
    Engine::Random::InitState(seed);
    BotTest::ResetWorld();
    AssetBundleManager::ResetStatics();
    PlayerGameData::Reset();
    Engine::LayerMask::ResetNames();
    SampleContent::NameAssemblyLayers();

    InstallTempGame(dir.path());
    namespace fs = std::filesystem;
    const fs::path staged = SampleContent::GameDir() / "packages";
    if (!fs::exists(staged / "provinggrounds.client")) {
        Engine::Debug::LogError("BotBattle: no staged battle map in " + staged.string() +
                                "; build the default target first");
        return false;
    }
    SampleContent::CopyStagedPackages(dir / "packages");

    if (!BotTest::LoadProvingGrounds(dir / "packages")) return false;
    // The asset queue, as the game's services run it, in the map's scene.
    Engine::Entity::Create("AssetLoader")->AddComponent<AssetLoader>()->Init();

    // Baked after the map is in and before any vehicle exists, so the mesh holds the map's ground
    // and no hulls.
    if (!Engine::NavMesh::Bake(BotTest::BattleNavSettings())) return false;

    GameEventManager::onNewVehicleDestroyed.Add(
        [this](BaseInitSystem* v) { record.destroyed.push_back(v ? v->VehicleName : std::string()); });
    return true;
}

std::vector<Engine::Vector3> Battle::Points(const char* tag) {
    std::vector<Engine::Vector3> out;
    for (Engine::Entity* e : Engine::Entity::FindAllWithTag(tag)) out.push_back(e->transform().position());
    return out;
}

bool Battle::Spawn(int perTeam) {
    const std::vector<Engine::Vector3> a = Points("TeamAStartPoint"), b = Points("TeamBStartPoint");
    if (a.empty() || a.size() != b.size()) return false;
    for (int i = 0; i < perTeam; ++i) {
        const std::size_t slot = static_cast<std::size_t>(i) % a.size();
        // The division is on integers: with 3 start points, vehicle 4 gets slot 1 and 15 units
        // back, while vehicles 0 to 2 get 0.
        const float back = 15.0f * static_cast<float>(static_cast<std::size_t>(i) / a.size());
        SpawnOne(kVehicles[i % 4], TeamManager::Team::red, a[slot] + Engine::Vector3(0.0f, 0.3f, -back), b[slot]);
        // Blue takes the list one step ahead, so T-26 faces M109 and, at i = 3, EBR-75 faces T-26.
        // Its extra rows go toward +z and red's toward -z.
        SpawnOne(kVehicles[(i + 1) % 4], TeamManager::Team::blue, b[slot] + Engine::Vector3(0.0f, 0.3f, back), a[slot]);
    }
    // The asset queue serves the bundles over a number of frames that depends on the loader threads, so
    // game time stands still until every vehicle is in, and the battle starts from the seed again: the
    // same seed gives the same battle.
    const float timeScale = Engine::Time::timeScale();
    Engine::Time::SetTimeScale(0.0f);
    StepUntilAssetQueueIdle([this] { return assembled_ < vehicles.size(); }, std::chrono::seconds(30), 0);
    Engine::Time::SetTimeScale(timeScale);
    Engine::Random::InitState(seed_);
    return assembled_ == vehicles.size();
}

// A kill already in the record ends it at once with 0, so clear record.kills to wait for another.
// The result can pass maxSeconds by less than one dt.
float Battle::RunUntilKill(float maxSeconds, float dt) {
    float t = 0.0f;
    while (t < maxSeconds && record.kills.empty()) {
        Engine::Runtime::Frame(dt);
        t += dt;
    }
    return t;
}

void Battle::SpawnOne(const char* name, TeamManager::Team team, const Engine::Vector3& at, const Engine::Vector3& goal) {
    Engine::Entity* e = Engine::Entity::Create("Vehicle");
    e->transform().SetPosition(at);
    e->transform().SetRotation(Engine::Math::LookRotation(Engine::Math::Normalized(goal - at)));
    auto* v = e->AddComponent<TankInitSystem>();
    v->VehicleName = name;
    v->ownerTeam = team;
    v->_InstanceNetType = InstanceNetType::GameNetworkBotOffline;
    v->BulletCountList = {40, 20, 0};
    v->hasGodMod = false;
    v->isForceDispersion = true;
    auto logic = std::make_shared<BattleLogic>();
    logic->enemySpawn = goal;
    v->thinkLogic = logic;
    // Added before InitTankInitSystem so that the load cannot finish unheard; Spawn compares this
    // count with the number of vehicles. The guns are hooked here because fireSystemList is filled
    // by then.
    v->onVehicleLoaded.Add([this, v, team] {
        ++assembled_;
        for (const FireSystemConfigure& gun : v->vehicleComponents.fireSystemList) {
            if (!gun.tankFire) continue;
            const std::string shooter = v->VehicleName;
            gun.tankFire->OnDestroyed.Add([this, shooter, team] { record.kills.push_back({shooter, team}); });
            gun.tankFire->OnFired.Add([this] { ++record.shots; });
        }
    });
    v->InitTankInitSystem();
    vehicles.push_back(v);
}

}  // namespace Halvorn::Core::BotBattle
