// The target frame rate.
#include "engine/render/Application.h"

#include "engine/core/GameState.h"

namespace Engine {

namespace {
// Holds one frame rate for the whole process, with 0 and negative values stored as -1, and
// registers a function that puts back -1.
int gTargetFrameRate = -1;
}

int Application::targetFrameRate() { return gTargetFrameRate; }
void Application::SetTargetFrameRate(int fps) { gTargetFrameRate = fps > 0 ? fps : -1; }

namespace {
const GameStateRegistrar kApplicationState{"Engine::Application", {GameState::kEngineLayer, 0},
                                           [] { gTargetFrameRate = -1; }};
}

}  // namespace Engine
