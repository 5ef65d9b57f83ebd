// Cameras: world, viewport and screen points convert both ways with +Z forward and the origin at the bottom
// left; the main camera is found by its tag.
#include "engine/render/Camera.h"

#include "engine/render/RenderPipeline.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Checks camera maths against pixel positions worked out by hand, and the lookup of cameras
// through static functions. The fixture resets the runtime, the screen and the pipeline before
// each test, so the fixed pixel numbers hold and no camera is left from an earlier test. Tests
// build cameras through Make and then compare conversions with known points or with their own
// inverse.
struct CameraTest : ::testing::Test {
    void SetUp() override {
        Runtime::Reset();
        Screen::Reset();  // 1920 x 1080
        RenderPipeline::Reset();
    }
    void TearDown() override { Runtime::Reset(); }

    // Leaves the entity's tag alone, so a camera made here is not the main one until a test tags
    // it.
    Camera* Make(const Vector3& pos, const Vector3& euler) {
        Entity* e = Entity::Create("Camera");
        e->transform().SetPosition(pos);
        e->transform().SetEulerAngles(euler);
        return e->AddComponent<Camera>();
    }
};

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
}  // namespace

TEST_F(CameraTest, WorldPointsLandOnScreenWithTheGamesAxes) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    struct Case {
        const char* what;
        Vector3 world;
        bool right, up, centreX, centreY;
        float depth;
    } cases[] = {
        {"ahead", {0, 0, 10}, false, false, true, true, 10},
        {"to the right", {3, 0, 10}, true, false, false, true, 10},
        {"above", {0, 2, 10}, false, true, true, false, 10},
    };
    for (const auto& c : cases) {
        const Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.z, c.depth, 1e-4f) << c.what;
        // Points on an axis must hit the centre pixel; for the others only the side of the centre
        // is checked. The right and up flags are not read in rows whose centre flag is set.
        if (c.centreX) EXPECT_NEAR(s.x, 960.0f, 0.01f) << c.what;
        else EXPECT_EQ(s.x > 960.0f, c.right) << c.what;
        if (c.centreY) EXPECT_NEAR(s.y, 540.0f, 0.01f) << c.what;
        else EXPECT_EQ(s.y > 540.0f, c.up) << c.what;
    }
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";

    // The top edge of the view at distance d sits d * tan(fov / 2) above the axis.
    const float top = 10.0f * std::tan(30.0f * Math::Deg2Rad);
    // 30 degrees is half the view angle, so this relies on a default fieldOfView of 60: at
    // distance 10 the edge is about 5.77 up and lands on y = 1080.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 1080.0f, 0.05f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    // An offset and turned camera brings position and rotation into the round trip; at the origin,
    // mistakes in either could go unnoticed.
    Camera* cam = Make({5, 2, -3}, {10, 40, 0});
    const Vector2 points[] = {{960, 540}, {0, 0}, {1919, 1079}, {200, 900}};
    for (const Vector2& p : points) {
        const Ray ray = cam->ScreenPointToRay(Vector3(p, 0));
        const Vector3 hit = ray.GetPoint(25.0f);
        const Vector3 back = cam->WorldToScreenPoint(hit);
        EXPECT_NEAR(back.x, p.x, 0.05f);
        EXPECT_NEAR(back.y, p.y, 0.05f);
        EXPECT_GT(back.z, 0.0f);
        // The z from WorldToScreenPoint is passed back as the depth, which is what lets the pixel
        // return to the same world point.
        ExpectNear(cam->ScreenToWorldPoint(back), hit, 1e-3f, "screen to world");
    }
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 12}), cam->transform().position() + cam->transform().forward() * 12.0f,
               1e-4f, "viewport centre");
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    Camera* other = Make({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = Make({0, 0, 0}, {0, 0, 0});
    main->entity()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->SetEnabled(true);
    other->depth = 5;
    main->depth = -1;
    // The camera created first has the higher depth, so creation order alone would fail this
    // check.
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], main) << "lower depth draws first";
}

TEST_F(CameraTest, NonsenseProjectionValuesStayFinite) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = std::nanf("");
    cam->nearClipPlane = -1;
    cam->farClipPlane = 0;
    const Vector3 s = cam->WorldToScreenPoint({1, 1, 10});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
}
