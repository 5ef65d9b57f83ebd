// Placement of the reticle's marks over a fixed camera on the 1920 x 1080 headless screen. Expected positions are
// worked out here from the closed-form trajectory and the pinhole projection, in double precision.
#include "vehicles/sights/UserSightManager.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICircle.h"
#include "engine/ui/UILineRenderer.h"
#include "testing/engine/WidgetTestFixture.h"
#include "tests/support/TestSupport.h"
#include "vehicles/VehiclesTypes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace Halvorn::Core;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kG = 9.8;
// Width and height of the headless screen in pixels. Fractions are multiplied by these to get
// pixels, and their ratio, 16:9, widens the horizontal view in ViewX.
constexpr double kW = 1920.0, kH = 1080.0;

double Rad(double deg) { return deg * kPi / 180.0; }

// Fraction of the screen height at which a point (camera space, y up, z forward) appears.
double ViewY(double y, double z, double fovDeg) { return 0.5 + 0.5 * (y / z) / std::tan(Rad(fovDeg) / 2.0); }
// Fraction of the screen width of the direction `deg` to the right of the line of sight.
double ViewX(double deg, double fovDeg) {
    // fovDeg is the vertical angle of view, so the half-width of the picture at unit depth is
    // tan(fov/2) times the aspect ratio. For 1.2 degrees in a 10 degree view: 0.5 + 0.5 * 0.02095
    // / (0.08749 * 1.7778), about 0.567.
    return 0.5 + 0.5 * std::tan(Rad(deg)) / (std::tan(Rad(fovDeg) / 2.0) * (kW / kH));
}
// Drop of a shell after `range` metres of horizontal travel.
double Drop(double range, double v) { return 0.5 * kG * (range / v) * (range / v); }

using CD = UserSightData::Ballistic::CrosshairDistance;

// Scene shared by the tests: a camera away from the origin, a canvas with a rectangle stretched
// over it, and a manager wired to both. Nothing is built yet; a test fills `data` first and then
// calls Initialize or, in the editing test, runs a frame.
struct SightTest : WidgetTestFixture {
    Camera* camera = nullptr;
    RectTransform* sightRect = nullptr;
    UserSightManager* sight = nullptr;
    std::shared_ptr<UserSightData> data;

    // Tests that loop over cases call this again for each row, so every member is assigned afresh
    // here. A row must therefore set its data, velocity and view after the call, or they end up on
    // the previous row's objects.
    void SetUp() override {
        WidgetTestFixture::SetUp();
        data = std::make_shared<UserSightData>();
        Entity* cam = Entity::Create("Camera");
        cam->transform().SetPosition({10, 3, -20});
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 30.0f;
        Entity* canvas = Entity::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Entity* rect = Entity::Create("SightRect", &canvas->transform());
        sightRect = RectTransform::Of(rect);
        // Anchors at opposite corners with no size delta make the rectangle as large as the
        // canvas, so a fraction of the sight is also a fraction of the 1920 x 1080 screen.
        sightRect->anchorMin = {0, 0};
        sightRect->anchorMax = {1, 1};
        sightRect->sizeDelta = {0, 0};
        sight = Entity::Create("Vehicle")->AddComponent<UserSightManager>();
        sight->userSightData = data;
        sight->sightRect = sightRect;
        sight->vehicleCamera = camera;
        sight->velocity = 800.0f;
    }

    // Direct children in sibling order. The tests pick widgets by index, so they depend on the
    // order in which the manager creates them.
    std::vector<Entity*> Children() const {
        std::vector<Entity*> out;
        for (int i = 0; i < sightRect->transform().childCount(); ++i)
            out.push_back(sightRect->transform().GetChild(i)->entity());
        return out;
    }
    // Unlike Texts and Circles, this does not skip inactive entities. A scale with no marks still
    // takes up its index with an empty point list.
    std::vector<UILineRenderer*> Lines() const {
        std::vector<UILineRenderer*> out;
        for (Entity* e : Children())
            if (auto* l = e->GetComponent<UILineRenderer>()) out.push_back(l);
        return out;
    }
    // Inactive labels are left out, so the count is that of the labels on show and not of those
    // that exist.
    std::vector<Text*> Texts() const {
        std::vector<Text*> out;
        for (Entity* e : Children())
            if (auto* t = e->GetComponent<Text>(); t && e->activeSelf()) out.push_back(t);
        return out;
    }
    std::vector<UICircle*> Circles() const {
        std::vector<UICircle*> out;
        for (Entity* e : Children())
            if (auto* c = e->GetComponent<UICircle>(); c && e->activeSelf()) out.push_back(c);
        return out;
    }
    // First active label in child order with exactly this text, or null when there is none.
    Text* TextShowing(const std::string& s) const {
        for (Text* t : Texts())
            if (t->text == s) return t;
        return nullptr;
    }
    // Depth is dropped; the result is in screen pixels, which is why callers compare it with
    // fractions multiplied by kW and kH.
    static Vector2 ScreenPos(const Component* c) {
        const Vector3 p = c->GetComponent<RectTransform>()->position();
        return {p.x, p.y};
    }
};

}  // namespace

// Each row places a single notch and checks its height, its ends and its label. In the first row
// the flight takes 1.25 s and the drop is 7.656 m, so the notch sits at 0.5 - 0.5 * 0.007656 /
// tan(15 deg), about 0.4857 of the height.
TEST_F(SightTest, RangeNotchesSitWhereTheShellCrossesEachRange) {
    struct Case {
        const char* name;
        int range;
        float velocity, fov, pitch, yaw, fireAngle;
    } cases[] = {
        {"level, 1000 m at 800 m/s, 30 deg view", 1000, 800, 30, 0, 0, 0},
        {"slow shell, wide view", 1500, 300, 60, 0, 0, 0},
        {"camera pitched and turned: the scale stays", 800, 800, 15, 7, 40, 0},
        {"dialled elevation", 1200, 600, 30, 0, 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        UserSightData::Ballistic b;
        // The mark's fields are its range in metres, the number for its label and its notch size
        // as a fraction of the width. The 12.0 is shown as "12", without decimals.
        b.crosshairDistances = {{c.range, 12.0f, 0.02f}};
        b.horzOffSet = 0.01f;
        b.textHorzOffSet = 0.03f;
        data->ballistics = {b};
        sight->velocity = c.velocity;
        sight->fireAngle = c.fireAngle;
        camera->fieldOfView = c.fov;
        // Pitch and yaw go to the camera but not into the expected values: the scale is fixed to
        // the view, so turning the camera must not shift it.
        camera->transform().SetEulerAngles({c.pitch, c.yaw, 0});
        sight->Initialize();

        // In camera space the shell's path is the trajectory turned by the extra angle only.
        const double drop = Drop(c.range, c.velocity), a = Rad(c.fireAngle);
        // A negative fireAngle raises the path. With -2 degrees, 1200 m and 600 m/s the drop is
        // 19.6 m but the turn lifts the point by 41.9 m, so y is about +22.3 and the notch lies
        // above the centre, near 0.535.
        const double y = -drop * std::cos(a) - c.range * std::sin(a), z = -drop * std::sin(a) + c.range * std::cos(a);
        const double expectY = ViewY(y, z, c.fov);

        const std::vector<UILineRenderer*> lines = Lines();
        ASSERT_EQ(lines.size(), 4u);  // two centre lines, the range scale, the lead marks
        const UILineRenderer* scale = lines[2];
        ASSERT_EQ(scale->points.size(), 2u);
        EXPECT_NEAR(scale->points[0].y, expectY, 2e-4);
        EXPECT_NEAR(scale->points[1].y, expectY, 2e-4);
        // A notch starts 0.005 left of the offset centre and ends 0.005 plus its notch size to the
        // right of it, here from 0.505 to 0.535. Only the right end depends on the notch size.
        EXPECT_NEAR(scale->points[0].x, 0.01 + 0.495, 1e-6);
        EXPECT_NEAR(scale->points[1].x, 0.01 + 0.505 + 0.02, 1e-6);
        EXPECT_TRUE(scale->relativeSize);
        EXPECT_TRUE(scale->lineList);

        const std::vector<Text*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, "12");
        EXPECT_EQ(texts[0]->alignment, TextAnchor::MiddleLeft);
        const Vector2 at = ScreenPos(texts[0]);
        EXPECT_NEAR(at.x, (0.01 + 0.03 + 0.5) * kW, 0.05);
        // A quarter of a pixel is about 2.3e-4 of the height, roughly the tolerance given to the
        // notch itself, so label and notch have to agree.
        EXPECT_NEAR(at.y, expectY * kH, 0.25);
        TearDown();
    }
}

// Without ballistics or mil lines the sight has just five children: two centre lines, the free
// line, the circle and the text. That sequence is part of what is checked.
TEST_F(SightTest, TheSightIsBuiltFromItsDataAsWidgetsUnderTheRectangle) {
    data->centralLineHorzThickness = 4;
    data->centralLineVertThickness = 5;
    UserSightData::Line free;
    // Three points only make sense as a connected strip, since a line list takes its points in
    // pairs.
    free.points = {{0.4f, 0.4f}, {0.45f, 0.45f}, {0.5f, 0.4f}};
    free.thickness = 3;
    free.isRelativeSize = true;
    free.isOverrideColor = true;
    free.color = Color::Red();
    data->lines = {free};
    UserSightData::Circle ring;
    ring.radius = 0.01f;
    ring.pos = {0.05f, -0.02f};
    ring.thickness = 1.5f;
    ring.isFill = false;
    data->circles = {ring};
    UserSightData::UIText label;
    label.text = "x4";
    label.pos = {-0.1f, 0.2f};
    label.size = {80, 30};
    label.textAlignment = TextAnchor::LowerRight;
    data->uiTexts = {label};
    sight->Initialize();

    const std::vector<Entity*> children = Children();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0]->name, "Line");
    EXPECT_EQ(children[1]->name, "Line");
    EXPECT_EQ(children[2]->name, "Line");
    EXPECT_EQ(children[3]->name, "Circle");
    EXPECT_EQ(children[4]->name, "Text");

    const std::vector<UILineRenderer*> lines = Lines();
    // Points are fractions of the rectangle, copied from constants and not computed, so exact
    // comparison is fine here.
    EXPECT_EQ(lines[0]->points, (std::vector<Vector2>{{0, 0.5f}, {1, 0.5f}}));
    EXPECT_EQ(lines[0]->lineThickness, 4);
    EXPECT_EQ(lines[1]->points, (std::vector<Vector2>{{0.5f, 1}, {0.5f, 0}}));
    EXPECT_EQ(lines[1]->lineThickness, 5);
    EXPECT_EQ(lines[2]->points, free.points);
    EXPECT_FALSE(lines[2]->lineList);  // a strip
    EXPECT_EQ(lines[2]->color, Color::Red());
    // Each line's own rectangle must cover the whole sight, or its fractional points would be
    // scaled to something smaller. Raycasts are off, so the lines do not catch the pointer.
    for (const UILineRenderer* l : lines) {
        const RectTransform* rt = l->GetComponent<RectTransform>();
        EXPECT_EQ(rt->anchorMin, Vector2(0, 0));
        EXPECT_EQ(rt->anchorMax, Vector2(1, 1));
        EXPECT_EQ(rt->offsetMin(), Vector2(0, 0));
        EXPECT_EQ(rt->offsetMax(), Vector2(0, 0));
        EXPECT_FALSE(l->raycastTarget);
    }
    EXPECT_EQ(lines[0]->color, Color::Black());
    EXPECT_TRUE(lines[0]->lineList);

    const UICircle* circle = children[3]->GetComponent<UICircle>();
    // The radius is a fraction of the screen width: 0.01 * 1920 * 2 gives a diameter of 38.4
    // pixels.
    EXPECT_NEAR(circle->diameter(), 0.01 * kW * 2, 1e-3);
    EXPECT_FALSE(circle->fill);
    EXPECT_EQ(circle->thickness, 1.5f);
    EXPECT_EQ(circle->color, Color::Black());
    const RectTransform* crt = circle->GetComponent<RectTransform>();
    EXPECT_EQ(crt->anchorMin, Vector2(0.5f, 0.5f));
    EXPECT_EQ(crt->pivot, Vector2(0.5f, 0.5f));
    EXPECT_NEAR(crt->anchoredPosition.x, 0.05 * kW, 1e-3);
    // The vertical offset is scaled by the width too, not the height: -0.02 gives -38.4 pixels,
    // where the height would give -21.6. One unit is thus equally long on both axes.
    EXPECT_NEAR(crt->anchoredPosition.y, -0.02 * kW, 1e-3);

    const Text* text = children[4]->GetComponent<Text>();
    EXPECT_EQ(text->text, "x4");
    // The label sets neither font, size nor colour, so these are the defaults.
    EXPECT_EQ(text->font, "Arial.ttf");
    EXPECT_EQ(text->fontSize, 12);
    EXPECT_EQ(text->color, Color::Black());
    EXPECT_EQ(text->alignment, TextAnchor::LowerRight);
    const RectTransform* trt = text->GetComponent<RectTransform>();
    // The size is taken in pixels as it stands, while the position below is a fraction of the
    // width.
    EXPECT_EQ(trt->sizeDelta, Vector2(80, 30));
    EXPECT_NEAR(trt->anchoredPosition.x, -0.1 * kW, 1e-3);
    EXPECT_NEAR(trt->anchoredPosition.y, 0.2 * kW, 1e-3);
}

TEST_F(SightTest, ChangingTheZoomMovesEveryRangeAndMilMarkAtOnceAndNothingElse) {
    UserSightData::Ballistic b;
    // The third mark's label number is 0, which means a notch without a label; the same goes for
    // the lead mark at -20. Five marks therefore give only three labels.
    b.crosshairDistances = {{400, 4, 0.01f}, {800, 8, 0.01f}, {1200, 0, 0.005f}};
    b.crosshairHorRanges = {{-20, 0, 0.01f}, {20, 2, 0.01f}};
    data->ballistics = {b};
    UserSightData::LineThousandth mil;
    mil.range = 10;
    mil.points = {{0, -0.01f}, {0, 0.01f}};
    data->lineThousandths = {mil};
    UserSightData::Line free;
    free.points = {{0.2f, 0.2f}, {0.3f, 0.3f}};
    free.isRelativeSize = true;
    data->lines = {free};
    UserSightData::Circle dot;
    dot.radius = 0.002f;
    data->circles = {dot};
    UserSightData::UIText label;
    label.text = "Range";
    label.pos = {0.1f, -0.1f};
    data->uiTexts = {label};
    sight->Initialize();
    Runtime::Frame(1.0f / 60.0f);

    // Copies the geometry by value, because the widgets are changed in place by the next
    // recompute. The entity pointers are kept as well, to tell a moved widget from a recreated
    // one.
    auto snapshot = [&] {
        std::vector<std::vector<Vector2>> lines;
        for (const UILineRenderer* l : Lines()) lines.push_back(l->points);
        std::vector<Vector2> texts, circles;
        for (const Text* t : Texts()) texts.push_back(ScreenPos(t));
        for (const UICircle* c : Circles()) circles.push_back({c->diameter(), ScreenPos(c).x});
        return std::make_tuple(lines, texts, circles, Children());
    };
    const auto [lines0, texts0, circles0, children0] = snapshot();
    // Centre lines, range scale, lead marks, free line, mil line; circle; texts "Range", "4", "8", "2".
    ASSERT_EQ(lines0.size(), 6u);
    ASSERT_EQ(texts0.size(), 4u);

    // The same zoom again changes nothing.
    Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(std::get<0>(snapshot()), lines0);

    camera->fieldOfView = 10.0f;
    Runtime::Frame(1.0f / 60.0f);
    // The manager keeps the view angle it last worked with, and a frame is enough for it to pick
    // up a new one without any request.
    EXPECT_EQ(sight->fov, 10.0f);
    const auto [lines1, texts1, circles1, children1] = snapshot();
    // Same entities in the same order: a recompute moves the existing labels and does not destroy
    // or add any.
    EXPECT_EQ(children1, children0) << "marks reuse their labels";

    EXPECT_EQ(lines1[0], lines0[0]);
    EXPECT_EQ(lines1[1], lines0[1]);
    EXPECT_EQ(lines1[4], lines0[4]);  // free line
    EXPECT_EQ(circles1, circles0);

    // Every range notch moved down, away from the centre, by the zoom's ratio.
    ASSERT_EQ(lines1[2].size(), 6u);
    // Points come in pairs, so i / 2 is the mark's index. The 800 m mark, with a drop of 4.9 m,
    // goes from about 0.489 of the height in the 30 degree view to 0.465 at 10 degrees.
    for (std::size_t i = 0; i < 6; ++i) {
        const int range = b.crosshairDistances[i / 2].range;
        EXPECT_NEAR(lines1[2][i].y, ViewY(-Drop(range, 800), range, 10), 2e-4) << i;
        EXPECT_LT(lines1[2][i].y, lines0[2][i].y) << i;
    }
    // Lead marks and the mil line moved sideways.
    const double ussr = 360.0 / 6000.0;
    // Two points per lead mark, lower end first. Zoom changes only x; the ends stay at 0.5 minus
    // and plus the notch size of 0.01.
    ASSERT_EQ(lines1[3].size(), 4u);
    EXPECT_NEAR(lines1[3][0].x, ViewX(-20 * ussr, 10), 1e-4);
    EXPECT_NEAR(lines1[3][2].x, ViewX(20 * ussr, 10), 1e-4);
    EXPECT_NEAR(lines1[3][2].y, 0.49, 1e-6);
    EXPECT_NEAR(lines1[3][3].y, 0.51, 1e-6);
    EXPECT_NEAR(lines0[3][2].x, ViewX(20 * ussr, 30), 1e-4);
    ASSERT_EQ(lines1[5].size(), 2u);
    EXPECT_NEAR(lines1[5][0].x, ViewX(10 * ussr, 10), 1e-4);
    EXPECT_NEAR(lines1[5][0].y, 0.49, 1e-6);
    EXPECT_NEAR(lines1[5][1].y, 0.51, 1e-6);
    EXPECT_NE(lines1[5], lines0[5]);
    // Their labels follow (the texts are the marks' "4", "8", "2", then the sight's own).
    ASSERT_EQ(Texts()[2]->text, "2");
    ASSERT_EQ(Texts()[3]->text, "Range");
    // Only the first three labels belong to marks. "Range" comes last and has a fixed place, so it
    // must not move.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(texts1[i], texts0[i]) << i;
    EXPECT_EQ(texts1[3], texts0[3]);
    const Vector2 lead = ScreenPos(TextShowing("2"));
    EXPECT_NEAR(lead.x, ViewX(20 * ussr, 10) * kW, 0.3);
    // The label hangs 0.005 of the height below the notch's lower end at 0.49, whatever the zoom.
    EXPECT_NEAR(lead.y, 0.485 * kH, 1e-3);
}

// One mil line at 150 is enough to tell the units apart: 1/6000 of a turn puts it 9 degrees out,
// at about 0.666 of the width, and 1/6400 puts it 8.4375 degrees out, at about 0.656.
TEST_F(SightTest, MilsAreMeasuredInTheSightsUnitAndAnUnknownUnitCountsAsOneSixThousandth) {
    struct Case {
        int thousandth;
        double turnFraction;
    } cases[] = {{0, 1.0 / 6000}, {1, 1.0 / 6400}, {2, 0.00015915964}, {3, 1.0 / 6000}, {-1, 1.0 / 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thousandth);
        SetUp();
        // The cast lets 3 and -1 through as values outside the known units; both have to give the
        // same result as 0.
        data->thousandth = static_cast<UserSightData::Thousandth>(c.thousandth);
        // With the centre lines off and no ballistics, the mil line is the only line left and has
        // index 0.
        data->drawCentralLineHorz = data->drawCentralLineVert = false;
        UserSightData::LineThousandth mil;
        mil.range = 150;
        mil.points = {{-0.01f, 0.0f}, {0.01f, 0.0f}};
        data->lineThousandths = {mil};
        sight->Initialize();
        const std::vector<UILineRenderer*> lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        const double shift = ViewX(150 * c.turnFraction * 360.0, 30);
        // The line's own points are screen offsets added after the projection, so the 0.01 to each
        // side does not depend on the angle or the zoom.
        EXPECT_NEAR(lines[0]->points[0].x, shift - 0.01, 1e-5);
        EXPECT_NEAR(lines[0]->points[1].x, shift + 0.01, 1e-5);
        EXPECT_NEAR(lines[0]->points[0].y, 0.5, 1e-6);
        EXPECT_FALSE(lines[0]->lineList);
        TearDown();
    }
}

// In circle mode a mark's place on the dial is its share of the last mark's fall. Here the falls
// are 2.5, 10 and 40 m, so the marks stand at 1/16, 1/4 and the whole of radialAngle.
TEST_F(SightTest, TheRadialScaleSharesTheLastMarksFallAndTurnsBackWithTheElevation) {
    UserSightData::Ballistic b;
    // With dynamicVelocity off the scale uses its own 700 m/s and ignores the 800 set on the
    // manager.
    b.dynamicVelocity = false;
    b.defaultVelocity = 700;
    b.crosshairDistances = {{500, 5, 0.02f}, {1000, 10, 0.02f}, {2000, 20, 0.04f}};
    const double v = 700, last = 2000;
    // 0.4 of the shorter side, 432 pixels on this screen, so the dial fits in both directions.
    const double radius = std::min(0.4 * kW, 0.4 * kH);

    // Fall of the shell across the line of sight for a level camera, with the gun raised by -offset degrees.
    auto fall = [&](double range, double offsetDeg) {
        const double a = Rad(offsetDeg);
        return -Drop(range, v) * std::cos(a) - range * std::sin(a);
    };
    for (float fireAngle : {0.0f, -3.0f}) {
        SCOPED_TRACE(fireAngle);
        SetUp();
        data->circleMode = true;
        data->drawCentralLineHorz = data->drawCentralLineVert = false;
        data->ballistics = {b};
        // Read after SetUp, since that call has just replaced the data object.
        const double edge = data->circleEdge;
        sight->fireAngle = fireAngle;
        sight->Initialize();
        const double L = fall(last, 0);
        // The elevation's share is computed from the sine of the angle in degrees.
        const double d = fireAngle == 0 ? 0.01 : v * v * 2 * std::sin(Rad(fireAngle)) / kG;
        // In the level case both falls are equal and the term is zero, whatever d is. Otherwise L
        // is negative, so turnBack is negative too, and subtracting it below turns the marks
        // against the direction in which growing range moves them.
        const double turnBack = std::fabs(fall(d, 0) - fall(d, fireAngle)) / L * data->radialAngle;

        const std::vector<UICircle*> rings = Circles();
        const std::vector<Text*> texts = Texts();
        const std::vector<UILineRenderer*> lines = Lines();
        ASSERT_EQ(rings.size(), 3u);
        ASSERT_EQ(texts.size(), 3u);
        ASSERT_EQ(lines.size(), 2u);  // the radial scale, the (empty) lead marks
        // This scale is given in pixels from the rectangle's lower left corner, not in fractions.
        // Hence the centre, (960, 540), is added to the points below but not to the rings and
        // labels, which are anchored at the middle.
        EXPECT_FALSE(lines[0]->relativeSize);
        ASSERT_EQ(lines[0]->points.size(), 6u);
        const Vector2 centre(kW / 2, kH / 2);
        for (std::size_t i = 0; i < 3; ++i) {
            const CD& mark = b.crosshairDistances[i];
            const double angle = Rad(data->initialRadialAngle - turnBack - fall(mark.range, 0) / L * data->radialAngle);
            const double dx = std::cos(angle) * radius, dy = std::sin(angle) * radius;
            const Vector2 ring = rings[i]->GetComponent<RectTransform>()->anchoredPosition;
            EXPECT_NEAR(ring.x, dx * edge, 0.05) << i;
            EXPECT_NEAR(ring.y, dy * edge, 0.05) << i;
            EXPECT_NEAR(rings[i]->diameter(), 10, 1e-4);
            EXPECT_FALSE(rings[i]->fill);
            EXPECT_EQ(rings[i]->arcSteps, 25);
            EXPECT_EQ(rings[i]->thickness, 2);
            const Vector2 label = texts[i]->GetComponent<RectTransform>()->anchoredPosition;
            EXPECT_NEAR(label.x, dx * (edge - data->circleTextOffSet), 0.05) << i;
            EXPECT_NEAR(label.y, dy * (edge - data->circleTextOffSet), 0.05) << i;
            EXPECT_EQ(texts[i]->GetComponent<RectTransform>()->sizeDelta, Vector2(70, 50));
            EXPECT_EQ(texts[i]->alignment, TextAnchor::MiddleCenter);
            // A notch begins at this share of the radius and runs inward by its notch size: 0.02
            // is 8.64 pixels and 0.04 is 17.28.
            const double inner = edge - data->circleNotchOffSet;
            EXPECT_NEAR(lines[0]->points[2 * i].x, centre.x + dx * inner, 0.05) << i;
            EXPECT_NEAR(lines[0]->points[2 * i].y, centre.y + dy * inner, 0.05) << i;
            EXPECT_NEAR(lines[0]->points[2 * i + 1].x, centre.x + dx * (inner - mark.notchSize), 0.05) << i;
        }
        if (fireAngle == 0) {
            // Level: the last mark half a turn from the top, straight below the centre.
            EXPECT_NEAR(rings[2]->GetComponent<RectTransform>()->anchoredPosition.y, -radius * edge, 0.05);
        }
        TearDown();
    }
}

// Each row has input for which the placement has no usable result. Such marks must disappear,
// label included, without upsetting the others.
TEST_F(SightTest, MarksThatCannotBePlacedAreLeftOut) {
    struct Case {
        const char* name;
        bool circleMode;
        std::vector<CD> ranges, leads;
        float velocity;
        // Expected counts after a recompute. A placed mark gives two points, so 2 means one mark.
        // In the third row 1600 mils are 96 degrees, beyond the side of the camera, while 30 mils
        // are 1.8 degrees and stay; with the range mark that leaves two labels.
        std::size_t rangePoints, leadPoints, texts;
    } cases[] = {
        {"a radial scale without marks", true, {}, {}, 800, 0, 0, 0},
        {"a shell without velocity", false, {{500, 5, 0.01f}}, {}, 0, 0, 0, 0},
        {"a lead mark behind the camera", false, {{500, 5, 0.01f}}, {{1600, 16, 0.01f}, {30, 3, 0.01f}}, 800, 2, 2, 2},
        {"a radial scale whose last mark is at the muzzle", true, {{0, 1, 0.01f}}, {}, 800, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Captures the log for the row, because leaving a mark out is normal and must not be
        // reported.
        TestSupport::LogCapture log;
        data->circleMode = c.circleMode;
        data->drawCentralLineHorz = data->drawCentralLineVert = false;
        UserSightData::Ballistic b;
        b.crosshairDistances = c.ranges;
        b.crosshairHorRanges = c.leads;
        data->ballistics = {b};
        sight->velocity = c.velocity;
        sight->Initialize();
        // Computes everything a second time, so the counts below also show that points are
        // replaced and not appended.
        sight->OnRequestRecaculate.Invoke();
        const std::vector<UILineRenderer*> lines = Lines();
        // Both scales keep their line objects even when they have no points.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->points.size(), c.rangePoints);
        EXPECT_EQ(lines[1]->points.size(), c.leadPoints);
        // Dividing by a zero velocity or by a last fall of zero would give infinite or undefined
        // coordinates; none may reach a widget.
        for (const UILineRenderer* l : lines)
            for (const Vector2& p : l->points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_EQ(Texts().size(), c.texts);
        for (const Text* t : Texts()) EXPECT_TRUE(std::isfinite(ScreenPos(t).x) && std::isfinite(ScreenPos(t).y));
        EXPECT_TRUE(Circles().empty());
        EXPECT_EQ(log.entries().size(), 0u);
        TearDown();
    }
}

// Initialize is not called here: with isEditing set, the first frame builds the sight and later
// frames recompute it.
TEST_F(SightTest, AnEditedSightBuildsItselfAndFollowsEveryChangeEachFrame) {
    UserSightData::Ballistic b;
    b.crosshairDistances = {{1000, 10, 0.01f}};
    data->ballistics = {b};
    sight->isEditing = true;
    Runtime::Frame(1.0f / 60.0f);
    ASSERT_EQ(Lines().size(), 4u);
    const float before = Lines()[2]->points[0].y;
    Entity* label = Texts()[0]->entity();

    // Nobody asks for a recompute; the editor's frame does it.
    sight->fireAngle = -1.0f;
    Runtime::Frame(1.0f / 60.0f);
    // One degree of elevation lifts the 1000 m point by 17.45 m against a drop of 7.66 m, so the
    // notch climbs from about 0.486 to 0.518.
    EXPECT_GT(Lines()[2]->points[0].y, before);
    EXPECT_EQ(Texts()[0]->entity(), label);
    // Still four lines and one label, so the second frame updated the sight and did not build
    // another.
    EXPECT_EQ(Children().size(), 5u);
}

TEST_F(SightTest, AnAskedRecomputeFollowsTheAmmunitionAndTheElevation) {
    UserSightData::Ballistic b;
    b.crosshairDistances = {{1000, 10, 0.01f}};
    data->ballistics = {b};
    sight->Initialize();
    Runtime::Frame(1.0f / 60.0f);
    const float fast = Lines()[2]->points[0].y;
    sight->velocity = 400.0f;
    Runtime::Frame(1.0f / 60.0f);
    // A new velocity alone is not noticed, unlike a new zoom; whoever changes the ammunition has
    // to invoke the request.
    EXPECT_EQ(Lines()[2]->points[0].y, fast) << "a plain sight waits to be asked";
    sight->OnRequestRecaculate.Invoke();
    // Halving the velocity makes the drop four times as large, 30.6 m, which puts the notch at
    // about 0.443.
    EXPECT_NEAR(Lines()[2]->points[0].y, ViewY(-Drop(1000, 400), 1000, 30), 2e-4);
    // One handler for each scale, subscribed once; a higher count would mean that handlers pile
    // up.
    EXPECT_EQ(sight->OnRequestRecaculate.Count(), 2u);  // range scale and lead marks
}

// Needs no scene, so it runs without the fixture; only the registration call has to come before
// the lookups.
TEST(SightDrawingTypes, BothComponentsAreRegisteredByName) {
    RegisterVehiclesTypes();
    EXPECT_TRUE(ComponentRegistry::Contains("UserSightManager"));
    EXPECT_TRUE(ComponentRegistry::Contains("UserSightBar"));
}
