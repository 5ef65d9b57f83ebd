// Toggles: clicks flip them, the check mark follows, and a group keeps exactly one on.
#include "engine/ui/Toggle.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {
struct WidgetToggleTest : ::testing::Test {
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(WidgetToggleTest, ClickFlipsTheStateAndTheCheckMarkFollows) {
    Entity* e = Entity::Create("Vsync");
    auto* toggle = e->AddComponent<Toggle>();
    auto* mark = Entity::Create("Checkmark", &e->transform())->AddComponent<Image>();
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });

    toggle->Click();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    toggle->Click();
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    toggle->interactable = false;
    toggle->Click();
    EXPECT_TRUE(toggle->isOn());
    toggle->SetIsOnWithoutNotify(false);  // code may still set it
    EXPECT_FALSE(mark->enabled());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WidgetToggleTest, AGroupKeepsOneOnAndTellsTheOneTurnedOff) {
    auto* group = Entity::Create("Group")->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<int> offCalls(3, 0);
    for (int i = 0; i < 3; ++i) {
        t.push_back(Entity::Create("Option", &group->transform())->AddComponent<Toggle>());
        t[i]->SetIsOnWithoutNotify(i == 0);
        t[i]->SetGroup(group);
        t[i]->onValueChanged.Add([&offCalls, i](bool on) { offCalls[i] += on ? 0 : 1; });
    }
    t[2]->Click();
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[2]});
    EXPECT_EQ(offCalls[0], 1);

    // The last one on cannot be clicked off unless the group allows it.
    t[2]->Click();
    EXPECT_TRUE(t[2]->isOn());
    group->allowSwitchOff = true;
    t[2]->Click();
    EXPECT_FALSE(group->AnyTogglesOn());

    // A quiet set still keeps the group's rule, without telling anyone.
    t[0]->SetIsOn(true);
    const int before = offCalls[0];
    t[1]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_EQ(offCalls[0], before);
}
