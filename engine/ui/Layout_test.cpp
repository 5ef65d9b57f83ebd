// Layout groups place their children by padding, spacing and alignment; the fitter sizes a list to its rows;
// the frame's layout pass runs once for a whole tree.
#include "engine/ui/Layout.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

struct WidgetLayoutTest : ::testing::Test {
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }

    // A loose panel whose lower left corner is at the world origin.
    static Entity* Panel(Vector2 size) {
        Entity* e = Entity::Create("Panel");
        auto* rt = RectTransform::Of(e);
        rt->pivot = {0, 0};
        rt->sizeDelta = size;
        return e;
    }
    static RectTransform* Child(Entity* parent, Vector2 size) {
        auto* rt = RectTransform::Of(Entity::Create("Item", &parent->transform()));
        rt->sizeDelta = size;
        return rt;
    }
    // Lower left and upper right corner in world units.
    static Vector4 Box(const RectTransform* rt) {
        const auto c = rt->GetWorldCorners();
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }
};

// Compares with a small tolerance, because the corners come out of float arithmetic; the text and
// the component index tell which edge is off.
void ExpectBox(const Vector4& got, const Vector4& want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << what << " component " << i;
}

}  // namespace

TEST_F(WidgetLayoutTest, VerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
    Entity* panel = Panel({300, 400});
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    auto* a = Child(panel, {100, 50});
    auto* b = Child(panel, {120, 60});
    auto* hidden = Child(panel, {500, 500});
    // The inactive child and the ignored one must take neither a row nor a gap. Either one, if
    // counted, would move the centred rows checked further down.
    hidden->entity()->SetActive(false);
    auto* ignored = Child(panel, {10, 10});
    ignored->entity()->AddComponent<LayoutElement>()->ignoreLayout = true;
    group->SetLayout();
    // The panel's top is at 400, so the row runs from 400 - 30 = 370 down to 320.
    ExpectBox(Box(a), {10, 320, 110, 370}, "first row, 30 down from the top");
    // Starts at 320 - 5 = 315 and is 60 high. The width stays 120, as the group does not control
    // it yet.
    ExpectBox(Box(b), {10, 255, 130, 315}, "second row, 5 below the first");

    // Centred, and with the width controlled and expanded to the padded width.
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childControlWidth = true;
    // The padded width is 300 - 10 - 20 = 270, so both rows run from 10 to 280 whatever their own
    // widths. Heights are not controlled and stay at 50 and 60.
    group->childForceExpandWidth = true;
    group->SetLayout();
    // Rows take 115 of the 330 between the paddings, centred: 107.5 below the top padding.
    ExpectBox(Box(a), {10, 212.5f, 280, 262.5f}, "centred first row");
    ExpectBox(Box(b), {10, 147.5f, 280, 207.5f}, "centred second row");
}

TEST_F(WidgetLayoutTest, HorizontalGroupSharesLeftoverSpaceWhenExpanding) {
    Entity* panel = Panel({320, 100});
    auto* group = panel->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = true;
    group->childForceExpandHeight = true;
    std::vector<RectTransform*> items;
    for (float w : {50.0f, 100.0f}) {
        // The starting size of 1 by 1 must not show up in the result, since both axes are
        // controlled. No height is hinted, so the full height of 100 comes from expanding alone.
        items.push_back(Child(panel, {1, 1}));
        items.back()->entity()->AddComponent<LayoutElement>()->preferredWidth = w;
    }
    group->SetLayout();
    // 160 left over after 50 + 10 + 100, 80 to each.
    ExpectBox(Box(items[0]), {0, 0, 130, 100}, "left");
    // Starts after the first slot and the gap, 130 + 10 = 140, and is 100 + 80 = 180 wide, which
    // ends exactly at the panel's edge.
    ExpectBox(Box(items[1]), {140, 0, 320, 100}, "right");
    // Still 50 + 10 + 100 after the children were stretched, because controlled children are
    // measured by their hints and not by their rectangles.
    EXPECT_FLOAT_EQ(group->PreferredSize(0), 160);
}

TEST_F(WidgetLayoutTest, GridFillsRowsFromTheChosenCorner) {
    Entity* panel = Panel({330, 1000});
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child(panel, {1, 1}));
    grid->SetLayout();  // three fit across 330
    ExpectBox(Box(cells[0]), {0, 950, 100, 1000}, "first");
    ExpectBox(Box(cells[2]), {220, 950, 320, 1000}, "end of the first row");
    // One cell and one gap below the top: 1000 - 50 - 5 = 945.
    ExpectBox(Box(cells[3]), {0, 895, 100, 945}, "start of the second row");

    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->SetLayout();
    // Two columns take 210 of the 330. The block stays at the left because the alignment is
    // unchanged; only the filling order within it is mirrored, which puts the first cell at 110.
    ExpectBox(Box(cells[0]), {110, 950, 210, 1000}, "from the right: first");
    ExpectBox(Box(cells[1]), {0, 950, 100, 1000}, "from the right: second");
    // Index 4 is alone in row 2, and mirroring puts it in the right column. Its top is 1000 - 2 *
    // 55 = 890.
    ExpectBox(Box(cells[4]), {110, 840, 210, 890}, "third row");
    EXPECT_FLOAT_EQ(grid->PreferredSize(0), 210);
    // Five cells in two columns need three rows: 3 * 50 + 2 * 5 = 160.
    EXPECT_FLOAT_EQ(grid->PreferredSize(1), 160);
}

TEST_F(WidgetLayoutTest, FitterSizesAListToItsRowsAndTheFramePassLaysItOut) {
    Entity* list = Panel({200, 10});
    RectTransform::Of(list)->pivot = {0, 1};  // grows downwards from its top
    // The group is added before the fitter, so it is the one that runs the frame's pass for both.
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 4, 4};
    group->spacing = 2;
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(Child(list, {200, 30}));

    Runtime::Frame(0.02f);
    EXPECT_FLOAT_EQ(RectTransform::Of(list)->rect().height, 4 + 30 * 3 + 2 * 2 + 4);
    // The last row starts 4 + 2 * (30 + 2) = 68 below the top. The list's top stays at 0 as it
    // grows, so the row lies at negative heights.
    ExpectBox(Box(rows[2]), {0, -98, 200, -68}, "last row");

    // A label's text sets its preferred size.
    Entity* labelEntity = Entity::Create("Label", &list->transform());
    auto* label = labelEntity->AddComponent<Text>();
    label->text = "Armour";
    label->fontSize = 20;
    auto* labelFitter = labelEntity->AddComponent<ContentSizeFitter>();
    labelFitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Lays the tree out at once, without another frame. The label is fitted before the list, so
    // the list measures it at its new size.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(list));
    EXPECT_FLOAT_EQ(RectTransform::Of(labelEntity)->rect().width, label->preferredWidth());
    // The label is a fourth child, so the list gains another gap of 2 and the label's own height
    // on top of the earlier 102.
    EXPECT_GT(RectTransform::Of(list)->rect().height, 102.0f);
}
