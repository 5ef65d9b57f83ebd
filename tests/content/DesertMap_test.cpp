// The desert battle map as the endless battle reads it: its catalogue entry, the start points of both teams
// spaced apart, patrol points the bots can reach, one zone of each kind and the village's buildings.
#include "battles/buildings/Building.h"
#include "battles/points/PointFunctions.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneAsset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/catalogue/MapData.h"
#include "foundation/startup/GameLayers.h"
#include "testing/vehicles/BotTestRig.h"
#include "tests/scenario/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

using namespace Halvorn::Core;
using Engine::Vector3;

namespace {

struct DesertMapTest : TestSupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        Engine::PhysicsWorld::Reset();
        NameGameLayers();
    }
    void TearDown() override {
        Engine::SceneManager::UnregisterScene("Desert");
        GameFixture::TearDown();
    }
    static std::vector<Vector3> Points(const char* tag) {
        std::vector<Vector3> out;
        for (Engine::Entity* e : Engine::Entity::FindAllWithTag(tag)) out.push_back(e->transform().position());
        return out;
    }
};

}  // namespace

TEST_F(DesertMapTest, TheCatalogueOffersItToTheEndlessAndTheRandomBattles) {
    auto map = Engine::Resources::Load<MapData>("Catalogue/Maps/Desert");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->mapName, "Desert");
    const auto& modes = map->supportModes;
    EXPECT_NE(std::find(modes.begin(), modes.end(), MapData::Mode::InfiniteMode), modes.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), MapData::Mode::HostRandom), modes.end());
    EXPECT_EQ(map->mapSeason, MapData::Season::Summer);
    EXPECT_FALSE(map->buildInfo.isBuiltIn);
    EXPECT_EQ(map->buildInfo.assetBundleName, "desert.client");
    EXPECT_GT(map->sceneCameraPos.y, 20.0f) << "the battle screen's background camera looks down on the map";

    // The game's service set lists it, so the map manager knows it by name.
    std::ifstream services(install / "halvorn_Data" / "Resources" / "RuntimeSupport.json");
    const std::string text((std::istreambuf_iterator<char>(services)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"Catalogue/Maps/Desert\""), std::string::npos);
}

TEST_F(DesertMapTest, ItsSceneCarriesWhatTheBattleReads) {
    auto bundle = Engine::AssetBundle::LoadFromFile((install / "packages" / "desert.client").string());
    auto scene = bundle ? bundle->LoadAsset<Engine::SceneAsset>("Desert") : nullptr;
    ASSERT_TRUE(scene);
    Engine::SceneManager::RegisterScene("Desert", [scene](Engine::Scene& s) {
        scene->Instantiate(s);
        return true;
    });
    auto op = Engine::SceneManager::LoadScene("Desert");
    Engine::Runtime::Frame(1.0f / 60.0f);
    ASSERT_TRUE(op->isDone && !op->failed);

    // Several start points a team, far enough apart that two vehicles never spawn into each other.
    for (const char* tag : {"TeamAStartPoint", "TeamBStartPoint"}) {
        SCOPED_TRACE(tag);
        const auto points = Points(tag);
        EXPECT_GE(points.size(), 4u);
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j)
                EXPECT_GE(Engine::Math::Distance(points[i], points[j]), 15.0f);
    }

    // Patrol points over the whole map, each on the navigation mesh and reachable from the red side.
    ASSERT_TRUE(Engine::NavMesh::Bake(BotTest::BattleNavSettings()));
    const auto patrol = Points("PatorlPoint");
    ASSERT_GE(patrol.size(), 8u);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    const Vector3 red = Points("TeamAStartPoint").front();
    for (const Vector3& p : patrol) {
        SCOPED_TRACE(Engine::Math::ToString(p));
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        Engine::NavMeshHit hit;
        ASSERT_TRUE(Engine::NavMesh::SamplePosition(p, hit, 3.0f));
        Engine::NavMeshPath path;
        ASSERT_TRUE(Engine::NavMesh::CalculatePath(red, hit.position, path));
        EXPECT_EQ(path.status, Engine::NavMeshPathStatus::PathComplete);
    }
    EXPECT_GT(maxX - minX, 250.0f);
    EXPECT_GT(maxZ - minZ, 200.0f);

    // One zone of each kind, each with its trigger.
    std::multiset<PointFunctions::Function> kinds;
    for (PointFunctions* zone : Engine::Entity::FindObjectsOfType<PointFunctions>()) {
        kinds.insert(zone->PointFunction);
        auto* trigger = zone->GetComponent<Engine::BoxCollider>();
        ASSERT_NE(trigger, nullptr) << zone->entity()->name;
        EXPECT_TRUE(trigger->isTrigger) << zone->entity()->name;
    }
    for (auto kind : {PointFunctions::Function::SupplyAmmo, PointFunctions::Function::RepairTank,
                      PointFunctions::Function::CaptureArea})
        EXPECT_EQ(kinds.count(kind), 1u) << static_cast<int>(kind);

    // A village of buildings of both kinds.
    std::multiset<BuildingDestroyType> buildings;
    for (Building* b : Engine::Entity::FindObjectsOfType<Building>()) buildings.insert(b->DestroyType);
    EXPECT_GE(buildings.count(BuildingDestroyType::ByModelReplace), 3u);
    EXPECT_GE(buildings.count(BuildingDestroyType::ByCollapseAnimation), 3u);
}
