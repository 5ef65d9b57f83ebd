// Damage marks: placed 2 cm off the armour, kept per vehicle, hidden together while the sight is zoomed in.
#include "vehicles/marks/VehicleDamageStickManager.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

TEST(VehicleDamageStickManagerTest, MarksSitOffTheArmourAndFollowTheToggle) {
    Engine::Runtime::Reset();
    Engine::Entity* vehicle = Engine::Entity::Create("Vehicle");
    Engine::Entity* plate = Engine::Entity::Create("HB_HullFront", &vehicle->transform());
    auto* marks = vehicle->AddComponent<VehicleDamageStickManager>();

    marks->ApplyStick({0, 1, 2}, {0, 0, 1}, &plate->transform());
    ASSERT_EQ(marks->damageSticks.size(), 1u);
    Engine::Entity* first = marks->damageSticks[0].get();
    EXPECT_NEAR(first->transform().position().z, 2.02f, 1e-5f);
    EXPECT_EQ(first->transform().parent(), &plate->transform());
    EXPECT_TRUE(first->activeSelf());

    marks->ToggleSticks(false);  // zoomed in
    marks->ApplyRicochetStick({0, 1, 2}, {0, 0, 1}, &plate->transform());
    marks->ApplyNotPenetrateStick({0, 1, 2}, {0, 0, 1}, &plate->transform());
    for (const auto& m : marks->damageSticks) EXPECT_FALSE(m->activeSelf());
    marks->ToggleSticks(true);  // zoomed out: the new marks show too
    for (const auto& m : marks->damageSticks) EXPECT_TRUE(m->activeSelf());
    Engine::Runtime::Reset();
}
