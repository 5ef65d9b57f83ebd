// The few threads that read and decode content files so the frame keeps running while content streams in.
#pragma once

#include <functional>

namespace Engine {

class LoaderPool {
public:
    // Runs job on a loader thread. Jobs run in the order they were queued, on at most a handful of threads.
    // A job hands its result to the main thread with MainThread::Post; it must not log (log lines go out
    // on the main thread when the result is handed over) and must not throw.
    static void Run(std::function<void()> job);
    // Blocks until every queued job has finished. For tools, tests and shutdown; never called in a frame.
    static void WaitIdle();
};

}  // namespace Engine
