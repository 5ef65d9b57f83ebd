// The vehicle root: its defaults, the role tests, the touch-control test and the entity-destroyed callback.
#include "vehicles/base/BaseInitSystem.h"

#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/stores/CommonDataManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Engine::RuntimePlatform;

namespace {

// These tests pin what other vehicle code relies on in the root component: its defaults, the
// sorting of roles, the touch-control rule and the callback on destruction. Each one runs on a
// fresh runtime with both data paths inside its own temporary folder, so settings stored elsewhere
// play no part. Runtime, paths and platform are global, so TearDown puts all three back for the
// next test.
struct BaseInitSystemTest : ::testing::Test {
    TestSupport::TempDir dir;
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Paths::SetDataPath((dir / "halvorn_Data").string());
        Engine::Paths::SetPersistentDataPath((dir / "player").string());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Paths::Reset();
        Engine::Platform::Reset();
    }
};

}  // namespace

TEST_F(BaseInitSystemTest, ANewVehicleRootHasTheSpawnerDefaults) {
    auto* v = Engine::Entity::Create("Vehicle")->AddComponent<BaseInitSystem>();
    EXPECT_EQ(v->VehicleName, "Null");
    EXPECT_EQ(v->ownerTeam, TeamManager::Team::none);
    EXPECT_EQ(v->PlayerName, "");
    EXPECT_EQ(v->_InstanceNetType, InstanceNetType::None);
    EXPECT_EQ(v->BulletCountList, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(v->hasGodMod);
    EXPECT_FALSE(v->isDestroyed);
    EXPECT_EQ(BaseInitSystem::mapBoundary, 26);
}

TEST_F(BaseInitSystemTest, BothSpellingsOfTheRoleAreOneValue) {
    auto* v = Engine::Entity::Create("Vehicle")->AddComponent<BaseInitSystem>();
    v->InstanceNetType() = InstanceNetType::GameNetworkBotOffline;
    EXPECT_EQ(v->_InstanceNetType, InstanceNetType::GameNetworkBotOffline);
    v->_InstanceNetType = InstanceNetType::GameNetWorkOffline;
    // The const reference selects the overload that returns the role by value; the assignment
    // above went through the one that returns a reference.
    const BaseInitSystem& read = *v;
    EXPECT_EQ(read.InstanceNetType(), InstanceNetType::GameNetWorkOffline);
}

TEST_F(BaseInitSystemTest, RolesSplitIntoBotsLocalPlayersAndTheRest) {
    struct Row {
        int role;
        bool bot, local;
    };
    // The roles are given as numbers, so renumbering the enum fails here too. Offline (1) and
    // client (8) are local players, 2 to 4 are bots, and the others, None and Garage among them,
    // are neither.
    const Row rows[] = {{0, false, false}, {1, false, true},  {2, true, false},  {3, true, false}, {4, true, false},
                        {5, false, false}, {6, false, false}, {7, false, false}, {8, false, true}, {9, false, false}};
    for (const Row& r : rows) {
        const auto role = static_cast<InstanceNetType>(r.role);
        EXPECT_EQ(BaseInitSystem::IsBot(role), r.bot) << "role " << r.role;
        EXPECT_EQ(BaseInitSystem::IsLocalPlayer(role), r.local) << "role " << r.role;
    }
}

TEST_F(BaseInitSystemTest, TouchControlsFollowThePlatformUnlessMonitorIsOn) {
    auto* store = Engine::Entity::Create("Services")->AddComponent<CommonDataManager>();
    Engine::Runtime::Frame(1.0f / 60.0f);
    // GetMobileState reads the setting through Instance and takes a missing store as Monitor off,
    // so the rows with Monitor on mean something only when this store is the registered one.
    ASSERT_EQ(CommonDataManager::Instance, store);
    struct Row {
        RuntimePlatform platform;
        bool touch;
    };
    const Row rows[] = {{RuntimePlatform::Android, true},      {RuntimePlatform::IPhonePlayer, true},
                        {RuntimePlatform::WSAPlayerARM, true}, {RuntimePlatform::WindowsEditor, true},
                        {RuntimePlatform::OSXEditor, true},    {RuntimePlatform::WindowsPlayer, false},
                        {RuntimePlatform::LinuxPlayer, false}, {RuntimePlatform::OSXPlayer, false},
                        {RuntimePlatform::LinuxEditor, false}, {RuntimePlatform::WSAPlayerX64, false}};
    for (bool monitor : {false, true}) {
        store->GetControlSetting().Monitor = monitor;
        for (const Row& r : rows) {
            Engine::Platform::SetCurrent(r.platform);
            // Monitor can only switch touch off: Android gives true and then false, while
            // WindowsPlayer gives false both times.
            EXPECT_EQ(BaseInitSystem::GetMobileState(), r.touch && !monitor)
                << Engine::RuntimePlatformName(r.platform) << ", Monitor " << monitor;
        }
    }
}

TEST_F(BaseInitSystemTest, DestroyingTheEntityRaisesTheCallbackOnce) {
    auto* v = Engine::Entity::Create("Vehicle")->AddComponent<BaseInitSystem>();
    int calls = 0;
    v->onGameObjectDestroyed.Add([&] { ++calls; });
    Engine::Destroy(v->entity());
    Engine::Runtime::Frame(1.0f / 60.0f);
    // The first frame lets the destruction take effect; a second one would expose a repeated call.
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);

    // Without subscribers there is nothing to call and nothing goes wrong.
    auto* quiet = Engine::Entity::Create("Vehicle")->AddComponent<BaseInitSystem>();
    // Turns false when the component is destroyed, which shows that the handler ran through
    // without a subscriber and the removal was completed.
    Engine::Ref<BaseInitSystem> ref(quiet);
    Engine::Destroy(quiet->entity());
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_FALSE(ref);
}
