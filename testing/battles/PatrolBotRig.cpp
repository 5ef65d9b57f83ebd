/*
 * Puts the pieces of a patrol bot test into the current scene. MakeFlatNavGround bakes as soon as
 * its box is placed, so walls made afterwards are not part of that mesh. MakePatrolBot leaves the
 * wiring to BotTest::MakeBot and then overrides view range and gun depression.
 */
#include "testing/battles/PatrolBotRig.h"

#include "battles/bots/SimpleBotLogic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/scene/Entity.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/fire/TurretController.h"

namespace Halvorn::Core::PatrolBotTest {

bool MakeFlatNavGround(float side) {
    Engine::Entity* ground = Engine::Entity::Create("Ground");
    ground->layer = Engine::LayerMask::NameToLayer("Terrian");
    // The box is 1 m thick, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0.
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<Engine::BoxCollider>()->size = Engine::Vector3(side, 1.0f, side);
    Engine::NavMeshBuildSettings settings = BotTest::BattleNavSettings();
    settings.cellSize = 1.0f;
    return Engine::NavMesh::Bake(settings);
}

// Null while the bot has no module or no think data.
Engine::NavMeshAgent* PatrolBot::agent() const {
    return bot.module && bot.module->thinkData ? bot.module->thinkData->agent.get() : nullptr;
}

PatrolBot MakePatrolBot(VehicleType type, const Engine::Vector3& at, std::shared_ptr<SimpleBotLogic> logic,
                        TeamManager::Team team) {
    if (!logic) logic = std::make_shared<SimpleBotLogic>();
    BotTest::Options o;
    o.vehicleType = type;
    o.position = at;
    o.team = team;
    o.logic = logic;
    PatrolBot p;
    p.bot = BotTest::MakeBot(o);
    p.bot.vehicle->vehicleTextData->PSParameter.viewRange = kViewRange;
    p.bot.turret->turretParams.DownMaxDegree = kGunDepression;
    // This pointer does not own the logic; a logic made here lives on only through what MakeBot
    // kept of o.logic.
    p.logic = logic.get();
    return p;
}

Engine::Entity* Wall(const char* layer, const char* tag, float z) {
    Engine::Entity* wall = Engine::Entity::Create("Wall");
    wall->layer = Engine::LayerMask::NameToLayer(layer);
    wall->tag = tag;
    // Half of 8 m puts the foot at y = 0. The wall is 2 m deep, so z = 20 has its near face at 19.
    wall->transform().SetPosition({0.0f, 4.0f, z});
    wall->AddComponent<Engine::BoxCollider>()->size = Engine::Vector3(30.0f, 8.0f, 2.0f);
    return wall;
}

}  // namespace Halvorn::Core::PatrolBotTest
