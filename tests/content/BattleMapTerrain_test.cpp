// The staged battle maps stand on height-field terrain: each start point on the ground level, the bots' paths
// joining the two sides, and a shell fired into the ground digging a crater into the map's height field.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/startup/GameLayers.h"
#include "testing/vehicles/BotTestRig.h"
#include "testing/vehicles/ShellTestScene.h"
#include "tests/scenario/GameFixture.h"
#include "vehicles/ballistics/Bullet.h"
#include "vehicles/ballistics/BulletData.h"
#include "vehicles/terrain/TerrainManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Halvorn::Core;
using Engine::Vector3;

namespace {

struct BattleMap {
    const char* name;
    const char* bundle;  // empty: a built-in scene
    const char* scene;
    Vector3 hillside;    // a point off the flat pads, where the shell lands
};

// The catalogue's battle maps (Catalogue/Maps) and the scenes they open.
const BattleMap kMaps[] = {
    {"ProvingGrounds", "provinggrounds.client", "ProvingGrounds", {-110, 0, -75}},
    {"Riverside", "riverside.client", "Riverside", {80, 0, 110}},
    {"Harbour", "", "Harbour_Cooked", {-110, 0, 60}},
    {"Desert", "desert.client", "Desert", {130, 0, 100}},
};

struct BattleMapTerrainTest : TestSupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        Engine::PhysicsWorld::Reset();
        NameGameLayers();
    }
    void TearDown() override {
        for (const BattleMap& m : kMaps) Engine::SceneManager::UnregisterScene(m.scene);
        GameFixture::TearDown();  // the nav mesh, the shell events and the physics world with the rest
    }

    bool Open(const BattleMap& map) {
        if (*map.bundle) {
            auto bundle = Engine::AssetBundle::LoadFromFile((install / "packages" / map.bundle).string());
            auto scene = bundle ? bundle->LoadAsset<Engine::SceneAsset>(map.scene) : nullptr;
            if (!scene) return false;
            Engine::SceneManager::RegisterScene(map.scene, [scene](Engine::Scene& s) {
                scene->Instantiate(s);
                return true;
            });
        }
        auto op = Engine::SceneManager::LoadScene(map.scene);
        Engine::Runtime::Frame(1.0f / 60.0f);
        return op->isDone && !op->failed;
    }

    static std::vector<Vector3> StartPoints() {
        std::vector<Vector3> out;
        for (const char* tag : {"TeamAStartPoint", "TeamBStartPoint"})
            for (Engine::Entity* e : Engine::Entity::FindAllWithTag(tag)) out.push_back(e->transform().position());
        return out;
    }
};

}  // namespace

TEST_F(BattleMapTerrainTest, EachBattleMapStandsOnTerrainThatAShellDigsACraterInto) {
    auto t26 = Engine::AssetBundle::LoadFromFile((install / "packages" / "t-26.data").string());
    ASSERT_TRUE(t26);
    std::shared_ptr<PenetrateBullet> shell;
    for (const std::string& n : t26->GetAllAssetNames())
        if (auto k = t26->LoadAsset<PenetrateBullet>(n); k && !shell) shell = k;
    ASSERT_TRUE(shell) << "the T-26 carries an armour-piercing shell";

    for (const BattleMap& map : kMaps) {
        SCOPED_TRACE(map.name);
        TestSupport::LogCapture log;
        ASSERT_TRUE(Open(map));
        Engine::Terrain* terrain = Engine::Terrain::activeTerrain();
        ASSERT_NE(terrain, nullptr) << "no terrain";
        ASSERT_NE(terrain->terrainData, nullptr);
        EXPECT_EQ(terrain->entity()->layer, Engine::LayerMask::NameToLayer("Terrian"));
        auto* craters = terrain->GetComponent<TerrainManager>();
        ASSERT_NE(craters, nullptr);
        const int terrainMask = 1 << Engine::LayerMask::NameToLayer("Terrian");

        // The start points stand on the ground level, which lies above the terrain's floor so craters have
        // earth to dig into.
        const std::vector<Vector3> starts = StartPoints();
        ASSERT_GE(starts.size(), 2u);
        for (const Vector3& p : starts) {
            Engine::RaycastHit hit;
            ASSERT_TRUE(Engine::Physics::Raycast(p + Vector3(0, 10, 0), {0, -1, 0}, hit, 30.0f, terrainMask));
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << "start point " << Engine::Math::ToString(p);
        }
        EXPECT_GT(-terrain->GetPosition().y, 2.0f);

        // Bots find their way from each side to the other.
        ASSERT_TRUE(Engine::NavMesh::Bake(BotTest::BattleNavSettings()));
        Engine::NavMeshPath path;
        ASSERT_TRUE(Engine::NavMesh::CalculatePath(starts.front(), starts.back(), path));
        EXPECT_EQ(path.status, Engine::NavMeshPathStatus::PathComplete);

        // A shell fired down the hillside digs a crater where it lands.
        const Vector3 target(map.hillside.x, terrain->SampleHeight(map.hillside) + terrain->GetPosition().y,
                             map.hillside.z);
        const Vector3 muzzle = target + Vector3(0, 20, -20);
        Engine::TerrainData& data = *terrain->terrainData;
        const Vector3 local = target - terrain->GetPosition();
        const int sx = static_cast<int>(std::lround(local.x / data.heightmapScale().x));
        const int sz = static_cast<int>(std::lround(local.z / data.heightmapScale().z));
        // The earth within a few samples of the point (the crater's square is placed in whole samples).
        auto earth = [&] {
            double sum = 0.0;
            for (int z = sz - 3; z <= sz + 3; ++z)
                for (int x = sx - 3; x <= sx + 3; ++x) sum += data.GetHeight(x, z);
            return sum;
        };
        const double before = earth();
        Engine::Entity* gun = Engine::Entity::Create("Gun");
        auto* weapon = gun->AddComponent<ShellTest::RecordingWeapon>();
        ShellTest::Fire(weapon, *shell, muzzle, Engine::Math::Normalized(target - muzzle));
        Engine::Runtime::RunSeconds(1.0f);
        EXPECT_LT(earth(), before - 1e-4) << "no crater at " << Engine::Math::ToString(target);
        EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    }
}
