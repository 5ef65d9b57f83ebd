// Reflection probes: six faces drawn from the probe's place through a camera that the frame loop never sees.
#include "engine/render/ReflectionProbe.h"

#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

// Renders one reflection probe through the headless backend and reads its six faces back on the
// CPU. The backend goes in before the probe renders, so the red background comes back as plain
// bytes: 32 x 32 pixels of four bytes give 4096 per face.
TEST(ReflectionProbe, RendersSixFacesAndLeavesNoCameraBehind) {
    Runtime::Reset();
    auto recorder = std::make_shared<NullRenderer>();
    RenderPipeline::SetBackend(recorder);
    EXPECT_EQ(ReflectionProbe::first(), nullptr);
    Entity* e = Entity::Create("Harbour Probe");
    auto* probe = e->AddComponent<ReflectionProbe>();
    probe->resolution = 32;
    probe->backgroundColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_EQ(ReflectionProbe::first(), probe);

    ASSERT_TRUE(probe->RenderProbe());
    EXPECT_EQ(probe->renders(), 1);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(probe->face(i), nullptr);
        EXPECT_EQ(probe->face(i)->width, 32);
        ASSERT_EQ(probe->face(i)->pixels.size(), 32u * 32u * 4u) << "face " << i << " was read back";
        EXPECT_EQ(probe->face(i)->pixels[0], 255) << "the headless picture is the clear colour";
    }
    // RenderFrame walks allCameras, so a camera left in that list would be drawn again every
    // frame.
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_EQ(Entity::FindObjectOfType<Camera>(true), nullptr) << "the probe's camera is gone";

    TestSupport::LogCapture log;
    // 4 lies below the lower limit of 16, so the call must return false and log the reason.
    probe->resolution = 4;
    EXPECT_FALSE(probe->RenderProbe());
    EXPECT_TRUE(log.Contains("resolution 4 is outside 16 to 2048"));
    RenderPipeline::Reset();
    Runtime::Reset();
}
