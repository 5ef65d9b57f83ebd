// The frame loop: one call to Frame(dt) runs input, fixed steps, updates, routines, late updates, rendering and
// GUI, end-of-frame routines, deferred destroys and pending scene loads, in that order.
#pragma once

#include "engine/core/Event.h"

#include <functional>

namespace Engine {

class Runtime {
public:
    // Everything game-wide back to program start (tests, a fresh start, a server's next match): the clock, scenes,
    // routines and components, then every hub registered with GameState. Loads still running are waited for and
    // what they would deliver is dropped. Registered types, paths and the platform stay; what start-up puts into
    // the hubs (layer names, the renderer, key maps) is put there again by the next start-up.
    static void Reset();
    // Runs one frame of `unscaledDt` seconds.
    static void Frame(float unscaledDt);
    // Runs frames of dt until `frames` frames have run.
    static void RunFrames(int frames, float dt = 1.0f / 60.0f);
    // Runs frames of dt until game time has advanced by `seconds` (or real frames have run for that long at
    // time scale 0).
    static void RunSeconds(float seconds, float dt = 1.0f / 60.0f);

    // Hooks the platform services plug into.
    static Event<>& onBeginFrame();          // input polling
    static Event<float>& onPhysicsStep();    // one physics step of the given seconds, after FixedUpdate
    static Event<>& onRender();              // draw the frame
    static Event<>& onGUIBegin();            // before the OnGUI calls
    static Event<>& onGUIEnd();              // after the OnGUI calls
    static Event<>& onEndFrame();

    static int fixedStepsLastFrame();
    static std::size_t componentCount();

    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
};

}  // namespace Engine
