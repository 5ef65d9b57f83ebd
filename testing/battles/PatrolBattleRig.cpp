/*
 * Stages a battle between two teams of bots on a loaded map and counts the shots and kills of each
 * side. Open must succeed first, because it loads the bot logic that every vehicle clones and lays
 * out the patrol points. Spawn then places the teams and waits until they are assembled, and
 * RunUntilDecided steps the fight. The counters are raised by callbacks that hold a pointer to
 * this object, so it must outlive the vehicles' firing.
 */
#include "testing/battles/PatrolBattleRig.h"

#include "battles/BattlesTypes.h"
#include "battles/bots/SimpleBotLogic.h"
#include "engine/assets/Resources.h"
#include "foundation/catalogue/CatalogueTypes.h"
#include "foundation/pool/PoolTypes.h"
#include "foundation/sights/SightTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "testing/foundation/AssetQueueTestFixture.h"
#include "testing/vehicles/CameraTestRig.h"
#include "testing/vehicles/SampleContent.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/fire/TankFire.h"

#include <chrono>

namespace Halvorn::Core::PatrolBattleTest {

namespace {

Engine::Vector3 Centre(const std::vector<Engine::Vector3>& points) {
    Engine::Vector3 sum(0.0f);
    for (const Engine::Vector3& p : points) sum += p;
    // An empty list gives the origin instead of a division by zero.
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

}  // namespace

PatrolBattle::~PatrolBattle() {
    // When Open stopped at its first check nothing was saved, and the data path is left as it is.
    if (!previousResources_.empty()) Engine::Resources::SetDataPath(previousResources_);
    SimpleBotLogic::ResetStatics();
}

bool PatrolBattle::Open(int seed, int points) {
    if (!battle.Open(seed)) return false;
    RegisterCatalogueTypes();
    RegisterSightTypes();
    RegisterPoolTypes();
    RegisterBattlesTypes();
    previousResources_ = Engine::Resources::dataPath();
    Engine::Resources::SetDataPath(CameraTest::DataDir());
    SimpleBotLogic::ResetStatics();
    logicAsset = Engine::Resources::Load<SimpleBotLogic>("Bots/InfiniteModeBotLogic");
    if (!logicAsset) {
        Engine::Debug::LogError("PatrolBattle: no bot logic asset \"Bots/InfiniteModeBotLogic\" in " +
                                Engine::Resources::dataPath());
        return false;
    }
    const Engine::Vector3 a = Centre(BotBattle::Battle::Points("TeamAStartPoint"));
    const Engine::Vector3 b = Centre(BotBattle::Battle::Points("TeamBStartPoint"));
    // The cross product with the up axis is a level direction at right angles to the line between
    // the teams, so the points form a row across the middle.
    const Engine::Vector3 across = Engine::Math::Normalized(glm::cross(b - a, Engine::Math::Up));
    for (int i = 0; i < points; ++i) {
        Engine::Entity* point = Engine::Entity::Create("PatrolPoint");
        point->tag = SimpleBotLogic::kPatrolTag;
        // Points are 30 m apart and centred on the midpoint: three lie at -30, 0 and 30 m, two at
        // -15 and 15 m.
        const float side = (static_cast<float>(i) - static_cast<float>(points - 1) * 0.5f) * 30.0f;
        point->transform().SetPosition((a + b) * 0.5f + across * side);
    }
    return true;
}

void PatrolBattle::SpawnOne(const char* name, TeamManager::Team team, const Engine::Vector3& at,
                            const Engine::Vector3& facing) {
    Engine::Entity* e = Engine::Entity::Create("Vehicle");
    e->transform().SetPosition(at);
    e->transform().SetRotation(Engine::Math::LookRotation(Engine::Math::Normalized(facing)));
    auto* v = e->AddComponent<TankInitSystem>();
    v->VehicleName = name;
    v->ownerTeam = team;
    v->_InstanceNetType = InstanceNetType::GameNetworkBotOffline;
    v->BulletCountList = std::vector<int>(8, 999);
    v->hasGodMod = false;
    v->isForceDispersion = true;
    // Each vehicle gets a clone, so that no two bots share one logic object.
    v->thinkLogic = logicAsset->Clone();
    // Added before InitTankInitSystem so that the event can't be missed. The guns are hooked
    // inside it because their list is read once the vehicle is loaded; each count goes to the side
    // that owns the gun.
    v->onVehicleLoaded.Add([this, v, team] {
        ++assembled_;
        for (const FireSystemConfigure& gun : v->vehicleComponents.fireSystemList) {
            if (!gun.tankFire) continue;
            gun.tankFire->OnDestroyed.Add([this, team] { ++(team == TeamManager::Team::red ? killsRed : killsBlue); });
            gun.tankFire->OnFired.Add([this, team] {
                ++battle.record.shots;
                ++(team == TeamManager::Team::red ? shotsRed : shotsBlue);
            });
        }
    });
    v->InitTankInitSystem();
    battle.vehicles.push_back(v);
    live_.emplace_back(v);
}

bool PatrolBattle::Spawn(int perTeam) {
    const std::vector<Engine::Vector3> a = BotBattle::Battle::Points("TeamAStartPoint");
    const std::vector<Engine::Vector3> b = BotBattle::Battle::Points("TeamBStartPoint");
    if (a.empty() || b.empty()) return false;
    const Engine::Vector3 ab = Centre(b) - Centre(a);
    for (int i = 0; i < perTeam; ++i) {
        // Red starts at place i of the vehicle list and blue one further, so opposite numbers
        // differ, yet with four a side both teams field the same four. Start points are reused in
        // turn when there are fewer than vehicles. Each team faces the other's centre.
        SpawnOne(kVehicles[i % 4], TeamManager::Team::red, a[i % a.size()] + Engine::Vector3(0.0f, 0.3f, 0.0f), ab);
        SpawnOne(kVehicles[(i + 1) % 4], TeamManager::Team::blue, b[i % b.size()] + Engine::Vector3(0.0f, 0.3f, 0.0f),
                 -ab);
    }
    const float timeScale = Engine::Time::timeScale();
    // Game time stands still while the vehicles are assembled, so those ready early can't start
    // fighting before the rest. The old scale is restored even if the 30 second wait runs out.
    Engine::Time::SetTimeScale(0.0f);
    StepUntilAssetQueueIdle([this] { return assembled_ < battle.vehicles.size(); }, std::chrono::seconds(30), 0);
    Engine::Time::SetTimeScale(timeScale);
    // Compares with the whole vehicle list, so a single vehicle that failed to assemble in time
    // makes the result false.
    return assembled_ == battle.vehicles.size();
}

int PatrolBattle::Alive(TeamManager::Team team) const {
    int alive = 0;
    // Through references: a destroyed vehicle is taken off the map a few seconds later.
    for (const Engine::Ref<TankInitSystem>& v : live_)
        if (v && v->ownerTeam == team && !v->isDestroyed) ++alive;
    return alive;
}

float PatrolBattle::RunUntilDecided(float maxSeconds) {
    const float dt = Engine::Time::fixedDeltaTime();
    float t = 0.0f;
    // The fight goes on until both sides have a kill, one side has nobody left, or time is up. The
    // returned time can pass maxSeconds by up to one step.
    while (t < maxSeconds && (killsRed == 0 || killsBlue == 0) && Alive(TeamManager::Team::red) > 0 &&
           Alive(TeamManager::Team::blue) > 0) {
        Engine::Runtime::Frame(dt);
        t += dt;
    }
    return t;
}

}  // namespace Halvorn::Core::PatrolBattleTest
