// Game time, unscaled time, time scale and frame count, advanced by the frame loop.
#pragma once

namespace Engine {

class Time {
public:
    // Seconds of game time since start; stands still while timeScale is 0.
    static double timeAsDouble();
    static float time();
    // Frame time in game seconds (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float s);
    // Longest game time one frame may advance (keeps a hitch from running dozens of physics steps).
    static float maximumDeltaTime();
    static int frameCount();
    static bool inFixedTimeStep();

    // Frame loop only.
    static void Reset();
    static void BeginFrame(float unscaledDt);
    static void SetInFixedStep(bool on);
    static void AdvanceFixedTime();

private:
    Time() = delete;
};

}  // namespace Engine
