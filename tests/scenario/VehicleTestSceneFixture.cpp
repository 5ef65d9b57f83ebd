// The vehicle test scene's shared set-up for scenario tests.
#include "tests/scenario/VehicleTestSceneFixture.h"

#include "apps/game/GameApp.h"
#include "battles/debug/ModRuntimeDebugManager.h"
#include "engine/assets/LoaderPool.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "vehicles/assembly/TankInitSystem.h"
#include "vehicles/base/PlayerGameData.h"
#include "vehicles/identity/Identity.h"

namespace TestSupport {

using namespace Halvorn::Core;

void VehicleTestSceneFixture::SetUp() {
    GameFixture::SetUp();
    // A failed ASSERT in the base's SetUp leaves only that function, so it has to be asked about
    // here before staging goes on.
    if (HasFatalFailure()) return;
    // The scene's service set comes from the add-on bundle staged beside the data folder.
    StageFromGame("extra");
}

void VehicleTestSceneFixture::TearDown() {
    // Keyboard and mouse are shared by all tests in the process, so a key still held would reach
    // the next one.
    Engine::Keyboard::current().ReleaseAllKeys();
    Engine::Mouse::current().ReleaseAllButtons();
    GameFixture::TearDown();
    Identity::ResetStatics();
    PlayerGameData::Reset();
}

void VehicleTestSceneFixture::Frame() {
    Engine::Runtime::Frame(1.0f / 60.0f);
    // Waiting for the loaders after each frame keeps the frame on which something arrives
    // independent of thread timing.
    Engine::LoaderPool::WaitIdle();
}

void VehicleTestSceneFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

// The predicate is asked before each frame and once after the last, so with 2 frames it is asked
// up to three times, and with 0 just once.
bool VehicleTestSceneFixture::StepUntil(const std::function<bool()>& pred, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        Frame();
    }
    return pred();
}

void VehicleTestSceneFixture::OpenVehicleTestScene(const std::function<bool()>& assembled,
                                                   const std::function<std::string()>& missing) {
    // These ASSERTs end only this helper, so a caller has to check HasFatalFailure before it uses
    // the manager.
    ASSERT_TRUE(Halvorn::GameApp::OpenStartScene(std::string("VehicleTestScene")));
    Engine::Runtime::Frame(1.0f / 60.0f);
    manager = Engine::Entity::FindObjectOfType<ModRuntimeDebugManager>();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(StepUntil(assembled, 60 * 30)) << missing();
}

// Needs the manager to have been found first.
TankInitSystem* VehicleTestSceneFixture::Player() const { return manager->playerVehicle.get(); }

}  // namespace TestSupport
