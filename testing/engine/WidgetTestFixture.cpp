/*
 * Resets the runtime before and after each test, and the event system after it.
 */
#include "testing/engine/WidgetTestFixture.h"

#include "engine/scene/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace Engine {

void WidgetTestFixture::SetUp() {
    Runtime::Reset();
}

void WidgetTestFixture::TearDown() {
    EventSystem::Current().Reset();
    Runtime::Reset();
}

}  // namespace Engine
