// The staged game with the vehicle test scene's add-on bundle beside the data folder, stepped headless frame by
// frame: what the scenario tests of that scene share.
#pragma once

#include "tests/scenario/GameFixture.h"

#include <functional>
#include <string>

namespace Halvorn::Core {
class ModRuntimeDebugManager;
class TankInitSystem;
}  // namespace Halvorn::Core

namespace TestSupport {

class VehicleTestSceneFixture : public GameFixture {
protected:
    // The scene's manager once OpenVehicleTestScene has found it.
    Halvorn::Core::ModRuntimeDebugManager* manager = nullptr;

    void SetUp() override;
    void TearDown() override;

    // One 1/60 s frame; what it started loading is in before the next one, as in a bounded run of the game.
    static void Frame();
    static void Step(int frames);
    // Steps frames until pred holds, at most `frames` of them.
    static bool StepUntil(const std::function<bool()>& pred, int frames);

    // Opens the vehicle test scene, finds its manager and steps (at most 30 s of frames) until `assembled`
    // holds; `missing` says what it still waits for when it does not.
    void OpenVehicleTestScene(const std::function<bool()>& assembled, const std::function<std::string()>& missing);

    Halvorn::Core::TankInitSystem* Player() const;
};

}  // namespace TestSupport
