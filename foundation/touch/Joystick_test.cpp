// The touch stick: the knob follows the finger within its radius, Coordinates stay within the unit circle, the
// knob glides back after release (and lands on the centre after a long frame), and a new touch stops the glide.
#include "foundation/touch/Joystick.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Halvorn::Core;
using Engine::Entity;
using Engine::Vector2;

namespace {

// Drives a stick through the event system and whole runtime frames instead of calling its handlers
// directly. SetUp builds a canvas, a stick and a knob, then subscribes to the three events, which
// Record stores in two vectors that grow together. Tests press at screen points, read the knob's
// offset from the centre, and step time with Frame, whose length decides how far the glide goes.
struct JoystickTest : ::testing::Test {
    Engine::EventSystem& es = Engine::EventSystem::Current();
    Joystick* stick = nullptr;
    Engine::RectTransform* knob = nullptr;
    std::vector<std::string> events;
    std::vector<Vector2> coordinates;

    // The stick's centre is at (200, 200) on screen.
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Screen::Reset();
        es.Reset();
        Entity* canvas = Entity::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Entity* e = Entity::Create("MoveJoystick", &canvas->transform());
        auto* rt = Engine::RectTransform::Of(e);
        // With both anchors in the canvas corner, anchoredPosition counts from that corner and
        // places the pivot. Once the stick has moved its pivot to the middle, that point is its
        // centre.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};  // the stick puts its pivot in the centre itself
        rt->anchoredPosition = {200, 200};
        rt->sizeDelta = {240, 240};
        e->AddComponent<Engine::Image>();
        Entity* k = Entity::Create("Handle", &canvas->transform());  // made a child of the stick when it starts
        knob = Engine::RectTransform::Of(k);
        knob->sizeDelta = {40, 40};
        stick = e->AddComponent<Joystick>();
        // The handle has to be set before the first frame, because Start is what makes it a child
        // of the stick.
        stick->handle = knob;
        stick->OnStartJoystickMovement.Add([this](Joystick* j, Vector2 c) { Record("start", j, c); });
        stick->OnJoystickMovement.Add([this](Joystick* j, Vector2 c) { Record("move", j, c); });
        // The end event carries no coordinates, so they are read from the stick to keep the two
        // vectors the same length.
        stick->OnEndJoystickMovement.Add([this](Joystick* j) { Record("end", j, stick->Coordinates()); });
        // Runs the stick's Start, without which the knob would have no parent stick and pointer
        // positions no canvas to be projected on.
        Frame();
    }
    void TearDown() override {
        es.Reset();
        Engine::Runtime::Reset();
    }
    void Record(const char* what, Joystick* j, Vector2 c) {
        EXPECT_EQ(j, stick);
        events.push_back(what);
        coordinates.push_back(c);
    }
    static void Frame(float dt = 1.0f / 60.0f) { Engine::Runtime::Frame(dt); }
    Vector2 Offset() const { return knob->anchoredPosition; }
};

}  // namespace

TEST_F(JoystickTest, TheKnobFollowsTheFingerWithinItsRadius) {
    EXPECT_EQ(knob->transform().parent(), &stick->transform());
    EXPECT_EQ(Engine::RectTransform::Of(stick->entity())->pivot, Vector2(0.5f, 0.5f));
    EXPECT_TRUE(stick->Panel);

    es.PointerDown(0, {300, 200});  // 100 units out: held at the radius
    EXPECT_NEAR(Offset().x, 40.0f, 1e-4f);
    EXPECT_NEAR(Offset().y, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(stick->Coordinates()), 1.0f, 1e-5f);
    // A press alone raises the start event and no move event.
    ASSERT_EQ(events, std::vector<std::string>{"start"});

    // With a radius of 40, a finger 20 to the right gives 20/40 = 0.5. The finger at (230, 240) is
    // (30, 40) from the centre, 50 long, so it is scaled by 40/50 to (24, 32), which reads as
    // (0.6, 0.8). The last one lies on a diagonal, so each axis gets 40/√2, about 28.28.
    const struct {
        Vector2 finger;
        Vector2 offset;
        Vector2 coordinates;
    } steps[] = {
        {{220, 200}, {20, 0}, {0.5f, 0}},
        {{200, 170}, {0, -30}, {0, -0.75f}},
        {{230, 240}, {24, 32}, {0.6f, 0.8f}},  // 50 units out along (3, 4)
        {{100, 300}, {-28.2842712f, 28.2842712f}, {-0.70710678f, 0.70710678f}},
    };
    for (const auto& s : steps) {
        es.PointerMove(0, s.finger);
        EXPECT_NEAR(Offset().x, s.offset.x, 1e-3f);
        EXPECT_NEAR(Offset().y, s.offset.y, 1e-3f);
        EXPECT_NEAR(stick->Coordinates().x, s.coordinates.x, 1e-5f);
        EXPECT_NEAR(stick->Coordinates().y, s.coordinates.y, 1e-5f);
        // Checks the value the listener received, where the lines above ask the stick itself.
        EXPECT_NEAR(coordinates.back().x, s.coordinates.x, 1e-5f);
        EXPECT_LE(glm::length(stick->Coordinates()), 1.0f + 1e-6f);
    }
    EXPECT_EQ(events.back(), "move");
    es.PointerUp(0, {100, 300});
    EXPECT_EQ(events.back(), "end");
    EXPECT_FALSE(events.empty());
}

TEST_F(JoystickTest, AfterReleaseTheKnobGlidesBackAndANewTouchStopsTheGlide) {
    es.PointerDown(0, {220, 200});
    es.PointerUp(0, {220, 200});
    EXPECT_NEAR(Offset().x, 20.0f, 1e-4f);  // not reset at once
    EXPECT_TRUE(stick->returningHandle());
    Frame();
    // One frame takes away 4/60 of the offset, leaving about 18.67.
    EXPECT_NEAR(Offset().x, 20.0f * (1.0f - 4.0f / 60.0f), 1e-3f);
    float last = Offset().x;
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_LT(Offset().x, last);
        EXPECT_GT(Offset().x, 0.0f);
        last = Offset().x;
    }
    // After 31 frames in all the offset is 20 × (14/15)^31, about 2.36: close to the centre but
    // not on it.
    EXPECT_LT(Offset().x, 3.0f);

    es.PointerDown(0, {230, 200});
    EXPECT_FALSE(stick->returningHandle());
    // With the flag cleared, Update returns before it touches the knob, so the offset can be
    // compared exactly after two frames.
    const Vector2 held = Offset();
    Frame();
    Frame();
    EXPECT_EQ(Offset(), held);
}

TEST_F(JoystickTest, ALongFrameLandsTheKnobOnTheCentreInsteadOfFlingingIt) {
    // The offset is (30, -20), about 36 long and so inside the radius. The clamp leaves it alone.
    es.PointerDown(0, {230, 180});
    es.PointerUp(0, {230, 180});
    const Vector2 before = Offset();
    // At rate 4 these frames give factors of 1.2, 2.4 and 4, each capped at 1. Uncapped, 1.2 would
    // carry x from 30 to -6, which the sign checks below would catch. Pressing again at the start
    // of each pass restores the same offset.
    for (float dt : {0.3f, 0.6f, 1.0f}) {
        es.PointerDown(0, {200 + before.x, 200 + before.y});
        es.PointerUp(0, {200 + before.x, 200 + before.y});
        Frame(dt);
        EXPECT_LE(glm::length(Offset()), glm::length(before)) << dt;
        EXPECT_GE(Offset().x, 0.0f) << dt;  // never past the centre
        EXPECT_LE(Offset().y, 0.0f) << dt;
    }
    Frame(1.0f);
    EXPECT_EQ(Offset(), Vector2(0, 0));
    // The return flag is cleared only in a frame that finds the knob already at rest, hence one
    // more frame.
    Frame();
    EXPECT_FALSE(stick->returningHandle());
    EXPECT_EQ(stick->Coordinates(), Vector2(0, 0));
}
