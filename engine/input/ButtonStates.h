// Held, went-down and went-up flags of a device's buttons, with the per-frame hand-over the devices share: what
// was fed since the previous frame began becomes "this frame" when the next one begins.
#pragma once

#include <array>

namespace Engine {

template <int N>
class ButtonStates {
public:
    // False (and nothing changes) for an index out of range or a state the button is already in.
    bool Feed(int i, bool down) {
        if (i < 0 || i >= N || held_[i] == down) return false;
        held_[i] = down;
        (down ? pendingDown_ : pendingUp_)[i] = true;
        return true;
    }
    void ReleaseAll() {
        for (int i = 0; i < N; ++i) Feed(i, false);
    }
    bool held(int i) const { return i >= 0 && i < N && held_[i]; }
    bool down(int i) const { return i >= 0 && i < N && down_[i]; }
    bool up(int i) const { return i >= 0 && i < N && up_[i]; }
    // What an action or a binding reads: a tap that went down and up between two frames still counts for one.
    bool actuated(int i) const { return held(i) || down(i); }

    void BeginFrame() {
        down_ = pendingDown_;
        up_ = pendingUp_;
        pendingDown_.fill(false);
        pendingUp_.fill(false);
    }

private:
    std::array<bool, N> held_{};
    std::array<bool, N> pendingDown_{};
    std::array<bool, N> pendingUp_{};
    std::array<bool, N> down_{};
    std::array<bool, N> up_{};
};

}  // namespace Engine
