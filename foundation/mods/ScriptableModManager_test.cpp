// Add-on modules built with the tests, mounted and called at the game's moments; failures stay contained.
#include "foundation/mods/ScriptableModManager.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <set>
#include <sstream>

using namespace Halvorn::Core;

namespace {

// Counts the frames a component of the game sees, beside the add-ons.
class FrameCounter : public Engine::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

struct AddOnTest : ::testing::Test {
    // The tests hold the modules too, to read their journals; the manager's handle is the same library.
    void* cpp = nullptr;
    void* c = nullptr;
    const char* (*journal)() = nullptr;
    int (*cUpdates)() = nullptr;

    void SetUp() override {
        Engine::Runtime::Reset();
        cpp = ::dlopen(HALVORN_TEST_ADDON, RTLD_NOW | RTLD_LOCAL);
        c = ::dlopen(HALVORN_TEST_C_ADDON, RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(cpp && c) << ::dlerror();
        journal = reinterpret_cast<const char* (*)()>(::dlsym(cpp, "HalvornTestAddOnJournal"));
        cUpdates = reinterpret_cast<int (*)()>(::dlsym(c, "HalvornTestCAddOnUpdates"));
        reinterpret_cast<void (*)()>(::dlsym(cpp, "HalvornTestAddOnClear"))();
        reinterpret_cast<void (*)()>(::dlsym(c, "HalvornTestCAddOnClear"))();
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        if (cpp) ::dlclose(cpp);
        if (c) ::dlclose(c);
    }

    ScriptableModManager* Manager(const std::vector<std::string>& modules) {
        auto* m = Engine::Entity::Create("ScriptableModManager")->AddComponent<ScriptableModManager>();
        m->dllDirs = modules;
        return m;
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        std::stringstream in(journal());
        for (std::string e; std::getline(in, e, ';');) out.push_back(e);
        return out;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& e : Calls()) n += e == call;
        return n;
    }
};

}  // namespace

TEST_F(AddOnTest, ATypeWithBothInterfacesGetsTwoInstances) {
    auto* m = Manager({HALVORN_TEST_ADDON});
    m->Mount();
    // Both (general and vehicle), Throwing (general and vehicle), Counting (general).
    EXPECT_EQ(m->instanceCount(), 5u);
    const auto calls = Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "Both#1.new");
    EXPECT_EQ(calls[1], "Both#1.OnInitialized");
    EXPECT_EQ(calls[2], "Both#2.new");

    Engine::SceneManager::RegisterScene("AddOnTestScene", [](Engine::Scene&) { return true; });
    Engine::Runtime::Frame(1.0f / 60.0f);  // the manager starts and stays across scene loads
    Engine::SceneManager::LoadScene("AddOnTestScene");
    Engine::Runtime::Frame(1.0f / 60.0f);
    ScriptableModManager::OnVehicleLoaded(77);
    // The general instance hears the scene, the vehicle instance the vehicle.
    EXPECT_EQ(Count("Both#1.OnNewSceneLoaded(AddOnTestScene)"), 1);
    EXPECT_EQ(Count("Both#2.OnVehicleLoaded(77)"), 1);
    EXPECT_EQ(Count("Both#1.OnVehicleLoaded(77)"), 0);
    EXPECT_EQ(Count("Both#2.OnNewSceneLoaded(AddOnTestScene)"), 0);
    Engine::SceneManager::UnregisterScene("AddOnTestScene");
}

TEST_F(AddOnTest, ThreeAssembledVehiclesGiveThreeCallsWithThreeIds) {
    Manager({HALVORN_TEST_ADDON})->Mount();
    TestSupport::LogCapture log;
    std::set<std::string> expected;
    for (int i = 0; i < 3; ++i) {
        Engine::Entity* vehicle = Engine::Entity::Create("Vehicle");
        // What the vehicle assembly does at its end.
        ScriptableModManager::OnVehicleLoaded(vehicle->GetInstanceID());
        expected.insert("Both#2.OnVehicleLoaded(" + std::to_string(vehicle->GetInstanceID()) + ")");
    }
    std::set<std::string> seen;
    for (const auto& e : Calls())
        if (e.find("OnVehicleLoaded") != std::string::npos) seen.insert(e);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(log.Count("BothAddOn saw vehicle"), 3);  // through the game's log
    // The failing vehicle add-on is logged each time: its message, then where it failed.
    EXPECT_EQ(log.Count("Throwing add-on hates vehicles"), 3);
    EXPECT_EQ(log.Count("  at ThrowingAddOn.OnVehicleLoaded("), 3);
}

TEST_F(AddOnTest, AnAddOnFailingInEveryCallLeavesTheFrameAndTheOthersAlone) {
    Manager({HALVORN_TEST_ADDON})->Mount();
    auto* counter = Engine::Entity::Create("Game")->AddComponent<FrameCounter>();
    TestSupport::LogCapture log;
    Engine::Runtime::RunFrames(5);
    EXPECT_EQ(counter->updates, 5);
    EXPECT_EQ(Count("Counting.OnUpdate"), 5);
    EXPECT_EQ(Count("Counting.OnUpdateGUI"), 5);
    EXPECT_GE(Count("Counting.OnFixedUpdate"), 1);
    // General add-on failures are ignored without a word.
    EXPECT_EQ(log.CountType(Engine::LogType::Error), 0);
    EXPECT_EQ(log.CountType(Engine::LogType::Exception), 0);
}

TEST_F(AddOnTest, ModulesThatFailAreLoggedAndTheOthersStillMount) {
    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir / "garbage.so", "not a library");
    const std::string garbage = (dir / "garbage.so").string();
    const std::string missing = (dir / "missing.so").string();
    TestSupport::LogCapture log;
    auto* m = Manager({garbage, missing, HALVORN_TEST_C_ADDON, HALVORN_TEST_ADDON});
    m->Mount();
    EXPECT_TRUE(log.Contains("Add-on module " + garbage));
    EXPECT_TRUE(log.Contains("Add-on module " + missing));
    // The C module: its first type mounts, the second cannot be made and ends that module's walk.
    EXPECT_TRUE(log.Contains("no instance of the add-on type UnmakeableAddOn"));
    EXPECT_EQ(m->instanceCount(), 2u + 5u);

    Engine::Runtime::RunFrames(2);
    EXPECT_EQ(cUpdates(), 2);  // HalfAddOn ran, UnreachedAddOn never mounted
    EXPECT_EQ(Count("Counting.OnUpdate"), 2);

    // HalfAddOn names the vehicle interface without its method: each call fails and is logged.
    ScriptableModManager::OnVehicleLoaded(5);
    EXPECT_TRUE(log.Contains("The add-on HalfAddOn has no method OnVehicleLoaded"));
    EXPECT_EQ(Count("Both#2.OnVehicleLoaded(5)"), 1);
}

TEST_F(AddOnTest, RemovingTheManagerFreesItsAddOnsAndItsVehicleCalls) {
    auto* m = Manager({HALVORN_TEST_ADDON});
    m->Mount();
    Engine::Destroy(m->entity());
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(Count("Both#1.delete"), 1);
    EXPECT_EQ(Count("Both#2.delete"), 1);
    EXPECT_FALSE(ScriptableModManager::OnVehicleLoaded.HasSubscribers());
}
