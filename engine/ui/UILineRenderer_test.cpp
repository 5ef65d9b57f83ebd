// Line renderer meshes: one quad per segment of a strip or a list, placed in the rectangle and as thick as asked.
#include "engine/ui/UILineRenderer.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Checks line meshes by counting vertices and indices and by measuring their bounds. The tests
// share a rectangle of 200 by 100 centred on the origin, so its lower left corner, from which
// points are measured, is (-100, -50). The line is recreated for each test, which also clears its
// warn-once flag.
struct WidgetLineTest : ::testing::Test {
    UILineRenderer* line = nullptr;
    void SetUp() override {
        Runtime::Reset();
        Entity* e = Entity::Create("Line");
        RectTransform::Of(e)->sizeDelta = {200, 100};  // -100..100 by -50..50
        line = e->AddComponent<UILineRenderer>();
    }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(WidgetLineTest, StripsAndListsMakeOneQuadPerSegment) {
    // The same four points make two quads as a list but three as a strip, 8 vertices against 12.
    // In the last case the first two points coincide, so just the second segment yields a quad.
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        bool list;
        std::size_t vertices;
    } cases[] = {
        {"no segment", {{0, 0}}, false, 0},
        {"strip of three points", {{0, 0}, {1, 0}, {1, 1}}, false, 8},
        {"list of two pairs", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, true, 8},
        {"strip through the same four points", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, false, 12},
        {"zero-length segment draws nothing", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}}, false, 4},
    };
    // Points are fractions here, so a step of 1 spans a whole side of the rectangle.
    line->relativeSize = true;
    for (const auto& c : cases) {
        line->points = c.points;
        line->lineList = c.list;
        const UIMesh m = line->BuildMesh();
        EXPECT_EQ(m.vertices.size(), c.vertices) << c.name;
        // A quad has 4 vertices and 6 indices, so 8 vertices need 8 / 4 * 6 = 12 indices.
        EXPECT_EQ(m.indices.size(), c.vertices / 4 * 6) << c.name;
    }
}

TEST_F(WidgetLineTest, PointsAreMeasuredFromTheLowerLeftCornerInUnitsOrFractions) {
    // The sight's horizontal centre line: across the whole rectangle at half height, 2 thick.
    line->points = {{0, 0.5f}, {1, 0.5f}};
    line->relativeSize = true;
    // The thickness is not scaled by relativeSize: height 0.5 maps to y 0, and half of 2 on either
    // side gives -1 to 1.
    line->lineThickness = 2;
    Vector2 lo, hi;
    line->BuildMesh().Bounds(lo, hi);
    EXPECT_NEAR(lo.x, -100, 1e-4f);
    EXPECT_NEAR(hi.x, 100, 1e-4f);
    EXPECT_NEAR(lo.y, -1, 1e-4f);
    EXPECT_NEAR(hi.y, 1, 1e-4f);

    // The same points without relative size are units from the corner.
    line->relativeSize = false;
    // x is -100 + 10 = -90, widened by 2 on both sides to -92 and -88. y runs from -50 + 20 = -30
    // to -50 + 80 = 30; the ends are not extended by the thickness.
    line->points = {{10, 20}, {10, 80}};
    line->lineThickness = 4;
    line->BuildMesh().Bounds(lo, hi);
    EXPECT_NEAR(lo.x, -92, 1e-4f);
    EXPECT_NEAR(hi.x, -88, 1e-4f);
    EXPECT_NEAR(lo.y, -30, 1e-4f);
    EXPECT_NEAR(hi.y, 30, 1e-4f);
}

TEST_F(WidgetLineTest, AnOddSegmentListLeavesOutTheLastPointWithOneWarning) {
    // The capture has to exist before the first build, which is the one that logs.
    TestSupport::LogCapture log;
    line->lineList = true;
    line->points = {{0, 0}, {10, 0}, {20, 0}};
    // Points 0 and 1 form one quad of 4 vertices, and the third point has no partner.
    EXPECT_EQ(line->BuildMesh().vertices.size(), 4u);
    // Built a second time so that a count of 1 shows the warning is not repeated.
    line->BuildMesh();
    EXPECT_EQ(log.Count("needs pairs of points"), 1);
}
