// Multicast callbacks: handlers run in the order they were added; adding or removing during a call is safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Handle returned by Event::Add; pass it to Remove.
using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler h) {
        EventToken t = ++next_;
        handlers_.push_back({t, std::make_shared<Handler>(std::move(h))});
        return t;
    }
    EventToken operator+=(Handler h) { return Add(std::move(h)); }

    void Remove(EventToken t) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->token == t) {
                handlers_.erase(it);
                return;
            }
        }
    }
    void operator-=(EventToken t) { Remove(t); }

    void Clear() { handlers_.clear(); }
    bool HasSubscribers() const { return !handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }

    // Handlers added during the call are not called this time; handlers removed during it are skipped.
    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (const auto& e : snapshot) {
            if (!StillPresent(e.token)) continue;
            (*e.fn)(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Handler> fn;
    };
    bool StillPresent(EventToken t) const {
        for (const auto& e : handlers_)
            if (e.token == t) return true;
        return false;
    }
    std::vector<Entry> handlers_;
    EventToken next_ = 0;
};

}  // namespace Engine
