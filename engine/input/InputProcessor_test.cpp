// Processor lists: each kind's effect, defaults and parameters, order of application, and refused texts.
#include "engine/input/InputProcessor.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(InputProcessorTest, ListsApplyInOrderWithTheirParameters) {
    const struct {
        const char* text;
        Vector2 in;
        Vector2 out;
    } cases[] = {
        {"", {2, 3}, {2, 3}},
        {"Scale(factor=0.05)", {120, 0}, {6, 0}},
        {"Scale(factor=2)", {0.5f, -0.25f}, {1, -0.5f}},
        {"ScaleVector2(x=5,y=5)", {1, -2}, {5, -10}},
        {"InvertVector2", {1, -2}, {-1, 2}},
        {"InvertVector2(invertX=false)", {1, -2}, {1, 2}},
        {"InvertVector2(invertX=false),ScaleVector2(x=5,y=5)", {2, 3}, {10, -15}},
        {"ScaleVector2(x=5,y=5),InvertVector2(invertX=false)", {2, 3}, {10, -15}},
        {"AxisDeadzone", {0.1f, -0.05f}, {0, 0}},
        {"AxisDeadzone", {0.95f, -1}, {1, -1}},
        {"AxisDeadzone", {0.525f, 0}, {0.5f, 0}},
        {"AxisDeadzone(min=0.2,max=0.6)", {0.4f, -0.4f}, {0.5f, -0.5f}},
        {"AxisDeadzone,ScaleVector2(x=10,y=10)", {0.05f, 1}, {0, 10}},
        {" Scale ( factor = 3 ) ", {1, 1}, {3, 3}},
    };
    for (const auto& c : cases) {
        std::vector<InputProcessor> list;
        std::string error;
        ASSERT_TRUE(InputProcessor::ParseList(c.text, list, error)) << c.text << ": " << error;
        const Vector2 v = InputProcessor::ApplyAll(list, c.in);
        EXPECT_NEAR(v.x, c.out.x, 1e-5f) << c.text;
        EXPECT_NEAR(v.y, c.out.y, 1e-5f) << c.text;
    }
}

TEST(InputProcessorTest, BadListsAreRefusedAndLeaveTheOldListInPlace) {
    const char* bad[] = {"Scale(factor=)",     "Scale(factor=1",       "Scale(speed=2)",      "Scale(factor)",
                         "Normalize",          "InvertVector2(invertX=no)", "Scale(factor=2),", "ScaleVector2(x=inf)"};
    for (const char* text : bad) {
        std::vector<InputProcessor> list(1);
        std::string error;
        EXPECT_FALSE(InputProcessor::ParseList(text, list, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(list.size(), 1u) << text;
    }
}
