// Craters: depth about a twelfth of the size, heights kept within 0..1, clipped at the map's edge, none
// while deformation is off.
#include "vehicles/terrain/TerrainManager.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Halvorn::Core;

namespace {

// Builds a fresh level terrain for each case, asks the manager for craters through its public
// calls, then judges the result by reading the height samples back. The fixture shares ownership
// of the height data with the terrain component, so Lowest and Changed read the same samples the
// manager digs. Make must run before either of them or any use of manager.
struct TerrainManagerTest : ::testing::Test {
    std::shared_ptr<Engine::TerrainData> data;
    TerrainManager* manager = nullptr;

    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
    }
    // 100 m square, 30 m high, 101 samples a side, level at the given fraction.
    void Make(float level) {
        data = std::make_shared<Engine::TerrainData>();
        // 101 samples span 100 m, so neighbours lie 1 m apart and sample indices can be read as
        // metres.
        data->SetHeightmapResolution(101);
        data->SetSize({100, 30, 100});
        data->SetHeights(0, 0, Engine::TerrainData::HeightBlock(101, std::vector<float>(101, level)));
        Engine::Entity* e = Engine::Entity::Create("Terrain");
        e->AddComponent<Engine::Terrain>()->terrainData = data;
        manager = e->AddComponent<TerrainManager>();
    }
    float Lowest() const {
        // Starts at the top of the 0..1 height range, so any sample can lower it.
        float low = 1.0f;
        for (int z = 0; z < 101; ++z)
            for (int x = 0; x < 101; ++x) low = std::min(low, data->GetHeight(x, z));
        return low;
    }
    // Compares without tolerance, so even the slightest change to a sample counts.
    int Changed(float level) const {
        int n = 0;
        for (int z = 0; z < 101; ++z)
            for (int x = 0; x < 101; ++x) n += data->GetHeight(x, z) != level;
        return n;
    }
};

}  // namespace

TEST_F(TerrainManagerTest, ACraterIsAboutATwelfthOfItsSizeDeep) {
    Make(0.5f);
    manager->DestroyTerrain({50, 15, 50}, 12.0f);
    // Heights are fractions of 30 m: a 1 m deep crater lowers 0.5 to about 0.467.
    const float depthMetres = (0.5f - Lowest()) * 30.0f;
    EXPECT_LE(depthMetres, 12.0f / 12.0f + 1e-4f);
    EXPECT_GE(depthMetres, 12.0f / 12.0f * 0.9f);
    // The radius is 6 m, so a sample 8 m from the centre must keep its exact height.
    EXPECT_EQ(data->GetHeight(50 + 8, 50), 0.5f) << "outside the radius";
}

TEST_F(TerrainManagerTest, CratersAtTheMapEdgeAreClippedAndBedrockStaysFlat) {
    struct Case {
        Engine::Vector3 point;
        float level;
        bool dug;
    } cases[] = {
        {{0.2f, 0, 0.2f}, 0.5f, true},     // the corner: three quarters of the square lie off the map
        {{99.9f, 0, 50}, 0.5f, true},      // the far edge
        {{-30, 0, 50}, 0.5f, false},       // wholly off the map
        {{50, 0, 50}, 0.0f, false},        // bedrock: nothing below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.x);
        // SetUp runs once per test, not per case, so the previous case's terrain is cleared here.
        Engine::Runtime::Reset();
        Make(c.level);
        manager->DeformTerrain(c.point, 10.0f);
        EXPECT_EQ(Changed(c.level) > 0, c.dug);
        EXPECT_GE(Lowest(), 0.0f);
    }
}

TEST_F(TerrainManagerTest, NoCraterWhileDeformationIsOffOrTheSizeIsNotANumber) {
    Make(0.5f);
    manager->allowDeform = false;
    manager->DeformTerrain({50, 0, 50}, 10.0f);
    // Back on, so that the size alone can stop the next two calls.
    manager->allowDeform = true;
    manager->DeformTerrain({50, 0, 50}, std::numeric_limits<float>::quiet_NaN());
    manager->DeformTerrain({50, 0, 50}, -3.0f);
    // One check covers all three calls, since a crater from any of them would still show.
    EXPECT_EQ(Changed(0.5f), 0);
}
