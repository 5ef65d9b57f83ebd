// Slider values stay in range and whole when asked, the pointer sets them along the slider, and the fill follows.
#include "engine/ui/Slider.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "testing/engine/WidgetTestFixture.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
// A slider is exercised first through direct SetValue calls and then through pointer events, which
// travel from EventSystem through a canvas to the slider underneath. The first test compares the
// value and its normalized form over normal, reversed and empty ranges. The second lays out a
// slider at known coordinates, so that the expected values can be worked out from pointer
// positions. The event system is shared between tests, so both depend on the fixture's reset.
struct WidgetSliderTest : WidgetTestFixture {};
}  // namespace

TEST_F(WidgetSliderTest, ValuesAreClampedAndRoundedWhenWholeNumbersAreAsked) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected, normalized;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f}, {0, 1, false, 2.0f, 1.0f, 1.0f},   {0, 1, false, -3.0f, 0.0f, 0.0f},
        {1, 5, true, 2.4f, 2.0f, 0.25f},    {1, 5, true, 2.6f, 3.0f, 0.5f},    {1, 5, true, 9.0f, 5.0f, 1.0f},
        {10, 0, false, 4.0f, 4.0f, 0.6f},   {3, 3, false, 7.0f, 3.0f, 0.0f},
    };
    // For 1..5 in whole numbers, 2.4 rounds to 2 and normalizes to (2 - 1) / (5 - 1) = 0.25. The
    // reversed range 10..0 maps 4 to (4 - 10) / (0 - 10) = 0.6. Equal ends leave no span to divide
    // by, and the expected normalized value is 0.
    for (const auto& c : cases) {
        auto* s = Entity::Create("Slider")->AddComponent<Slider>();
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(s->normalizedValue(), c.normalized) << c.min << ".." << c.max << " set " << c.set;
    }

    // Narrowing the range later narrows what is read.
    auto* s = Entity::Create("Slider")->AddComponent<Slider>();
    s->maxValue = 100;
    s->SetValue(80);
    // No SetValue follows the new maximum, so reading 50 shows that value() respects the range as
    // it is now.
    s->maxValue = 50;
    EXPECT_FLOAT_EQ(s->value(), 50);

    TestSupport::LogCapture log;
    // NaN compares false with everything, so range comparisons alone cannot catch it; the old
    // value must stay and a message must be logged.
    s->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s->value(), 50);
    EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(WidgetSliderTest, PressAndDragSetTheValueAlongTheSliderAndMoveTheFill) {
    Entity* canvas = Entity::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Entity* e = Entity::Create("Distance", &canvas->transform());
    RectTransform* rt = RectTransform::Of(e);
    // With anchors and pivot at zero, anchoredPosition places the lower left corner, so the slider
    // covers x 100 to 300 and y 100 to 120.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 100};
    rt->sizeDelta = {200, 20};
    e->AddComponent<Image>();
    auto* slider = e->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    Entity* fill = Entity::Create("Fill", &e->transform());
    slider->fillRect = RectTransform::Of(fill);
    int calls = 0;
    slider->onValueChanged.Add([&](float) { ++calls; });

    EventSystem& es = EventSystem::Current();
    es.PointerDown(-1, {150, 110});  // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    // This is (250 - 100) / 200 = 0.75 of the way, a value of 7.5. With the press at 2.5 and the
    // clamped end at 10 that makes three changes; the release at the same spot adds none.
    es.PointerMove(-1, {250, 110});
    es.PointerMove(-1, {400, 110});  // beyond the end
    es.PointerUp(-1, {400, 110});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);

    // The fill must follow a quiet set too: 4 of 10 puts its right anchor at 0.4.
    slider->SetValueWithoutNotify(4);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.4f);

    // Right to left: the left end is the maximum.
    slider->direction = Slider::Direction::RightToLeft;
    // The press is a quarter from the left, so three quarters from the right: 7.5. The fill now
    // grows from the right, which moves its left anchor to 1 - 0.75 = 0.25.
    es.PointerDown(-1, {150, 110});
    es.PointerUp(-1, {150, 110});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0.25f);

    slider->interactable = false;
    // An interactable slider would read (300 - 290) / 200 of 10 here, which is 0.5, so an
    // unchanged 7.5 proves that the press was ignored.
    es.PointerDown(-1, {290, 110});
    es.PointerUp(-1, {290, 110});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
}
