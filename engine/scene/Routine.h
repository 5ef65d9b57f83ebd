// Routines: C++20 coroutines hosted by a component and resumed once per frame by the frame loop.
//
//   Routine Blink(Text* t) {
//       for (;;) { t->SetActive(false); co_await WaitForSeconds(0.5f); t->SetActive(true); co_await NextFrame(); }
//   }
//   component->StartRoutine(Blink(text));
//
// Order within a frame: a routine runs at once inside StartRoutine up to its first wait; NextFrame resumes after
// the Update calls of the next frame; WaitForSeconds resumes in the first frame, after Update, whose game time has
// reached the target; WaitForEndOfFrame resumes at the end of the same frame, after rendering and GUI;
// WaitForFixedUpdate resumes after the next physics step; awaiting another routine resumes in the frame that
// routine ends. Routines resume in the order they were started.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace Engine {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // `co_await SubRoutine();` starts the sub-routine on the same component and waits until it ends.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    Handle h_ = nullptr;
};

// A started routine; empty after it ended or was stopped. `co_await handle` waits for it to end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineState>& state() const { return s_; }

    struct Awaiter;
    Awaiter operator co_await() const;

private:
    std::shared_ptr<RoutineState> s_;
};

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, UnscaledSeconds, EndOfFrame, FixedUpdate, Until, Routine };

// Shared between the scheduler and handles.
struct RoutineState {
    Routine::Handle handle = nullptr;
    Component* host = nullptr;
    std::shared_ptr<struct LiveFlag> hostAlive;
    WaitKind wait = WaitKind::None;
    double target = 0.0;          // game or unscaled seconds
    int waitFrame = 0;            // frame in which the wait began
    std::function<bool()> until;  // for WaitKind::Until
    std::shared_ptr<RoutineState> other;  // for WaitKind::Routine
    bool running = false;         // inside resume right now
    bool done = false;
    bool stopRequested = false;
    unsigned long long order = 0;
};

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};
struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Routine::Handle h) const;
};
// Name a predicate that captures by value before waiting on it (auto ready = [r] {...}; co_await
// WaitUntil(ready);): GCC 12 frees what a lambda written inside the co_await captures from the routine's own
// locals when the routine resumes, leaving those locals dangling.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil([p = std::move(p)] { return !p(); }) {}
};

struct RoutineHandle::Awaiter {
    std::shared_ptr<RoutineState> other;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct Routine::Awaiter {
    Routine sub;
    std::shared_ptr<RoutineState> started;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// The scheduler, driven by the frame loop.
class Routines {
public:
    static RoutineHandle Start(Component* host, Routine r);
    static void Stop(const RoutineHandle& h);
    static void StopAll(Component* host);
    // Phases of a frame.
    static void ResumeAfterFixedStep();
    static void ResumeAfterUpdate();
    static void ResumeEndOfFrame();
    static std::size_t Count();
    static void Clear();
};

}  // namespace Engine
