// The bots' sample battle map: its scene loads from its bundle with two teams' start points and buildings,
// the navigation mesh bakes from its ground and buildings, paths join the two start areas around the buildings,
// and a bot's agent placed at a start point walks toward the other side.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/DataAssetRegistration.h"
#include "engine/assets/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/catalogue/MapData.h"
#include "testing/vehicles/BotTestRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "tests/support/TestSupport.h"
#include "vehicles/bots/BotModule.h"
#include "vehicles/drive/PlayerTracksController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Halvorn::Core;
using Engine::Vector3;

namespace {

// The layers the map's content uses, as the shell layers are named.
constexpr int kTerrianLayer = 8;
constexpr int kBuildingLayer = 10;

struct ProvingGroundsTest : ::testing::Test {
    void SetUp() override {
        BotTest::ResetWorld();
        Engine::LayerMask::ResetNames();
        ShellTest::NameShellLayers();
    }
    void TearDown() override {
        Engine::NavMesh::Clear();
        Engine::SceneManager::UnregisterScene("ProvingGrounds");
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
    }
    static bool LoadMap() { return BotTest::LoadProvingGrounds(ShellTest::GameDir() / "packages"); }
    static Engine::NavMeshBuildSettings Settings() { return BotTest::BattleNavSettings(); }
    static std::vector<Vector3> Points(const char* tag) {
        std::vector<Vector3> out;
        for (Engine::Entity* e : Engine::Entity::FindAllWithTag(tag)) out.push_back(e->transform().position());
        return out;
    }
    static int BuildingMask() { return 1 << Engine::LayerMask::NameToLayer("Building"); }
};

TEST_F(ProvingGroundsTest, TheSceneHasTwoTeamsOfStartPointsGroundAndBuildings) {
    ASSERT_EQ(Engine::LayerMask::NameToLayer("Terrian"), kTerrianLayer);
    ASSERT_EQ(Engine::LayerMask::NameToLayer("Building"), kBuildingLayer);
    ASSERT_TRUE(LoadMap());
    const std::vector<Vector3> a = Points("TeamAStartPoint"), b = Points("TeamBStartPoint");
    EXPECT_GE(a.size(), 5u);
    EXPECT_GE(b.size(), 5u);
    for (const Vector3& p : a) EXPECT_LT(p.z, -100.0f);
    for (const Vector3& p : b) EXPECT_GT(p.z, 100.0f);
    // Every start point stands on the ground, inside the field.
    for (const Vector3& p : a) {
        Engine::RaycastHit hit;
        ASSERT_TRUE(Engine::Physics::Raycast(p + Vector3(0, 5, 0), {0, -1, 0}, hit, 10.0f, 1 << kTerrianLayer));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), 200.0f);
    }
    int buildings = 0;
    for (auto* box : Engine::Entity::FindObjectsOfType<Engine::BoxCollider>())
        if (box->entity()->layer == kBuildingLayer) ++buildings;
    EXPECT_GE(buildings, 8);
}

TEST_F(ProvingGroundsTest, PathsJoinTheTwoStartAreasAroundTheBuildings) {
    ASSERT_TRUE(LoadMap());
    ASSERT_TRUE(Engine::NavMesh::Bake(Settings()));
    const std::vector<Vector3> a = Points("TeamAStartPoint"), b = Points("TeamBStartPoint");
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    int blockedStraightLines = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (const Vector3& to : {b[i], b[b.size() - 1 - i]}) {
            Engine::NavMeshPath path;
            ASSERT_TRUE(Engine::NavMesh::CalculatePath(a[i], to, path)) << i;
            ASSERT_EQ(path.status, Engine::NavMeshPathStatus::PathComplete) << i;
            EXPECT_LT(Engine::Math::Distance(path.corners.back(), to), 1.0f);
            // Bots meet within a minute: no path is much longer than the field.
            EXPECT_LT(path.Length(), 500.0f);
            // No leg of the path passes through a building, at the height of a hull.
            for (std::size_t k = 1; k < path.corners.size(); ++k) {
                Engine::RaycastHit hit;
                const Vector3 up(0.0f, 1.0f, 0.0f);
                EXPECT_FALSE(Engine::Physics::Linecast(path.corners[k - 1] + up, path.corners[k] + up, hit,
                                                       BuildingMask()))
                    << "from start " << i << ", leg " << k << " meets " << (hit.collider ? hit.collider->entity()->name : "");
            }
            Engine::RaycastHit direct;
            if (Engine::Physics::Linecast(a[i] + Vector3(0, 1, 0), to + Vector3(0, 1, 0), direct, BuildingMask())) {
                ++blockedStraightLines;
                EXPECT_GT(path.corners.size(), 2u);  // it turns round the building in the way
            }
        }
    }
    // The buildings stand in the way of most of the direct routes.
    EXPECT_GE(blockedStraightLines, static_cast<int>(a.size()));
}

TEST_F(ProvingGroundsTest, ABotsAgentAtAStartPointWalksTowardTheOtherSide) {
    ASSERT_TRUE(LoadMap());
    ASSERT_TRUE(Engine::NavMesh::Bake(Settings()));
    const std::vector<Vector3> a = Points("TeamAStartPoint"), b = Points("TeamBStartPoint");
    ASSERT_FALSE(a.empty());
    BotTest::Options o;
    o.position = a[3];
    BotTest::Bot bot = BotTest::MakeBot(o);
    Engine::NavMeshAgent* agent = bot.module->thinkData->agent.get();
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(b[3]));
    Engine::Runtime::RunSeconds(1.0f, 1.0f / 60.0f);
    EXPECT_EQ(agent->pathStatus(), Engine::NavMeshPathStatus::PathComplete);
    // The bot's drive is asked to go: the steering reads the agent's heading.
    const Vector3 heading = agent->desiredVelocity();
    EXPECT_GT(Engine::Math::Magnitude(heading), 1.0f);
    EXPECT_TRUE(bot.drive->accelG == 1.0f || bot.drive->steerG != 0.0f);
}

TEST_F(ProvingGroundsTest, TheMapCatalogueListsTheMapAndItsEntryNamesTheBundledScene) {
    auto bundle = Engine::AssetBundle::LoadFromFile((ShellTest::GameDir() / "packages" / "provinggrounds.client").string());
    ASSERT_TRUE(bundle);
    const std::string previous = Engine::Resources::dataPath();
    Engine::Resources::SetDataPath((ShellTest::GameDir() / "halvorn_Data").string());
    Engine::RegisterDataAsset<MapData>("MapData");
    auto map = Engine::Resources::Load<MapData>("Catalogue/Maps/ProvingGrounds");
    const std::string services =
        TestSupport::ReadFile(ShellTest::GameDir() / "halvorn_Data/Resources/RuntimeSupport.json");
    Engine::Resources::SetDataPath(previous);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->mapName, "ProvingGrounds");
    EXPECT_FALSE(map->buildInfo.isBuiltIn);
    EXPECT_EQ(map->buildInfo.assetBundleName, bundle->name());
    EXPECT_TRUE(bundle->Contains(map->buildInfo.sceneName));
    EXPECT_TRUE(map->SupportsMode(MapData::Mode::InfiniteMode));
    // The map catalogue of the running game reads its entries from this list.
    EXPECT_NE(services.find("\"Catalogue/Maps/ProvingGrounds\""), std::string::npos);
}

}  // namespace
