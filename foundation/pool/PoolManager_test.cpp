// The object pool: set-up from the pool bundle with mod kinds first, batches of pre-made instances, bounded and
// unbounded kinds, lifetimes in game time, and instances that callers re-parent or destroy.
#include "foundation/pool/PoolManager.h"

#include "engine/EngineTypes.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/serial/Json.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/pool/ExternalPoolResourceManager.h"
#include "foundation/pool/PoolTypes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace Halvorn::Core;
namespace fs = std::filesystem;
using Engine::Entity;
using Engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Builds a template in memory, a root with one child, so the fixture tests need no bundle on disk.
std::shared_ptr<Engine::EntityTemplate> Effect(const std::string& name) {
    auto t = std::make_shared<Engine::EntityTemplate>();
    t->name = name;
    t->root.name = name;
    Engine::EntityNode child;
    child.name = "Particles";
    t->root.children.push_back(child);
    return t;
}

// The spawn name doubles as the template's name. A count of -1 makes the kind unbounded, any other
// value bounded.
SpawnRes Kind(const std::string& name, int count, float lifeTime = 3.0f) {
    SpawnRes r;
    r.spawnName = name;
    r.spawnObject = Effect(name);
    r.instanceCount = count;
    r.lifeTime = lifeTime;
    return r;
}

// Runtime, pool statics and time scale are global, so they are reset on both sides of each test.
// The time scale matters most after the pause test, which could stop at a failed assertion while
// it is still 0.
struct PoolTest : ::testing::Test {
    void SetUp() override {
        Engine::Runtime::Reset();
        PoolManager::ResetStatics();
        Engine::Time::SetTimeScale(1.0f);
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        Engine::Runtime::Reset();
        PoolManager::ResetStatics();
    }
    // A pool set up in the map scene with the given kinds as its template's own.
    PoolManager* Pool(std::vector<SpawnRes> kinds = {}) {
        // Adds the component by hand and calls Init directly, skipping Initialize and the asset
        // queue. Kinds are therefore registered by the time this returns, but bounded ones still
        // have no instances until a frame has run.
        auto* pool = Entity::Create("PoolManager")->AddComponent<PoolManager>();
        auto res = std::make_shared<PoolResource>();
        res->spawnReses = std::move(kinds);
        pool->poolResources.push_back(res);
        pool->Init();
        return pool;
    }
    // Counts entries whether they are free or out. Dead ones count too until the next CreateObject
    // for that kind removes them. An unknown name also gives 0, so 0 alone does not prove that a
    // kind is registered.
    static std::size_t Made(const std::string& name) {
        for (const auto& c : PoolManager::caches)
            if (c->spawnRes.spawnName == name) return c->instanceDic.size();
        return 0;
    }
    static Entity* Take(const std::string& name, const Vector3& at = Vector3(0.0f)) {
        return PoolManager::CreateObject(name, at, Vector3(0.0f));
    }
};

}  // namespace

// Pins the stored form, which follows the order of the reflect list. The live-entity source is not
// in that list and so must not show up in the JSON.
TEST(SpawnRes, DefaultsAndStoredForm) {
    SpawnRes r;
    EXPECT_EQ(r.spawnName, "DefaultName");
    EXPECT_EQ(r.instanceCount, -1);
    EXPECT_EQ(r.lifeTime, 3.0f);
    EXPECT_EQ(Engine::Json::ToJson(r), R"({"spawnName":"DefaultName","spawnObject":null,"isBuff":false,"instanceCount":-1,"lifeTime":3})");
}

// With 25 instances the routine waits before numbers 0, 10 and 20, so the frames leave 10, 20 and
// 25 made. The fourth frame shows that it stops there.
TEST_F(PoolTest, BoundedKindsArePreMadeTenPerFrameAfterTheirRegistrationFrame) {
    PoolManager* pool = Pool({Kind("Smoke", 25)});
    EXPECT_EQ(PoolManager::Instance.get(), pool);
    EXPECT_EQ(Made("Smoke"), 0u);
    {
        TestSupport::LogCapture log;
        // The kind is already registered at this point, so the message is about having no free
        // instance and not about an unknown name.
        EXPECT_EQ(Take("Smoke"), nullptr) << "nothing is made in the frame the kind is registered";
        EXPECT_EQ(log.Count("No inactive resources"), 1);
    }
    std::vector<std::size_t> made;
    for (int i = 0; i < 4; ++i) {
        Engine::Runtime::Frame(kFrame);
        made.push_back(Made("Smoke"));
    }
    EXPECT_EQ(made, (std::vector<std::size_t>{10, 20, 25, 25}));
    // Pre-made instances must wait inactive beneath the pool entity, marked as free.
    for (const auto& entry : PoolManager::caches.front()->instanceDic) {
        EXPECT_TRUE(entry.free);
        EXPECT_FALSE(entry.instance->activeSelf());
        EXPECT_EQ(entry.instance->transform().parent(), &pool->transform());
    }
}

// Neither 0 nor -5 is the unbounded marker -1, so both count as bounded with nothing made. The
// second pass reuses the name without a duplicate because Init empties the list of kinds.
TEST_F(PoolTest, KindsThatCanNeverHandOut) {
    for (int count : {0, -5}) {
        SCOPED_TRACE(count);
        Pool({Kind("Never", count)});
        // Gives the making routine time to act, so that an empty kind afterwards means none will
        // come.
        Engine::Runtime::RunFrames(3);
        TestSupport::LogCapture log;
        EXPECT_EQ(Take("Never"), nullptr);
        EXPECT_EQ(Take("Never"), nullptr);
        EXPECT_EQ(log.Count("No inactive resources"), 2);
        EXPECT_EQ(Made("Never"), 0u);
    }
}

// a goes out at 0 s and b at about 1 s, so at 2 s both are out and a third request fails. At about
// 3.1 s a is back, while b has been out for only 2.1 s and must still be active.
TEST_F(PoolTest, ABoundedKindRunsOutAndGetsTheSameInstanceBack) {
    Pool({Kind("Hit", 2, 3.0f)});
    // Two instances fit in the first batch of ten, so one frame makes both.
    Engine::Runtime::Frame(kFrame);
    Entity* a = Take("Hit", Vector3(1, 2, 3));
    Engine::Runtime::RunSeconds(1.0f);
    Entity* b = Take("Hit");
    Engine::Runtime::RunSeconds(1.0f);
    TestSupport::LogCapture log;
    EXPECT_EQ(Take("Hit"), nullptr);
    EXPECT_EQ(log.Count("No inactive resources"), 1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));

    Engine::Runtime::RunSeconds(1.1f);  // a has been out three seconds
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // The same entity comes back, and at the newly requested position rather than its last one.
    EXPECT_EQ(Take("Hit", Vector3(5, 0, 0)), a);
    EXPECT_EQ(a->transform().position(), Vector3(5, 0, 0));
}

// Two requests in a row force a second instance. Once both lifetimes of 1 s have passed they come
// back in the order they were made, and the count stays at 2.
TEST_F(PoolTest, UnboundedKindsReuseBeforeTheyGrow) {
    PoolManager* pool = Pool({Kind("Trail", -1, 1.0f)});
    Entity* first = Take("Trail");
    ASSERT_NE(first, nullptr) << "an unbounded kind hands out at once";
    EXPECT_EQ(first->transform().parent(), nullptr) << "made on demand at the scene root";
    // A root entity must still belong to a scene that gets unloaded, or the effects would outlive
    // their battle.
    EXPECT_NE(first->scene(), Engine::SceneManager::PersistentScene());
    Entity* second = Take("Trail");
    EXPECT_NE(second, first);
    Engine::Runtime::RunSeconds(1.1f);
    EXPECT_EQ(Take("Trail"), first);
    EXPECT_EQ(Take("Trail"), second);
    EXPECT_EQ(Made("Trail"), 2u);
    // Reuse must not move an on-demand instance under the pool entity, since its entry is not
    // premade.
    EXPECT_NE(first->transform().parent(), &pool->transform());
}

// A quarter turn about Y should point forward along +X. The check is by distance because the
// trigonometry leaves small rounding errors.
TEST_F(PoolTest, RotationComesFromEulerAngles) {
    Pool({Kind("Flash", -1)});
    Entity* e = PoolManager::CreateObject("Flash", Vector3(0.0f), Vector3(0, 90, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_LT(Engine::Math::Distance(e->transform().forward(), Vector3(1, 0, 0)), 1e-5f);
}

TEST_F(PoolTest, NamesAreRegisteredOnceAndUnknownNamesGiveNothing) {
    // The second "Sparks" is refused here, before the log capture exists, so the single message
    // counted below comes from the explicit AddSpawnRes call alone.
    Pool({Kind("Sparks", -1, 1.0f), Kind("Sparks", 5, 9.0f)});
    TestSupport::LogCapture log;
    PoolManager::AddSpawnRes(Kind("Sparks", 3));
    EXPECT_EQ(log.Count("Duplicate key naming!"), 1);
    ASSERT_EQ(PoolManager::caches.size(), 1u);
    EXPECT_EQ(PoolManager::caches.front()->spawnRes.instanceCount, -1) << "the first registration stays";
    // Names differ by case, so the lower-case spelling is an unknown kind.
    EXPECT_EQ(Take("sparks"), nullptr);
    EXPECT_EQ(log.Count("Missing Resources"), 1);

    // With neither a template nor a live entity the kind is refused before it reaches the list, so
    // asking for it later counts as a second unknown name.
    SpawnRes empty;
    empty.spawnName = "Empty";
    PoolManager::AddSpawnRes(empty);
    EXPECT_TRUE(log.Contains("Pool kind 'Empty' has no spawnObject"));
    EXPECT_EQ(Take("Empty"), nullptr);
    EXPECT_EQ(log.Count("Missing Resources"), 2);
}

// Covers the time before a pool exists and the time after its scene has gone. In both, the calls
// return ahead of their first log line, which is why the capture must end up empty.
TEST_F(PoolTest, WithoutAPoolEverythingIsQuietlyNothing) {
    TestSupport::LogCapture log;
    PoolManager::AddSpawnRes(Kind("Early", -1));
    EXPECT_EQ(Take("Early"), nullptr);
    Pool({Kind("Smoke", -1)});
    // Proves that the pool worked first, so the null results after the scene change come from
    // losing it.
    ASSERT_NE(Take("Smoke"), nullptr);

    // The battle scene goes; its pool goes with it.
    Engine::SceneManager::RegisterScene("garage", [](Engine::Scene&) { return true; });
    Engine::SceneManager::LoadScene("garage");
    Engine::Runtime::Frame(kFrame);
    EXPECT_FALSE(PoolManager::Instance);
    // The kind is still in the static list here; the null comes from the check on Instance, which
    // is made before the name is looked up.
    EXPECT_EQ(Take("Smoke"), nullptr);
    PoolManager::AddSpawnRes(Kind("Late", -1));
    EXPECT_EQ(log.entries().size(), 0u);
    Engine::SceneManager::UnregisterScene("garage");
}

// Lifetimes are waited out in game time, so no number of frames at time scale 0 may bring an
// instance back.
TEST_F(PoolTest, APausedGameHoldsInstancesOut) {
    Pool({Kind("Smoke", -1, 2.0f)});
    Entity* e = Take("Smoke");
    ASSERT_NE(e, nullptr);
    Engine::Time::SetTimeScale(0.0f);
    Engine::Runtime::RunFrames(600);
    EXPECT_TRUE(e->activeSelf());
    // The first is still out, so the unbounded kind makes another instead.
    EXPECT_NE(Take("Smoke"), e);
    Engine::Time::SetTimeScale(1.0f);
    Engine::Runtime::RunSeconds(2.1f);
    EXPECT_FALSE(e->activeSelf());
}

// Both instances are taken and attached to a vehicle, then one is moved back under the pool.
// Destroying the vehicle takes only the other with it, whose return routine must then end without
// touching the entry.
TEST_F(PoolTest, ReParentedInstancesThatAreDestroyedLeaveThePool) {
    PoolManager* pool = Pool({Kind("Fire", 2, 1.0f)});
    Engine::Runtime::Frame(kFrame);
    Entity* vehicle = Entity::Create("Vehicle");
    Entity* burning = Take("Fire");
    Entity* kept = Take("Fire");
    ASSERT_TRUE(burning && kept);
    Engine::Ref<Entity> burningRef(burning);
    burning->transform().SetParent(&vehicle->transform());
    kept->transform().SetParent(&vehicle->transform());
    kept->transform().SetParent(&pool->transform());  // moved back by its user

    // The vehicle is removed while the first effect is out, and again with one back in the pool.
    Engine::Destroy(vehicle);
    Engine::Runtime::RunSeconds(1.1f);
    EXPECT_FALSE(burningRef) << "gone with the vehicle";
    // This request first drops the dead entry, then finds the survivor, which returned after its 1
    // s.
    Entity* next = Take("Fire");
    EXPECT_EQ(next, kept);
    EXPECT_EQ(Made("Fire"), 1u) << "the destroyed instance left the pool";
    EXPECT_EQ(Take("Fire"), nullptr) << "a bounded kind does not replace what its users destroyed";

    // Destroyed but not yet gone at the end of the frame: never handed out either.
    Engine::Runtime::RunSeconds(1.1f);
    // By now the instance is back and marked free, so only the test for pending destruction keeps
    // it from going out again.
    Engine::Destroy(kept);
    EXPECT_EQ(Take("Fire"), nullptr);
    EXPECT_EQ(Made("Fire"), 0u);
}

// While an instance is in the pool its parent is left alone; the next hand-out moves it home.
// Without that step the flash would go on following the turret from its last use.
TEST_F(PoolTest, AReturnedInstanceGoesOutAgainFromThePool) {
    PoolManager* pool = Pool({Kind("Muzzle", 1, 1.0f)});
    Engine::Runtime::Frame(kFrame);
    Entity* turret = Entity::Create("Turret");
    turret->transform().SetPosition(Vector3(100, 0, 0));
    Entity* flash = Take("Muzzle");
    ASSERT_NE(flash, nullptr);
    flash->transform().SetParent(&turret->transform());
    Engine::Runtime::RunSeconds(1.1f);
    EXPECT_EQ(flash->transform().parent(), &turret->transform()) << "left where its user put it while it is in";
    ASSERT_EQ(Take("Muzzle", Vector3(0, 0, 5)), flash);
    EXPECT_EQ(flash->transform().parent(), &pool->transform());
    // Moving the old parent after the hand-out is what shows that the link is cut: a flash still
    // attached would shift by 100 along X.
    turret->transform().SetPosition(Vector3(200, 0, 0));
    EXPECT_EQ(flash->transform().position(), Vector3(0, 0, 5)) << "no longer follows the turret";
}

// The pool bundle as the game loads it, with a mod kind of the same name as one of the template's.
struct PoolBundleTest : ::testing::Test {
    TestSupport::TempDir dir;
    void SetUp() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        PoolManager::ResetStatics();
        // Types are registered by name before anything is loaded, because the template refers to
        // its components and data assets by name.
        Engine::RegisterEngineTypes();
        RegisterPoolTypes();
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        fs::create_directories(dir / "halvorn_Data");
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
        Engine::Paths::SetPersistentDataPath((dir / "player").string());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        PoolManager::ResetStatics();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }
    // Runs frames until the condition holds, limited to 20 seconds of real time so that a load
    // that never finishes fails the test instead of hanging it. The condition is read once more at
    // the end, so success on the last frame still counts.
    bool RunUntil(const std::function<bool()>& pred) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred() && std::chrono::steady_clock::now() < giveUp) {
            Engine::Runtime::Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return pred();
    }
};

TEST_F(PoolBundleTest, ModKindsWinOverTheTemplatesOwn) {
    const char* source = std::getenv("HALVORN_SOURCE_DIR");
    // Without the environment variable the root is found from this source file's path: three
    // parents up from foundation/pool/PoolManager_test.cpp.
    fs::path content = source ? fs::path(source) : fs::path(__FILE__).parent_path().parent_path().parent_path();
    ASSERT_TRUE(Engine::BundlePacker::Pack((content / "content/bundles/poolmanager.utility").string(),
                                           (dir / "packages/poolmanager.utility").string()));
    // Written after the pack, so the bundle is already in the folder it is given.
    ASSERT_TRUE(Engine::BundlePacker::WriteManifest((dir / "packages/packages").string(), (dir / "packages").string()));

    auto* services = Entity::Create("Services");
    Engine::DontDestroyOnLoad(services);
    auto* loader = services->AddComponent<AssetLoader>();
    auto* mods = services->AddComponent<ExternalPoolResourceManager>();
    EXPECT_EQ(ExternalPoolResourceManager::Instance, mods);
    auto modSparks = std::make_shared<PoolResource>();
    // The lifetime of 0.5 marks this record as the mod's, so the check further down can tell which
    // "Sparks" was kept.
    modSparks->spawnReses.push_back(Kind("Sparks", -1, 0.5f));
    mods->poolResources.push_back(modSparks);
    loader->Init();

    TestSupport::LogCapture log;
    PoolManager::Initialize();
    EXPECT_FALSE(PoolManager::Instance) << "the pool exists only once the queue reaches its bundle";
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(PoolManager::Instance); }));
    // The one refusal is the template's own "Sparks", which arrives after the mod's.
    EXPECT_EQ(log.Count("Duplicate key naming!"), 1);
    // The services entity is kept across scenes, but the pool must not be: it belongs to the
    // active scene and goes with it.
    EXPECT_EQ(PoolManager::Instance->entity()->scene(), Engine::SceneManager::GetActiveScene());

    std::vector<std::string> names;
    for (const auto& c : PoolManager::caches) names.push_back(c->spawnRes.spawnName);
    // The mod's kind first, then the template's own in its order, its "Sparks" refused.
    EXPECT_EQ(names, (std::vector<std::string>{"Sparks", "MuzzleFire_Small", "MuzzleFire_Middle", "MuzzleFire_Large",
                                               "Muzzle_Smoke", "FireSmoke", "Tracer_Small", "Tracer_Large",
                                               "DestroyEffect", "BuildingDestroy", "ShellReload", "ap_critical_hit_small",
                                               "ap_critical_hit_medium", "ap_critical_hit_huge",
                                               "ap_armor_not_pierce_main", "apcr_ricochet_main"}));
    EXPECT_EQ(PoolManager::caches.front()->spawnRes.lifeTime, 0.5f) << "the mod's kind";

    // Leaves time for a first batch, since a bounded kind has nothing to hand out in the frame it
    // is registered.
    Engine::Runtime::RunFrames(3);
    Entity* smoke = PoolManager::CreateObject("FireSmoke", Vector3(0.0f), Vector3(0.0f));
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->name, "FireSmoke");
    EXPECT_NE(smoke->Find("Plume"), nullptr);
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
}
