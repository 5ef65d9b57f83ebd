// The post-processing choices on a camera: what the settings switch on, off, and leave to the camera's profile.
#include "foundation/settings/PostCameraEffect.h"

#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "foundation/settings/ReflectionEffect.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {
// Runs PostCameraEffect on cameras with known starting values and compares the profile afterwards.
// The settings come from the static uGUI_QualitySetting::graphic, which is reset around each test
// so that a test starts from the defaults. A last test covers ReflectionEffect, which shares the
// fixture but not the camera.
struct CameraEffectTest : ::testing::Test {
    void SetUp() override {
        Engine::Runtime::Reset();
        uGUI_QualitySetting::ResetStatics();
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        uGUI_QualitySetting::ResetStatics();
    }
    // A camera whose profile has every effect on, as a shared profile might.
    static Engine::Camera* RichCamera(bool applyAtStart) {
        Engine::Entity* e = Engine::Entity::Create("MainCamera");
        auto* camera = e->AddComponent<Engine::Camera>();
        Engine::PostProcessProfile& p = camera->postProcessing;
        p.antialiasing = p.motionBlur = p.bloom = p.colorGrading = p.ambientOcclusion = p.vignette.enabled = true;
        // Start reads this flag in the first frame, so it is set before any frame runs.
        e->AddComponent<PostCameraEffect>()->isInitialize = applyAtStart;
        return camera;
    }
};
}  // namespace

TEST_F(CameraEffectTest, SettingsOffTurnOffOnlyAntialiasingBloomAndHdr) {
    Engine::Camera* camera = RichCamera(true);
    Engine::Runtime::Frame(1.0f / 60.0f);
    const Engine::PostProcessProfile& p = camera->postProcessing;
    EXPECT_FALSE(p.antialiasing);
    EXPECT_FALSE(p.bloom);
    EXPECT_FALSE(camera->allowHDR);
    // With post-processing and motion blur off, Initialize does not touch these four, so the
    // values from RichCamera remain.
    EXPECT_TRUE(p.colorGrading && p.ambientOcclusion && p.vignette.enabled && p.motionBlur)
        << "left as the profile has them";
}

TEST_F(CameraEffectTest, SettingsOnSwitchEveryChosenEffectOn) {
    GraphicSetting& g = uGUI_QualitySetting::graphic;
    g.isAntialiasing = g.isBlooming = g.isPostProcess = g.isMotionBlur = g.isHDR = true;
    Engine::Entity* e = Engine::Entity::Create("VehicleCamera");
    auto* camera = e->AddComponent<Engine::Camera>();
    // Starting from false means that the final check on HDR can pass only if Initialize wrote it.
    camera->allowHDR = false;
    auto* effect = e->AddComponent<PostCameraEffect>();
    // This is how vehicle cameras use the component: Start does nothing, and the explicit call
    // below applies the settings.
    effect->isInitialize = false;
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_FALSE(camera->postProcessing.bloom) << "not applied at start";

    effect->Initialize();
    const Engine::PostProcessProfile& p = camera->postProcessing;
    EXPECT_TRUE(p.antialiasing && p.bloom && p.colorGrading && p.ambientOcclusion && p.vignette.enabled &&
                p.motionBlur);
    EXPECT_TRUE(camera->allowHDR);
}

TEST_F(CameraEffectTest, WithoutACameraItWarns) {
    TestSupport::LogCapture log;
    Engine::Entity::Create("NoCamera")->AddComponent<PostCameraEffect>();
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("has no camera"));
}

TEST_F(CameraEffectTest, TheReflectionMoverDriftsAlongItsOwnForwardAxis) {
    Engine::Entity* e = Engine::Entity::Create("Reflection");
    // A turn of 90 degrees about the vertical axis points forward along +x, so movement along the
    // world's z axis would show up in the second check.
    e->transform().SetEulerAngles(Engine::Vector3(0.0f, 90.0f, 0.0f));
    e->AddComponent<ReflectionEffect>();
    Engine::Runtime::RunSeconds(1.0f, 0.02f);
    const Engine::Vector3 p = e->transform().position();
    // At 350 units per second a 0.02 s step covers 7 units. The tolerance of 10.5 allows for one
    // step more or less.
    EXPECT_NEAR(p.x, 350.0f, 350.0f * 0.03f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
}
