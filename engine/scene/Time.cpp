// State of the game clock.
#include "engine/scene/Time.h"

#include "engine/core/GameState.h"

#include <algorithm>
#include <chrono>

namespace Engine {

namespace {
// Holds the game, unscaled and fixed clocks, which move only when the frame loop calls BeginFrame
// and AdvanceFixedTime, so game time stays the same throughout a frame. realtimeSinceStartup is
// apart from this and reads the steady clock at each call. Totals are doubles, since a float near
// 100,000 s moves in steps of about 0.008 s.
constexpr float kFixedStep = 0.02f;
constexpr float kMaxDelta = 1.0f / 3.0f;
double gTime = 0.0;
double gUnscaledTime = 0.0;
double gFixedTime = 0.0;
float gDelta = 0.0f;
float gUnscaledDelta = 0.0f;
float gScale = 1.0f;
int gFrame = 0;
bool gInFixed = false;
auto gStart = std::chrono::steady_clock::now();
}  // namespace

double Time::timeAsDouble() { return gTime; }
float Time::time() { return static_cast<float>(gTime); }
float Time::deltaTime() { return gInFixed ? kFixedStep : gDelta; }
float Time::unscaledTime() { return static_cast<float>(gUnscaledTime); }
float Time::unscaledDeltaTime() { return gUnscaledDelta; }
float Time::realtimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - gStart).count();
}
float Time::fixedDeltaTime() { return kFixedStep; }
float Time::fixedTime() { return static_cast<float>(gFixedTime); }
float Time::timeScale() { return gScale; }
// Negative scales become 0. The current frame keeps its delta; the new scale counts from the next
// BeginFrame.
void Time::SetTimeScale(float s) { gScale = std::max(0.0f, s); }
float Time::maximumDeltaTime() { return kMaxDelta; }
int Time::frameCount() { return gFrame; }
bool Time::inFixedTimeStep() { return gInFixed; }

void Time::Reset() {
    gTime = gUnscaledTime = gFixedTime = 0.0;
    gDelta = gUnscaledDelta = 0.0f;
    gScale = 1.0f;
    gFrame = 0;
    gInFixed = false;
    gStart = std::chrono::steady_clock::now();
}

void Time::BeginFrame(float unscaledDt) {
    unscaledDt = std::max(0.0f, unscaledDt);
    gUnscaledDelta = unscaledDt;
    gUnscaledTime += unscaledDt;
    // The cap comes before the scale: a 1 s frame at scale 2 advances game time by 0.667 s, while
    // unscaled time takes the full second.
    gDelta = std::min(unscaledDt, kMaxDelta) * gScale;
    gTime += gDelta;
    ++gFrame;
}

void Time::SetInFixedStep(bool on) { gInFixed = on; }
void Time::AdvanceFixedTime() { gFixedTime += kFixedStep; }

namespace {
const GameStateRegistrar kTimeState{"Engine::Time", {GameState::kWorldLayer, GameState::kTimeStep}, &Time::Reset};
}

}  // namespace Engine
