// Circle meshes: a disc of arcSteps triangles or a ring of two per step, sized by the rectangle.
#include "engine/ui/UICircle.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Builds circle meshes without drawing them and checks vertex counts, triangle counts and
// distances from the centre. Each test gets a new circle on its own entity after a runtime reset,
// so the warn-once flag starts clear. The first test walks a table of shapes at one fixed size;
// the second changes the rectangle and the settings in sequence, and its later steps rely on the
// size left by the earlier ones.
struct WidgetCircleTest : ::testing::Test {
    UICircle* circle = nullptr;
    void SetUp() override {
        Runtime::Reset();
        circle = Entity::Create("Circle")->AddComponent<UICircle>();
    }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(WidgetCircleTest, DiscsAndRingsHaveTheirVertexCountsAndExtents) {
    // A disc has one vertex more than its steps, for the centre: 100 steps make 101. A ring has
    // two vertices and two triangles per step: 25 steps make 50 of both.
    struct Case {
        bool fill;
        int steps;
        float thickness;
        std::size_t vertices;
        int triangles;
    } cases[] = {
        {true, 100, 5, 101, 100},
        {true, 4, 5, 5, 4},
        {false, 25, 2, 50, 50},
        {false, 3, 2, 6, 6},
    };
    circle->SetDiameter(10);
    for (const auto& c : cases) {
        circle->fill = c.fill;
        circle->arcSteps = c.steps;
        circle->thickness = c.thickness;
        const UIMesh m = circle->BuildMesh();
        EXPECT_EQ(m.vertices.size(), c.vertices) << "steps " << c.steps;
        EXPECT_EQ(m.triangleCount(), c.triangles) << "steps " << c.steps;
        float outer = 0, inner = 1e9f;
        for (const auto& v : m.vertices) {
            // Position lengths serve as radii because the rectangle is centred on the origin.
            const float r = glm::length(v.position);
            outer = std::max(outer, r);
            // Leaves out the disc's centre vertex, which would otherwise make the smallest radius
            // 0 instead of the rim's 5.
            if (r > 1e-4f) inner = std::min(inner, r);
        }
        EXPECT_NEAR(outer, 5, 1e-4f);
        // Diameter 10 means radius 5, so a ring 2 thick has its inner edge at 3.
        EXPECT_NEAR(inner, c.fill ? 5 : 5 - c.thickness, 1e-4f);
    }
}

TEST_F(WidgetCircleTest, DiameterIsTheShorterSideAndTooFewStepsDrawThree) {
    circle->SetDiameter(40);
    EXPECT_FLOAT_EQ(circle->diameter(), 40);
    // Written straight to the rectangle, past SetDiameter, to show that the diameter is read from
    // the current size.
    circle->rectTransform()->sizeDelta = {60, 30};
    EXPECT_FLOAT_EQ(circle->diameter(), 30);

    TestSupport::LogCapture log;
    circle->arcSteps = 1;
    EXPECT_EQ(circle->BuildMesh().triangleCount(), 3);
    EXPECT_TRUE(log.Contains("too few for a circle"));
    circle->SetDiameter(-1);
    // The rejected -1 leaves the rectangle alone, so its shorter side is still 30.
    EXPECT_FLOAT_EQ(circle->diameter(), 30);
    EXPECT_TRUE(log.Contains("diameter must be"));

    // A ring thicker than its radius is a disc with a hole of nothing.
    circle->arcSteps = 10;
    circle->fill = false;
    // The radius is 15, so 15 - 100 is clamped to an inner radius of 0. The ring keeps its 10 * 2
    // vertices, and index 1 is the first inner one.
    circle->thickness = 100;
    const UIMesh m = circle->BuildMesh();
    EXPECT_EQ(m.vertices.size(), 20u);
    EXPECT_NEAR(glm::length(m.vertices[1].position), 0, 1e-4f);
}
