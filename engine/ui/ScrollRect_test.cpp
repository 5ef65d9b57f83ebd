// Scroll positions from the content's place in the viewport, set from code and dragged by the pointer.
#include "engine/ui/ScrollRect.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct WidgetScrollRectTest : ::testing::Test {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    void SetUp() override {
        Runtime::Reset();
        Screen::Reset();
        EventSystem::Current().Reset();
        Entity* canvas = Entity::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // A 100 x 100 view with its lower left corner at (100, 100), holding a list 400 high pinned to its top.
        Entity* view = Entity::Create("Scroll View", &canvas->transform());
        auto* vr = RectTransform::Of(view);
        vr->anchorMin = vr->anchorMax = vr->pivot = {0, 0};
        vr->anchoredPosition = {100, 100};
        vr->sizeDelta = {100, 100};
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        content = RectTransform::Of(Entity::Create("Content", &view->transform()));
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 400};
        scroll->content = content;
        scroll->horizontal = false;
    }
    void TearDown() override {
        EventSystem::Current().Reset();
        Runtime::Reset();
    }
};
}  // namespace

TEST_F(WidgetScrollRectTest, PositionReadsOneAtTheTopAndSetsTheContentPlace) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);  // fits across
    std::vector<Vector2> seen;
    scroll->onValueChanged.Add([&](const Vector2& p) { seen.push_back(p); });

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 150, 1e-3f);
    scroll->SetVerticalNormalizedPosition(3);  // clamped
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5f);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetScrollRectTest, DraggingMovesTheContentAndStopsAtTheEnds) {
    EventSystem& es = EventSystem::Current();
    es.PointerDown(-1, {150, 110});
    es.PointerMove(-1, {150, 170});  // up 60: the list moves up, towards its end
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_NEAR(content->anchoredPosition.y, 60, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.8f, 1e-4f);
    es.PointerMove(-1, {150, 900});  // far beyond: stops at the bottom of the list
    es.PointerUp(-1, {150, 900});
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3f);

    // Down again past the top: stops with the list's top at the view's.
    es.PointerDown(-1, {150, 190});
    es.PointerUp(-1, {150, -500});
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
}
