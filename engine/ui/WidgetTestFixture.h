// Shared set-up of the widget tests: a fresh frame loop, screen and event system around each test.
#pragma once

#include "engine/scene/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

namespace Engine {

struct WidgetTestFixture : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        Screen::Reset();
        EventSystem::Current().Reset();
    }
    void TearDown() override {
        EventSystem::Current().Reset();
        Runtime::Reset();
    }
};

}  // namespace Engine
