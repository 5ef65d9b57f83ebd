// Drop-down value, caption and list: out-of-range choices are clamped with a warning, a pick closes the list.
#include "engine/ui/Dropdown.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// The dropdown holds three options, so its valid indices run from 0 to 2. The caption is assigned
// before AddOptions, and the first test relies on it showing "Low" without any value being set.
struct WidgetDropdownTest : ::testing::Test {
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    void SetUp() override {
        Runtime::Reset();
        Entity* e = Entity::Create("Quality");
        dropdown = e->AddComponent<Dropdown>();
        caption = Entity::Create("Label", &e->transform())->AddComponent<Text>();
        dropdown->captionText = caption;
        dropdown->AddOptions({"Low", "Medium", "High"});
    }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(WidgetDropdownTest, CaptionShowsTheChosenOption) {
    EXPECT_EQ(caption->text, "Low");
    dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(caption->text, "High");
    // `options` is a public vector, so this write passes no method of the dropdown and the caption
    // stays stale until RefreshShownValue runs.
    dropdown->options[2].text = "Ultra";
    dropdown->RefreshShownValue();
    EXPECT_EQ(caption->text, "Ultra");
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text, "");
}

TEST_F(WidgetDropdownTest, OutOfRangeChoicesAreClampedWithAWarning) {
    TestSupport::LogCapture log;
    // -1 is a value that clamping never yields, so reading 2 later proves the listener ran with
    // the clamped index, not with the 7 that was asked for.
    int last = -1;
    dropdown->onValueChanged.Add([&](int v) { last = v; });
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(last, 2);
    dropdown->SetValue(-1);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(log.Count("does not exist"), 2);
}

TEST_F(WidgetDropdownTest, AClickOpensTheListAndAPickClosesIt) {
    PointerEventData click;
    dropdown->OnPointerClick(click);
    EXPECT_TRUE(dropdown->isExpanded());
    int changes = 0;
    // The counter is added after the list was opened, so it counts only what the pick causes: one
    // change, from 0 to 1.
    dropdown->onValueChanged.Add([&](int) { ++changes; });
    dropdown->Select(1);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(changes, 1);

    // The pick has already closed the list, so it stays closed here only if the click on a
    // non-interactable dropdown is ignored.
    dropdown->interactable = false;
    dropdown->OnPointerClick(click);
    EXPECT_FALSE(dropdown->isExpanded());
}
