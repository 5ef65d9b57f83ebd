// Internal to the scene code: every live component in creation order, for the frame loop's dispatch.
#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

class Component;

class ComponentSet {
public:
    static void Add(Component* c);
    static void Remove(Component* c);
    static void QueueStart(Component* c);
    static void RunPendingStarts();
    // Calls f for each component alive when the pass began; removed ones are skipped.
    template <class F> static void ForEach(F&& f) {
        auto& v = Slots();
        const std::size_t n = v.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = v[i]) f(c);
    }
    // The same for the components that may have the given hook (Component::kNo... bit): the hooks a component
    // leaves alone are kept beside its slot, so the pass reads no component that has nothing to do.
    template <class F> static void ForEachWithHook(unsigned char hook, F&& f) {
        auto& v = Slots();
        auto& skips = Skips();
        const std::size_t n = v.size();
        for (std::size_t i = 0; i < n; ++i)
            if ((skips[i] & hook) == 0)
                if (Component* c = v[i]) f(c);
    }
    // Started, enabled, alive and in an active entity: gets the frame's hooks.
    static bool Runnable(const Component* c);
    static void Compact();
    static std::size_t Count();
    static void Clear();
    static std::vector<Component*>& Slots();
    // Beside each slot: the hooks its component does not have (Component::kNo... bits).
    static std::vector<unsigned char>& Skips();
    static void NoteSkip(const Component* c, unsigned char bits);
};

}  // namespace Engine

namespace Engine {
// Deferred destroys whose time has come (end of frame).
void ProcessDestroys();
void ClearPendingDestroys();
// Destroys asked for and not yet done (the reset test reads it).
std::size_t PendingDestroyCount();
}  // namespace Engine
