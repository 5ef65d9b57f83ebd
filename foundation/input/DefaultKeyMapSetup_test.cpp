// The default desktop keys: every named key and axis is defined, and the axes the artillery camera and the
// strategy camera read respond to the mouse as set up (the wheel's up counts negative).
#include "foundation/input/DefaultKeyMapSetup.h"

#include "engine/input/InputSystem.h"
#include "engine/input/KeyAxisMapper.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;
using Engine::KeyAxisMapper;

namespace {
struct DefaultKeyMapSetupTest : ::testing::Test {
    // The runtime and the input system are shared by the whole process, so both are reset before
    // and after each test to keep one test's entities and input out of the next.
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::InputSystem::Reset();
    }
    void TearDown() override {
        Engine::InputSystem::Reset();
        Engine::Runtime::Reset();
    }
};
}  // namespace

TEST_F(DefaultKeyMapSetupTest, ItsSceneStartDefinesEveryKeyAndAxis) {
    // Capturing starts before the component exists, so a warning logged during its setup is
    // counted.
    TestSupport::LogCapture log;
    Engine::Entity::Create("Keys")->AddComponent<DefaultKeyMapSetup>();
    // Adding the component defines nothing yet; its Start runs within the first frame below.
    EXPECT_FALSE(KeyAxisMapper::IsAxisDefined("CameraZoom"));
    Engine::Runtime::Frame(1.0f / 60.0f);
    EXPECT_EQ(log.CountType(Engine::LogType::Warning), 0);

    const struct {
        const char* name;
        const char* input;
    } keys[] = {{"Forward", "W"}, {"GunElevationReset", "End"}, {"MainGunFire", "Mouse0"}, {"CameraUp", "Mouse Up"},
                {"MouseScrollWheelDown", "Mouse Wheel Down"}, {"ToogleCamera", "LeftShift"}, {"SelectAmmo3", "Alpha3"},
                {"TurnLeft", "Q"}, {"ThrottlePowerDown", "LeftControl"}};
    // A sample of the key table, covering keyboard keys, a mouse button, mouse motion and the
    // wheel, and including the shared inputs "LeftShift" and "Q". The axes that follow are the
    // full list.
    for (const auto& k : keys) EXPECT_EQ(KeyAxisMapper::GetKeyInput(k.name), k.input) << k.name;
    for (const char* axis : {"ThrottlePower", "Mouse ScrollWheel", "CameraZoom", "Tank Horizontal Movement",
                             "Tank Vertical Movement", "GunElevation", "Camera Horizontal", "Camera Vertical", "Roll",
                             "Pitch", "Yaw"})
        EXPECT_TRUE(KeyAxisMapper::IsAxisDefined(axis)) << axis;

    // Input is fed first and reaches the axes when the next frame runs.
    Engine::Mouse::current().FeedMotion({10, -20});
    Engine::Mouse::current().FeedScroll({0, 1});
    Engine::Runtime::Frame(1.0f / 60.0f);
    // Motion is scaled by 0.1 and then by the axis sensitivity: 10 * 0.1 * 10.5 = 10.5 here, and
    // 21 for the 20 units downwards.
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxis("Camera Horizontal"), 10 * 0.1f * 10.5f);
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxis("Camera Vertical"), 20 * 0.1f * 10.5f);  // moving down is positive
    // One wheel step up gives the full sensitivity without the 0.1 factor, negative because up is
    // the axis's negative side.
    EXPECT_FLOAT_EQ(KeyAxisMapper::GetAxis("CameraZoom"), -KeyAxisMapper::kDefaultSensitivity);

    Engine::Keyboard::current().FeedKeyDown(Engine::Key::W);
    Engine::Runtime::Frame(0.1f);
    // Only signs are compared, so the check does not depend on how far a held key moves an axis in
    // 0.1 seconds.
    EXPECT_LT(KeyAxisMapper::GetAxis("Tank Vertical Movement"), 0.0f);  // "Forward" is its negative key
    EXPECT_GT(KeyAxisMapper::GetAxis("Pitch"), 0.0f);
}
