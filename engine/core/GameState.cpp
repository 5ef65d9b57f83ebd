// The registry of game-wide state and its ordered reset.
#include "engine/core/GameState.h"

#include <algorithm>

namespace Engine {

namespace {

struct Registered {
    GameState::Entry entry;
    int serial = 0;  // registration order
};

// Made on first use and never destroyed: registrations run during static initialisation in any order, and a
// reset may still be asked for while other statics are being destroyed.
std::vector<Registered>& List() {
    static auto* list = new std::vector<Registered>();
    return *list;
}

std::vector<Registered> Sorted() {
    std::vector<Registered> sorted = List();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Registered& a, const Registered& b) {
        if (a.entry.order.layer != b.entry.order.layer) return a.entry.order.layer > b.entry.order.layer;
        if (a.entry.order.step != b.entry.order.step) return a.entry.order.step > b.entry.order.step;
        return a.serial > b.serial;
    });
    return sorted;
}

}  // namespace

void GameState::Register(const char* name, Order order, ResetFn reset) {
    auto& list = List();
    list.push_back({Entry{name ? name : "", order, reset}, static_cast<int>(list.size())});
}

void GameState::ResetAll() {
    for (const auto& r : Sorted())
        if (r.entry.reset) r.entry.reset();
}

std::vector<GameState::Entry> GameState::Entries() {
    std::vector<Entry> out;
    for (auto& r : Sorted()) out.push_back(r.entry);
    return out;
}

std::vector<std::string> GameState::Names() {
    std::vector<std::string> out;
    for (auto& r : Sorted()) out.push_back(r.entry.name);
    return out;
}

}  // namespace Engine
