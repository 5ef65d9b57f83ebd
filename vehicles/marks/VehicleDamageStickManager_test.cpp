// Damage marks: placed 2 cm off the armour, kept per vehicle, hidden together while the sight is zoomed in, and
// drawn as the service's mark sprites facing out of the armour.
#include "vehicles/marks/VehicleDamageStickManager.h"

#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "vehicles/marks/DamageStickManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Halvorn::Core;

// Makes no service, so the marks come from the fallback with no sprites; placing, keeping and
// switching must work all the same.
TEST(VehicleDamageStickManagerTest, MarksSitOffTheArmourAndFollowTheToggle) {
    Engine::Runtime::Reset();
    Engine::Entity* vehicle = Engine::Entity::Create("Vehicle");
    Engine::Entity* plate = Engine::Entity::Create("HB_HullFront", &vehicle->transform());
    auto* marks = vehicle->AddComponent<VehicleDamageStickManager>();

    // The surface is at z 2 and the normal points along Z, so the mark belongs at 2.02.
    marks->ApplyStick({0, 1, 2}, {0, 0, 1}, &plate->transform());
    ASSERT_EQ(marks->damageSticks.size(), 1u);
    Engine::Entity* first = marks->damageSticks[0].get();
    EXPECT_NEAR(first->transform().position().z, 2.02f, 1e-5f);
    EXPECT_EQ(first->transform().parent(), &plate->transform());
    EXPECT_TRUE(first->activeSelf());

    marks->ToggleSticks(false);  // zoomed in
    // These two are made while the marks are hidden, so they have to start inactive.
    marks->ApplyRicochetStick({0, 1, 2}, {0, 0, 1}, &plate->transform());
    marks->ApplyNotPenetrateStick({0, 1, 2}, {0, 0, 1}, &plate->transform());
    // The first mark was switched off by the toggle, the other two by the state they were given
    // when kept.
    for (const auto& m : marks->damageSticks) EXPECT_FALSE(m->activeSelf());
    marks->ToggleSticks(true);  // zoomed out: the new marks show too
    for (const auto& m : marks->damageSticks) EXPECT_TRUE(m->activeSelf());
    Engine::Runtime::Reset();
}

TEST(VehicleDamageStickManagerTest, MarksShowTheServicesSpritesFacingOutOfTheArmour) {
    Engine::Runtime::Reset();
    // The recorder stands in as the backend and keeps what each frame would draw, so the test can
    // read it back.
    auto recorder = std::make_shared<Engine::NullRenderer>();
    Engine::RenderPipeline::SetBackend(recorder);
    Engine::Entity* eye = Engine::Entity::Create("Eye");
    eye->AddComponent<Engine::Camera>();
    // The eye is level with the mark and three metres in front of the plate, on the side the
    // normal points to.
    eye->transform().SetPosition({0, 1, -3});

    auto picture = [](const char* name) {
        auto t = std::make_shared<Engine::Texture>();
        t->name = name;
        t->width = t->height = 64;
        // Four bytes for each of the 64 by 64 pixels, 16384 in all.
        t->pixels.assign(64u * 64u * 4u, 200);
        return Engine::Sprite::Create(t);
    };
    auto* service = Engine::Entity::Create("DamageStickManager")->AddComponent<DamageStickManager>();
    // One sprite per list leaves the random choice a single outcome, so the sprite's name shows
    // which list was used.
    service->old_commonDamageSticks = {picture("Pierced")};
    service->old_notPenetrateSticks = {picture("NotPierced")};
    service->old_ricochetDamageSticks = {picture("Ricochet")};
    Engine::Runtime::Frame(1.0f / 60.0f);  // the service's first frame
    ASSERT_EQ(DamageStickManager::Instance, service);

    Engine::Entity* vehicle = Engine::Entity::Create("Vehicle");
    Engine::Entity* plate = Engine::Entity::Create("HB_HullFront", &vehicle->transform());
    auto* marks = vehicle->AddComponent<VehicleDamageStickManager>();
    marks->ApplyNotPenetrateStick({0, 1, 0}, {0, 0, -1}, &plate->transform());
    ASSERT_EQ(marks->damageSticks.size(), 1u);
    auto* look = marks->damageSticks[0]->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->sprite, nullptr);
    EXPECT_EQ(look->sprite->name, "NotPierced");
    // 64 px at 100 px a metre, scaled 0.1: 6.4 cm across, in the plane of the armour.
    const auto c = look->WorldCorners();
    // Corners 0 and 2 are opposite, so their distance is the diagonal: 0.064 times the root of 2,
    // about 0.0905.
    EXPECT_NEAR(glm::distance(c[0], c[2]), 0.064f * std::sqrt(2.0f), 1e-4f);
    // One z for all four corners means that the mark lies flat, 2 cm out on the eye's side.
    for (const auto& p : c) EXPECT_NEAR(p.z, -0.02f, 1e-5f);

    Engine::Runtime::Frame(1.0f / 60.0f);
    ASSERT_EQ(recorder->lastFrame().size(), 1u);
    // The recorded name is that of the mark's entity, not of its picture.
    EXPECT_EQ(recorder->lastFrame()[0].sprites, std::vector<std::string>{"sprite"});
    marks->ToggleSticks(false);  // zoomed in: not drawn
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(recorder->lastFrame()[0].sprites.empty());
    // Takes the recorder out of the pipeline again, so later tests do not draw into it.
    Engine::RenderPipeline::Reset();
    Engine::Runtime::Reset();
}
