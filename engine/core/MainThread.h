// Work handed from loader threads to the main thread; the frame loop runs it at the start of each frame.
#pragma once

#include <functional>

namespace Engine {

class MainThread {
public:
    // Thread-safe. The function runs on the main thread during a later frame, never inside this call.
    static void Post(std::function<void()> fn);
    // Runs everything posted before this call. Called by the frame loop; tests may call it directly.
    static void Drain();
    // Drops everything posted and not yet run (the world it was posted for is being torn down).
    static void Discard();
    static bool IsMainThread();
    // Marks the calling thread as the main thread (done by the runtime at start).
    static void SetMainThread();
};

}  // namespace Engine
