// The touch camera bar: the finger that began the drag owns the bar, its drags reach both camera hubs scaled by
// the screen size, other fingers are ignored, and only the owner's lift frees the bar.
#include "foundation/touch/MobileCameraBar.h"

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

struct CameraBarTest : ::testing::Test {
    Engine::EventSystem& es = Engine::EventSystem::Current();
    MobileCameraBar* bar = nullptr;
    std::vector<Vector2> ground, flight;

    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Screen::Reset();
        Engine::Screen::SetResolution(2000, 1000, true);
        es.Reset();
        MobileCameraBar::vehicleCameraInput.Clear();
        MobileCameraBar::flightCameraInput.Clear();
        Entity* canvas = Entity::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Entity* e = Entity::Create("CameraBar", &canvas->transform());
        auto* rt = Engine::RectTransform::Of(e);
        rt->anchorMin = {0.5f, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        e->AddComponent<Engine::Image>();
        bar = e->AddComponent<MobileCameraBar>();
        EXPECT_EQ(bar->m_XScale, 1.0f);
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        es.Reset();
        Engine::Runtime::Reset();
        Engine::Screen::Reset();
        MobileCameraBar::vehicleCameraInput.Clear();
        MobileCameraBar::flightCameraInput.Clear();
    }
    void Listen() {
        MobileCameraBar::vehicleCameraInput.Add([this](Vector2 v) { ground.push_back(v); });
        MobileCameraBar::flightCameraInput.Add([this](Vector2 v) { flight.push_back(v); });
    }
};

}  // namespace

TEST_F(CameraBarTest, TheOwnersDragsReachBothHubsScaledByTheScreen) {
    EXPECT_FLOAT_EQ(bar->m_XScale, 0.1f);
    EXPECT_FLOAT_EQ(bar->m_YScale, 0.2f);
    es.PointerDown(3, {1500, 500});
    es.PointerMove(3, {1530, 520});  // past the drag threshold: the drag begins
    EXPECT_EQ(bar->currentTouchID, 3);
    EXPECT_TRUE(ground.empty());  // no listeners yet: nothing raised
    Listen();
    es.PointerMove(3, {1540, 510});
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_FLOAT_EQ(ground[0].x, 10 * 0.1f);
    EXPECT_FLOAT_EQ(ground[0].y, 10 * 0.2f);  // finger down -> positive
    ASSERT_EQ(flight.size(), 1u);
    EXPECT_FLOAT_EQ(flight[0].x, 50 * 10 * 0.2f);
    EXPECT_FLOAT_EQ(flight[0].y, 50 * 10 * 0.1f);
    es.PointerUp(3, {1540, 510});
    EXPECT_EQ(bar->currentTouchID, -1);
}

TEST_F(CameraBarTest, ASecondFingerIsIgnoredAndItsLiftDoesNotFreeTheBar) {
    Listen();
    es.PointerDown(0, {1200, 500});
    es.PointerMove(0, {1220, 500});
    ASSERT_EQ(bar->currentTouchID, 0);
    es.PointerDown(1, {1800, 300});
    es.PointerMove(1, {1850, 300});
    es.PointerMove(1, {1900, 300});
    EXPECT_EQ(ground.size(), 1u);  // only the owner's first drag
    es.PointerUp(1, {1900, 300});
    EXPECT_EQ(bar->currentTouchID, 0);
    es.PointerMove(0, {1240, 500});
    EXPECT_EQ(ground.size(), 2u);
    es.PointerUp(0, {1240, 500});
    EXPECT_EQ(bar->currentTouchID, -1);

    // Free again: the next finger takes it.
    es.PointerDown(1, {1800, 300});
    es.PointerMove(1, {1850, 300});
    EXPECT_EQ(bar->currentTouchID, 1);
    // Hiding the bar mid-drag frees it too.
    bar->entity()->SetActive(false);
    EXPECT_EQ(bar->currentTouchID, -1);
}
