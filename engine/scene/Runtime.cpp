// The frame loop.
#include "engine/scene/Runtime.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/PhaseClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentSet.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace Engine {

namespace {
// Steps the game through one frame as a fixed sequence of phases, calling component hooks, event
// subscribers and the routine scheduler in turn. Time::BeginFrame comes first, so the later phases
// read this frame's clock. Scaled frame time collects in gAccumulator, which carries the rest
// between frames and is paid out in fixed steps. A quit request is looked at between frames, so
// the frame that makes it still runs to its end.
Event<> gBeginFrame, gRender, gGuiBegin, gGuiEnd, gEndFrame;
Event<float> gPhysicsStep;
double gAccumulator = 0.0;
int gFixedSteps = 0;
bool gQuit = false;
int gExit = 0;
constexpr int kMaxFixedStepsPerFrame = 17;  // maximumDeltaTime / fixed step, rounded up

// Runnable is asked right before each call, so a component switched off by an earlier call in the
// same pass is skipped. A std::exception is logged for its component and the pass goes on.
template <class F> void Dispatch(unsigned char hook, F&& call) {
    ComponentSet::ForEachWithHook(hook, [&](Component* c) {
        if (!ComponentSet::Runnable(c)) return;
        try {
            call(c);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    });
}

void ResetFrameLoop() {
    gAccumulator = 0.0;
    gFixedSteps = 0;
    gQuit = false;
    gExit = 0;
}

const GameStateRegistrar kFrameLoopState{"Engine::Runtime", {GameState::kWorldLayer, GameState::kFrameLoopStep},
                                         &ResetFrameLoop};

}  // namespace

// The world first (loads finish, posted work goes, routines, scenes, components, the clock), then every hub
// layer by layer from the top down: the order is the registry's.
void Runtime::Reset() { GameState::ResetAll(); }

void Runtime::Frame(float unscaledDt) {
    MainThread::SetMainThread();
    Time::BeginFrame(unscaledDt);
    MainThread::Drain();
    gBeginFrame.Invoke();

    ComponentSet::RunPendingStarts();

    gAccumulator += Time::deltaTime();
    gFixedSteps = 0;
    const double step = Time::fixedDeltaTime();
    // The 1e-7 keeps a sum that rounding left just under a step from slipping to the next frame.
    // Frames of 0.05 s run 2 steps and leave 0.01, then 3 steps from 0.06.
    while (gAccumulator + 1e-7 >= step && gFixedSteps < kMaxFixedStepsPerFrame) {
        Time::SetInFixedStep(true);
        Dispatch(Component::kNoFixedUpdate, [](Component* c) { c->FixedUpdate(); });
        gPhysicsStep.Invoke(Time::fixedDeltaTime());
        // Turned off before the routines resume, so they read the frame's deltaTime and not the
        // fixed step.
        Time::SetInFixedStep(false);
        Routines::ResumeAfterFixedStep();
        Time::AdvanceFixedTime();
        gAccumulator -= step;
        ++gFixedSteps;
    }
    // At the cap the unpaid time is dropped, not carried over. At time scale 2 a frame of 1/3 s
    // adds 0.667 s: 17 steps use 0.34 and the other 0.327 is discarded.
    if (gFixedSteps == kMaxFixedStepsPerFrame) gAccumulator = 0.0;

    ComponentSet::RunPendingStarts();
    Dispatch(Component::kNoUpdate, [](Component* c) { c->Update(); });
    Routines::ResumeAfterUpdate();
    Dispatch(Component::kNoLateUpdate, [](Component* c) { c->LateUpdate(); });

    {
        PhaseClock::Scope phase(PhaseClock::Phase::Render);
        gRender.Invoke();
    }
    gGuiBegin.Invoke();
    Dispatch(Component::kNoOnGUI, [](Component* c) { c->OnGUI(); });
    gGuiEnd.Invoke();

    // Routines go first, so what they destroy or load is handled in this same frame. Compact
    // follows the two steps that remove components.
    Routines::ResumeEndOfFrame();
    ProcessDestroys();
    SceneManager::ProcessPendingLoad();
    ComponentSet::Compact();
    gEndFrame.Invoke();
}

void Runtime::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !gQuit; ++i) Frame(dt);
}

void Runtime::RunSeconds(float seconds, float dt) {
    const double end = Time::timeAsDouble() + seconds;
    // At time scale 0 the end time is not reached, so this count ends the loop: 5 s at 0.1 s a
    // frame gives at most 52 frames.
    const int maxFrames = static_cast<int>(seconds / dt) + 2;
    for (int i = 0; (Time::timeAsDouble() + 1e-9 < end || Time::timeScale() == 0.0f) && i < maxFrames && !gQuit; ++i)
        Frame(dt);
}

Event<>& Runtime::onBeginFrame() { return gBeginFrame; }
Event<float>& Runtime::onPhysicsStep() { return gPhysicsStep; }
Event<>& Runtime::onRender() { return gRender; }
Event<>& Runtime::onGUIBegin() { return gGuiBegin; }
Event<>& Runtime::onGUIEnd() { return gGuiEnd; }
Event<>& Runtime::onEndFrame() { return gEndFrame; }

int Runtime::fixedStepsLastFrame() { return gFixedSteps; }
std::size_t Runtime::componentCount() { return ComponentSet::Count(); }

void Runtime::Quit(int code) {
    gQuit = true;
    gExit = code;
}
bool Runtime::quitRequested() { return gQuit; }
int Runtime::exitCode() { return gExit; }

}  // namespace Engine
