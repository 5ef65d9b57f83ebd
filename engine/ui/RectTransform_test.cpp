// Rectangles from anchors, canvases spanning the screen, scaler factors and screen points in rectangles.
#include "engine/ui/RectTransform.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Checks rectangle layout against numbers worked out by hand, from loose panels to scaled
// canvases, and maps screen points back into rectangles. Both the runtime and the screen are reset
// around each test, because entities and the resolution are shared state and some tests change the
// resolution. The expected values rest on the 1920 x 1080 screen that the reset gives. Tests set
// the public fields directly and then query; no layout call is needed, since the world queries
// apply the layout themselves.
struct UiRectTransformTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        Screen::Reset();
    }
    void TearDown() override {
        Runtime::Reset();
        Screen::Reset();
    }
};

// The new rectangle starts with the defaults, centred anchors and a size of 100 x 100, so tests
// set just the fields that differ.
RectTransform* Child(Entity* parent, const char* name) {
    return RectTransform::Of(Entity::Create(name, &parent->transform()));
}

// Ignores z and allows a small tolerance, since the corners come out of float transforms.
void ExpectNear(const Vector3& a, const Vector2& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

}  // namespace

TEST_F(UiRectTransformTest, SizeAndPlacementFollowAnchorsPivotAndOffsets) {
    // A loose 400 x 200 parent centred on the world origin: its rectangle runs from (-200, -100) to (200, 100).
    Entity* root = Entity::Create("Panel");
    RectTransform::Of(root)->sizeDelta = {400, 200};

    // One row per anchor arrangement. For the centred row the pivot sits at (10, 20) and half the
    // size is (50, 25), so the lower left corner is (-40, -5). For the strip the pivot is on the
    // parent's top edge at y = 100, and a height of 40 puts its lower edge at 60.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector2 size;        // expected rect size
        Vector2 lowerLeft;   // expected world position of the lower left corner
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {100, 50}, {-40, -5}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}, {-200, -100}},
        {"inset by 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {380, 180}, {-190, -90}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {10, 10}, {-195, -95}},
        {"top right, pivot top right", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {30, 30}, {30, 30}, {170, 70}},
        {"full-width strip at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {400, 40}, {-200, 60}},
    };
    for (const auto& c : cases) {
        // A fresh child per row, so no setting carries over from the row before.
        RectTransform* rt = Child(root, c.name);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        EXPECT_FLOAT_EQ(rt->rect().width, c.size.x) << c.name;
        EXPECT_FLOAT_EQ(rt->rect().height, c.size.y) << c.name;
        const auto corners = rt->GetWorldCorners();
        ExpectNear(corners[0], c.lowerLeft, c.name);
        // Corner 2 is the upper right; nothing here is scaled or rotated, so it lies exactly one
        // size away from the lower left.
        ExpectNear(corners[2], c.lowerLeft + c.size, c.name);
    }
}

TEST_F(UiRectTransformTest, OffsetsAndSizeWithCurrentAnchorsEditTheSameRectangle) {
    Entity* root = Entity::Create("Panel");
    RectTransform::Of(root)->sizeDelta = {400, 200};
    RectTransform* rt = Child(root, "Fill");
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // The child still has its default sizeDelta of 100 here. Setting the minimum to 10 makes it 40
    // horizontally, and setting the maximum to -30 then makes it -40, so the width is 400 - 40 =
    // 360.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_FLOAT_EQ(rt->rect().width, 360);
    EXPECT_FLOAT_EQ(rt->rect().height, 140);
    // The parent's lower left is (-200, -100), and the offsets (10, 20) move it to (-190, -80).
    ExpectNear(rt->GetWorldCorners()[0], {-190, -80}, "lower left");
    ExpectNear(rt->GetWorldCorners()[2], {170, 60}, "upper right");

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
    // The anchors still span the parent's 400 units, so a width of 100 needs 100 - 400 = -300.
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, -300);
}

TEST_F(UiRectTransformTest, RootCanvasSpansTheScreenAndItsScalerSetsTheUnits) {
    Entity* canvasEntity = Entity::Create("Canvas");
    canvasEntity->AddComponent<Canvas>();
    RectTransform* canvasRect = RectTransform::Of(canvasEntity);
    EXPECT_TRUE(canvasRect->drivenByCanvas());
    // Without a scaler one unit is one pixel, so the rectangle equals the screen size.
    EXPECT_FLOAT_EQ(canvasRect->rect().width, 1920);
    EXPECT_FLOAT_EQ(canvasRect->rect().height, 1080);

    RectTransform* full = Child(canvasEntity, "Full");
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    ExpectNear(full->GetWorldCorners()[0], {0, 0}, "screen lower left");
    ExpectNear(full->GetWorldCorners()[2], {1920, 1080}, "screen upper right");

    // Laid out for 800 x 600 and matched on width: 2.4 pixels per unit on a 1920 wide screen.
    auto* scaler = canvasEntity->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};
    scaler->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvasRect->rect().width, 800);
    // The height follows from the screen and not from the reference: 1080 / 2.4 = 450, although
    // the reference height is 600.
    EXPECT_FLOAT_EQ(canvasRect->rect().height, 450);

    RectTransform* corner = Child(canvasEntity, "TopRight");
    // With anchors and pivot all at the upper right and no anchored position, the corner stays on
    // the screen's corner at any scale.
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    corner->sizeDelta = {100, 100};
    ExpectNear(corner->GetWorldCorners()[2], {1920, 1080}, "pinned to the corner");
    // World units are pixels: 1920 - 240 = 1680 and 1080 - 240 = 840.
    ExpectNear(corner->GetWorldCorners()[0], {1680, 840}, "100 units are 240 pixels");

    // A new resolution takes effect at once.
    Screen::SetResolution(1280, 720, false);
    ExpectNear(corner->GetWorldCorners()[2], {1280, 720}, "after the resolution change");
    // The scale is now 1280 / 800 = 1.6, so 100 units take 160 pixels: 1280 - 160 = 1120 and 720 -
    // 160 = 560.
    ExpectNear(corner->GetWorldCorners()[0], {1120, 560}, "1.6 pixels per unit");
}

TEST_F(UiRectTransformTest, ScalerFactorsForEachMode) {
    auto* scaler = Entity::Create("Canvas")->AddComponent<CanvasScaler>();
    using M = CanvasScaler::ScaleMode;
    using S = CanvasScaler::ScreenMatchMode;
    // The screen size is part of each row and passed in directly, so the real resolution stays
    // untouched. Against the 800 x 600 reference, 1600 x 900 gives ratios of 2.0 and 1.5: Expand
    // takes the smaller, Shrink the larger, and a weight of 0.5 their geometric mean.
    struct Case {
        M mode;
        S match;
        float weight;
        float constant;
        int w, h;
        float expected;
    } cases[] = {
        {M::ConstantPixelSize, S::MatchWidthOrHeight, 0, 1.5f, 1920, 1080, 1.5f},
        {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 1, 1600, 900, 2.0f},    // width 1600 / 800
        {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, 1, 1600, 900, 1.5f},    // height 900 / 600
        {M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0.5f, 1, 1600, 900, 1.7320508f},  // sqrt(2 * 1.5)
        {M::ScaleWithScreenSize, S::Expand, 0, 1, 1600, 900, 1.5f},
        {M::ScaleWithScreenSize, S::Shrink, 0, 1, 1600, 900, 2.0f},
    };
    // One scaler serves all rows, so each pass sets every field the result may depend on.
    for (const auto& c : cases) {
        scaler->uiScaleMode = c.mode;
        scaler->screenMatchMode = c.match;
        scaler->matchWidthOrHeight = c.weight;
        scaler->scaleFactor = c.constant;
        scaler->referenceResolution = {800, 600};
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.w, c.h), c.expected, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " match " << static_cast<int>(c.match) << " weight " << c.weight;
    }

    TestSupport::LogCapture log;
    scaler->uiScaleMode = M::ScaleWithScreenSize;
    // A reference width of 0 leaves no usable ratio, so the scaler must fall back to a factor of
    // 1.
    scaler->referenceResolution = {0, 600};
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(1920, 1080), 1.0f);
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(1920, 1080), 1.0f);
    EXPECT_EQ(log.Count("referenceResolution must be positive"), 1);  // said once, not every frame
}

TEST_F(UiRectTransformTest, RootCanvasIsFoundUpTheParents) {
    Entity* outer = Entity::Create("Outer");
    Canvas* outerCanvas = outer->AddComponent<Canvas>();
    Entity* nested = Entity::Create("Nested", &outer->transform());
    Canvas* nestedCanvas = nested->AddComponent<Canvas>();
    Entity* leaf = Entity::Create("Leaf", &nested->transform());

    // The search from the leaf passes the nested canvas and ends at the outermost one, whereas
    // GetComponentInParent below stops at the nearest.
    EXPECT_EQ(Canvas::FindRootCanvas(leaf), outerCanvas);
    EXPECT_EQ(nestedCanvas->rootCanvas(), outerCanvas);
    EXPECT_EQ(leaf->GetComponentInParent<Canvas>(), nestedCanvas);
    EXPECT_TRUE(outerCanvas->isRootCanvas());
    EXPECT_FALSE(nestedCanvas->isRootCanvas());
    EXPECT_EQ(Canvas::FindRootCanvas(Entity::Create("Elsewhere")), nullptr);
    // The nested canvas is active too but is left out of the list, as it is drawn under its root.
    EXPECT_EQ(Canvas::RootCanvases(), std::vector<Canvas*>{outerCanvas});

    // Deactivating the entity is enough to take its canvas off the list; nothing is destroyed.
    outer->SetActive(false);
    EXPECT_TRUE(Canvas::RootCanvases().empty());
}

TEST_F(UiRectTransformTest, ScreenPointsMapIntoPlainAndRotatedRectangles) {
    Entity* canvas = Entity::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* box = Child(canvas, "Box");
    // Anchoring to the lower left corner makes anchoredPosition equal the pivot's screen position,
    // so the box covers x 400 to 600 and y 250 to 350.
    box->anchorMin = box->anchorMax = {0, 0};
    box->anchoredPosition = {500, 300};
    box->sizeDelta = {200, 100};

    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {550, 320}, local));
    // Local points are measured from the pivot: 550 - 500 = 50 and 320 - 300 = 20.
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 20, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {401, 251}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {399, 300}));

    // Turned a quarter turn, the box is 100 wide and 200 high on the screen.
    box->transform().SetLocalEulerAngles({0, 0, 90});
    // The turned box covers x 450 to 550 and y 200 to 400. Both points would give the opposite
    // answer if the rotation were ignored or lost when the layout is applied.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {500, 390}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {590, 300}));
}

TEST_F(UiRectTransformTest, SettingTheWorldPositionMovesTheAnchoredPosition) {
    Entity* canvas = Entity::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* marker = Child(canvas, "Marker");
    marker->anchorMin = marker->anchorMax = {0.5f, 0.5f};
    marker->SetPosition({1000, 600, 0});
    // The anchors sit at the screen's centre (960, 540), so the offset is 1000 - 960 = 40 and 600
    // - 540 = 60.
    EXPECT_NEAR(marker->anchoredPosition.x, 40, 1e-3f);
    EXPECT_NEAR(marker->anchoredPosition.y, 60, 1e-3f);
    ExpectNear(marker->position(), {1000, 600}, "reads back");

    TestSupport::LogCapture log;
    // The root canvas takes its place from the screen, so the call must warn instead of moving it.
    RectTransform::Of(canvas)->SetPosition({5, 5, 0});
    EXPECT_TRUE(log.Contains("placed by the screen"));
    EXPECT_EQ(RectTransform::Of(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("no entity given"));
}

TEST_F(UiRectTransformTest, ScreenRefusesSizesBelowOnePixel) {
    TestSupport::LogCapture log;
    Screen::SetResolution(0, 768, true);
    Screen::SetResolution(1024, -1, true);
    // Each refused call had one valid dimension, 768 or 1024, and neither may be taken over on its
    // own.
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(log.CountType(LogType::Error), 2);
    Screen::SetResolution(1024, 768, false);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_FALSE(Screen::fullScreen());
}
