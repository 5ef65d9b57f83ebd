// The keyboard: which keys are held, and which went down or up since the previous frame. The desktop window
// feeds it from its key events; tests feed it directly.
#pragma once

#include "engine/input/ButtonStates.h"
#include "engine/input/Key.h"

namespace Engine {

class Keyboard {
public:
    static Keyboard& current();

    // Feeding. A key that is already down ignores further downs (auto-repeat); an up for a key that is not down
    // is ignored.
    void FeedKeyDown(Key k) { keys_.Feed(static_cast<int>(k), true); }
    void FeedKeyUp(Key k) { keys_.Feed(static_cast<int>(k), false); }
    // Lets go of every key, as when the window loses focus (each held key counts as released this frame).
    void ReleaseAllKeys() { keys_.ReleaseAll(); }

    // Reading. "This frame" means between the start of the previous frame and the start of this one, so a key
    // tapped and released between two frames reads as pressed and released in the same frame.
    bool isPressed(Key k) const { return keys_.held(static_cast<int>(k)); }
    bool wasPressedThisFrame(Key k) const { return keys_.down(static_cast<int>(k)); }
    bool wasReleasedThisFrame(Key k) const { return keys_.up(static_cast<int>(k)); }
    // Held, or tapped this frame: what bindings read.
    bool isActuated(Key k) const { return keys_.actuated(static_cast<int>(k)); }

private:
    friend class InputSystem;
    void BeginFrame() { keys_.BeginFrame(); }
    void Reset() { keys_ = {}; }

    ButtonStates<kKeyCount> keys_;
};

}  // namespace Engine
