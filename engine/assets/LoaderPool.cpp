// A bounded pool of loader threads, started on first use and joined at exit.
#include "engine/assets/LoaderPool.h"

#include "engine/core/GameState.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

namespace {

class Pool {
public:
    Pool() {
        // Loading is bound by disk and decoding; more threads than this only fight over the disk.
        unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

    void Run(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            ++pending_;
        }
        wake_.notify_one();
    }

    void WaitIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return pending_ == 0; });
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (jobs_.empty()) return;  // stopping and nothing left
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                --pending_;
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    int pending_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// Made on first use, after the main-thread queue exists, so it is joined before that queue goes away.
Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void LoaderPool::Run(std::function<void()> job) { ThePool().Run(std::move(job)); }
void LoaderPool::WaitIdle() { ThePool().WaitIdle(); }

// A reset lets the loads still running finish, so nothing they deliver reaches the fresh world.
namespace {
const GameStateRegistrar kLoaderState{"Engine::LoaderPool", {GameState::kWorldLayer, GameState::kLoadersStep},
                                      &LoaderPool::WaitIdle};
}

}  // namespace Engine
