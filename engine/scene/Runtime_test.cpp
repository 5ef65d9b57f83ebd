// Fixed steps per frame for several frame times, the physics hook and the clock.
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct FixedCounter : Component {
    int fixed = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        seenDelta = Time::deltaTime();
    }
};
struct RuntimeTest : ::testing::Test {
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(RuntimeTest, FixedStepsFollowTheAccumulatedFrameTime) {
    struct Case {
        float dt;
        int frames;
        int expectedSteps;
    } cases[] = {
        {0.02f, 10, 10},         // one step a frame
        {0.01f, 10, 5},          // every other frame
        {1.0f / 60.0f, 60, 50},  // a second of 60 Hz frames
        {0.05f, 4, 10},          // 2.5 steps a frame
        {1.0f, 1, 16},           // a hitch is capped at maximumDeltaTime (1/3 s)
    };
    for (const auto& c : cases) {
        Runtime::Reset();
        auto* fc = Entity::Create("f")->AddComponent<FixedCounter>();
        int physics = 0;
        Runtime::onPhysicsStep().Add([&](float step) {
            EXPECT_FLOAT_EQ(step, 0.02f);
            ++physics;
        });
        Runtime::RunFrames(c.frames, c.dt);
        EXPECT_EQ(fc->fixed, c.expectedSteps) << "dt " << c.dt;
        EXPECT_EQ(physics, c.expectedSteps) << "dt " << c.dt;
        EXPECT_FLOAT_EQ(fc->seenDelta, 0.02f);
        Runtime::onPhysicsStep().Clear();
    }
}

TEST_F(RuntimeTest, TimeScaleZeroRunsNoFixedStepsAndHoldsGameTime) {
    auto* fc = Entity::Create("f")->AddComponent<FixedCounter>();
    Time::SetTimeScale(0.0f);
    Runtime::RunFrames(30, 0.02f);
    EXPECT_EQ(fc->fixed, 0);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), 0.6f, 1e-4);
    EXPECT_EQ(Time::frameCount(), 30);
}

TEST_F(RuntimeTest, RunSecondsAdvancesGameTime) {
    Runtime::RunSeconds(5.0f, 0.1f);
    EXPECT_NEAR(Time::time(), 5.0f, 1e-3);
}

namespace {
// Counts the hooks it has; the plain one has none of its own.
struct Hooked : Component {
    int updates = 0, lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
struct Plain : Component {};
}  // namespace

// The loop stops calling hooks a component does not have, and keeps calling the ones it has while components
// come and go around it and the list closes up behind the destroyed ones.
TEST_F(RuntimeTest, HooksReachTheComponentsThatHaveThemAsOthersComeAndGo) {
    std::vector<Hooked*> hooked;
    std::vector<Entity*> plain;
    for (int i = 0; i < 12; ++i) {
        Entity* e = Entity::Create("e" + std::to_string(i));
        if (i % 3 == 0) hooked.push_back(e->AddComponent<Hooked>());
        else {
            e->AddComponent<Plain>();
            plain.push_back(e);
        }
    }
    Runtime::RunFrames(2, 0.02f);
    for (Hooked* h : hooked) EXPECT_EQ(h->updates, 2);
    // Every other plain entity goes: the list closes up; then new ones of both kinds join at its end.
    for (std::size_t i = 0; i < plain.size(); i += 2) Destroy(plain[i]);
    Runtime::RunFrames(1, 0.02f);
    Entity* late = Entity::Create("late");
    late->AddComponent<Plain>();
    hooked.push_back(late->AddComponent<Hooked>());
    Runtime::RunFrames(3, 0.02f);
    for (std::size_t i = 0; i + 1 < hooked.size(); ++i) {
        EXPECT_EQ(hooked[i]->updates, 6) << i;
        EXPECT_EQ(hooked[i]->lates, 6) << i;
    }
    EXPECT_EQ(hooked.back()->updates, 3);
    EXPECT_EQ(hooked.back()->lates, 3);
}
