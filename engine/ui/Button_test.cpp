// A button's listeners run once per click, from code or from the pointer, and never while it cannot be used.
#include "engine/ui/Button.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include "testing/engine/WidgetTestFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Builds a button under a canvas and clicks it both through Click and through the event system,
// expecting the same count from each path. A table switches off one condition at a time, so a
// failing row names the condition that was missed. The second test calls the pointer handler
// directly and needs no canvas or layout.
struct WidgetButtonTest : WidgetTestFixture {};
}  // namespace

TEST_F(WidgetButtonTest, ClicksRunListenersOnceOnlyWhenTheButtonCanBeUsed) {
    struct Case {
        const char* name;
        bool interactable, componentEnabled, entityActive, parentActive;
        int expected;
    } cases[] = {
        {"usable", true, true, true, true, 1},
        {"not interactable", false, true, true, true, 0},
        {"component disabled", true, false, true, true, 0},
        {"entity inactive", true, true, false, true, 0},
        {"parent inactive", true, true, true, false, 0},
    };
    for (const auto& c : cases) {
        // Each row starts from an empty scene and event system, so canvases and pointer state of
        // the previous row cannot take the click.
        Runtime::Reset();
        EventSystem::Current().Reset();
        Entity* canvas = Entity::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Entity* e = Entity::Create("Fire", &canvas->transform());
        RectTransform* rt = RectTransform::Of(e);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        // With anchors and pivot at zero, the button covers 100 by 40 units from its corner, so
        // the pointer position 50, 20 used below is its middle.
        rt->sizeDelta = {100, 40};
        e->AddComponent<Image>();
        auto* button = e->AddComponent<Button>();
        int fromCode = 0, fromPointer = 0;
        // One listener serves both paths: it adds to whichever counter this points at, and the
        // pointer is switched between the two clicks.
        int* counter = &fromCode;
        button->onClick.Add([&] { ++*counter; });

        // State is changed only after the listener is added, so a count of 0 comes from the
        // blocked click and not from a missing listener.
        button->interactable = c.interactable;
        button->SetEnabled(c.componentEnabled);
        e->SetActive(c.entityActive);
        canvas->SetActive(c.parentActive);

        button->Click();
        counter = &fromPointer;
        EventSystem::Current().PointerDown(-1, {50, 20});
        EventSystem::Current().PointerUp(-1, {50, 20});
        EXPECT_EQ(fromCode, c.expected) << c.name;
        EXPECT_EQ(fromPointer, c.expected) << c.name;
    }
}

TEST_F(WidgetButtonTest, OnlyTheLeftButtonClicksAndClearedListenersStayQuiet) {
    auto* button = Entity::Create("Ok")->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    PointerEventData right;
    right.button = InputButton::Right;
    button->OnPointerClick(right);
    EXPECT_EQ(clicks, 0);

    // The button is still usable here, so the silence of the next click is due to the cleared list
    // alone.
    button->onClick.Clear();
    button->Click();
    EXPECT_EQ(clicks, 0);
}
