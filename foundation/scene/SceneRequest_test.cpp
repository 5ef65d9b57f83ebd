// Map changes on the sample content: built-in, cooked and bundle scenes, the loading screen, the drained queue,
// unloaded bundles, refused and failed requests, and requests whose host goes away.
#include "engine/EngineTypes.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/bundles/AssetBundleManager.h"
#include "foundation/catalogue/CatalogueTypes.h"
#include "foundation/catalogue/MapDataManager.h"
#include "foundation/scene/BirdScript.h"
#include "foundation/scene/SceneAssetPrefab.h"
#include "foundation/scene/SceneObjectWithSerializedID.h"
#include "foundation/scene/SceneRequestServices.h"
#include "foundation/scene/SceneTypes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace Halvorn::Core;
namespace fs = std::filesystem;
using Engine::Entity;

namespace {

// Drives AssetBundleManager::RequestScene through whole map changes on a temporary copy of the
// game data, stepping the engine's frames by hand. SetUp packs the bundles, opens the Start scene
// and creates the loader, the map catalogue and a lasting host. A test then starts a request with
// Request(), steps frames with RunUntil() and reads the Outcome its callbacks filled in. The
// manager, the audio volume, the platform and the service hooks are static state shared by the
// tests, so they are reset both before and after each one.
fs::path SourceDir() {
    if (const char* env = std::getenv("HALVORN_SOURCE_DIR")) return env;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Gives a request's routine something to run on. It has no behaviour, so destroying its entity
// tests the loss of the host and nothing else.
struct Host : Engine::Component {};

// What a request's callbacks saw.
struct Outcome {
    int baseLoaded = 0;
    int loaded = 0;
    std::string sceneAtBase;
    // Stays -1 until the base callback runs, which keeps "never reported" apart from "reported
    // with no piece placed yet", which is 0.
    int piecesPlacedAtBase = -1;
};

struct SceneRequestTest : ::testing::Test {
    TestSupport::TempDir dir;
    // These point into entities that SetUp marks with DontDestroyOnLoad, so they stay valid while
    // a test changes maps.
    MapDataManager* maps = nullptr;
    Entity* hostEntity = nullptr;
    Host* host = nullptr;

    fs::path data() const { return dir / "halvorn_Data"; }
    fs::path packages() const { return dir / "packages"; }

    void SetUp() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        SceneRequestServices::Reset();
        Engine::AudioListener::ResetGlobals();
        // Pinned because the loading screen's dark backdrop depends on the platform; the tests
        // would otherwise vary with the machine.
        Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
        Engine::RegisterEngineTypes();
        RegisterCatalogueTypes();
        RegisterSceneTypes();

        // The shipped data folder and the map bundles, packed the way the build packs them, plus test-only
        // scenes and bundles.
        fs::copy(SourceDir() / "content/halvorn_Data", data(), fs::copy_options::recursive);
        // Written after the copy, because fs::copy with only the recursive option fails on a file
        // that is already there. A cooked map's scene is its sceneName plus "_Cooked", so the
        // catalogue entry "Empty" needs "Empty_Cooked" in this list.
        TestSupport::WriteFile(data() / "Scenes/SceneList.json",
                               R"({"scenes":["Start","Garage","Tutorial","Harbour_Cooked","Empty_Cooked","Broken_Cooked"]})");
        TestSupport::WriteFile(data() / "Scenes/Start.json", R"({"entities":[{"name":"Menu"}]})");
        TestSupport::WriteFile(data() / "Scenes/Empty_Cooked.json", R"({"entities":[{"name":"Ground"}]})");
        // One piece has a bundle and the other names one that is never packed, so a failure and a
        // success happen within the same load.
        TestSupport::WriteFile(data() / "Scenes/Broken_Cooked.json", R"({"entities":[{"name":"Res","children":[
            {"name":"Pier","components":[{"type":"SceneAssetPrefab","fields":{"assetBundleName":"harbour_pier"}}]},
            {"name":"Gone","components":[{"type":"SceneAssetPrefab","fields":{"assetBundleName":"no_such_piece"}}]}]}]})");
        for (const char* b : {"harbour_cranes.client", "harbour_warehouse.client", "harbour_lighthouse.client",
                              "harbour_pier.client", "riverside.client"})
            ASSERT_TRUE(Engine::BundlePacker::Pack((SourceDir() / "content/bundles" / b).string(), (packages() / b).string()));
        Pack("tank.data", R"({"name":"tank.data","assets":[{"name":"Hull","type":"Text","payload":"hull"}]})");
        // A valid bundle that holds an asset but no scene, for the case where the bundle opens and
        // the scene is still not found.
        Pack("noscene.client", R"({"name":"noscene.client","assets":[{"name":"Other","type":"Text","payload":"x"}]})");
        // Comes after all the packing, so that the bundles are in the folder when the manifest is
        // written.
        ASSERT_TRUE(Engine::BundlePacker::WriteManifest((packages() / "packages").string(), packages().string()));

        Engine::Paths::SetDataPath(data().string());
        Engine::Paths::SetPersistentDataPath((dir / "player").string());
        Engine::Resources::SetDataPath(data().string());
        // Scenes are built from the JSON under the data path, so the paths and this builder must
        // be set before Start is loaded.
        Engine::SceneManager::SetFallbackBuilder(
            [](const std::string& name, Engine::Scene& scene) { return Engine::Resources::BuildScene(name, scene); });
        Engine::SceneManager::LoadScene("Start");
        Engine::Runtime::Frame(1.0f / 60.0f);

        auto* loaderEntity = Entity::Create("AssetLoader");
        Engine::DontDestroyOnLoad(loaderEntity);
        auto* loader = loaderEntity->AddComponent<AssetLoader>();
        bool ready = false;
        // Subscribed before Init, so the event cannot be missed even if Init raises it directly.
        // The wait at the end of SetUp needs it.
        AssetLoader::OnInitialized.Add([&ready] { ready = true; });
        loader->Init();

        auto* mapEntity = Entity::Create("MapDataManager");
        Engine::DontDestroyOnLoad(mapEntity);
        maps = mapEntity->AddComponent<MapDataManager>();
        for (const char* m : {"garage", "Tutorial", "Riverside", "Harbour"}) {
            auto map = Engine::Resources::Load<MapData>(std::string("Catalogue/Maps/") + m);
            ASSERT_TRUE(map) << m;
            maps->mapDataList.push_back(map);
        }
        maps->mapDataList.push_back(Cooked("Empty"));
        maps->mapDataList.push_back(Cooked("Broken"));

        // The start-up's scan made the shipped loading screen, kept and hidden.
        ASSERT_TRUE(AssetBundleManager::SceneLoadEffect);
        EXPECT_FALSE(Effect()->activeSelf());
        EXPECT_EQ(Effect()->scene(), Engine::SceneManager::PersistentScene());

        hostEntity = Entity::Create("ModeHost");
        Engine::DontDestroyOnLoad(hostEntity);
        host = hostEntity->AddComponent<Host>();
        ASSERT_TRUE(RunUntil([&] { return ready && MapDataManager::Instance == maps; }));
    }

    void TearDown() override {
        Engine::Runtime::Reset();
        AssetBundleManager::ResetStatics();
        SceneRequestServices::Reset();
        Engine::AudioListener::ResetGlobals();
        Engine::SceneManager::SetFallbackBuilder(nullptr);
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }

    // An ASSERT in a helper returns from the helper only, so SetUp carries on after a failed pack;
    // gtest still skips the test body because a fatal failure was recorded.
    void Pack(const std::string& name, const std::string& json) {
        fs::path src = dir / "src" / name;
        TestSupport::WriteFile(src / "bundle.json", json);
        ASSERT_TRUE(Engine::BundlePacker::Pack(src.string(), (packages() / name).string())) << name;
    }
    // Makes a catalogue entry in memory instead of loading one. The name given is the plain one:
    // Cooked("Empty") leads to the scene "Empty_Cooked".
    static std::shared_ptr<MapData> Cooked(const std::string& name) {
        auto m = std::make_shared<MapData>();
        m->mapName = name;
        m->buildInfo.isBuiltIn = m->buildInfo.isCooked = true;
        m->buildInfo.sceneName = name;
        return m;
    }
    // Sets neither the built-in nor the cooked flag, so the scene is looked for in the named
    // bundle.
    static std::shared_ptr<MapData> FromBundle(const std::string& name, const std::string& bundle) {
        auto m = std::make_shared<MapData>();
        m->mapName = name;
        m->buildInfo.sceneName = name;
        m->buildInfo.assetBundleName = bundle;
        return m;
    }

    // Steps frames (bundles open on loader threads, so frames are spaced a little in real time) until pred
    // holds; `each` runs after every frame. The bound only ends a hung test.
    bool RunUntil(const std::function<bool()>& pred, const std::function<void()>& each = {}) {
        // The limit is in real time, while game time moves 1/60 s a frame. A slow bundle load
        // therefore costs extra game time, and only tests that stream nothing can set an upper
        // bound on it.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Engine::Runtime::Frame(1.0f / 60.0f);
            // Runs before pred is tested again, so it also sees the frame in which pred came true.
            // Callers that check a state during the load must allow for that last frame.
            if (each) each();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // The callbacks hold a reference to o, so the Outcome must live until the request has ended.
    // Without a third argument the routine runs on the lasting host.
    Engine::RoutineHandle Request(std::shared_ptr<MapData> map, Outcome& o, Engine::Component* on = nullptr) {
        return (on ? on : host)
            ->StartRoutine(AssetBundleManager::RequestScene(
                std::move(map),
                [&o] {
                    ++o.baseLoaded;
                    o.sceneAtBase = Engine::SceneManager::GetActiveScene()->name();
                    o.piecesPlacedAtBase = 0;
                    // LoadingDone adds 1 or 0, so the sum is the number of pieces finished at the
                    // moment the base scene is reported.
                    for (SceneAssetPrefab* p : Entity::FindObjectsOfType<SceneAssetPrefab>()) o.piecesPlacedAtBase += p->LoadingDone;
                },
                [&o] { ++o.loaded; }));
    }
    Engine::RoutineHandle Request(const std::string& mapName, Outcome& o) { return Request(maps->GetMapData(mapName), o); }

    static Entity* Effect() { return AssetBundleManager::SceneLoadEffect.get(); }
    static std::string StateText() { return Effect()->Find("LoadingState")->GetComponent<Engine::Text>()->text; }
    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene()->name(); }

    // The request has ended and left the game idle.
    static void ExpectIdle() {
        // These are the things a running request changes: the flag, the muted sound and the
        // visible screen. They must be back after a success, a refusal, a failure or a lost host
        // alike.
        EXPECT_FALSE(AssetBundleManager::isLoadingScene);
        EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
        EXPECT_FALSE(Effect()->activeSelf());
    }

    // Loads a bundle through the queue and gives what arrived.
    Engine::AssetPtr LoadThroughQueue(const std::string& name) {
        Engine::AssetPtr got;
        bool done = false;
        // Splits at the first dot: "tank.data" is requested as name "tank" and variant "data". The
        // name must contain a dot.
        AssetBundleManager::Request(name.substr(0, name.find('.')), name.substr(name.find('.') + 1),
                                    [&](Engine::AssetPtr a) {
                                        got = std::move(a);
                                        done = true;
                                    });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return got;
    }
};

}  // namespace

TEST_F(SceneRequestTest, BuiltInMapLoadsWithTheScreenUpAndTheSoundOff) {
    Engine::AssetPtr hull = LoadThroughQueue("tank.data");
    ASSERT_TRUE(hull);
    // Holding the bundle here lets the test ask isUnloaded() after the manager has dropped its own
    // entry.
    std::shared_ptr<Engine::AssetBundle> tank = AssetBundleManager::LoadedAssets.at("tank.data");

    Outcome o;
    const double start = Engine::Time::timeAsDouble();
    Request("garage", o);
    // No frame has run since Request, so these checks show that the request raises the flag, mutes
    // the sound and shows the screen within StartRoutine.
    EXPECT_TRUE(AssetBundleManager::isLoadingScene);
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(Effect()->activeSelf());
    EXPECT_FALSE(Effect()->Find("DarkLoading")->activeSelf());
    EXPECT_EQ(Effect()->Find("Progress")->GetComponent<Engine::Slider>()->value(), 0.0f);

    bool stayedMuted = true;
    ASSERT_TRUE(RunUntil([&] { return o.loaded > 0; },
                         [&] { stayedMuted &= o.loaded > 0 || Engine::AudioListener::volume() == 0.0f; }));
    EXPECT_TRUE(stayedMuted);
    EXPECT_EQ(o.loaded, 1);
    EXPECT_EQ(o.baseLoaded, 0) << "only cooked scenes report their base scene";
    EXPECT_EQ(ActiveScene(), "Garage");
    EXPECT_NE(Entity::FindByName("GarageHall"), nullptr);
    EXPECT_EQ(maps->currentMap, maps->GetMapData("garage"));
    // The tolerance covers rounding, since game time is a sum of many 1/60 s steps and can land
    // just short of a full second.
    EXPECT_GE(Engine::Time::timeAsDouble() - start, 1.0 - 1e-6) << "two half-second waits";
    ExpectIdle();

    // The bundles of the previous scene are gone; what was handed out from them stays usable.
    EXPECT_TRUE(AssetBundleManager::LoadedAssets.empty());
    EXPECT_TRUE(tank->isUnloaded());
    EXPECT_TRUE(hull->IsAlive());

    // Two more seconds of game time, so a completion callback that fired twice would show.
    Engine::Runtime::RunFrames(120);
    EXPECT_EQ(o.loaded, 1);
}

TEST_F(SceneRequestTest, QueuedTasksAreCountedDownAndServedBeforeTheirBundlesGo) {
    ASSERT_TRUE(LoadThroughQueue("tank.data"));
    std::vector<bool> bundleOpenAtCallback;
    // The bundle is already open, yet both tasks still wait in the queue when the map is
    // requested.
    for (int i = 0; i < 2; ++i)
        AssetBundleManager::Request("tank", "data", [&](Engine::AssetPtr a) {
            // Checked inside the callback, because the request empties LoadedAssets later and a
            // check after the load would find nothing.
            bundleOpenAtCallback.push_back(a && AssetBundleManager::LoadedAssets.count("tank.data") == 1);
        });

    Outcome o;
    Request("garage", o);
    std::vector<std::string> texts{StateText()};
    ASSERT_TRUE(RunUntil([&] { return o.loaded > 0; }, [&] {
        // Only changes are kept, so a text that stays up for several frames counts once.
        if (StateText() != texts.back()) texts.push_back(StateText());
    }));
    ASSERT_GE(texts.size(), 3u);
    // With two tasks waiting the screen shows 2 at once, then 1 after the first is served, and
    // goes on to the clean-up without showing 0. The strings must match the screen's text exactly,
    // spelling included.
    EXPECT_EQ(texts[0], "Deqeue tasks: 2");
    EXPECT_EQ(texts[1], "Deqeue tasks: 1");
    EXPECT_EQ(texts[2], "Cleaning Up");
    EXPECT_EQ(bundleOpenAtCallback, (std::vector<bool>{true, true}));
}

TEST_F(SceneRequestTest, CookedSceneStreamsItsFourPiecesWithProgress) {
    std::vector<std::pair<std::string, int>> lit;  // renderer entity, lightmap index
    // The hook is empty in a headless run, so the test installs its own to record which renderer
    // receives which lightmap.
    SceneRequestServices::applyMeshParameter = [&](Entity& r, const SceneAssetPrefab::MeshParameter& p) {
        lit.emplace_back(r.name, p.LightingMapIndex);
    };
    Outcome o;
    Request("Harbour", o);
    std::vector<std::string> progress;
    bool pleaseWait = false;
    ASSERT_TRUE(RunUntil([&] { return o.loaded > 0; }, [&] {
        const std::string t = StateText();
        pleaseWait |= t == "Please Wait.";
        // Finding the text at position 0 means it starts with it; repeats of the last text are
        // dropped.
        if (t.rfind("Loading from local disk", 0) == 0 && (progress.empty() || progress.back() != t)) progress.push_back(t);
    }));
    EXPECT_TRUE(pleaseWait);
    // With four pieces, 0, 1, 2 and 3 finished give 0, 25, 50 and 75 %. No 100 % is expected,
    // because the load has moved on once the fourth is in.
    EXPECT_EQ(progress, (std::vector<std::string>{"Loading from local disk to memory. Progress: 0 % ",
                                                  "Loading from local disk to memory. Progress: 25 % ",
                                                  "Loading from local disk to memory. Progress: 50 % ",
                                                  "Loading from local disk to memory. Progress: 75 % "}));
    EXPECT_EQ(o.baseLoaded, 1);
    EXPECT_EQ(o.sceneAtBase, "Harbour_Cooked");
    EXPECT_EQ(o.piecesPlacedAtBase, 0) << "the base scene is reported before its pieces stream";
    ExpectIdle();

    // Each piece stands where its placeholder stands, with its scene number and baked lighting.
    Entity* res = Entity::FindByName("Res");
    ASSERT_NE(res, nullptr);
    // Four placeholders and the four pieces placed beside them as siblings; the placeholders are
    // not removed.
    EXPECT_EQ(res->transform().childCount(), 8);
    for (SceneAssetPrefab* p : Entity::FindObjectsOfType<SceneAssetPrefab>()) {
        EXPECT_TRUE(p->LoadingDone) << p->entity()->name;
        EXPECT_FALSE(p->inLoading) << p->entity()->name;
        EXPECT_EQ(p->assetBundleVariant, "client");
    }
    Entity* warehouse = nullptr;
    Entity* lighthouse = nullptr;
    for (int i = 0; i < res->transform().childCount(); ++i) {
        Entity* e = res->transform().GetChild(i)->entity();
        // Skips the placeholders, so the names below match only streamed pieces.
        if (e->GetComponent<SceneAssetPrefab>()) continue;
        if (e->name == "Warehouse") warehouse = e;
        if (e->name == "Lighthouse") lighthouse = e;
    }
    ASSERT_NE(warehouse, nullptr);
    ASSERT_NE(lighthouse, nullptr);
    EXPECT_EQ(warehouse->GetComponent<SceneObjectWithSerializedID>()->SerializedID, 102);
    EXPECT_LT(Engine::Math::Distance(warehouse->transform().position(), Engine::Vector3(-30, 0, 10)), 1e-4f);
    EXPECT_LT(Engine::Math::Distance(lighthouse->transform().localScale(), Engine::Vector3(1.5f)), 1e-4f);
    // Sorted because the order in which pieces arrive is not part of what is checked.
    std::sort(lit.begin(), lit.end());
    EXPECT_EQ(lit, (std::vector<std::pair<std::string, int>>{{"Jib", 0}, {"Warehouse", 1}}));
}

TEST_F(SceneRequestTest, CookedSceneWithoutPiecesGoesStraightToTheFinish) {
    Outcome o;
    const double start = Engine::Time::timeAsDouble();
    double end = 0;
    bool sawProgress = false;
    Request("Empty", o);
    ASSERT_TRUE(RunUntil([&] { return o.loaded > 0; }, [&] {
        sawProgress |= StateText().find("Progress") != std::string::npos;
        // Recorded in the same frame in which completion was reported, and only once, so the
        // measured time holds no extra frames.
        if (o.loaded && !end) end = Engine::Time::timeAsDouble();
    }));
    EXPECT_FALSE(sawProgress);
    EXPECT_EQ(o.baseLoaded, 1);
    EXPECT_EQ(ActiveScene(), "Empty_Cooked");
    // Three half-second waits and a frame or two around them.
    EXPECT_GE(end - start, 1.5 - 1e-6);
    // The waits take 1.5 s, so this leaves 0.1 s, or six frames, for everything else.
    EXPECT_LT(end - start, 1.6);
}

TEST_F(SceneRequestTest, APieceWhoseBundleFailsStillCounts) {
    Outcome o;
    TestSupport::LogCapture log;
    Request("Broken", o);
    ASSERT_TRUE(RunUntil([&] { return o.loaded > 0; }));
    EXPECT_TRUE(log.Contains("Fail to load"));
    Entity* gone = Entity::FindByName("Res")->Find("Gone");
    // LoadingDone means that the piece is settled, not that it arrived. If a failed piece stayed
    // unsettled, the load would wait for it for ever.
    EXPECT_TRUE(gone->GetComponent<SceneAssetPrefab>()->LoadingDone);
    EXPECT_EQ(Entity::FindByName("Res")->transform().childCount(), 3) << "the pier came in, the missing piece did not";
}

TEST_F(SceneRequestTest, BundleSceneLoadsAndItsBundleGoesWithTheNextRequest) {
    Outcome o;
    Request("Riverside", o);
    ASSERT_TRUE(RunUntil([&] { return o.loaded > 0; }));
    EXPECT_EQ(ActiveScene(), "Riverside");
    Entity* bird = Entity::FindByName("Bird");
    ASSERT_NE(bird, nullptr);
    // Shows that a reference between entities of a bundle's scene is resolved to the child in the
    // loaded scene.
    EXPECT_EQ(bird->GetComponent<BirdScript>()->brid.get(), bird->Find("Model"));
    EXPECT_FALSE(Engine::SceneManager::HasScene("Riverside")) << "a bundle's scene is loadable only during its load";
    // The bundle stays listed after its own scene has loaded; the next request is what unloads it.
    ASSERT_EQ(AssetBundleManager::LoadedAssets.count("riverside.client"), 1u);
    std::shared_ptr<Engine::AssetBundle> riverside = AssetBundleManager::LoadedAssets.at("riverside.client");

    Outcome back;
    Request("garage", back);
    ASSERT_TRUE(RunUntil([&] { return back.loaded > 0; }));
    EXPECT_TRUE(riverside->isUnloaded());
    EXPECT_TRUE(AssetBundleManager::LoadedAssets.empty());
    EXPECT_EQ(maps->currentMap->mapName, "garage");
}

TEST_F(SceneRequestTest, RequestsThatCannotBeMetAreRefusedOrAbandoned) {
    struct Case {
        const char* what;
        std::shared_ptr<MapData> map;
        // True when the request ends inside StartRoutine, before a frame has run. The bundle cases
        // can fail only after the loading has been tried.
        bool refusedAtOnce;
        const char* log;
    } cases[] = {
        {"no map", nullptr, true, "not in the map catalogue"},
        {"unknown built-in scene", [] {
             auto m = std::make_shared<MapData>();
             m->mapName = "Nowhere";
             m->buildInfo.isBuiltIn = true;
             m->buildInfo.sceneName = "Nowhere";
             return m;
         }(), true, "'Nowhere', which the game does not have"},
        {"missing scene bundle", FromBundle("Lost", "lost.client"), false, "the scene bundle 'lost.client' did not load"},
        {"bundle without the scene", FromBundle("Other", "noscene.client"), false, "holds no scene 'Other'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a message from an earlier case cannot satisfy this one.
        TestSupport::LogCapture log;
        Outcome o;
        Engine::RoutineHandle h = Request(c.map, o);
        if (c.refusedAtOnce) {
            EXPECT_FALSE(h.IsRunning());
            EXPECT_FALSE(AssetBundleManager::isLoadingScene);
            EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
        }
        ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }));
        // A few frames past the end of the routine, so that a late callback or scene change would
        // be caught.
        Engine::Runtime::RunFrames(3);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(o.loaded, 0) << "a map that did not load is never reported as loaded";
        // The old scene and the unset currentMap show that a failed request gives up before it
        // leaves the current map.
        EXPECT_EQ(ActiveScene(), "Start");
        EXPECT_EQ(maps->currentMap, nullptr);
        ExpectIdle();
    }
    // And the next map change still works.
    Outcome o;
    Request("Tutorial", o);
    ASSERT_TRUE(RunUntil([&] { return o.loaded > 0; }));
    EXPECT_EQ(ActiveScene(), "Tutorial");
}

TEST_F(SceneRequestTest, ASecondRequestWhileOneRunsIsRefusedAndNeverCallsBack) {
    Outcome first, second;
    Request("garage", first);
    // Starts after the first request, so the counts below begin with the refused one.
    TestSupport::LogCapture log;
    Engine::RoutineHandle refused = Request("Tutorial", second);
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_EQ(log.Count("Repeated Reqesting Scene Check Code!"), 1);
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 1);
    ASSERT_TRUE(RunUntil([&] { return first.loaded > 0; }));
    // Runs on well after the first map is in, to show that the refused request was dropped and not
    // put off until later.
    Engine::Runtime::RunFrames(120);
    EXPECT_EQ(first.loaded, 1);
    EXPECT_EQ(second.loaded, 0);
    EXPECT_EQ(ActiveScene(), "Garage");
}

TEST_F(SceneRequestTest, AMapChangeFromTheCompletionCallbackGoesThrough) {
    Outcome second;
    int firstCalls = 0;
    host->StartRoutine(AssetBundleManager::RequestScene(maps->GetMapData("garage"), nullptr, [&] {
        ++firstCalls;
        // The flag must be down before the callback runs, or the request made here would be
        // refused as a repeated one.
        EXPECT_FALSE(AssetBundleManager::isLoadingScene);
        Request("Tutorial", second);
    }));
    ASSERT_TRUE(RunUntil([&] { return second.loaded > 0; }));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(ActiveScene(), "Tutorial");
    ExpectIdle();
}

TEST_F(SceneRequestTest, AHostDestroyedMidRequestLeavesTheGameFreeToChangeMaps) {
    auto* doomed = Entity::Create("ShortLived")->AddComponent<Host>();
    // Kept across scene loads, so that the Destroy below is what ends it and not the map change.
    Engine::DontDestroyOnLoad(doomed->entity());
    Outcome lost;
    Request(maps->GetMapData("Harbour"), lost, doomed);
    // Ten frames are about 0.17 s, less than a single half-second wait, so the request is still
    // under way.
    Engine::Runtime::RunFrames(10);
    ASSERT_TRUE(AssetBundleManager::isLoadingScene);
    Engine::Destroy(doomed->entity());
    Engine::Runtime::RunFrames(2);
    // No code of the request's own success path has run here: losing the host alone must bring
    // back the sound, hide the screen and clear the flag.
    ExpectIdle();

    Outcome o;
    Request("Tutorial", o);
    ASSERT_TRUE(RunUntil([&] { return o.loaded > 0; }));
    EXPECT_EQ(lost.loaded, 0);
    EXPECT_EQ(ActiveScene(), "Tutorial");
}

TEST_F(SceneRequestTest, TheDarkBackdropStaysOnlyOnIPhone) {
    struct Case {
        Engine::RuntimePlatform platform;
        bool darkVisible;
    } cases[] = {{Engine::RuntimePlatform::LinuxPlayer, false},
                 {Engine::RuntimePlatform::Android, false},
                 {Engine::RuntimePlatform::IPhonePlayer, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::RuntimePlatformName(c.platform));
        // Switched on before each case, so a hidden backdrop was hidden by this request and not
        // left over from the case before.
        Effect()->Find("DarkLoading")->SetActive(true);
        Engine::Platform::SetCurrent(c.platform);
        Outcome o;
        Request("garage", o);
        EXPECT_EQ(Effect()->Find("DarkLoading")->activeSelf(), c.darkVisible);
        // The load has to finish, or the next case's request would be refused.
        ASSERT_TRUE(RunUntil([&] { return o.loaded > 0; }));
    }
}

TEST_F(SceneRequestTest, ReflectionsAreRenderedOnlyForTheDesktopShaderTarget) {
    for (bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "Desktop" : "Cartoon or Mobile");
        int rendered = 0;
        std::vector<std::string> batched;
        // The hooks refer to locals of this pass, so they are set again on each pass before its
        // request starts.
        SceneRequestServices::isDesktopShaderTarget = [desktop] { return desktop; };
        SceneRequestServices::renderReflections = [&] { ++rendered; };
        SceneRequestServices::combineStaticBatch = [&](Entity& res) { batched.push_back(res.name); };
        Outcome o;
        Request("garage", o);
        ASSERT_TRUE(RunUntil([&] { return o.loaded > 0; }));
        EXPECT_EQ(rendered, desktop ? 1 : 0);
        // Batching does not depend on the shader target: "Res" is combined once in both passes.
        EXPECT_EQ(batched, (std::vector<std::string>{"Res"}));
    }
}
