// The battle screen's frames-per-second read-out: frames counted over about a second of real time, so a
// paused battle still shows how fast the game draws.
#pragma once

#include "engine/core/Object.h"

namespace Engine {
class Text;
}  // namespace Engine

namespace Halvorn::Core {

class FrameUpdate {
public:
    FrameUpdate() = default;
    explicit FrameUpdate(Engine::Ref<Engine::Text> text) : frameText(text) {}

    Engine::Ref<Engine::Text> frameText;
    float fps = 0.0f;
    // Frames since the last update of fps.
    int frames = 0;
    // Real seconds since start-up at the last update of fps.
    double lastInterval = 0.0;
    float updateInterval = 1.0f;

    // Starts counting from now.
    void Initialized();
    // Once a frame: counts it; more than updateInterval after the last update, fps is frames per second over
    // that time. The text shows "FPS:{0}" with fps cut to a whole number.
    void Updated();
};

}  // namespace Halvorn::Core
