// The gun sight's vignette on the camera made from the built-in template: its values at each zoom step while
// the sight is up, and the profile's own vignette back once it is down.
#include "testing/vehicles/CameraTestRig.h"

#include "engine/EngineTypes.h"
#include "engine/assets/EntityTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/scene/Runtime.h"
#include "foundation/settings/PostCameraEffect.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/camera/VehicleFireCrossEffect.h"

using namespace Halvorn::Core;
using namespace Halvorn::Core::CameraTest;

namespace {
// Adds nothing to Fixture; it only gives these tests a suite name of their own.
struct FireCrossVignetteTest : Fixture {};
}  // namespace

TEST_F(FireCrossVignetteTest, IntensityFollowsTheFieldOfViewWithAFloorOfPointFour) {
    const struct {
        float fov, intensity;
    } cases[] = {{60, 0.8f}, {45, 0.4f}, {30, 0.4f}, {15, 0.4f}, {5, 0.4f}, {50, 0.48f}, {90, 0.8f}};
    for (const auto& c : cases)
        EXPECT_NEAR(VehicleFireCrossEffect::VignetteIntensity(c.fov), c.intensity, 1e-6f) << c.fov;
}

TEST_F(FireCrossVignetteTest, TheSightTintsTheViewAtEachStepAndLeavingRestoresTheProfile) {
    Rig r = Build(control);
    ASSERT_TRUE(r.cam);
    // Taken by value, because the sight overwrites the profile's vignette in place and a reference
    // would show the changed one.
    const Engine::VignetteSettings original = r.camera->postProcessing.vignette;
    EXPECT_EQ(r.cross->playerCamera.get(), r.camera);
    EXPECT_EQ(r.cross->vehicleCamera.get(), r.cam);
    EXPECT_FALSE(r.cross->doUpdateVignette);

    // Raising the sight must set the effect's flag within this call: the check below comes before
    // any frame has run.
    r.cam->ToggleZoomState();
    EXPECT_TRUE(r.cross->doUpdateVignette);
    const struct {
        int level;
        float fov, intensity;
    } steps[] = {{0, 60, 0.8f}, {1, 45, 0.4f}, {2, 30, 0.4f}, {3, 15, 0.4f}, {4, 5, 0.4f}};
    for (const auto& s : steps) {
        r.cam->ZoomChange(s.level);
        // The vignette is rewritten in the GUI pass, so a new zoom step shows in the profile only
        // after a frame.
        Engine::Runtime::Frame(kFrame);
        // The intensity is derived from this angle, so a wrong field of view ends the test here
        // instead of failing on the values that follow from it. The exact comparison also requires
        // the step to be reached within one frame.
        ASSERT_EQ(r.camera->fieldOfView, s.fov);
        const Engine::VignetteSettings& v = r.camera->postProcessing.vignette;
        EXPECT_NEAR(v.intensity, s.intensity, 1e-6f) << "fov " << s.fov;
        EXPECT_TRUE(v.enabled);
        EXPECT_EQ(v.mode, Engine::VignetteSettings::Mode::Classic);
        EXPECT_EQ(v.color, Engine::Color(0, 0, 0, 0));
        EXPECT_EQ(v.center, Engine::Vector2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(v.smoothness, 0.2f);
        EXPECT_FLOAT_EQ(v.roundness, 1.0f);
        EXPECT_FLOAT_EQ(v.opacity, 0.0f);
        EXPECT_TRUE(v.rounded);
    }

    r.cam->ToggleZoomState();
    EXPECT_FALSE(r.cross->doUpdateVignette);
    // The restore itself needs no frame. Running one shows that the GUI pass now leaves the
    // restored vignette alone.
    Engine::Runtime::Frame(kFrame);
    const Engine::VignetteSettings& v = r.camera->postProcessing.vignette;
    EXPECT_EQ(v.enabled, original.enabled);
    EXPECT_FLOAT_EQ(v.intensity, original.intensity);
    EXPECT_FLOAT_EQ(v.smoothness, original.smoothness);
    EXPECT_EQ(v.rounded, original.rounded);
    EXPECT_EQ(v.color, original.color);
}

TEST_F(FireCrossVignetteTest, EachCameraTunesItsOwnProfile) {
    Rig a = Build(control);
    Rig b = Build(control);
    ASSERT_TRUE(a.cam && b.cam);
    // Only the first camera's sight goes up; if the two shared a profile, the second would show an
    // enabled vignette too.
    a.cam->ToggleZoomState();
    Engine::Runtime::Frame(kFrame);
    EXPECT_TRUE(a.camera->postProcessing.vignette.enabled);
    EXPECT_FALSE(b.camera->postProcessing.vignette.enabled) << "the other camera's profile is untouched";
    auto again = Engine::Resources::Load<Engine::EntityTemplate>("MainCamera");
    ASSERT_TRUE(again);
    // Instantiated after the first camera's profile was changed, so a change that had leaked into
    // the template would appear in this new copy.
    Engine::Entity* fresh = again->Instantiate();
    EXPECT_FALSE(fresh->GetComponent<Engine::Camera>()->postProcessing.vignette.enabled) << "nor the template's";
}

TEST_F(FireCrossVignetteTest, TheCameraTemplateHasWhatTheVehicleNeeds) {
    auto tmpl = Engine::Resources::Load<Engine::EntityTemplate>("MainCamera");
    ASSERT_TRUE(tmpl);
    Engine::Entity* e = tmpl->Instantiate();
    EXPECT_EQ(e->tag, "MainCamera");
    EXPECT_TRUE(e->GetComponent<Engine::Camera>());
    EXPECT_TRUE(e->GetComponent<Engine::AudioListener>());
    EXPECT_TRUE(e->GetComponent<PostCameraEffect>());
    EXPECT_FALSE(e->GetComponent<PostCameraEffect>()->isInitialize) << "the assembly applies the settings itself";
    // Asserted, not just expected, because the checks at the end read through this component.
    ASSERT_TRUE(e->GetComponent<PlayerCamera>());
    EXPECT_TRUE(e->GetComponent<VehicleFireCrossEffect>());
    EXPECT_NE(e->transform().Find("CameraTarget"), nullptr);
    const PlayerCamera* cam = e->GetComponent<PlayerCamera>();
    EXPECT_EQ(cam->commonInput.distance, 15.0f);
    EXPECT_EQ(cam->zoomInput.zoom, 4.0f);
    EXPECT_TRUE(cam->isAllowZoom);
    EXPECT_EQ(cam->m_distance, 10.0f);
    EXPECT_EQ(cam->maxDistance, 15.0f);
    EXPECT_EQ(cam->maxZoom, 4.0f);
}
