// Queue of work posted to the main thread.
#include "engine/core/MainThread.h"

#include "engine/core/GameState.h"
#include "engine/core/Log.h"

#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
// Until SetMainThread is called, this is the thread that ran static initialisation.
std::thread::id gMain = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.push_back(std::move(fn));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Taking the batch and releasing the lock lets a function call Post without deadlocking;
        // what it posts waits for the next Drain.
        work.swap(gQueue);
    }
    for (auto& fn : work) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

void MainThread::Discard() {
    // Declared outside the locked block, so captured objects are destroyed after the unlock and
    // their destructors may post.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        dropped.swap(gQueue);
    }
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == gMain; }
void MainThread::SetMainThread() { gMain = std::this_thread::get_id(); }

namespace {
// Comes after the loaders' step (70 against 80), so work posted while they finish is dropped too.
const GameStateRegistrar kMainThreadState{"Engine::MainThread", {GameState::kWorldLayer, GameState::kMainThreadStep},
                                          &MainThread::Discard};
}

}  // namespace Engine
