// Shared set-up of the widget tests: a fresh frame loop, screen and event system around each test.
#pragma once

#include <gtest/gtest.h>

namespace Engine {

struct WidgetTestFixture : ::testing::Test {
    void SetUp() override;
    void TearDown() override;
};

}  // namespace Engine
