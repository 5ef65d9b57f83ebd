// Navigation meshes of loaded maps: baked at the first load of a battle map, taken from memory at the next and
// from the cache file after a new start, baked again when the geometry changed or the file is damaged, none for
// the garage, cache files that stay in their folder whatever a map is called, and the scene request that has
// the mesh ready before its caller hears the map is in.
#include "foundation/scene/MapNavMesh.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/MapData.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

using namespace Halvorn::Core;
using Engine::Vector3;
namespace fs = std::filesystem;

namespace {

// Runs Prepare on small scenes of boxes and tells from its returned source whether the mesh was
// baked, remembered or read from disk. Each test starts with empty memory and a player-data folder
// inside a temporary one, so it meets only the cache files it made itself. NewStart and NewWorld
// are kept apart so that a test can drop the memory cache, the scene or both. Comparing a route
// across loads shows that the reloaded mesh leads the same way as the baked one.
struct MapNavMeshTest : ::testing::Test {
    TestSupport::TempDir dir;

    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
        Engine::NavMesh::Clear();
        MapNavMesh::ClearMemoryCache();
        // Set before the first Prepare, because the cache folder is worked out from this path at
        // each call.
        Engine::Paths::SetPersistentDataPath((dir / "player").string());
        MapNavMesh::settings = Small();
    }
    // A small agent on a small map keeps the bakes quick.
    static Engine::NavMeshBuildSettings Small() {
        Engine::NavMeshBuildSettings s = MapNavMesh::DefaultSettings();
        s.agentRadius = 0.5f;
        s.cellSize = 0.25f;
        s.tileSize = 32;
        return s;
    }
    // An empty scene.
    static void NewWorld() {
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
    }
    // The settings, the memory cache and the path are static, so without this a change made by one
    // test would reach the next.
    void TearDown() override {
        MapNavMesh::settings = MapNavMesh::DefaultSettings();
        MapNavMesh::ClearMemoryCache();
        Engine::NavMesh::Clear();
        Engine::Runtime::Reset();
        Engine::PhysicsWorld::Reset();
        Engine::Paths::Reset();
    }

    static std::shared_ptr<MapData> Map(const std::string& name, MapData::Mode mode = MapData::Mode::InfiniteMode) {
        auto m = std::make_shared<MapData>();
        m->mapName = name;
        m->supportModes = {mode};
        m->buildInfo.isBuiltIn = true;
        m->buildInfo.sceneName = name;
        return m;
    }
    // A 40 m floor with a wall across it that has a gap in the middle; the wall's length is the variable part.
    static void Floor(float wallLength = 17.0f) {
        auto block = [](const Vector3& at, const Vector3& size) {
            Engine::Entity* e = Engine::Entity::Create("Block");
            e->transform().SetPosition(at);
            e->AddComponent<Engine::BoxCollider>()->size = size;
        };
        // The centre lies half a metre down and the block is 1 m high, so the floor's surface is
        // at height 0.
        block({0, -0.5f, 0}, {40, 1, 40});
        // With a wall length of 17 this piece runs from z = -20 to -3 and the next from 3 to 20,
        // leaving a gap of 6 m. A length of 18 narrows it to 4 m.
        block({0, 1.5f, -20 + wallLength * 0.5f}, {1, 3, wallLength});
        block({0, 1.5f, 20 - wallLength * 0.5f}, {1, 3, wallLength});
    }
    static std::vector<Vector3> Route() {
        Engine::NavMeshPath path;
        // Both ends lie at z = -15 on opposite sides of the wall, so the straight line is blocked
        // and the route has to go through the gap around z = 0.
        Engine::NavMesh::CalculatePath({-10, 0, -15}, {10, 0, -15}, path);
        return path.corners;
    }
    // A new start of the game: nothing kept in memory, the mesh gone.
    static void NewStart() {
        // The cache files stay where they are, as they would when the game is started again.
        MapNavMesh::ClearMemoryCache();
        Engine::NavMesh::Clear();
    }
};

TEST_F(MapNavMeshTest, ABattleMapIsBakedOnceThenTakenFromMemoryAndAfterANewStartFromItsFile) {
    Floor();
    auto desert = Map("Desert");
    TestSupport::LogCapture log;
    ASSERT_EQ(MapNavMesh::Prepare(*desert), MapNavMesh::Source::Baked);
    ASSERT_TRUE(Engine::NavMesh::IsBuilt());
    const std::vector<Vector3> route = Route();
    // Two corners would be the start and the end alone; a third shows that the route bends round
    // the wall and the mesh knows of it.
    ASSERT_GE(route.size(), 3u);
    EXPECT_TRUE(fs::exists(MapNavMesh::CacheFile("Desert")));
    EXPECT_TRUE(log.Contains("Navigation mesh of 'Desert': baked in"));

    // The scene has not changed since the first call, so the hash is the same and memory answers
    // before the file is looked at.
    EXPECT_EQ(MapNavMesh::Prepare(*desert), MapNavMesh::Source::Memory);
    EXPECT_EQ(Route(), route);

    NewStart();
    EXPECT_EQ(MapNavMesh::Prepare(*desert), MapNavMesh::Source::Disk);
    EXPECT_EQ(Route(), route);
    EXPECT_TRUE(log.Contains("Navigation mesh of 'Desert': read from the cache in"));
    // A first bake with no cache file is the normal case and must not raise a warning.
    EXPECT_EQ(log.CountType(Engine::LogType::Warning) + log.CountType(Engine::LogType::Error), 0);
}

TEST_F(MapNavMeshTest, ChangedGeometryOrSettingsBakeAgainAndReplaceTheFile) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a longer wall", [] { Floor(18.0f); }},
        {"other bake settings",
         [] {
             Floor();
             MapNavMesh::settings.agentRadius = 0.75f;
         }},
    };
    for (const Case& c : cases) {
        Floor();
        // The case's name is also the map's name, which gives each case a cache file of its own
        // and makes its first Prepare a real bake.
        ASSERT_EQ(MapNavMesh::Prepare(*Map(c.name)), MapNavMesh::Source::Baked) << c.name;
        NewWorld();
        NewStart();
        // Builds the scene again with one difference. Memory is empty by now, so it is the file
        // whose hash no longer fits.
        c.change();
        TestSupport::LogCapture log;
        EXPECT_EQ(MapNavMesh::Prepare(*Map(c.name)), MapNavMesh::Source::Baked) << c.name;
        EXPECT_TRUE(log.Contains("is out of date")) << c.name;
        NewStart();
        // Memory was emptied again, so Disk can only come from a file that the second bake has
        // overwritten.
        EXPECT_EQ(MapNavMesh::Prepare(*Map(c.name)), MapNavMesh::Source::Disk) << c.name << ": the new bake is kept";
        NewWorld();
        // The second case changed the static settings, so they are put back for whatever follows.
        MapNavMesh::settings = Small();
    }
}

TEST_F(MapNavMeshTest, ADamagedCacheFileIsIgnoredWithALogLineAndBakedAgain) {
    Floor();
    ASSERT_EQ(MapNavMesh::Prepare(*Map("Desert")), MapNavMesh::Source::Baked);
    const std::vector<Vector3> route = Route();
    const std::string file = MapNavMesh::CacheFile("Desert");
    const std::string good = TestSupport::ReadFile(file);
    // Magic, format and the name's length, the name, the geometry hash, the checksum and the size come first.
    const std::size_t payload = 8 + 4 + 4 + std::strlen("Desert") + 32 + 32 + 8;
    // Leaves room for the bytes changed below, at 1 and 40 into the bake.
    ASSERT_GT(good.size(), payload + 64);

    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* why;
    };
    // The cases follow the order of the checks in ReadFile, each getting further than the one
    // before. Cut to 20 bytes, the file keeps the magic, the format and the name's length, which
    // take 16, and has only 4 of the 6 letters of "Desert". The last case passes all of ReadFile
    // and is refused by LoadBakedData.
    const Case cases[] = {
        {"empty", [](std::string& f) { f.clear(); }, "not a navigation mesh cache"},
        {"not one at all", [](std::string& f) { f = "{\"json\":true} and then some more text to fill it"; },
         "not a navigation mesh cache"},
        {"cut in the header", [](std::string& f) { f.resize(20); }, "cut short"},
        {"cut in the bake", [](std::string& f) { f.resize(f.size() - 100); }, "size does not match"},
        {"a byte of the bake flipped", [&](std::string& f) { f[payload + 40] ^= 0x5a; }, "checksum"},
        {"a bake that is whole but not a mesh",
         [&](std::string& f) {
             // The checksum fits the damaged bake, so only the mesh's own checks can tell.
             f[payload + 1] ^= 0x5a;
             // The 32 digits of the checksum stand just before the 8-byte size, so they start 40
             // bytes ahead of the bake, at byte 54 of this file.
             const std::string md5 = Engine::Crypto::Md5Hex(std::string_view(f).substr(payload));
             f.replace(payload - 8 - 32, 32, md5);
         },
         "does not fit"},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy of the good file, so the damage does not add up.
        std::string bytes = good;
        c.damage(bytes);
        TestSupport::WriteFile(file, bytes);
        NewStart();
        TestSupport::LogCapture log;
        EXPECT_EQ(MapNavMesh::Prepare(*Map("Desert")), MapNavMesh::Source::Baked) << c.name;
        EXPECT_TRUE(log.Contains(c.why)) << c.name;
        EXPECT_TRUE(log.Contains(file)) << c.name << ": the line names the file";
        EXPECT_EQ(Route(), route) << c.name;
        // Comparing all bytes also requires that baking the same geometry twice gives the same
        // data.
        EXPECT_EQ(TestSupport::ReadFile(file), good) << c.name << ": the file is made whole again";
    }
}

TEST_F(MapNavMeshTest, MapsWithoutBattlesGetNoMeshAndTheLastMapsMeshGoes) {
    Floor();
    ASSERT_EQ(MapNavMesh::Prepare(*Map("Desert")), MapNavMesh::Source::Baked);
    auto garage = Map("garage", MapData::Mode::Utility);
    EXPECT_FALSE(MapNavMesh::WantsNavMesh(*garage));
    // The floor is still in the scene, so it is the map's mode alone that denies it a mesh.
    EXPECT_EQ(MapNavMesh::Prepare(*garage), MapNavMesh::Source::None);
    // The mesh of "Desert" was loaded until now; Prepare clears it before it looks at the mode.
    EXPECT_FALSE(Engine::NavMesh::IsBuilt());
    EXPECT_FALSE(fs::exists(MapNavMesh::CacheFile("garage")));
    for (MapData::Mode mode : {MapData::Mode::InfiniteMode, MapData::Mode::RTSHistoricalMode, MapData::Mode::Training,
                               MapData::Mode::HostRandom})
        EXPECT_TRUE(MapNavMesh::WantsNavMesh(*Map("x", mode))) << static_cast<int>(mode);
    // Nothing walkable: logged, nothing kept.
    NewWorld();
    TestSupport::LogCapture log;
    EXPECT_EQ(MapNavMesh::Prepare(*Map("Void")), MapNavMesh::Source::None);
    EXPECT_TRUE(log.Contains("'Void': nothing walkable"));
    // A failed bake must leave no file, or the next start would find a useless one.
    EXPECT_FALSE(fs::exists(MapNavMesh::CacheFile("Void")));
}

TEST_F(MapNavMeshTest, EveryMapNameGetsAFileOfItsOwnInsideTheCacheFolder) {
    const fs::path folder = fs::weakly_canonical(MapNavMesh::CacheFolder());
    std::set<std::string> files;
    for (const char* name : {"Desert", "desert", "Desert?", "Desert_", "../../outside", "a/b\\c", "", "C:\\maps\\x",
                             "..", "Wüste"}) {
        // Resolves any ".." in the path even though the file does not exist, so a name that climbs
        // out would show up as a different parent folder.
        const fs::path file = fs::weakly_canonical(MapNavMesh::CacheFile(name));
        EXPECT_EQ(file.parent_path(), folder) << name;
        EXPECT_EQ(file.extension(), ".navmesh") << name;
        files.insert(file.string());
    }
    // Ten names went in, and the set would be smaller if two of them shared a file.
    EXPECT_EQ(files.size(), 10u);

    // And a map whose name would climb out keeps its file in the folder.
    Floor();
    ASSERT_EQ(MapNavMesh::Prepare(*Map("../../outside")), MapNavMesh::Source::Baked);
    EXPECT_TRUE(fs::exists(MapNavMesh::CacheFile("../../outside")));
    // The cache folder lies two levels below the temporary one, so the name taken literally would
    // have put its file here.
    EXPECT_FALSE(fs::exists(dir / "outside.navmesh"));
}

// ---- Through the scene request ---------------------------------------------------------------------------

struct Host : Engine::Component {};

TEST_F(MapNavMeshTest, TheSceneRequestHasTheMeshReadyWhenItsCallerHearsTheMapIsIn) {
    AssetBundleManager::ResetStatics();
    for (const char* name : {"Desert", "Garage"})
        Engine::SceneManager::RegisterScene(name, [](Engine::Scene&) {
            // Both scenes get the same walkable floor, so "Garage" ends without a mesh because of
            // its mode and not for want of ground.
            Floor();
            return true;
        });
    Engine::Entity* hostEntity = Engine::Entity::Create("Mode");
    // The host runs the request's routine while scenes are exchanged, so it must outlive them.
    Engine::DontDestroyOnLoad(hostEntity);
    auto* host = hostEntity->AddComponent<Host>();

    auto request = [&](std::shared_ptr<MapData> map) {
        bool built = false, called = false;
        host->StartRoutine(AssetBundleManager::RequestScene(map, {}, [&] {
            called = true;
            // Read inside the callback, since a mesh that came a frame later would still look
            // ready after the loop.
            built = Engine::NavMesh::IsBuilt();
        }));
        // Gives the request up to 600 frames, ten seconds of game time, so one that never answers
        // fails the test instead of hanging it.
        for (int i = 0; i < 600 && !called; ++i) Engine::Runtime::Frame(1.0f / 60.0f);
        EXPECT_TRUE(called) << map->mapName;
        return built;
    };
    EXPECT_TRUE(request(Map("Desert")));
    EXPECT_EQ(MapNavMesh::lastSource, MapNavMesh::Source::Baked);
    EXPECT_FALSE(request(Map("Garage", MapData::Mode::Utility)));
    // The request for "Garage" cleared the mesh in between, so it has to be loaded again, this
    // time from the bake kept in memory.
    EXPECT_TRUE(request(Map("Desert")));
    EXPECT_EQ(MapNavMesh::lastSource, MapNavMesh::Source::Memory) << "a map change does not wait for the bake twice";

    // Scene registrations are not tied to this fixture, so they are taken back by hand for the
    // tests that follow.
    Engine::SceneManager::UnregisterScene("Desert");
    Engine::SceneManager::UnregisterScene("Garage");
    AssetBundleManager::ResetStatics();
}

}  // namespace
