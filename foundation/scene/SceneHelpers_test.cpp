// Map-scene helpers: the chunk grid, the bird and its path, terrain tiles joined to their neighbours, and the
// minimap bake.
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/Terrain.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/scene/BakeMiniMap.h"
#include "foundation/scene/BirdScript.h"
#include "foundation/scene/SceneChunkData.h"
#include "foundation/scene/TerrainNeighbors.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Engine::Entity;
using Engine::Vector3;

namespace {
// Fixture for the tests that run entities through frames. Each test starts from a reset runtime
// and a fixed random seed, builds its objects with the helpers, then advances frames by hand. The
// chunk grid tests do without it, because UpdateChunk works on the record alone.
struct SceneHelperTest : ::testing::Test {
    void SetUp() override {
        Engine::Runtime::Reset();
        // A fixed seed makes random choices repeat from run to run.
        Engine::Random::InitState(7);
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        // These hooks are static and the tests fill them with lambdas that capture locals by
        // reference, so a hook left set would outlive the variables it writes to.
        TerrainNeighbors::connect = nullptr;
        BakeMiniMap::renderToPng = nullptr;
    }
    static Entity* Point(const char* name, const Vector3& at) {
        Entity* e = Entity::Create(name);
        e->tag = "BirdPath";
        e->transform().SetPosition(at);
        return e;
    }
    // The model and the aim are separate children placed at the given point while the root is not
    // moved, so tests read the bird's position from brid. Both references are set before the first
    // frame runs.
    static BirdScript* Bird(const Vector3& at) {
        Entity* e = Entity::Create("Bird");
        Entity* model = Entity::Create("Model", &e->transform());
        Entity* aim = Entity::Create("Aim", &e->transform());
        model->transform().SetPosition(at);
        aim->transform().SetPosition(at);
        auto* b = e->AddComponent<BirdScript>();
        b->brid = model;
        b->lookat = aim;
        return b;
    }
};
}  // namespace

TEST(SceneChunkData, UpdateChunkBuildsTheGridColumnByColumn) {
    SceneChunkData d;
    d.countX = 2;
    d.countZ = 3;
    d.UpdateChunk();
    // An ASSERT, since the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(d.chunks.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.chunks[static_cast<std::size_t>(i)].id, i);
    // Index 4 is 1 * 3 + 1, so with the default size of 256 it starts at (256, 0, 256).
    const SceneChunkData::Chunk& c = d.chunks[4];  // column 1, row 1
    EXPECT_EQ(c.startPoint, Vector3(256, 0, 256));
    EXPECT_EQ(c.endPoint, Vector3(512, 0, 512));
    EXPECT_EQ(d.chunks[2].startPoint, Vector3(0, 0, 512));
    EXPECT_EQ(c.sizeX, 256);
}

// Counts of 0 or less give an empty grid silently; only a grid over MaxChunks logs an error.
TEST(SceneChunkData, CountsThatMakeNoGrid) {
    struct Case {
        int x, z;
        bool logged;
    } cases[] = {{0, 3, false}, {-1, 3, false}, {3, 0, false}, {100000, 100000, true}};
    for (const Case& c : cases) {
        SceneChunkData d;
        // Two stale chunks go in first, so an empty result shows that the old list was dropped.
        d.chunks.resize(2);
        d.countX = c.x;
        d.countZ = c.z;
        TestSupport::LogCapture log;
        d.UpdateChunk();
        EXPECT_TRUE(d.chunks.empty()) << c.x << " x " << c.z;
        EXPECT_EQ(log.CountType(Engine::LogType::Error) == 1, c.logged) << c.x << " x " << c.z;
    }
}

// With no tagged point in the scene the component logs the missing tag and ends up disabled, and
// the model keeps its place over all 30 frames.
TEST_F(SceneHelperTest, ABirdWithoutAPathStaysStill) {
    BirdScript* bird = Bird(Vector3(0, 40, 0));
    TestSupport::LogCapture log;
    Engine::Runtime::RunFrames(30);
    EXPECT_TRUE(log.Contains("no object tagged \"BirdPath\""));
    EXPECT_FALSE(bird->enabled());
    EXPECT_EQ(bird->brid->transform().position(), Vector3(0, 40, 0));
}

TEST_F(SceneHelperTest, TheBirdFliesForwardAndTurnsSlowlyTowardsItsTarget) {
    Point("East", Vector3(1000, 40, 0));
    BirdScript* bird = Bird(Vector3(0, 40, 0));
    Engine::Runtime::Frame(1.0f / 60.0f);
    // East is the only tagged point, so the first pick does not depend on the random seed.
    EXPECT_EQ(bird->target(), Vector3(1000, 40, 0));
    Engine::Runtime::RunSeconds(1.0f);
    Entity* model = bird->brid.get();
    // About 10 units along a heading that has only begun to turn from +Z towards +X.
    EXPECT_NEAR(Engine::Math::Magnitude(model->transform().position() - Vector3(0, 40, 0)), 10.0f, 0.3f);
    EXPECT_GT(model->transform().forward().x, 0.0f);
    // A forward z above 0.9 keeps the model within about 26 degrees of +Z, while the aim object
    // below already points at the target to within 1 degree.
    EXPECT_GT(model->transform().forward().z, 0.9f);
    EXPECT_LT(Engine::Math::Angle(bird->lookat->transform().forward(), Vector3(1, 0, 0)), 1.0f);
}

TEST_F(SceneHelperTest, TheBirdPicksANewPointOnlyWhenCloseAndCallsWhenSilent) {
    Entity* near = Point("Near", Vector3(0, 40, 5));
    BirdScript* bird = Bird(Vector3(0, 40, 0));
    auto* voice = bird->entity()->AddComponent<Engine::AudioSource>();
    auto call = std::make_shared<Engine::AudioClip>();
    call->channels = 1;
    call->frequency = 100;
    call->samples = 50;  // half a second
    call->data.assign(50, 0.0f);
    voice->clip = call;
    // Playback on awake is off, so the sound heard after the first frame was started by the bird.
    voice->playOnAwake = false;
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(bird->target(), Vector3(0, 40, 5));
    EXPECT_TRUE(voice->isPlaying()) << "a silent bird calls at once";
    // Within 20 units of its target the check picks again among the points (now only a far one); far from
    // the new target the check keeps it.
    near->tag = "Untagged";
    Point("Far", Vector3(0, 40, 900));
    bird->DistanceDective();
    EXPECT_EQ(bird->target(), Vector3(0, 40, 900));
    bird->DistanceDective();
    EXPECT_EQ(bird->target(), Vector3(0, 40, 900)) << "far away: no new target";
    // Over a minute of pauses of up to 24 s it calls again at least twice.
    int starts = 0;
    // Starts as true because the first call is already playing; only a change from silent to
    // playing is counted. Half a second of sound plus a pause of at most 24 s puts calls no more
    // than 24.5 s apart, so two more fit by about 49 s of the 60 s simulated.
    bool was = true;
    for (int i = 0; i < 60 * 60; ++i) {
        Engine::Runtime::Frame(1.0f / 60.0f);
        if (voice->isPlaying() && !was) ++starts;
        was = voice->isPlaying();
    }
    EXPECT_GE(starts, 2);
}

TEST_F(SceneHelperTest, TerrainTilesAreJoinedToTheirNeighboursAtStart) {
    Entity* tile = Entity::Create("Tile");
    tile->AddComponent<Engine::Terrain>();
    auto* east = Entity::Create("East")->AddComponent<Engine::Terrain>();
    auto* joins = tile->AddComponent<TerrainNeighbors>();
    joins->right = east;
    std::vector<const Engine::Terrain*> seen;
    // The hook records its arguments in order: the tile, then left, top, right and bottom. It is
    // set before the first frame because the joining happens during that frame.
    TerrainNeighbors::connect = [&](Engine::Terrain& t, Engine::Terrain* l, Engine::Terrain* top, Engine::Terrain* r,
                                    Engine::Terrain* b) { seen = {&t, l, top, r, b}; };
    Engine::Runtime::Frame(1.0f / 60.0f);
    // Only right was assigned, so the other three sides arrive as null.
    EXPECT_EQ(seen, (std::vector<const Engine::Terrain*>{tile->GetComponent<Engine::Terrain>(), nullptr, nullptr, east,
                                                         nullptr}));

    TestSupport::LogCapture log;
    // A joiner on an entity without a Terrain logs a message when its first frame runs.
    Entity::Create("NoTerrain")->AddComponent<TerrainNeighbors>();
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("the entity has no Terrain"));
}

// Bakes three times: without a camera, with a camera but no render hook, and with both. The first
// two return an empty path.
TEST_F(SceneHelperTest, TheMiniMapBakeWritesUnderTheWorkingFolder) {
    TestSupport::TempDir dir;
    const auto previous = std::filesystem::current_path();
    // The bake returns a relative path, so the working folder is moved to a temporary one to keep
    // the output out of the real folder.
    std::filesystem::current_path(dir.path());
    auto* bake = Entity::Create("Baker")->AddComponent<BakeMiniMap>();
    bake->size = Engine::Vector2(64, 32);
    TestSupport::LogCapture log;
    EXPECT_EQ(bake->Bake(), "");
    EXPECT_TRUE(log.Contains("renderCamera is not set"));
    bake->renderCamera = Entity::Create("TopCamera");
    EXPECT_EQ(bake->Bake(), "") << "no renderer in a headless build";
    int w = 0, h = 0;
    BakeMiniMap::renderToPng = [&](Entity&, int width, int height, std::string&) {
        w = width;
        h = height;
        return std::string("png bytes");
    };
    const std::string path = bake->Bake();
    // Restored before the checks, which is why the file is read back through dir / path.
    std::filesystem::current_path(previous);
    EXPECT_EQ(path, "Others/Renderering/Untitled.png");
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(TestSupport::ReadFile(dir / path), "png bytes");
}
