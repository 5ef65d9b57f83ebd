// The named axes of the older key map as the game reads them (the artillery camera and the strategy camera):
// defined by the service set, so they answer the wheel and the mouse after the real start-up and in the vehicle
// test scene alike.
#include "apps/game/GameApp.h"
#include "engine/input/KeyAxisMapper.h"
#include "engine/input/Mouse.h"
#include "engine/scene/Runtime.h"
#include "foundation/startup/StaticResourcesReferences.h"
#include "tests/scenario/GameFixture.h"
#include "engine/input/InputSystem.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/identity/Identity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Halvorn::Core;
using Engine::KeyAxisMapper;

namespace {

struct InputAxesTest : TestSupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        // No key or axis left from an earlier run in this process.
        Engine::InputSystem::Reset();
    }
    void TearDown() override {
        GameFixture::TearDown();
        Identity::ResetStatics();
        Engine::InputSystem::Reset();
        PlayerGameData::Reset();
    }
    // One frame with the wheel turned up a notch and the mouse moved right and down.
    static void WheelAndMouseFrame() {
        Engine::Mouse::current().FeedScroll(Engine::Vector2(0.0f, 1.0f));
        Engine::Mouse::current().FeedMotion(Engine::Vector2(20.0f, -10.0f));
        Engine::Runtime::Frame(1.0f / 60.0f);
    }
    static void ExpectTheCameraAxesRead() {
        for (const char* axis : {"CameraZoom", "Camera Horizontal", "Camera Vertical", "Mouse ScrollWheel"})
            EXPECT_TRUE(KeyAxisMapper::IsAxisDefined(axis)) << axis;
        WheelAndMouseFrame();
        EXPECT_LT(KeyAxisMapper::GetAxis("CameraZoom"), 0.0f) << "wheel up is the zoom axis's negative side";
        EXPECT_GT(KeyAxisMapper::GetAxis("Camera Horizontal"), 0.0f);
        EXPECT_NE(KeyAxisMapper::GetAxis("Camera Vertical"), 0.0f);
        Engine::Runtime::Frame(1.0f / 60.0f);
        EXPECT_EQ(KeyAxisMapper::GetAxis("CameraZoom"), 0.0f) << "back to rest without the wheel";
    }
};

}  // namespace

TEST_F(InputAxesTest, TheCameraAxesReadTheWheelAndMouseAfterStartUp) {
    OpenFirstScene();
    ASSERT_TRUE(ReachStartButtons(10.0f));
    ExpectTheCameraAxesRead();
}

TEST_F(InputAxesTest, TheCameraAxesReadInTheVehicleTestScene) {
    std::filesystem::copy(std::filesystem::path(std::getenv("HALVORN_GAME_DIR")) / "extra", install / "extra",
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(Halvorn::GameApp::OpenStartScene(std::string("VehicleTestScene")));
    ASSERT_TRUE(RunUntil([] { return StaticResourcesReferences::Instance != nullptr; }, 10.0f));
    RunUntil([] { return false; }, 0.2f);
    ExpectTheCameraAxesRead();
}
