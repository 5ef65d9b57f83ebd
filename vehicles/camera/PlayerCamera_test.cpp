// The player camera on a bare vehicle made from the built-in camera template: zooming through the orbit
// distance into the sight and back, the field-of-view steps, pitch limits, walls, artillery, the sight opening on
// the aimed point, frame-rate independent mouse look, the touch bar and the settings it follows.
#include "testing/vehicles/CameraTestRig.h"

#include "engine/core/Random.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShaker.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Runtime.h"
#include "foundation/controls/uGUI_ControllorSetting.h"
#include "foundation/settings/uGUI_QualitySetting.h"
#include "foundation/touch/MobileCameraBar.h"
#include "foundation/touch/MouseLockModule.h"
#include "vehicles/camera/PlayerCamera.h"
#include "vehicles/camera/VehicleControlEvents.h"

#include <cmath>

using namespace Halvorn::Core;
using namespace Halvorn::Core::CameraTest;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Drives a PlayerCamera through simulated frames and checks its angles, distance, field of view
// and position. Build returns a Rig with the camera, its pivot, the muzzle, the turret mesh and
// the zoom events recorded so far. Input fed to a device is read by Update, and LateUpdate then
// places the camera, so such a test runs a frame before it looks; a direct OnUserInput call
// changes the stored angles at once. Tests that need a fresh rig per table row call TearDown and
// SetUp themselves, since the framework does so just once per test.
struct PlayerCameraTest : Fixture {
    // Positive notches zoom in. The camera scales scroll by the frame time, so the metres or
    // levels per notch quoted in the tests hold for a frame of kFrame.
    static void ScrollNotch(float notches) {
        Engine::Mouse::current().FeedScroll({0.0f, notches});
        Engine::Runtime::Frame(kFrame);
    }
    static int Layer(const char* name) { return Engine::LayerMask::NameToLayer(name); }
};

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace

TEST_F(PlayerCameraTest, FirstFrameSetsCullingTheAimMarkerAndTheDistanceSetting) {
    Rig r = Build(control);
    ASSERT_TRUE(r.cam);
    EXPECT_TRUE(r.camera->layerCullSpherical);
    // Start zeroes the whole array before it sets two entries, so all 32 layers are checked to
    // catch a stray value elsewhere.
    for (int layer = 0; layer < 32; ++layer) {
        float want = 0.0f;
        if (layer == Layer("Building")) want = 500.0f;
        if (layer == Layer("Terrian")) want = 800.0f;
        EXPECT_EQ(r.camera->layerCullDistances[layer], want) << "layer " << layer;
    }
    EXPECT_NE(Engine::Entity::FindByName("oberservePoint"), nullptr);
    ASSERT_TRUE(r.cam->cameraTarget);
    EXPECT_EQ(r.cam->cameraTarget->name, "CameraTarget");
    // LateUpdate places the marker by its local position (0, 0, distance), which lies on the view
    // axis because the marker is the camera's child.
    EXPECT_EQ(r.cam->cameraTarget->transform().parent(), &r.cameraEntity->transform());
    EXPECT_EQ(r.cam->commonInput.distance, 15.0f);
    EXPECT_FALSE(r.cam->inZoomState);

    // The graphics setting's distance is followed while the camera lives, and forgotten with it.
    uGUI_QualitySetting::graphic.onCameraDistanceChanged.Invoke(7.5f);
    // The handler stores the distance at once; the camera itself moves in the next LateUpdate.
    EXPECT_EQ(r.cam->commonInput.distance, 7.5f);
    Engine::Runtime::Frame(kFrame);
    ExpectNear(r.cameraEntity->transform().position(), {0.0f, 3.0f, -7.5f}, 1e-4f, "orbit camera 7.5 m behind");
    // Immediate destruction runs OnDestroy before the next line, so the subscription can be
    // checked without a frame. The helper entity is released there through Destroy, so it is
    // looked up after a frame.
    Engine::DestroyImmediate(r.cameraEntity);
    EXPECT_FALSE(uGUI_QualitySetting::graphic.onCameraDistanceChanged.HasSubscribers());
    uGUI_QualitySetting::graphic.onCameraDistanceChanged.Invoke(3.0f);
    Engine::Runtime::Frame(kFrame);
    EXPECT_EQ(Engine::Entity::FindByName("oberservePoint"), nullptr) << "the helper goes with its camera";
}

TEST_F(PlayerCameraTest, ScrollingInFromFifteenReachesZeroAndTheNextNotchEntersTheSightAtTheKeptLevel) {
    Rig r = Build(control);
    ASSERT_TRUE(r.cam);
    // One notch at 60 frames per second is 120 x (1/60) x 0.1 x 20 = 4 m.
    for (float want : {11.0f, 7.0f, 3.0f, 0.0f}) {
        // The fourth notch asks for 3 - 4 = -1 m and is clamped to 0. OnUserInput tests for a
        // distance of 0 before it applies the scroll, so the notch that arrives at 0 does not
        // switch.
        ScrollNotch(1.0f);
        EXPECT_NEAR(r.cam->commonInput.distance, want, 1e-4f);
        EXPECT_FALSE(r.cam->inZoomState) << "at " << want << " m";
    }
    // Exactly 0, not nearly: the view switch compares the distance with 0.0f, and the clamp
    // delivers that value.
    EXPECT_EQ(r.cam->commonInput.distance, 0.0f);
    EXPECT_TRUE(r.zoomEvents->empty());
    ExpectNear(r.cameraEntity->transform().position(), r.pivot->transform().position(), 1e-4f, "camera at the pivot");

    // This notch goes through the orbit branch, so it leaves the sight's level at its initial 4,
    // which gives 5 degrees. Update switches the view before LateUpdate runs, so the camera is at
    // the muzzle in the same frame.
    ScrollNotch(1.0f);
    EXPECT_TRUE(r.cam->inZoomState);
    EXPECT_EQ(*r.zoomEvents, std::vector<bool>{true});
    EXPECT_EQ(r.cam->zoomInput.zoom, 4.0f);
    EXPECT_EQ(r.camera->fieldOfView, 5.0f);
    EXPECT_FALSE(r.turretMesh->enabled()) << "the turret's meshes are hidden in the sight";
    EXPECT_EQ(r.camera->cullingMask & (1 << Layer("TransparentFX")), 0);
    EXPECT_EQ(r.cam->currentTargetPoint.get(), r.muzzle);
    ExpectNear(r.cameraEntity->transform().position(), r.muzzle->transform().position(), 1e-4f, "camera at the muzzle");
}

TEST_F(PlayerCameraTest, ScrollingOutAtLevelZeroReturnsToTheOrbitViewAtSixtyDegrees) {
    Rig r = Build(control);
    ASSERT_TRUE(r.cam);
    // Taken before the sight opens, because entering it clears the TransparentFX bit.
    const int mask = r.camera->cullingMask;
    r.cam->ToggleZoomState();
    Engine::Runtime::Frame(kFrame);
    ASSERT_TRUE(r.cam->inZoomState);
    // Two levels per notch: 4 -> 2 -> 0, then out.
    ScrollNotch(-1.0f);
    EXPECT_EQ(r.camera->fieldOfView, 30.0f);
    // This notch brings the level from 2 to 0 and the sight stays up, as the level was not yet 0
    // when the scroll arrived. The following notch finds it at 0 and leaves.
    ScrollNotch(-1.0f);
    EXPECT_EQ(r.cam->zoomInput.zoom, 0.0f);
    EXPECT_EQ(r.camera->fieldOfView, 60.0f);
    EXPECT_TRUE(r.cam->inZoomState);
    ScrollNotch(-1.0f);
    EXPECT_FALSE(r.cam->inZoomState);
    EXPECT_EQ(*r.zoomEvents, (std::vector<bool>{true, false}));
    EXPECT_EQ(r.camera->fieldOfView, 60.0f);
    EXPECT_TRUE(r.turretMesh->enabled());
    EXPECT_EQ(r.camera->cullingMask, mask);
    EXPECT_EQ(r.cam->currentTargetPoint.get(), r.pivot);
    EXPECT_EQ(r.cam->zoomInput.zoom, 0.0f) << "the sight keeps its level";
}

TEST_F(PlayerCameraTest, EachWholeZoomLevelHasItsFieldOfView) {
    Rig r = Build(control);
    ASSERT_TRUE(r.cam);
    r.cam->ToggleZoomState();
    // Levels are rounded down to pick a step: 2.5 uses step 2 (30 degrees) and 0.9 uses step 0 (60
    // degrees).
    const struct {
        float level;
        float fov;
    } cases[] = {{0, 60}, {1, 45}, {2, 30}, {3, 15}, {4, 5}, {2.5f, 30}, {0.9f, 60}};
    for (const auto& c : cases) {
        // Writing the level changes nothing visible by itself; LateUpdate turns it into a field of
        // view, so a frame follows.
        r.cam->zoomInput.zoom = c.level;
        Engine::Runtime::Frame(kFrame);
        EXPECT_EQ(r.camera->fieldOfView, c.fov) << "level " << c.level;
    }
    r.cam->ZoomChange(3);
    Engine::Runtime::Frame(kFrame);
    EXPECT_EQ(r.camera->fieldOfView, 15.0f) << "the touch zoom buttons";
    // Turning is slowed as the view narrows: 15 / 60 of the input.
    EXPECT_FLOAT_EQ(r.cam->GetZoomSpeed(2.0f), 0.5f);
    r.cam->ZoomChange(4);
    Engine::Runtime::Frame(kFrame);
    // 5 / 60 is about 0.083, which would give 0.17; the floor gives 2 x 0.1 = 0.2.
    EXPECT_FLOAT_EQ(r.cam->GetZoomSpeed(2.0f), 0.2f) << "5 / 60 is raised to the floor 0.1";
}

TEST_F(PlayerCameraTest, PitchStaysInsideTheOrbitRangeAndTheSightNeverFlipsOver) {
    Rig r = Build(control);
    ASSERT_TRUE(r.cam);
    const struct {
        float pitchInput;
        float orbit;
        float sight;
    } cases[] = {{1000.0f, 75.0f, 89.0f}, {-1000.0f, -45.0f, -89.0f}, {30.0f, 30.0f, 30.0f}};
    for (const auto& c : cases) {
        r.cam->commonInput.y = 0.0f;
        r.cam->OnUserInput(0.0f, c.pitchInput, 0.0f);
        EXPECT_EQ(r.cam->commonInput.y, c.orbit) << c.pitchInput;
    }
    r.cam->ToggleZoomState();
    ASSERT_TRUE(r.cam->inZoomState);
    // With a sensitivity of 1 the input is in degrees. While the sight is up this setting scales
    // the orbit view's angles as well as the sight's.
    uGUI_ControllorSetting::controlSetting.InZoomSensity = 1.0f;
    for (const auto& c : cases) {
        // OnUserInput adds to the stored pitch, so both views go back to 0 before each case.
        r.cam->zoomInput.y = 0.0f;
        r.cam->commonInput.y = 0.0f;
        r.cam->OnUserInput(0.0f, c.pitchInput, 0.0f);
        EXPECT_EQ(r.cam->zoomInput.y, c.sight) << c.pitchInput;
        EXPECT_EQ(r.cam->commonInput.y, c.orbit) << "the orbit view follows within its own range";
        Engine::Runtime::Frame(kFrame);
        const Engine::Transform& t = r.cameraEntity->transform();
        // At 89 degrees the height of the up vector is cos 89, about 0.017: small but still
        // positive. At 90 it would be 0, and beyond that the view would be upside down.
        EXPECT_GT(t.up().y, 0.0f) << "upright at " << c.pitchInput;
        EXPECT_GT(t.forward().z, 0.0f) << "still facing ahead at " << c.pitchInput;
    }
    // Many small steps pile up to the limit and no further.
    r.cam->zoomInput.y = 0.0f;
    // The clamp is applied at every step: 100 x 5 = 500 degrees of input still ends at 89.
    for (int i = 0; i < 100; ++i) r.cam->OnUserInput(0.0f, 5.0f, 0.0f);
    EXPECT_EQ(r.cam->zoomInput.y, 89.0f);
}

TEST_F(PlayerCameraTest, AWallBetweenThePivotAndTheWantedPlaceHoldsTheCameraHalfAMetreShort) {
    const struct {
        const char* what;
        const char* layer;
        float wallFace;  // distance of the wall's near face behind the pivot
        float expected;  // camera distance behind the pivot
    } cases[] = {
        {"a building", "Building", 5.5f, 5.0f},
        {"terrain", "Terrian", 9.0f, 8.5f},
        {"an armour box does not count", "HitBox", 5.5f, 15.0f},
        {"beyond the wanted place", "Building", 20.0f, 15.0f},
        {"right at the pivot", "Building", 0.2f, 0.0f},
    };
    // Each row gets a new rig, so the wall of the row before cannot hold the camera. The ray runs
    // from the pivot to the wanted place 15 m behind: a face at 5.5 m gives 5.5 - 0.5 = 5, one at
    // 20 m is out of reach, and one at 0.2 m would give -0.3 and is raised to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Rig r = Build(control);
        ASSERT_TRUE(r.cam);
        // The pivot is at (0, 3, 0) and the camera looks along +Z from 15 m behind.
        Wall(c.layer, {0.0f, 3.0f, -(c.wallFace + 0.5f)}, {20.0f, 20.0f, 1.0f});
        Engine::Runtime::Frame(kFrame);
        EXPECT_NEAR(r.cam->m_distance, c.expected, 1e-3f);
        ExpectNear(r.cameraEntity->transform().position(), {0.0f, 3.0f, -c.expected}, 1e-3f, c.what);
    }
}

TEST_F(PlayerCameraTest, ArtilleryNeverEntersTheSight) {
    Rig r = Build(control, {.allowZoom = false});
    ASSERT_TRUE(r.cam);
    // Three routes lead to the sight: this direct call, scrolling past 0 m and the sight key. All
    // pass through ToggleZoomState, where isAllowZoom stops them.
    r.cam->ToggleZoomState();
    // Four notches use up the 15 m; the last two ask for the sight.
    for (int i = 0; i < 6; ++i) ScrollNotch(1.0f);  // far past 0 m
    EXPECT_EQ(r.cam->commonInput.distance, 0.0f);
    Engine::Keyboard::current().FeedKeyDown(Engine::Key::E);  // the sight key
    Engine::Runtime::Frame(kFrame);
    Engine::Keyboard::current().FeedKeyUp(Engine::Key::E);
    Engine::Runtime::Frame(kFrame);
    EXPECT_FALSE(r.cam->inZoomState);
    // No event may be raised at all, since other displays switch on the event and not on
    // inZoomState.
    EXPECT_TRUE(r.zoomEvents->empty());
    EXPECT_EQ(r.camera->fieldOfView, 60.0f);
    EXPECT_TRUE(r.turretMesh->enabled());
}

TEST_F(PlayerCameraTest, TheSightKeySwitchesBothWays) {
    Rig r = Build(control);
    ASSERT_TRUE(r.cam);
    // The press switches the view and the release frame must leave it alone. Without the release
    // the second pass would not be a new press.
    for (bool want : {true, false}) {
        Engine::Keyboard::current().FeedKeyDown(Engine::Key::E);
        Engine::Runtime::Frame(kFrame);
        Engine::Keyboard::current().FeedKeyUp(Engine::Key::E);
        Engine::Runtime::Frame(kFrame);
        EXPECT_EQ(r.cam->inZoomState, want);
    }
    EXPECT_EQ(*r.zoomEvents, (std::vector<bool>{true, false}));
}

TEST_F(PlayerCameraTest, TheSightOpensOnThePointTheOrbitViewAimedAt) {
    const struct {
        const char* what;
        float yaw, pitch;
        bool wall;
    } cases[] = {
        {"a wall ahead, turned right and down", 12.0f, 4.0f, true},
        {"a wall ahead, turned left and up", -20.0f, -6.0f, true},
        {"open sky", 30.0f, -10.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Rig r = Build(control);
        ASSERT_TRUE(r.cam);
        if (c.wall) Wall("Building", {0.0f, 0.0f, 80.0f}, {400.0f, 400.0f, 1.0f});
        r.cam->commonInput.x = c.yaw;
        r.cam->commonInput.y = c.pitch;
        // LateUpdate casts the aim ray before it places the camera, so the marker lags one frame
        // behind a turn. The first frame turns the camera, and the second puts the marker where
        // the turned camera looks.
        Engine::Runtime::RunFrames(2, kFrame);
        // A reference, so the checks after the switch read the camera's new place. The aimed point
        // is copied instead, because the marker is a child of the camera and moves with it.
        const Engine::Transform& t = r.cameraEntity->transform();
        Vector3 aimed;
        Engine::RaycastHit hit;
        if (c.wall) {
            ASSERT_TRUE(Engine::Physics::Raycast(t.position(), t.forward(), hit, 1000.0f));
            aimed = hit.point;
            ExpectNear(r.cam->cameraTarget->transform().position(), aimed, 1e-2f, "the marker sits on the wall");
        } else {
            aimed = r.cam->cameraTarget->transform().position();
            // With nothing hit the marker goes to the default 10000 m; the tolerance leaves room
            // for float rounding at that range.
            EXPECT_NEAR(Engine::Math::Distance(aimed, t.position()), 10000.0f, 0.1f) << "far along the view";
        }
        r.cam->ToggleZoomState();
        Engine::Runtime::Frame(kFrame);
        ASSERT_TRUE(r.cam->inZoomState);
        const Vector3 eye = r.muzzle->transform().position();
        ExpectNear(t.position(), eye, 1e-4f, "sight at the muzzle");
        // The muzzle and the orbit camera are in different places, so the sight needs its own
        // angles to the aimed point; copying the orbit view's yaw and pitch would miss a wall
        // point at this range.
        EXPECT_LT(Engine::Math::Angle(t.forward(), aimed - eye), 0.05f);
        EXPECT_EQ(r.cam->zoomInput.distance, 0.0f);
    }
}

TEST_F(PlayerCameraTest, MouseLookTurnsAsFarAtAnyFrameRateForTheSameHandMovement) {
    // 600 pixels across and 120 down in half a second; at 60 frames per second the turn is
    // 600 x (1/60) x 5 = 50 degrees of yaw and 10 degrees of pitch, and so it is at 30 and 120.
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        TearDown();
        SetUp();
        Rig r = Build(control);
        ASSERT_TRUE(r.cam);
        const float yaw0 = r.cam->commonInput.x, pitch0 = r.cam->commonInput.y;
        // Half a second of frames, with the same total movement shared among them: 15 frames of 40
        // pixels at 30 per second, 60 frames of 10 at 120. Update gives the mouse a fixed step of
        // 1/60, so the sums agree.
        const int frames = fps / 2;
        for (int i = 0; i < frames; ++i) {
            Engine::Mouse::current().FeedMotion({600.0f / frames, -120.0f / frames});
            Engine::Runtime::Frame(1.0f / fps);
        }
        EXPECT_NEAR(r.cam->commonInput.x - yaw0, 50.0f, 1e-3f);
        EXPECT_NEAR(r.cam->commonInput.y - pitch0, 10.0f, 1e-3f) << "moving the mouse down looks down";
    }
}

TEST_F(PlayerCameraTest, TheStickIsARateAndTurnsAsFarPerSecondAtAnyFrameRate) {
    // Full right stick reads 10; 10 x 5 = 50 degrees per second.
    for (int fps : {30, 120}) {
        SCOPED_TRACE(fps);
        TearDown();
        SetUp();
        Rig r = Build(control);
        ASSERT_TRUE(r.cam);
        const float yaw0 = r.cam->commonInput.x;
        // Fed once and held: the stick keeps its deflection over the frames. Update scales it by
        // the real frame time, so half a second gives 25 degrees whether it takes 15 frames or 60.
        Engine::Gamepad::current().FeedAxis(Engine::GamepadAxis::RightStickX, 1.0f);
        for (int i = 0; i < fps / 2; ++i) Engine::Runtime::Frame(1.0f / fps);
        EXPECT_NEAR(r.cam->commonInput.x - yaw0, 25.0f, 1e-3f);
        // The stick is let go so that the next row does not start with it deflected.
        Engine::Gamepad::current().FeedAxis(Engine::GamepadAxis::RightStickX, 0.0f);
    }
}

TEST_F(PlayerCameraTest, DesktopInputNeedsTheLockedCursorAndIsIgnoredOnPhones) {
    const struct {
        const char* what;
        bool mobile, hide, forceShow;
        bool turns;
    } cases[] = {
        {"locked", false, true, false, true},
        {"cursor shown", false, false, false, false},
        {"Left Alt held", false, true, true, false},
        {"a phone", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Rig r = Build(control, {.mobile = c.mobile});
        ASSERT_TRUE(r.cam);
        // Set after Build so that these values are the ones in force for the frame. The rows show
        // that the cursor counts as locked when it is hidden and not forced to show.
        MouseLockModule::isHideMode = c.hide;
        MouseLockModule::isForceShow = c.forceShow;
        const float yaw0 = r.cam->commonInput.x;
        Engine::Mouse::current().FeedMotion({60.0f, 0.0f});
        Engine::Runtime::Frame(kFrame);
        // Input that is let through turns the view 60 / 60 x 5 = 5 degrees; ignored input leaves
        // the yaw untouched, so an exact comparison is enough.
        EXPECT_EQ(r.cam->commonInput.x != yaw0, c.turns);
    }
}

TEST_F(PlayerCameraTest, TheTouchBarTurnsAPhoneCameraWhileItIsEnabled) {
    Rig r = Build(control, {.mobile = true});
    ASSERT_TRUE(r.cam);
    ASSERT_TRUE(VehicleControlEvents::cameraInput.HasSubscribers());
    const float yaw0 = r.cam->commonInput.x, pitch0 = r.cam->commonInput.y;
    // At 60 frames per second a drag of (12, 8) turns 12 degrees and pitches 8 x 0.25.
    VehicleControlEvents::cameraInput.Invoke({12.0f, 8.0f});
    // No frame is needed, as the handler runs inside Invoke. It uses the time step of the last
    // frame, and 60 x 1/60 cancels out.
    EXPECT_NEAR(r.cam->commonInput.x - yaw0, 12.0f, 1e-3f);
    EXPECT_NEAR(r.cam->commonInput.y - pitch0, 2.0f, 1e-3f);

    // Disabling does not unsubscribe the camera; its handler checks enabled() on each call.
    r.cam->SetEnabled(false);
    VehicleControlEvents::cameraInput.Invoke({12.0f, 8.0f});
    EXPECT_NEAR(r.cam->commonInput.x - yaw0, 12.0f, 1e-3f) << "a disabled camera ignores the bar";
    // Enabled again so that the last drag below can be ignored for one reason alone, the dropped
    // subscription.
    r.cam->SetEnabled(true);

    // The next local vehicle's assembly drops this camera from the bar.
    VehicleControlEvents::CleanEvents();
    EXPECT_FALSE(MobileCameraBar::vehicleCameraInput.HasSubscribers()) << "the hub is the bar's own event";
    VehicleControlEvents::cameraInput.Invoke({12.0f, 8.0f});
    EXPECT_NEAR(r.cam->commonInput.x - yaw0, 12.0f, 1e-3f);
}

TEST_F(PlayerCameraTest, DesktopCamerasDoNotListenToTheTouchBar) {
    Rig r = Build(control);
    ASSERT_TRUE(r.cam);
    // Start subscribes to the bar when IsMobile is set, so a desktop camera holds no token to
    // remove later.
    EXPECT_FALSE(VehicleControlEvents::cameraInput.HasSubscribers());
}

TEST_F(PlayerCameraTest, SetCameraDirectionAimsTheOrbitViewAlongIt) {
    Rig r = Build(control);
    ASSERT_TRUE(r.cam);
    // The heights are tangents: 0.0874887 is tan 5 and 0.1763270 is tan 10. Pitch is positive
    // downward, so the direction that rises gives -5.
    const struct {
        Vector3 direction;
        float yaw, pitch;
    } cases[] = {
        {{0, 0, 1}, 0.0f, 0.0f},
        {{1, 0, 0}, 90.0f, 0.0f},
        {{0, 0.0874887f, 1}, 0.0f, -5.0f},  // a vehicle parked nose-up looks slightly up, not down at 75
        {{0, -0.1763270f, -1}, 180.0f, 10.0f},
    };
    for (const auto& c : cases) {
        // A level other than 0, so that the reset made by SetCameraDirection shows.
        r.cam->commonInput.zoom = 3.0f;
        r.cam->SetCameraDirection(c.direction);
        EXPECT_NEAR(r.cam->commonInput.x, c.yaw, 1e-3f) << Engine::Math::ToString(c.direction);
        EXPECT_NEAR(r.cam->commonInput.y, c.pitch, 1e-3f) << Engine::Math::ToString(c.direction);
        EXPECT_EQ(r.cam->commonInput.zoom, 0.0f);
        // Zero input still runs the pitch clamp. An upward pitch stored as 355 instead of -5 would
        // jump to 75 here.
        r.cam->OnUserInput(0.0f, 0.0f, 0.0f);
        EXPECT_NEAR(r.cam->commonInput.y, c.pitch, 1e-3f) << "the pitch limits leave it alone";
    }
}

TEST_F(PlayerCameraTest, ShakesMoveThePivotAndFadeAway) {
    Rig r = Build(control);
    ASSERT_TRUE(r.cam);
    ASSERT_TRUE(r.cam->m_CameraShaker);
    // The shaker sits on the pivot, and the camera shakes along because LateUpdate places it
    // relative to that pivot.
    EXPECT_EQ(r.cam->m_CameraShaker->entity(), r.pivot);
    // A fixed seed makes the random shake the same on every run.
    Engine::Random::InitState(3);
    r.cam->ShakeCamera(1.0f);
    EXPECT_EQ(r.cam->m_CameraShaker->activeShakeCount(), 1);
    float moved = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Engine::Runtime::Frame(kFrame);
        // The largest offset over 20 frames is kept, since in a single frame the pivot may be
        // passing close to its rest position.
        moved = std::max(moved, Engine::Math::Distance(r.pivot->transform().localPosition(), {0.0f, 3.0f, 0.0f}));
    }
    EXPECT_GT(moved, 0.0f);
    Engine::Runtime::RunSeconds(1.0f, kFrame);
    EXPECT_EQ(r.cam->m_CameraShaker->activeShakeCount(), 0);
    // The pivot has to return to its own place; any offset left over would add up shot after shot.
    ExpectNear(r.pivot->transform().localPosition(), {0.0f, 3.0f, 0.0f}, 1e-5f, "the pivot is back");
}

TEST_F(PlayerCameraTest, ClampAngleWrapsOnceThenClamps) {
    // -800 becomes -440 and not -80, which shows the single wrap; the range of -1000 to 1000 keeps
    // the clamp from hiding it.
    const struct {
        float a, min, max, want;
    } cases[] = {{-370, -360, 360, -10}, {370, -360, 360, 10}, {100, -45, 75, 75}, {-100, -45, 75, -45},
                 {20, -45, 75, 20}, {-800, -1000, 1000, -440}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PlayerCamera::ClampAngle(c.a, c.min, c.max), c.want) << c.a;
}
