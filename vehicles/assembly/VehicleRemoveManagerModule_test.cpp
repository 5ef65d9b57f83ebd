// The vehicle's removal list: what it destroys, and that it destroys nothing twice.
#include "vehicles/assembly/VehicleRemoveManagerModule.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {
struct RemoveListTest : ::testing::Test {
    void SetUp() override { Engine::Runtime::Reset(); }
    void TearDown() override { Engine::Runtime::Reset(); }
};
}  // namespace

TEST_F(RemoveListTest, CleanDestroysWhatIsLeftAndKeepsTheList) {
    auto* module = Engine::Entity::Create("Vehicle")->AddComponent<VehicleRemoveManagerModule>();
    Engine::Ref<Engine::Entity> display(Engine::Entity::Create("BattleDisplay"));
    Engine::Ref<Engine::Entity> marker(Engine::Entity::Create("SPGIndicate"));
    Engine::Ref<Engine::Entity> gone(Engine::Entity::Create("AlreadyGone"));
    module->Add(display);
    module->Add(gone);
    module->Add(marker);
    Engine::Destroy(gone.get());
    Engine::Runtime::Frame(1.0f / 60.0f);
    ASSERT_FALSE(gone);

    module->Clean();
    module->Clean();  // the same frame: the entries are on their way out and are not asked twice
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_FALSE(display);
    EXPECT_FALSE(marker);
    EXPECT_EQ(module->ToRemoveList.size(), 3u);
    module->Clean();  // everything is gone now: nothing new to destroy
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(module->entity()->IsAlive());
}

TEST_F(RemoveListTest, TheListGoesWithTheVehicle) {
    auto* module = Engine::Entity::Create("Vehicle")->AddComponent<VehicleRemoveManagerModule>();
    Engine::Ref<Engine::Entity> display(Engine::Entity::Create("BattleDisplay"));
    module->Add(display);
    Engine::Destroy(module->entity());
    Engine::Runtime::Frame(1.0f / 60.0f);
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_FALSE(display);
}
