// The asset request queue on real bundle files: order rules, mod overrides, failures and the manifest.
#include "foundation/bundles/AssetBundleManager.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include "testing/foundation/AssetQueueTestFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Halvorn::Core;
namespace fs = std::filesystem;

namespace {

struct AssetQueueTest : AssetQueueTestFixture {

    // A bundle holding one text asset per entry of `texts`, depending on `deps`.
    void MakeBundle(const fs::path& out, const std::string& name, const std::vector<std::string>& texts,
                    const std::vector<std::string>& deps = {}) {
        fs::path src = dir / "src" / name;
        std::string json = "{\"name\":\"" + name + "\",\"dependencies\":[";
        // The first entry opens with a quote and later ones with a comma and a quote, so a.x and
        // b.x become "a.x","b.x".
        for (std::size_t i = 0; i < deps.size(); ++i) json += (i ? ",\"" : "\"") + deps[i] + "\"";
        json += "],\"assets\":[";
        // Assets are named T0, T1 and so on. The texts are inserted without escaping, so they must
        // hold no quotes or backslashes.
        for (std::size_t i = 0; i < texts.size(); ++i)
            json += std::string(i ? "," : "") + "{\"name\":\"T" + std::to_string(i) + "\",\"type\":\"Text\",\"payload\":\"" +
                    texts[i] + "\"}";
        json += "]}";
        TestSupport::WriteFile(src / "bundle.json", json);
        fs::create_directories(out.parent_path());
        ASSERT_TRUE(Engine::BundlePacker::Pack(src.string(), out.string())) << name;
    }
    // The manifest is built from the packages folder, so call this after the MakeBundle calls it
    // should cover.
    void WriteManifest() { ASSERT_TRUE(Engine::BundlePacker::WriteManifest((packages() / "packages").string(), packages().string())); }

    // Init returns before the manifest has been handled; the frames run later by the test complete
    // the start and begin serving the queue.
    AssetLoader* StartLoader() {
        auto* loader = Engine::Entity::Create("AssetLoader")->AddComponent<AssetLoader>();
        loader->Init();
        return loader;
    }
    static std::string TextOf(const Engine::AssetPtr& a) {
        auto t = Engine::AssetCast<Engine::TextAsset>(a);
        return t ? t->text : std::string("<none>");
    }
    void Request(const std::string& file, std::vector<std::string>& got) {
        AssetRequestTask t;
        t.SetAssetBundleName(file);
        // The list is captured by reference and must outlive the frames that deliver; the file
        // name is copied.
        t.onAssetLoaded = [&got, file](Engine::AssetPtr a) { got.push_back(file + ":" + TextOf(a)); };
        AssetBundleManager::LoadAssetFromAssetBundle(std::move(t));
    }
};

}  // namespace

TEST(AssetRequestTask, NamesAreLowerCase) {
    AssetRequestTask t;
    t.SetAssetBundleName("PoolManager", "Utility");
    EXPECT_EQ(t._assetbundleName, "poolmanager.utility");
    t.SetAssetBundleName("Tiger.VehicleInfo");
    // The one-argument form stores the name as given, and lower case appears in GetABName, which
    // the queue uses for its lookups.
    EXPECT_EQ(t._assetbundleName, "Tiger.VehicleInfo");
    EXPECT_EQ(t.GetABName(), "tiger.vehicleinfo");
}

TEST_F(AssetQueueTest, TwoRequestsForOneNewBundleLoadItOnceAndServeTheSecondFirst) {
    MakeBundle(packages() / "garage.client", "garage.client", {"first asset", "second asset"});
    WriteManifest();
    StartLoader();
    std::vector<std::string> got;
    Request("garage.client", got);
    Request("garage.client", got);
    TestSupport::LogCapture log;
    RunUntilIdle();
    ASSERT_EQ(got.size(), 2u);
    // Both get the first asset; the first task went back to the tail while the bundle loaded.
    EXPECT_EQ(got[0], "garage.client:first asset");
    EXPECT_EQ(got[1], "garage.client:first asset");
    // The second task is looked up after the first has recorded the bundle, so it needs no load of
    // its own.
    EXPECT_EQ(AssetBundleManager::LoadedAssets.size(), 1u);
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
}

TEST_F(AssetQueueTest, TasksForLoadedBundlesKeepOrderAndANewBundleWaitsBehindThem) {
    MakeBundle(packages() / "a.x", "a.x", {"A"});
    MakeBundle(packages() / "b.x", "b.x", {"B"});
    WriteManifest();
    StartLoader();
    std::vector<std::string> got;
    Request("a.x", got);
    RunUntilIdle();
    got.clear();
    Request("b.x", got);  // not loaded yet: goes to the tail after its load
    Request("a.x", got);
    Request("a.x", got);
    RunUntilIdle();
    // The queue b.x, a.x, a.x turns into a.x, a.x, b.x once b.x has loaded, and is then served
    // from the front.
    EXPECT_EQ(got, (std::vector<std::string>{"a.x:A", "a.x:A", "b.x:B"}));
}

TEST_F(AssetQueueTest, AModFileOfTheSameNameWins) {
    MakeBundle(packages() / "tiger.data", "tiger.data", {"game"});
    // The copy sits one level below the registered folder, so the test also covers the search
    // through sub-folders.
    MakeBundle(dir / "mods/Big Tanks Windows/sub/tiger.data", "tiger.data", {"mod"});
    WriteManifest();
    StartLoader();
    // Set after Init, whose scan also fills this list, and before frames run, because the path is
    // looked up when the bundle loads.
    AssetBundleManager::modDirs = {(dir / "mods/Big Tanks Windows").string() + "/"};
    std::vector<std::string> got;
    Request("tiger.data", got);
    RunUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"tiger.data:mod"}));
}

TEST_F(AssetQueueTest, MissingBundleGivesNoneTwiceWithOneLoadAttempt) {
    WriteManifest();
    StartLoader();
    std::vector<std::string> got;
    TestSupport::LogCapture log;
    Request("nothere.ui", got);
    RunUntilIdle();
    Request("nothere.ui", got);
    RunUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"nothere.ui:<none>", "nothere.ui:<none>"}));
    // Each null delivery logs the first text, hence 2. The load attempt logs the name and path
    // before "Fail to load assetbundle", so the counts do not mix, and the null entry left by the
    // first attempt keeps the second count at 1.
    EXPECT_EQ(log.Count("Fail to load nothere.ui"), 2);
    EXPECT_EQ(log.Count("Fail to load assetbundle"), 1);
}

TEST_F(AssetQueueTest, RequestsMadeBeforeTheManifestAreServedAfterItInOrder) {
    MakeBundle(packages() / "a.x", "a.x", {"A"});
    MakeBundle(packages() / "b.x", "b.x", {"B"});
    WriteManifest();
    std::vector<std::string> got;
    Request("a.x", got);
    Request("b.x", got);
    // Without a loader no routine serves the queue, and the short sleeps give any background
    // loading real time to show itself.
    for (int i = 0; i < 5; ++i) {
        Engine::Runtime::Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(got.empty());
    bool initialized = false;
    // The listener is added before the loader starts so that it cannot miss the event.
    AssetLoader::OnInitialized.Add([&] { initialized = true; });
    StartLoader();
    RunUntilIdle();
    EXPECT_TRUE(initialized);
    // Both tasks go to the tail once: a.x, b.x becomes b.x, a.x, then a.x, b.x again, so the
    // request order survives.
    EXPECT_EQ(got, (std::vector<std::string>{"a.x:A", "b.x:B"}));
}

TEST_F(AssetQueueTest, DependenciesFromTheManifestLoadFirst) {
    MakeBundle(packages() / "common.shared", "common.shared", {"C"});
    MakeBundle(packages() / "ui.shared", "ui.shared", {"U"}, {"common.shared"});
    MakeBundle(packages() / "tankuisystem.ui", "tankuisystem.ui", {"T"}, {"ui.shared"});
    WriteManifest();
    StartLoader();
    std::vector<std::string> got;
    std::vector<std::size_t> loadedWhenServed;
    AssetRequestTask t;
    t.SetAssetBundleName("TankUISystem", "UI");
    t.onAssetLoaded = [&](Engine::AssetPtr a) {
        got.push_back(TextOf(a));
        // The size is taken inside the callback, since a count after the run could not tell
        // whether the dependencies came before the delivery.
        loadedWhenServed.push_back(AssetBundleManager::LoadedAssets.size());
    };
    AssetBundleManager::LoadAssetFromAssetBundle(std::move(t));
    RunUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"T"}));
    // The three are the bundle, ui.shared and common.shared. The bundle itself names just
    // ui.shared, so the third shows that indirect dependencies are loaded too.
    EXPECT_EQ(loadedWhenServed, (std::vector<std::size_t>{3}));
    EXPECT_TRUE(AssetBundleManager::LoadedAssets.count("common.shared"));
    EXPECT_TRUE(AssetBundleManager::LoadedAssets.count("ui.shared"));
}

TEST_F(AssetQueueTest, EmptyBundleAndThrowingCallbackNeverStopTheQueue) {
    // This bundle loads successfully but lists no assets, so its map entry is not null and the
    // loop reaches the failure branch through the name check.
    MakeBundle(packages() / "empty.x", "empty.x", {});
    MakeBundle(packages() / "a.x", "a.x", {"A"});
    WriteManifest();
    StartLoader();
    std::vector<std::string> got;
    TestSupport::LogCapture log;
    Request("empty.x", got);
    AssetRequestTask thrower;
    thrower.SetAssetBundleName("a.x");
    // This task triggers the load of a.x and goes to the tail for it, so it throws after the other
    // two have been served.
    thrower.onAssetLoaded = [](Engine::AssetPtr) { throw std::runtime_error("caller bug"); };
    AssetBundleManager::LoadAssetFromAssetBundle(std::move(thrower));
    Request("a.x", got);
    RunUntilIdle();
    // Each new bundle sends its task to the tail: a.x's plain task comes up first, then the empty bundle's.
    EXPECT_EQ(got, (std::vector<std::string>{"a.x:A", "empty.x:<none>"}));
    EXPECT_TRUE(log.Contains("Fail to load empty.x"));
    EXPECT_TRUE(log.Contains("caller bug"));
}

TEST_F(AssetQueueTest, MissingManifestIsLoggedAndTheQueueStillRuns) {
    MakeBundle(packages() / "a.x", "a.x", {"A"});
    TestSupport::LogCapture log;
    // With no manifest written, the manifest list stays empty and the loop goes straight to
    // loading a.x itself.
    StartLoader();
    std::vector<std::string> got;
    Request("a.x", got);
    RunUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"a.x:A"}));
    EXPECT_TRUE(log.Contains("bundle manifest"));
}

TEST_F(AssetQueueTest, CallbackNeverRunsInsideTheRequest) {
    MakeBundle(packages() / "a.x", "a.x", {"A"});
    WriteManifest();
    StartLoader();
    std::vector<std::string> got;
    Request("a.x", got);
    RunUntilIdle();
    got.clear();
    Request("a.x", got);  // bundle in memory already
    // Checked before another frame runs: even with the bundle in memory, the request just joins
    // the queue.
    EXPECT_TRUE(got.empty());
    RunUntilIdle();
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(AssetQueueTest, BundleFolderByPlatform) {
    const std::string data = Engine::Paths::DataPath();
    // The folder is worked out on each call, so switching the platform takes effect at once.
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(AssetBundleManager::GetAssetbundleLoadPath(), data + "/../packages/");
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::OSXPlayer);
    EXPECT_EQ(AssetBundleManager::GetAssetbundleLoadPath(), data + "/StreamingAssets/QuillPackages/");
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::LinuxEditor);
    EXPECT_EQ(AssetBundleManager::GetAssetbundleLoadPath(), data + "/../Build/packages/");
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Other);
    // An unknown platform has an empty folder, and with no mod match the result is the bare name.
    EXPECT_EQ(AssetBundleManager::GetABLoadPath("poolmanager.utility"), "poolmanager.utility");
}
