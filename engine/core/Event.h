// Multicast callbacks: handlers run in the order they were added; adding or removing during a call is safe,
// and so is a handler that destroys the object owning the event (the call keeps the handler list alive).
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

    Event() = default;
    // Copies get their own list with the same handlers.
    Event(const Event& o) : state_(std::make_shared<State>(*o.state_)) {}
    Event& operator=(const Event& o) {
        if (this != &o) state_ = std::make_shared<State>(*o.state_);
        return *this;
    }
    Event(Event&& o) noexcept : state_(std::exchange(o.state_, std::make_shared<State>())) {}
    Event& operator=(Event&& o) noexcept {
        if (this != &o) state_ = std::exchange(o.state_, std::make_shared<State>());
        return *this;
    }

    EventToken Add(Handler h) {
        EventToken t = ++state_->next;
        state_->handlers.push_back({t, std::make_shared<Handler>(std::move(h))});
        return t;
    }
    EventToken operator+=(Handler h) { return Add(std::move(h)); }

    void Remove(EventToken t) {
        auto& v = state_->handlers;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it->token == t) {
                v.erase(it);
                return;
            }
        }
    }
    void operator-=(EventToken t) { Remove(t); }

    void Clear() { state_->handlers.clear(); }
    bool HasSubscribers() const { return !state_->handlers.empty(); }
    std::size_t Count() const { return state_->handlers.size(); }

    // Handlers added during the call are not called this time; handlers removed during it are skipped.
    void Invoke(Args... args) const {
        if (state_->handlers.empty()) return;
        std::shared_ptr<State> state = state_;  // outlives this event if a handler destroys its owner
        auto snapshot = state->handlers;
        for (const auto& e : snapshot) {
            if (!StillPresent(*state, e.token)) continue;
            (*e.fn)(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Handler> fn;
    };
    struct State {
        std::vector<Entry> handlers;
        EventToken next = 0;
    };
    static bool StillPresent(const State& s, EventToken t) {
        for (const auto& e : s.handlers)
            if (e.token == t) return true;
        return false;
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Engine
