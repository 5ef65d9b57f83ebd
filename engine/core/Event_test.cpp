// Multicast events: order, changes during a call, and a handler that destroys the event's owner.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::Event;

TEST(Event, HandlersRunInOrderAndChangesDuringACallAreSafe) {
    Event<int> e;
    std::vector<int> seen;
    Engine::EventToken second = 0;
    e.Add([&](int v) {
        seen.push_back(v);
        e.Remove(second);                          // removed before its turn: skipped
        e.Add([&](int w) { seen.push_back(w * 100); });  // added during the call: next time
    });
    second = e.Add([&](int v) { seen.push_back(-v); });
    e.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    seen.clear();
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 200}));
}

TEST(Event, AHandlerMayDestroyTheEventsOwner) {
    struct Owner {
        Event<> onFire;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    owner->onFire.Add([&] { owner.reset(); });
    owner->onFire.Add([&] { ++after; });
    owner->onFire.Invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);
}

TEST(Event, CopiesHaveTheirOwnList) {
    Event<> a;
    int calls = 0;
    a.Add([&] { ++calls; });
    Event<> b = a;
    b.Clear();
    a.Invoke();
    b.Invoke();
    EXPECT_EQ(calls, 1);
}
