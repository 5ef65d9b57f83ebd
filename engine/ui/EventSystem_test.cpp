// Pointer routing: the topmost raycast target wins, handlers are found up the parents, drags add up and take
// the press from a button, and hover enter/exit follow the pointer.
#include "engine/ui/EventSystem.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records every pointer event it gets, with the delta of drag events.
struct Probe : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IBeginDragHandler,
               IDragHandler, IEndDragHandler, IPointerEnterHandler, IPointerExitHandler {
    std::vector<std::string> events;
    Vector2 dragSum{0.0f};
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        events.push_back("drag");
        dragSum += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
};

// Only drags, so a button under it keeps its clicks until a drag starts.
struct DragOnly : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    int drags = 0;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override {}
};

struct WidgetEventSystemTest : ::testing::Test {
    Entity* canvas = nullptr;
    EventSystem& es = EventSystem::Current();

    void SetUp() override {
        Runtime::Reset();
        Screen::Reset();
        es.Reset();
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        es.Reset();
        Runtime::Reset();
    }

    static Entity* MakeCanvas(const char* name, int order) {
        Entity* e = Entity::Create(name);
        e->AddComponent<Canvas>()->sortingOrder = order;
        return e;
    }
    // A rectangle whose lower left corner is at `pos` in screen pixels.
    static Entity* Box(Entity* parent, const char* name, Vector2 pos, Vector2 size) {
        Entity* e = Entity::Create(name, &parent->transform());
        auto* rt = RectTransform::Of(e);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return e;
    }
    void Tap(Vector2 p) {
        es.PointerDown(-1, p);
        es.PointerUp(-1, p);
    }
};

}  // namespace

TEST_F(WidgetEventSystemTest, ClickReachesOnlyTheTopmostRaycastTarget) {
    Entity* under = Box(canvas, "Under", {100, 100}, {200, 200});
    under->AddComponent<Image>();
    auto* underProbe = under->AddComponent<Probe>();
    Entity* over = Box(canvas, "Over", {150, 150}, {200, 200});  // later sibling, drawn on top
    over->AddComponent<Image>();
    auto* overProbe = over->AddComponent<Probe>();
    // A decoration on top that pointer tests ignore.
    Box(canvas, "Glare", {0, 0}, {1920, 1080})->AddComponent<Image>()->raycastTarget = false;

    Tap({200, 200});  // inside both
    EXPECT_EQ(overProbe->events, (std::vector<std::string>{"enter", "down", "up", "click"}));
    EXPECT_EQ(underProbe->events, std::vector<std::string>{});

    Tap({120, 120});  // only the lower one
    EXPECT_EQ(underProbe->events, (std::vector<std::string>{"enter", "down", "up", "click"}));

    // A canvas with a higher sorting order is above, whatever the order of creation.
    Entity* popup = MakeCanvas("Popup", 5);
    Entity* back = MakeCanvas("Backdrop", -5);
    auto* popupProbe = Box(popup, "Dialog", {180, 180}, {50, 50})->AddComponent<Probe>();
    Box(popup, "Dialog", {0, 0}, {0, 0});
    popupProbe->entity()->AddComponent<Image>();
    Box(back, "Wallpaper", {0, 0}, {1920, 1080})->AddComponent<Image>();
    const auto hits = es.RaycastAll({200, 200});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].entity->name, "Dialog");
    EXPECT_EQ(hits[1].entity->name, "Over");
    EXPECT_EQ(hits[2].entity->name, "Under");
    EXPECT_EQ(hits[3].entity->name, "Wallpaper");
}

TEST_F(WidgetEventSystemTest, EventsGoToTheNearestHandlerAboveTheHitGraphic) {
    Entity* buttonEntity = Box(canvas, "Button", {100, 100}, {300, 80});
    auto* button = buttonEntity->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // Only the label is hit: the button itself has no graphic.
    Entity* label = Box(buttonEntity, "Text", {0, 0}, {300, 80});
    label->AddComponent<Text>()->text = "Fire";

    Tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(es.Pointer(-1)->pointerEnter.get(), label);

    // Released somewhere else: no click.
    es.PointerDown(-1, {150, 120});
    es.PointerUp(-1, {1000, 1000});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetEventSystemTest, DragEventsArriveInOrderAndTheirDeltasAddUp) {
    Entity* e = Box(canvas, "Handle", {500, 500}, {100, 100});
    e->AddComponent<Image>();
    auto* probe = e->AddComponent<Probe>();

    es.PointerDown(-1, {510, 510});
    es.PointerMove(-1, {514, 512});  // under the 10 pixel threshold: no drag yet
    es.PointerMove(-1, {530, 520});
    es.PointerMove(-1, {560, 540});
    es.PointerUp(-1, {580, 550});
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "drag", "up", "click",
                                                       "end"}));
    EXPECT_FLOAT_EQ(probe->dragSum.x, 70);  // 580 - 510: nothing lost below the threshold or at the release
    EXPECT_FLOAT_EQ(probe->dragSum.y, 40);
    EXPECT_FALSE(es.Pointer(-1)->dragging);
}

TEST_F(WidgetEventSystemTest, DraggingAListTakesThePressAwayFromItsButton) {
    Entity* list = Box(canvas, "List", {0, 0}, {400, 800});
    list->AddComponent<Image>();
    auto* dragger = list->AddComponent<DragOnly>();
    Entity* row = Box(list, "Row", {0, 100}, {400, 50});
    row->AddComponent<Image>();
    auto* probe = row->AddComponent<Probe>();
    probe->SetEnabled(false);  // only the button reacts
    auto* button = row->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    Tap({100, 120});
    EXPECT_EQ(clicks, 1);

    es.PointerDown(-1, {100, 120});
    es.PointerMove(-1, {100, 160});
    es.PointerUp(-1, {100, 130});  // back over the row, but it was a drag
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dragger->drags, 2);
}

TEST_F(WidgetEventSystemTest, HoverEnterAndExitFollowThePointerAndALiftedTouch) {
    Entity* a = Box(canvas, "A", {0, 0}, {100, 100});
    a->AddComponent<Image>();
    auto* pa = a->AddComponent<Probe>();
    Entity* b = Box(canvas, "B", {200, 0}, {100, 100});
    b->AddComponent<Image>();
    auto* pb = b->AddComponent<Probe>();

    es.PointerMove(-1, {50, 50});
    es.PointerMove(-1, {60, 50});  // still over A: nothing new
    es.PointerMove(-1, {250, 50});
    es.PointerMove(-1, {1000, 1000});
    EXPECT_EQ(pa->events, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(pb->events, (std::vector<std::string>{"enter", "exit"}));

    // A finger that lifts leaves what it touched; two fingers are tracked apart.
    pa->events.clear();
    es.PointerDown(0, {50, 50});
    es.PointerDown(1, {250, 50});
    es.PointerUp(0, {50, 50});
    EXPECT_EQ(pa->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(es.Pointer(1)->eligibleForClick);
}

TEST_F(WidgetEventSystemTest, InactiveAndDisabledTargetsAreNotHitAndBadCallsAreLogged) {
    Entity* e = Box(canvas, "Target", {0, 0}, {100, 100});
    auto* image = e->AddComponent<Image>();
    auto* probe = e->AddComponent<Probe>();

    image->SetEnabled(false);
    Tap({50, 50});
    e->SetActive(false);
    Tap({50, 50});
    image->SetEnabled(true);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    e->SetActive(true);
    Tap({50, 50});
    EXPECT_TRUE(probe->events.empty());

    TestSupport::LogCapture log;
    es.PointerUp(-1, {5, 5});
    es.PointerMove(-1, {std::nanf(""), 0});
    EXPECT_TRUE(log.Contains("was not down"));
    EXPECT_TRUE(log.Contains("is not a number"));
}
