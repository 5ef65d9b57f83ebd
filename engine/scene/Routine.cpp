// The routine scheduler: resumes suspended coroutines at the points of the frame their waits name.
#include "engine/scene/Routine.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Time.h"

#include <vector>

namespace Engine {

namespace {
// Keeps started coroutines in a list and resumes them in the pass their wait asks for.
// Routines::Start takes over the coroutine's frame, lists its state and runs it to its first wait.
// The awaiters write the wait kind and its target into that state; Pass later tests it with Ready
// and hands it to Resume when due. Started frames are destroyed in Finish, while entries marked
// done stay listed until Pass erases them or Clear empties the list.
std::vector<std::shared_ptr<RoutineState>> gRoutines;  // in start order
unsigned long long gNextOrder = 0;
RoutineState* gCurrent = nullptr;

RoutineState* StateOf(Routine::Handle h) { return h.promise().state; }

// Sets done before destroying the frame, because destroy() runs the destructors of the coroutine's
// locals, and a call from there to Stop or StopAll must find the state already finished.
void Finish(RoutineState& s) {
    s.done = true;
    if (s.handle) {
        s.handle.destroy();
        s.handle = nullptr;
    }
}

bool HostAlive(const RoutineState& s) { return s.hostAlive && s.hostAlive->alive; }

// Resumes one routine; returns when it suspends again or ends.
void Resume(RoutineState& s) {
    if (s.done || s.running || !s.handle) return;
    if (!HostAlive(s) || s.stopRequested) {
        Finish(s);
        return;
    }
    // The old wait is cleared before resume(), since the next co_await fills these fields during
    // that call; clearing them afterwards would lose the new wait.
    s.wait = WaitKind::None;
    s.until = nullptr;
    s.other.reset();
    // Saved and restored because a routine can start another one, which nests a second Resume
    // inside this one.
    RoutineState* prev = gCurrent;
    gCurrent = &s;
    s.running = true;
    s.handle.resume();
    s.running = false;
    gCurrent = prev;
    if (s.handle && s.handle.done()) Finish(s);
    else if (s.stopRequested) Finish(s);
}

// Timed waits need a later frame as well as the target time: a 0.5 second wait begun at 2.0 in
// frame 10 has target 2.5 and cannot resume before frame 11, even if it were 0 seconds. A parent
// waiting on a routine has no frame check. It is listed before a child it started, so a child
// ending in the after-update pass is noticed by the parent in the next end-of-frame pass.
bool Ready(const RoutineState& s, bool afterUpdate, bool endOfFrame, bool afterFixed) {
    const int frame = Time::frameCount();
    switch (s.wait) {
        case WaitKind::NextFrame: return afterUpdate && frame > s.waitFrame;
        case WaitKind::Seconds: return afterUpdate && frame > s.waitFrame && Time::timeAsDouble() >= s.target;
        case WaitKind::UnscaledSeconds:
            return afterUpdate && frame > s.waitFrame && Time::unscaledTime() >= s.target;
        case WaitKind::EndOfFrame: return endOfFrame;
        case WaitKind::FixedUpdate: return afterFixed;
        case WaitKind::Until: return afterUpdate && frame > s.waitFrame && s.until && s.until();
        case WaitKind::Routine: return (afterUpdate || endOfFrame) && (!s.other || s.other->done);
        case WaitKind::None: return false;
    }
    return false;
}

void Pass(bool afterUpdate, bool endOfFrame, bool afterFixed) {
    // Routines started during this pass ran up to their first wait already and wait for a later point.
    auto snapshot = gRoutines;
    // The snapshot holds its own shared pointers, so a resumed routine may start, stop or clear
    // others without upsetting this loop.
    for (auto& s : snapshot) {
        if (s->done) continue;
        if (!HostAlive(*s)) {
            Finish(*s);
            continue;
        }
        if (Ready(*s, afterUpdate, endOfFrame, afterFixed)) Resume(*s);
    }
    std::erase_if(gRoutines, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void Suspend(Routine::Handle h, WaitKind k) {
    RoutineState* s = StateOf(h);
    s->wait = k;
    s->waitFrame = Time::frameCount();
}
}  // namespace

// Logs and does not rethrow, so the exception ends only this coroutine and does not reach Resume
// or the other routines in the pass.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::string("unknown exception in a routine"));
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), nullptr}; }

// The child gets the parent's host, so both end when that host dies. Start already runs the child
// to its first wait; if it finished there, or could not start, returning false resumes the parent
// at once.
bool Routine::Awaiter::await_suspend(Routine::Handle h) {
    RoutineState* parent = StateOf(h);
    started = Routines::Start(parent->host, std::move(sub)).state();
    if (!started || started->done) return false;  // ended at once: carry on without waiting
    parent->wait = WaitKind::Routine;
    parent->waitFrame = Time::frameCount();
    parent->other = started;
    return true;
}

bool RoutineHandle::IsRunning() const { return s_ && !s_->done; }

RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{s_}; }

bool RoutineHandle::Awaiter::await_ready() const noexcept { return !other || other->done; }

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Routine);
    StateOf(h)->other = other;
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::NextFrame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Seconds);
    StateOf(h)->target = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::UnscaledSeconds);
    StateOf(h)->target = static_cast<double>(Time::unscaledTime()) + seconds;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::EndOfFrame); }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::FixedUpdate); }

void WaitUntil::await_suspend(Routine::Handle h) {
    Suspend(h, WaitKind::Until);
    StateOf(h)->until = pred;
}

// A null host or an empty routine gives an empty handle. The state is listed before its first
// Resume, so StopAll can reach it during that run and routines it starts are listed after it.
RoutineHandle Routines::Start(Component* host, Routine r) {
    if (!host || !r) return {};
    auto s = std::make_shared<RoutineState>();
    s->handle = r.Release();
    s->handle.promise().state = s.get();
    s->host = host;
    s->hostAlive = host->liveFlag();
    s->order = ++gNextOrder;
    gRoutines.push_back(s);
    Resume(*s);
    return RoutineHandle(s);
}

void Routines::Stop(const RoutineHandle& h) {
    auto& s = h.state();
    if (!s || s->done) return;
    // The frame of a coroutine that is executing must not be destroyed, so a routine that stops
    // itself is only marked, and Resume finishes it once control comes back.
    if (s->running) {
        s->stopRequested = true;  // ends when it next suspends
        return;
    }
    Finish(*s);
}

void Routines::StopAll(Component* host) {
    for (auto& s : gRoutines) {
        if (s->host != host || s->done) continue;
        if (s->running) s->stopRequested = true;
        else Finish(*s);
    }
}

void Routines::ResumeAfterFixedStep() { Pass(false, false, true); }
void Routines::ResumeAfterUpdate() { Pass(true, false, false); }
void Routines::ResumeEndOfFrame() { Pass(false, true, false); }

// Finished entries can linger until the next Pass, so the list's size would count too many.
std::size_t Routines::Count() {
    std::size_t n = 0;
    for (auto& s : gRoutines)
        if (!s->done) ++n;
    return n;
}

void Routines::Clear() {
    // The list is moved out first, so code run while frames are destroyed cannot change the vector
    // being walked.
    auto all = std::move(gRoutines);
    gRoutines.clear();
    for (auto& s : all)
        if (!s->running) Finish(*s);
}

namespace {
const GameStateRegistrar kRoutineState{"Engine::Routines", {GameState::kWorldLayer, GameState::kRoutinesStep},
                                       &Routines::Clear};
}

}  // namespace Engine
