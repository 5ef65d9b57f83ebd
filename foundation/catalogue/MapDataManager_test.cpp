// The map catalogue: look-ups by name and mode, entries read from content, and copies for mod maps.
#include "foundation/catalogue/MapDataManager.h"

#include "engine/assets/DataAsset.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/catalogue/CatalogueTypes.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Mode = MapData::Mode;

namespace {

// Checks the map catalogue's look-ups on lists built in memory, then the reading of a map from
// JSON and its copying. Each test starts from a reset runtime with the catalogue types registered.
// The look-up tests pass their list to Catalogue, which returns the live component after one
// frame; the content test goes through the data asset registry and needs no catalogue.
std::shared_ptr<MapData> Map(const std::string& name, std::vector<Mode> modes, const std::string& scene = "") {
    auto m = std::make_shared<MapData>();
    m->mapName = name;
    m->supportModes = std::move(modes);
    m->buildInfo.sceneName = scene;
    return m;
}

struct MapCatalogueTest : ::testing::Test {
    void SetUp() override {
        Engine::Runtime::Reset();
        // Runs before every test, relying on repeated registration being harmless; the content
        // test needs "MapData" to be known to the registry.
        RegisterCatalogueTypes();
    }
    void TearDown() override { Engine::Runtime::Reset(); }
    MapDataManager* Catalogue(std::vector<std::shared_ptr<MapData>> list) {
        auto* m = Engine::Entity::Create("MapDataManager")->AddComponent<MapDataManager>();
        m->mapDataList = std::move(list);
        // Start sets Instance during this frame; without it the Instance check would fail.
        Engine::Runtime::Frame(1.0f / 60.0f);
        return m;
    }
};

}  // namespace

TEST_F(MapCatalogueTest, TheFirstEntryOfANameWins) {
    auto first = Map("Riverside", {Mode::InfiniteMode}, "Riverside");
    auto mod = Map("Riverside", {Mode::HostRandom}, "RiversideMod");
    // The two "Riverside" entries differ in mode and scene, and the one placed later stands for an
    // appended mod map.
    auto* m = Catalogue({Map("garage", {Mode::Utility}), first, mod});
    EXPECT_EQ(MapDataManager::Instance, m);
    EXPECT_EQ(m->GetMapData("Riverside"), first);
    // Names are compared exactly, so a difference in case alone finds nothing.
    EXPECT_EQ(m->GetMapData("riverside"), nullptr);
    EXPECT_EQ(m->GetMapData("Nowhere"), nullptr);
    // Look-ups leave the current map alone; finding a map does not select it.
    EXPECT_EQ(m->currentMap, nullptr);
}

TEST_F(MapCatalogueTest, ListsByModeInCatalogueOrder) {
    // "A" supports two modes and "C" none, so "A" can be listed under either mode and "C" under no
    // mode at all.
    auto* m = Catalogue({Map("A", {Mode::InfiniteMode, Mode::HostRandom}), Map("garage", {Mode::Utility}),
                         Map("B", {Mode::HostRandom}), Map("C", {})});
    auto names = [&](Mode mode) {
        std::vector<std::string> out;
        for (const auto& e : m->GetMapList(mode)) out.push_back(e->mapName);
        return out;
    };
    EXPECT_EQ(names(Mode::HostRandom), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(names(Mode::Utility), (std::vector<std::string>{"garage"}));
    EXPECT_TRUE(names(Mode::RTSHistoricalMode).empty());
}

TEST_F(MapCatalogueTest, ReadsAnEntryFromContentAndCopiesIt) {
    std::string error;
    // Enums are written as their stored ints: season 3 is Winter, and modes 0 and 4 are
    // InfiniteMode and HostRandom.
    auto asset = Engine::DataAssetRegistry::Create(
        "MapData",
        R"({"mapName":"Harbour","sceneCameraPos":{"x":1,"y":2,"z":3},"sceneCameraRot":{"x":0,"y":0,"z":0,"w":1},)"
        R"("mapSeason":3,"supportModes":[0,4],"buildInfo":{"isBuiltIn":true,"isCooked":true,"sceneName":"Harbour"}})",
        nullptr, error);
    auto map = std::dynamic_pointer_cast<MapData>(asset);
    // Stops the test here on a failed read, since the lines below dereference the map, and prints
    // the registry's error text.
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->mapSeason, MapData::Season::Winter);
    EXPECT_EQ(map->supportModes, (std::vector<Mode>{Mode::InfiniteMode, Mode::HostRandom}));
    EXPECT_TRUE(map->buildInfo.isCooked);
    // Keys left out of the JSON keep the field's default value.
    EXPECT_EQ(map->buildInfo.assetBundleName, "");
    EXPECT_EQ(map->rtsMapData, nullptr);

    auto copy = map->Clone();
    // The build info is held by value, so clearing the copy's flags must leave the original's set.
    copy->buildInfo.isBuiltIn = copy->buildInfo.isCooked = false;  // what the mod scan does to its copy
    EXPECT_TRUE(map->buildInfo.isBuiltIn);
    EXPECT_EQ(copy->mapName, "Harbour");
    EXPECT_EQ(copy->sceneCameraPos, Engine::Vector3(1, 2, 3));
    // Clone makes the copy through the registry when the type is registered, which keeps the type
    // name.
    EXPECT_EQ(copy->TypeName(), "MapData");
}
