// Where the time of a frame goes, for benchmarks: a frame splits into phases, each timed on its own (a phase
// entered inside another pauses the outer one, so the phases add up to the frame). Off unless a benchmark
// turns it on; on, a phase change costs one clock read. Main thread only.
#pragma once

namespace Engine::PhaseClock {

enum class Phase : int { Logic, Wheels, Crowd, Physics, Render, Count };

// "logic", "wheels", "crowd", "physics", "render".
const char* Name(Phase p);

// Starts timing from now in the logic phase, totals kept.
void Start();
// Charges the time since the last change to the phase running and stops timing.
void Stop();
bool Running();
// Totals to zero.
void Clear();
double Seconds(Phase p);

// Runs the enclosing block in phase p while the clock runs.
class Scope {
public:
    explicit Scope(Phase p);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Phase outer_ = Phase::Logic;
    bool on_ = false;
};

}  // namespace Engine::PhaseClock
