// A load running on a loader thread, polled by routines on the main thread until it is done.
#pragma once

#include <memory>
#include <utility>

namespace Engine {

// The loader completes the request on the main thread (through MainThread::Post), so a routine that polls
// isDone() once per frame sees it finish in a later frame, never inside the call that started the load.
// A failed load is done with a null result; the reason is in the log.
template <class T>
class LoadRequest {
public:
    bool isDone() const { return done_; }
    const std::shared_ptr<T>& result() const { return result_; }

    // Loader side, main thread only.
    void Complete(std::shared_ptr<T> r) {
        result_ = std::move(r);
        done_ = true;
    }

private:
    bool done_ = false;
    std::shared_ptr<T> result_;
};

template <class T>
using LoadRequestPtr = std::shared_ptr<LoadRequest<T>>;

}  // namespace Engine
