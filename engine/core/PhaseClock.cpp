/*
 * Splits elapsed time among phases by keeping one running phase and one timestamp, and adding the
 * nanoseconds since that timestamp to the phase's total at each change. A Scope remembers the
 * phase it interrupts and goes back to it on exit, so nested scopes must end in reverse order.
 * Totals move only at a change, so Seconds leaves out the stretch still running until the next
 * switch or Stop.
 */
#include "engine/core/PhaseClock.h"

#include <chrono>
#include <cstdint>

namespace Engine::PhaseClock {

namespace {

constexpr int kCount = static_cast<int>(Phase::Count);
bool gRunning = false;
Phase gCurrent = Phase::Logic;
std::int64_t gSince = 0;
std::int64_t gTotal[kCount] = {};

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Charges the time since the last change to the phase running and makes p the running one.
void SwitchTo(Phase p) {
    const std::int64_t now = Now();
    gTotal[static_cast<int>(gCurrent)] += now - gSince;
    gSince = now;
    gCurrent = p;
}

}  // namespace

const char* Name(Phase p) {
    switch (p) {
        case Phase::Logic: return "logic";
        case Phase::Wheels: return "wheels";
        case Phase::Crowd: return "crowd";
        case Phase::Physics: return "physics";
        case Phase::Render: return "render";
        case Phase::Count: break;
    }
    return "?";
}

void Start() {
    gRunning = true;
    gCurrent = Phase::Logic;
    gSince = Now();
}

void Stop() {
    if (!gRunning) return;
    SwitchTo(Phase::Logic);
    gRunning = false;
}

bool Running() { return gRunning; }

void Clear() {
    for (std::int64_t& t : gTotal) t = 0;
}

double Seconds(Phase p) {
    const int i = static_cast<int>(p);
    return i >= 0 && i < kCount ? static_cast<double>(gTotal[i]) * 1e-9 : 0.0;
}

Scope::Scope(Phase p) {
    if (!gRunning) return;
    on_ = true;
    outer_ = gCurrent;
    SwitchTo(p);
}

Scope::~Scope() {
    // A scope entered while the clock was off changes nothing here, nor does one whose clock was
    // stopped before it ended.
    if (on_ && gRunning) SwitchTo(outer_);
}

}  // namespace Engine::PhaseClock
