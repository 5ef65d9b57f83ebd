// Test helpers for the player camera: a bare vehicle (camera pivot, turret mesh, muzzle point) with the built-in
// camera template instantiated on it and wired the way the ground-vehicle assembly wires it, plus walls on the
// content's layers.
#pragma once

#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class Entity;
class MeshRenderer;
}  // namespace Engine

namespace Halvorn::Core {
class GameControl;
class PlayerCamera;
class VehicleFireCrossEffect;
}  // namespace Halvorn::Core

namespace Halvorn::Core::CameraTest {

inline constexpr float kFrame = 1.0f / 60.0f;

// The data folder holding the built-in resources: the staged game's, else the checkout's.
std::string DataDir();

// Names the content's layers the camera looks at.
void NameLayers();

// A static box on a named layer.
Engine::Entity* Wall(const char* layer, const Engine::Vector3& centre, const Engine::Vector3& size);

struct Rig {
    Engine::Entity* vehicle = nullptr;
    Engine::Entity* pivot = nullptr;
    Engine::Entity* turret = nullptr;
    Engine::Entity* muzzle = nullptr;
    Engine::MeshRenderer* turretMesh = nullptr;
    Engine::Entity* cameraEntity = nullptr;
    Engine::Camera* camera = nullptr;
    PlayerCamera* cam = nullptr;
    VehicleFireCrossEffect* cross = nullptr;
    // Every OnZoomStateChanged argument, in order.
    std::shared_ptr<std::vector<bool>> zoomEvents = std::make_shared<std::vector<bool>>();
};

struct Options {
    bool allowZoom = true;
    bool mobile = false;
};

// The sample layout: vehicle at the origin facing +Z, camera pivot 3 m up, muzzle 2 m up and 2 m ahead.
Rig Build(const std::shared_ptr<GameControl>& control, Options o = {});

// Resets the engine and the settings statics, registers the types, names the layers and opens the data folder.
struct Fixture : ::testing::Test {
    std::shared_ptr<GameControl> control;
    void SetUp() override;
    void TearDown() override;
};

}  // namespace Halvorn::Core::CameraTest
